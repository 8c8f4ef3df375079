/*
 * Fetches the configuration of the connected installation as a state machine: Step runs the work
 * of the present state, and that work names its successor through Next. StepStart reads the stored
 * progress marker and picks either a refresh or a fetch from the first unfinished position.
 * StepNextSubsystem stores the marker and moves on to a subsystem or to End. The steps share
 * m_Cursor, m_Order and m_pInstallation, and OnInitialUpdate has to fill m_Total before the first
 * of them runs. Entries found on the way go into the installation tree.
 */
#include "installations/config/Cnf_ophl.h"

#include "datastore/MessageFamily.h"
#include "datastore/Orvelix_db.h"
#include "datastore/subgrp_db.h"
#include "datastore/subsys_db.h"
#include "installations/Inst_kz.h"
#include "link/FirmwareVersion.h"
#include "link/FunctionRecord.h"
#include "link/GroupTable.h"
#include "link/ModelFamily.h"
#include "link/TheLinks.h"
#include "platform/CProgressCtrl.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/Logfile.h"
#include "shell/Update_param.h"
#include "shell/database.h"
#include "shell/setup.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

using namespace platform;

namespace {

constexpr unsigned kIdStopped = 63087;
constexpr unsigned kIdFetched = 63088;
constexpr unsigned kIdNoInstallationRow = 64430;
constexpr unsigned kIdNothingToFetch = 64431;

// The order matters: OnInitialUpdate stores each text in m_Mnemonics at the same index.
constexpr std::array<unsigned, 7> kMnemonicIds = {63255, 63267, 63265, 63259, 63266, 63268, 63269};

constexpr int kPlainProgressMaximum = 10;

} // namespace

Cnf_ophl::Cnf_ophl() = default;

Cnf_ophl::~Cnf_ophl() = default;

void Cnf_ophl::OnInitialUpdate()
{
    ConfigFetchView::OnInitialUpdate();
    // Leaves before the timer is armed, so the steps do not start without a main window.
    if (!m_pMainFrame)
        return;
    // A second fetch while this connection lasts goes straight to the subgroups.
    m_OutdatedAtStart = *m_pOutdatedConfig;
    *m_pOutdatedConfig = 1;
    m_State = Start;
    for (int i = 0; i < SubsystemOrder::kHighestLanAddress; ++i)
        m_pSubsystemConfig[i] = m_pMainFrame->GetSubsystemConfig(i);
    ShowFetchTitle();

    m_Total = TotalConfiguration(m_pInstallation->m_Tot_cnf);
    m_ConfigurationEntries = m_Total.EntryCount();
    const QString& version = m_pInstallation->m_Versie;
    // Only versions from "2.00" to below "5.00" that are not QM5 take the length of the bar from
    // the configuration table; others get the plain 10.
    int maximum = kPlainProgressMaximum;
    if (FirmwareVersion::from(version, QStringLiteral("2.00")) &&
        FirmwareVersion::below(version, QStringLiteral("5.00")) && !IsQM5())
        maximum = m_Total.ProgressMaximum(HighestLan());
    progress()->SetRange(0, maximum);
    progress()->SetPos(0);
    progress()->SetStep(1);

    for (std::size_t i = 0; i < kMnemonicIds.size(); ++i)
        m_Mnemonics[i] = LoadString(kMnemonicIds[i]);
    ArmTimer(kFirstTickMs);
}

void Cnf_ophl::OnStop()
{
    RestartIdleCountdown();
    Log(kIdStopped);
    CloseFrame();
}

// Does one state's work per call. A state without a case does nothing and arms no timer.
void Cnf_ophl::Step()
{
    switch (m_State) {
    case Start:
        StepStart();
        return;
    case RefreshRow:
        StepRefreshRow();
        return;
    case RefreshController:
        StepRefreshController();
        return;
    case RefreshStore:
        StepRefreshStore();
        return;
    case Prepare:
        StepPrepare();
        return;
    case NextSubsystem:
        StepNextSubsystem();
        return;
    case StoreSubgroup:
        StepStoreSubgroup();
        return;
    case ReadSubgroup:
        StepReadSubgroup();
        return;
    case ServiceList:
        StepServiceList();
        return;
    case Close:
        CloseFrame();
        return;
    default:
        return;
    }
}

void Cnf_ophl::Next(int state, int milliseconds)
{
    m_State = state;
    ArmTimer(milliseconds);
}

void Cnf_ophl::NextPosition()
{
    ++m_Cursor.position;
}

bool Cnf_ophl::IsQM5() const
{
    return IsQM5Installation(m_pInstallation);
}

// Decides how m_Cursor.position is read: as the subsystem number itself, or, when false, as an
// index into m_Order.
bool Cnf_ophl::NumbersByPosition() const
{
    return IsQM5() || FirmwareVersion::from(m_pInstallation->m_Versie, QStringLiteral("5.00"));
}

bool Cnf_ophl::Below500() const
{
    return !NumbersByPosition();
}

int Cnf_ophl::HighestLan() const
{
    return m_pInstallation->m_Hoogste_lan_adress;
}

int Cnf_ophl::CurrentSubsystem() const
{
    return NumbersByPosition() ? m_Cursor.position : m_Order.At(m_Cursor.position);
}

QString Cnf_ophl::Prefix(bool byPosition) const
{
    // A single subsystem needs no selection, whatever byPosition says. Otherwise, with the line on
    // subsystem 3, position 3 gives "00" when byPosition is false and "03" when it is true;
    // subsystem 7 gives "07" both ways.
    if (m_Cursor.singleSubsystem)
        return QStringLiteral("00");
    const int subsystem = CurrentSubsystem();
    // Below "5.00" the line's own controller takes its functions without selection.
    if (!byPosition && subsystem == m_pInstallation->m_Connect_to_sys_nr)
        return QStringLiteral("00");
    return QStringLiteral("%1").arg(subsystem, 2, 10, QLatin1Char('0'));
}

// Below "5.00" the codes come from the installation's own table in m_Total, which is why
// StepPrepare refuses an empty table for those versions only.
QString Cnf_ophl::Mnemonic(int group) const
{
    if (Below500())
        return m_Total.Mnemonic(group);
    return GroupTable::GroupCode(m_pInstallation->m_Brix_type, group);
}

bool Cnf_ophl::Request(quint8 command, quint8 mask, FunctionRecord& record, int attempts,
                       bool onSubsystem, unsigned* messageId)
{
    // Text left in the record by an earlier request must not pass for the answer to this one.
    record.TEKST.clear();
    const QString& version = m_pInstallation->m_Versie;
    const QString& model = m_pInstallation->m_Brix_type;
    if (onSubsystem)
        return theLink.TransactOnSubsystem(command, mask, &record, version, model, 0, attempts,
                                           false, messageId) != 0;
    return theLink.Transact(command, mask, &record, version, model, 0, attempts, false,
                            messageId) != 0;
}

// Returns false in every case, so that a caller can halt and report failure in one statement.
bool Cnf_ophl::TableFailed(const QString& table, const QString& detail)
{
    HaltOnDatabaseFailure(datastore::MessageFamily::general().open, table, detail);
    return false;
}

// False only when the table cannot be opened. A row that is gone or cannot be edited leaves the
// marker as it was, and the fetch goes on.
bool Cnf_ophl::WriteProgressMarker(int finished)
{
    datastore::Orvelix_db row;
    row.m_strFilter = QStringLiteral("InstalNr = %1").arg(m_pInstallation->m_InstalNr);
    if (!row.Open())
        return TableFailed(QStringLiteral("Installaties"), row.lastError());
    if (!row.IsEOF() && row.CanUpdate() && row.Edit()) {
        // The copy in memory follows only after Update has succeeded, so it does not run ahead of
        // the stored marker.
        row.m_Cnf_opgehaald = finished;
        if (row.Update())
            m_pInstallation->m_Cnf_opgehaald = finished;
    }
    return true;
}

void Cnf_ophl::StepStart()
{
    datastore::Orvelix_db row;
    row.m_strFilter = QStringLiteral("InstalNr = %1").arg(m_pInstallation->m_InstalNr);
    if (!row.Open()) {
        TableFailed(QStringLiteral("Installaties"), row.lastError());
        return;
    }
    // The counter goes up before the comparison, so the message appears at failure number
    // kRowAttempts, after one retry fewer than that.
    if (row.IsEOF() || row.m_InstalNr != m_pInstallation->m_InstalNr) {
        // Another program may be writing the row just now; not for ever, though.
        if (++m_RowAttempts < kRowAttempts) {
            Next(Start);
            return;
        }
        MessageBox(FormatString(kIdNoInstallationRow, {m_pInstallation->m_InstalNr}),
                   MB_OK | MB_ICONEXCLAMATION);
        Next(Close);
        return;
    }
    // Build refuses a highest LAN address it cannot make an order for; without an order the
    // positions of older versions have no subsystem.
    if (!m_Order.Build(HighestLan(), m_pInstallation->m_Connect_to_sys_nr)) {
        MessageBox(FormatString(SubsystemOrder::kInvalidHighestLanMessage, {HighestLan()}),
                   MB_OK | MB_ICONEXCLAMATION);
        Next(Close);
        return;
    }
    const int finished = row.m_Cnf_opgehaald;
    const int n = HighestLan();
    // A refresh needs both a complete marker and a flag that was still 0 when this view opened.
    // The saved copy is tested because OnInitialUpdate has already set the shared flag to 1.
    if (m_OutdatedAtStart == 0 && finished == n) {
        m_Cursor.position = 1;
        Next(RefreshRow);
        return;
    }
    // With 4 subsystems, a marker of 2 resumes at position 3. A marker of 4, or one above the
    // present count, starts again at 1.
    m_Cursor.position = finished < n ? finished + 1 : 1;
    Next(Prepare);
}

void Cnf_ophl::StepPrepare()
{
    if (m_Cursor.position < 1)
        m_Cursor.position = 1;
    if (Below500() && m_Total.EntryCount() == 0) {
        // Nothing says which groups to look for.
        MessageBox(FormatString(kIdNothingToFetch, {m_pInstallation->m_InstalNr}),
                   MB_OK | MB_ICONEXCLAMATION);
        Next(Close);
        return;
    }
    m_Order.Build(HighestLan(), m_pInstallation->m_Connect_to_sys_nr);
    // Keeps the first StepNextSubsystem from storing a marker for a position this run has not
    // handled. A repeated fetch from position 1 thus leaves the old marker alone until its first
    // subsystem is done.
    m_FirstPass = true;
    Next(NextSubsystem);
}

void Cnf_ophl::StepNextSubsystem()
{
    // The subsystem before this one is finished (or skipped): the marker says so, so that a
    // fetch stopped from here on resumes at this position.
    if (!m_FirstPass && !WriteProgressMarker(m_Cursor.position - 1))
        return;
    m_FirstPass = false;
    // Tested after the marker is written, so the last subsystem counts too: with 4 of them, the
    // pass at position 5 stores 4, which StepStart takes as complete.
    if (PastLastPosition()) {
        End();
        return;
    }
    StartSubsystem();
}

// Only compares the pointer and does not follow it, because the entry may have been deleted from
// the tree since it was remembered. It looks at the second level, where subsystem entries are.
bool Cnf_ophl::NodeStillInTree(QTreeWidgetItem* item) const
{
    if (!item || !theInstallationTree)
        return false;
    for (int i = 0; i < theInstallationTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* installation = theInstallationTree->topLevelItem(i);
        if (installation->indexOfChild(item) >= 0)
            return true;
    }
    return false;
}

void Cnf_ophl::End()
{
    if (NodeStillInTree(m_LastSubsystemItem))
        m_LastSubsystemItem->sortChildren(0, Qt::AscendingOrder);
    const QString text = Log(kIdFetched, m_pInstallation->m_Naam, m_pInstallation->m_InstalNr);
    // Fills the bar even when fewer steps were made than its range allows for.
    progress()->SetPos(progress()->maximum());
    MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    Next(Close);
}

QString Cnf_ophl::TreeText(const QString& text)
{
    return text.left(kMaxTreeText);
}

void Cnf_ophl::AddSubsystemNode(const QString& name, const QString& model, int number)
{
    // Without an entry for the connected installation nothing is added to the tree, but the hint
    // below is still sent. The new entry is appended in the order of fetching and remembered for
    // the sort in End.
    if (theConnectedItem) {
        auto* item = new QTreeWidgetItem(
            QStringList{TreeText(Inst_kz::SubsystemText(name + QLatin1Char(' ') + model, number))});
        theConnectedItem->addChild(item);
        m_LastSubsystemItem = item;
    }
    if (theTreeDocument) {
        Update_param param;
        param.a = m_pInstallation->m_Naam;
        param.b = m_pInstallation->m_Naam;
        // A null sender leaves no view out, as this fetch is not itself a view to be skipped.
        theTreeDocument->UpdateAllViews(nullptr, Hint::ConfigurationRead, &param);
    }
}

void Cnf_ophl::AddSubgroupNode(int subsystem, const QString& code, const QString& name)
{
    if (!theConnectedItem)
        return;
    // Matches the end of SubsystemText: two blanks and the number in a width of two. Subsystem 1
    // is looked for as three blanks and "1", so it does not match the two blanks and "12" of
    // subsystem 12.
    const QString number = QStringLiteral("  %1").arg(subsystem, 2);
    QTreeWidgetItem* parent = nullptr;
    for (int i = 0; i < theConnectedItem->childCount() && !parent; ++i) {
        if (theConnectedItem->child(i)->text(0).contains(number))
            parent = theConnectedItem->child(i);
    }
    // A subgroup whose subsystem has no entry is left out of the tree.
    if (!parent)
        return;
    // Remembered here as well, since a subsystem entry from an earlier fetch did not pass through
    // AddSubsystemNode in this run.
    m_LastSubsystemItem = parent;
    m_LastSubgroupItem = Inst_kz::InsertSorted(parent, TreeText(Inst_kz::SubgroupText(code, name)));
}
