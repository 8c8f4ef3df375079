/*
 * Writes the functions held in the shadow file back to the controller, one per timer tick. RunStep
 * looks up the row for the current key and number and hands it to WriteFunction, which sends it
 * and judges the answer. WriteFunction then arms the timer for the next number or lets EndSubgroup
 * log the result and move on. The key, the number and the row set keep the position between ticks,
 * and a failed link leaves this cycle through WriteFailed.
 */
#include "installations/shadow/Schaduw_wegsch.h"

#include "datastore/Orvelix_db.h"
#include "datastore/functies_db.h"
#include "installations/shadow/ShadowAddressing.h"
#include "installations/shadow/ShadowSubgroupRows.h"
#include "installations/shadow/ShadowWriteOutcome.h"
#include "link/ControllerCommand.h"
#include "link/FieldMask.h"
#include "link/FunctionRecord.h"
#include "link/TheLinks.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/Logfile.h"
#include "shell/setup.h"

#include <QProgressBar>

using namespace platform;

namespace {

constexpr unsigned kIdDone = 63413;
constexpr unsigned kIdSubgroupWritten = 63414;
constexpr unsigned kIdNotAllWritten = 64410;
constexpr unsigned kIdSubgroupSkipped = 64411;

} // namespace

Schaduw_wegsch::Schaduw_wegsch()
    : ShadowTransferView(ShadowForm::kWriteBack, ShadowScope::WriteBack)
{
}

Schaduw_wegsch::~Schaduw_wegsch() = default;

QString Schaduw_wegsch::EndMessage() const
{
    QString text = LoadString(kIdDone);
    // The end must not read as if everything went in when the controller refused some.
    if (m_NotWritten > 0)
        text += QLatin1Char('\n') + FormatString(kIdNotAllWritten, {m_NotWritten});
    return text;
}

void Schaduw_wegsch::RunStep()
{
    // A false result ends the step here, before m_Rows is looked at.
    if (!SeekShadowRow())
        return;
    if (m_Rows->hasRow()) {
        WriteFunction();
        return;
    }
    // The subgroup ends at the first function the shadow file lacks.
    if (Addressing().countsFunctions()) {
        m_Progress += m_LastNumber - m_FunctionNumber;
        form().progress()->setValue(m_Progress);
    }
    // Zero says that no refusal ended the subgroup, so it is logged as written once at least one
    // number has been handled.
    EndSubgroup(0);
}

void Schaduw_wegsch::WriteFunction()
{
    const bool seralo = *m_pSeraloMode != 0;
    const ShadowAddressing addressing = Addressing();
    const datastore::functies_db& row = m_Rows->row();
    FunctionRecord record;
    record.FUNCTIE = addressing.address(m_CurrentKey, m_FunctionNumber);
    record.INV_3 = row.m_Invoer_3;
    // Seralo mode fills only the address and INV_3, which matches the single field Inv3 that
    // TransactSeralo is given below.
    if (!seralo) {
        record.OMSCH = row.m_Omschrijving;
        record.INV_4 = row.m_Invoer_4;
        record.ING_3 = row.m_Ingfun_3;
        record.ING_4 = row.m_Ingfun_4;
    }
    // Seralo mode needs the mask too: it is not sent there, but ShadowWriteOutcome::of judges the
    // answer by it.
    const quint8 mask = addressing.writeMask(record.FUNCTIE, record);
    if (addressing.kind() == ShadowAddressing::Kind::LargeOrQM5)
        m_FunctionLineText = record.FUNCTIE + QStringLiteral("   ") + record.OMSCH;
    else
        m_FunctionLineText = record.FUNCTIE + QStringLiteral("  ") + record.INV_3;
    Exchange();
    KeepRunAlive();

    // Starting from Written lets a passed-over function take the same path as a sent one: its
    // marks may be cleared, the bar moves and it does not count as refused.
    ShadowWriteOutcome::Kind outcome = ShadowWriteOutcome::Written;
    unsigned messageId = 0;
    if (!addressing.isPassedOver(record.FUNCTIE)) {
        bool done = false;
        if (seralo)
            done = theLink.TransactSeralo(MK_WRITE_M_RET, FieldMask::Inv3, &record,
                                          m_pSetup->m_Retries, &messageId);
        else
            done = theLink.TransactOnSubsystem(INP_M_RET, mask, &record, m_pInstallation->m_Versie,
                                               m_pInstallation->m_Brix_type, 0, m_pSetup->m_Retries,
                                               false, &messageId) != 0;
        outcome = ShadowWriteOutcome::of(done, messageId, mask, seralo);
    }
    // A failure leaves before the number moves and before the timer is armed, so the marks of this
    // function stay as they were.
    if (outcome == ShadowWriteOutcome::Failed) {
        WriteFailed(messageId, record.FUNCTIE);
        return;
    }
    if (outcome == ShadowWriteOutcome::Written) {
        // Only what the controller now holds loses its marks.
        if (m_pSetup->m_KeepShadowCurrent == 1) {
            int ignored = 0;
            m_Rows->clearChangeMarks(ignored);
        }
    } else {
        // An EndOfSubgroup answer is counted here as well, as one function, whatever number of
        // functions the subgroup still had.
        ++m_NotWritten;
    }
    if (addressing.countsFunctions())
        form().progress()->setValue(++m_Progress);
    Exchange();
    ++m_FunctionNumber;

    // The number has already moved on: with a last number of 12 the subgroup closes when function
    // 12 is done and the number has become 13.
    if (outcome == ShadowWriteOutcome::EndOfSubgroup || m_FunctionNumber > m_LastNumber) {
        const bool skipped = outcome == ShadowWriteOutcome::EndOfSubgroup &&
                             ShadowWriteOutcome::skipsSubgroup(messageId);
        EndSubgroup(skipped ? messageId : 0);
    } else {
        ArmTimer(kStepMs);
    }
}

void Schaduw_wegsch::EndSubgroup(unsigned skippedBy)
{
    const QString subgroup =
        Addressing().subgroupPart(m_CurrentKey) + QLatin1Char(' ') + m_SubgroupNameText;
    QString logged;
    // When the number is still 0 and nothing was refused, no function was handled and nothing is
    // logged.
    if (skippedBy != 0)
        m_pLogfile->WriteLog(int(skippedBy), -1, subgroup, LoadString(skippedBy), &logged,
                             QString(), kIdSubgroupSkipped);
    else if (m_FunctionNumber > 0)
        m_pLogfile->WriteLog(-1, -1, subgroup, QString(), &logged, QString(), kIdSubgroupWritten);
    NextSubgroup();
}

void Schaduw_wegsch::WriteFailed(unsigned messageId, const QString& address)
{
    // LogLinkFailure runs first, as the argument, so the failure is logged before the box waits
    // for the user.
    MessageBox(LogLinkFailure(messageId, address), MB_OK | MB_ICONEXCLAMATION);
    OnCancel();
}
