/*
 * Fetches functions from a controller into shadow rows, one function per timer step. RunStep()
 * builds the address from the current key and function number and reads it; OnRead() shows and
 * stores the record, counts up and arms the timer for the next. A subgroup ends at its last number
 * or at the first function the controller does not have, after which FinishSubgroup() logs it and
 * moves on. Other link failures go to the user, who can stop or try again.
 */
#include "installations/shadow/Schaduw_oph.h"

#include "datastore/KopTekstenQM7B.h"
#include "datastore/Orvelix_db.h"
#include "installations/shadow/ShadowAddressing.h"
#include "installations/shadow/ShadowSubgroupRows.h"
#include "link/Blanks.h"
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

constexpr unsigned kIdDone = 63392;
constexpr unsigned kIdSubgroupFetched = 63395;
constexpr unsigned kIdPromptTitle = 63505;
constexpr unsigned kIdGoOn = 63499;

constexpr unsigned kNotReturned = 63000;

constexpr quint8 kSeraloMask = 7;
// OnRead() uses these fields for small controllers: the description for the display line, the
// other two for the header lookup.
constexpr quint8 kSmallMask = FieldMask::Omsch | FieldMask::Inv3 | FieldMask::Inv4;
constexpr quint8 kLargeMask = 0xFE;
constexpr int kMaxLogText = 100;

} // namespace

Schaduw_oph::Schaduw_oph() : ShadowTransferView(ShadowForm::kFetch, ShadowScope::Fetch) {}

Schaduw_oph::~Schaduw_oph() = default;

QString Schaduw_oph::EndMessage() const
{
    return LoadString(kIdDone);
}

// Does one transaction and leaves the follow-up to OnRead(), FinishSubgroup() or ErrorPrompt(), so
// the function number is still that of the address just read when they run.
void Schaduw_oph::RunStep()
{
    FunctionRecord record;
    const bool seralo = *m_pSeraloMode != 0;
    const ShadowAddressing addressing = Addressing();
    const bool small = addressing.kind() == ShadowAddressing::Kind::Small;
    record.FUNCTIE = addressing.address(m_CurrentKey, m_FunctionNumber);
    unsigned messageId = 0;
    bool done = false;
    if (seralo) {
        done = theLink.TransactSeralo(MK_READ_M_RET, kSeraloMask, &record, m_pSetup->m_Retries,
                                      &messageId);
    } else {
        done = theLink.TransactOnSubsystem(OUTP_M_RET, small ? kSmallMask : kLargeMask, &record,
                                           m_pInstallation->m_Versie, m_pInstallation->m_Brix_type,
                                           0, m_pSetup->m_Retries, false, &messageId) != 0;
    }
    if (done) {
        OnRead(record);
        return;
    }
    // A missing function is the normal end of a subgroup and not an error. In Seralo mode message
    // 63000 means the same; for the other controllers it leads to the prompt.
    if (comm::IsMissingFunction(messageId) || (seralo && messageId == kNotReturned)) {
        FinishSubgroup();
        return;
    }
    ErrorPrompt(messageId, record.FUNCTIE);
}

void Schaduw_oph::OnRead(FunctionRecord& record)
{
    const ShadowAddressing addressing = Addressing();
    switch (addressing.kind()) {
    case ShadowAddressing::Kind::Seralo:
        m_FunctionLineText = record.FUNCTIE + QStringLiteral("  ") + record.INV_3;
        break;
    case ShadowAddressing::Kind::Small:
        m_FunctionLineText = record.FUNCTIE + QStringLiteral("  ") + record.OMSCH;
        break;
    case ShadowAddressing::Kind::LargeOrQM5:
        // An address of ten or more characters is shown up to the tenth, a shorter one up to the
        // eighth.
        m_FunctionLineText = record.FUNCTIE.left(record.FUNCTIE.size() > 9 ? 10 : 8) +
                             QStringLiteral("   ") + record.OMSCH;
        break;
    }
    if (addressing.countsFunctions())
        form().progress()->setValue(++m_Progress);
    if (addressing.kind() == ShadowAddressing::Kind::Small) {
        // Trimmed before the test, so that fields of blanks alone count as empty and skip the
        // header lookup. The trimmed texts are also what store() receives.
        record.INV_3 = Blanks::trimmed(record.INV_3);
        record.INV_4 = Blanks::trimmed(record.INV_4);
        if (!record.INV_3.isEmpty() && !record.INV_4.isEmpty()) {
            datastore::KopTekstenQM7B headers;
            int ignored = 0;
            headers.LookupHeaderTexts(record.FUNCTIE, m_pInstallation->m_SubTypeQM7B, record.KOP_L,
                                      record.KOP_R, m_pInstallation->m_Brix_type, ignored);
        }
    }
    int messageId = 0;
    // This return and the one after a failed store come before the count goes up, so the function
    // number does not move past a record that was not stored.
    if (!SeekShadowRow())
        return;
    if (!m_Rows->store(record, addressing.seraloMode(), messageId)) {
        TableFailed(messageId);
        return;
    }
    Exchange();
    ++m_FunctionNumber;
    // Both limits are inclusive. With a last number of 5, storing function 5 raises the number to
    // 6 and the subgroup is finished without another read.
    if (m_FunctionNumber <= m_LastNumber && m_FunctionNumber <= ShadowAddressing::kHighestNumber)
        ArmTimer(kStepMs);
    else
        FinishSubgroup();
}

void Schaduw_oph::FinishSubgroup()
{
    const ShadowAddressing addressing = Addressing();
    // The limit covers the whole line, address part included, so a long subgroup name is what gets
    // cut.
    const QString text =
        (addressing.subgroupPart(m_CurrentKey) + QLatin1Char(' ') + m_SubgroupNameText)
            .left(kMaxLogText);
    QString logged;
    m_pLogfile->WriteLog(-1, -1, text, QString(), &logged, QString(), kIdSubgroupFetched);
    NextSubgroup();
}

void Schaduw_oph::ErrorPrompt(unsigned messageId, const QString& address)
{
    // The failure is logged before the question appears, so it is on record whatever the answer;
    // the text returned becomes part of the prompt.
    const QString failure = LogLinkFailure(messageId, address);
    const QString text =
        LoadString(kIdPromptTitle) + QStringLiteral("\n\n") + failure + LoadString(kIdGoOn);
    // On yes the function number is unchanged, so the next step reads the same function again.
    if (MessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDNO)
        Stop();
    else
        ArmTimer(kStepMs);
}
