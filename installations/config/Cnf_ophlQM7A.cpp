/*
 * Fetches the subgroups of a one-subsystem installation from the controller, step by step on a
 * timer, and records them in the tables and the installation tree. Step chooses by m_State: the
 * first tick finds or creates subsystem 1 and keeps its key in m_SubsysID, which the subgroup rows
 * need; later ticks ask for one subgroup at a time, located by m_GroupIndex and m_SubgroupNumber.
 * After the last group the installation is marked fetched, then a first overview is added. A tick
 * ends by arming the next one, closing the frame or handing a table error to
 * HaltOnDatabaseFailure.
 */
#include "installations/config/Cnf_ophlQM7A.h"

#include "datastore/MessageFamily.h"
#include "datastore/Orvelix_db.h"
#include "datastore/VrijeFunNaam.h"
#include "datastore/VrijeFuncties.h"
#include "datastore/VrijeFunctiesLib.h"
#include "datastore/subgrp_db.h"
#include "datastore/subsys_db.h"
#include "installations/Inst_kz.h"
#include "installations/config/SmallFamilySubgroupNames.h"
#include "link/ControllerCommand.h"
#include "link/ControllerProtocol.h"
#include "link/FieldMask.h"
#include "link/FunctionRecord.h"
#include "link/TheLinks.h"
#include "platform/CProgressCtrl.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/Logfile.h"
#include "shell/Update_param.h"
#include "shell/database.h"
#include "shell/setup.h"

#include <QTreeWidget>

using namespace platform;

namespace {

constexpr unsigned kIdStopped = 63087;
constexpr unsigned kIdFetched = 63088;
constexpr unsigned kIdSubsystem = 63103;
constexpr unsigned kIdOverview = 63550;
constexpr unsigned kIdOverviewName = 63598;
constexpr unsigned kIdOverviewFunction = 63599;
constexpr unsigned kIdOverviewLibrary = 63600;
constexpr unsigned kIdOverviewCreated = 63601;

const datastore::MessageFamily& kTable = datastore::MessageFamily::general();

constexpr quint8 kReadMask = FieldMask::Omsch | FieldMask::Inv3 | FieldMask::Inv4;
// An entry takes four characters of the configuration text, of which GroupCode uses the first two.
// A text of 12 characters gives three groups; a remainder shorter than four adds none.
constexpr int kEntryLength = 4;
// Two digits name a subgroup: a controller that answers past 99 ends its group there.
constexpr int kHighestSubgroup = 99;
constexpr int kOverviewLimit = 50;

const QString kSubsystemsTable = QStringLiteral("Subsystems");
const QString kSubgroupsTable = QStringLiteral("Subgroepen");
const QString kInstallationsTable = QStringLiteral("Installaties");

} // namespace

Cnf_ophlQM7A::Cnf_ophlQM7A() = default;

Cnf_ophlQM7A::~Cnf_ophlQM7A() = default;

void Cnf_ophlQM7A::OnInitialUpdate()
{
    ConfigFetchView::OnInitialUpdate();
    ShowFetchTitle();
    m_State = Start;
    // The progress bar counts groups, because the number of subgroups is known only once the
    // controller has answered for them.
    m_GroupCount = m_pInstallation ? int(m_pInstallation->m_Tot_cnf.size()) / kEntryLength : 0;
    progress()->SetRange(0, m_GroupCount);
    progress()->SetPos(0);
    progress()->SetStep(1);
    ArmTimer(kFirstTickMs);
}

void Cnf_ophlQM7A::OnStop()
{
    RestartIdleCountdown();
    if (m_pLogfile)
        Log(kIdStopped);
    CloseFrame();
}

void Cnf_ophlQM7A::Step()
{
    switch (m_State) {
    case Start:
        StartRun();
        return;
    case Reading:
        ReadSubgroup();
        return;
    default:
        CloseFrame();
        return;
    }
}

void Cnf_ophlQM7A::StartRun()
{
    m_GroupIndex = 0;
    m_SubgroupNumber = 0;
    m_SubsystemItem = QPersistentModelIndex();
    m_State = Reading;

    const int instalNr = m_pInstallation->m_InstalNr;
    datastore::subsys_db set;
    set.setFilter(QStringLiteral("InstalNr = ? And SubsysNr = 1"), {instalNr});
    if (!set.Open()) {
        HaltOnDatabaseFailure(kTable.open, kSubsystemsTable, set.lastError());
        return;
    }
    if (!set.IsEOF() && set.m_InstalNr == instalNr && set.m_SubsysNr == 1) {
        m_SubsysID = set.m_SubsysID;
    } else {
        if (!set.CanAppend() || !set.AddNew()) {
            HaltOnDatabaseFailure(kTable.noAppend, kSubsystemsTable, set.lastError());
            return;
        }
        set.m_InstalNr = instalNr;
        set.m_SubsysNr = 1;
        set.m_SubsysNaam = LoadString(kIdSubsystem) + QStringLiteral(" 1");
        if (!set.Update()) {
            HaltOnDatabaseFailure(kTable.noAppend, kSubsystemsTable, set.lastError());
            return;
        }
        // The new row's SubsysID is not among the values set above, so the row is read back
        // through the same filter before its key is taken.
        if (!set.Requery() || set.IsEOF()) {
            HaltOnDatabaseFailure(kTable.requery, kSubsystemsTable, set.lastError());
            return;
        }
        m_SubsysID = set.m_SubsysID;
        // The text ends in two spaces and the number, so its last two characters are " 1";
        // StoreSubgroup finds the entry again by them.
        if (theConnectedItem)
            RememberSubsystemItem(Inst_kz::InsertSorted(
                theConnectedItem, LoadString(kIdSubsystem) + QStringLiteral("  1")));
        Update_param param;
        param.a = m_pInstallation->m_Naam;
        if (theTreeDocument)
            theTreeDocument->UpdateAllViews(this, Hint::ConfigurationRead, &param);
    }
    set.Close();
    ArmTimer(kStepMs);
}

QString Cnf_ophlQM7A::GroupCode(int index) const
{
    // Entry 2 starts at character 8. Past the end of the text mid() gives an empty string, which
    // ReadSubgroup takes as no group, so an empty configuration text goes straight to FinishRun.
    return m_pInstallation->m_Tot_cnf.mid(kEntryLength * index, 2);
}

void Cnf_ophlQM7A::ReadSubgroup()
{
    if (!ModemCarrierPresent()) {
        m_State = Finished;
        ArmTimer(kStepMs);
        return;
    }
    const QString code = GroupCode(m_GroupIndex);
    if (code.isEmpty()) {
        // The configuration text names no group here: nothing to ask the controller.
        NextGroupOrFinish();
        return;
    }
    QString address =
        QStringLiteral("%1:%2:00").arg(code).arg(m_SubgroupNumber, 2, 10, QLatin1Char('0'));
    FunctionRecord record;
    record.FUNCTIE = address;
    unsigned messageId = 0;
    if (theLink.Transact(OUTP_M_RET, kReadMask, &record, m_pInstallation->m_Versie,
                         m_pInstallation->m_Brix_type, ControllerProtocol::Choose,
                         m_pSetup->m_Retries, true, &messageId)) {
        SetStatus(address + QLatin1Char(' ') + record.OMSCH);
        // Kept from before the increment, since the name belongs to the subgroup just read. An air
        // group address replaces the asked one only after the request and the status line have
        // used it.
        const int number = m_SubgroupNumber;
        if (SmallFamilySubgroupNames::isAirGroup(code, number, record.INV_3))
            address = SmallFamilySubgroupNames::airGroupAddress(number);
        ++m_SubgroupNumber;
        if (!StoreSubgroup(address.left(5), SmallFamilySubgroupNames::name(address, number)))
            return;
        // After subgroup 99 the counter stands at 100, which no longer fits the two digits of the
        // address.
        if (m_SubgroupNumber > kHighestSubgroup)
            NextGroupOrFinish();
        else
            ArmTimer(kStepMs);
        return;
    }
    // A missing function is the normal end of a group. Subgroups are asked for in sequence from
    // 00, so the first gap ends the group.
    if (comm::IsMissingFunction(messageId)) {
        NextGroupOrFinish();
        return;
    }
    // Any other error ends the whole fetch and leaves the installation unmarked; the next tick
    // closes the frame.
    m_State = Finished;
    ShowLinkFailure(messageId, address);
    ArmTimer(kStepMs);
}

bool Cnf_ophlQM7A::StoreSubgroup(const QString& code, const QString& name)
{
    datastore::subgrp_db set;
    set.setFilter(QStringLiteral("SubsysID = ? And SubGroepVlmID = ?"),
                  {qlonglong(m_SubsysID), code});
    if (!set.Open()) {
        HaltOnDatabaseFailure(kTable.open, kSubgroupsTable, set.lastError());
        return false;
    }
    // A subgroup already stored keeps its row and name and gets no second tree entry, so the fetch
    // can be run again over earlier results.
    if (!set.IsEOF() && set.m_SubsysID == m_SubsysID && set.m_SubGroepVlmID == code)
        return true;
    if (!set.CanAppend() || !set.AddNew()) {
        HaltOnDatabaseFailure(kTable.noAppend, kSubgroupsTable, set.lastError());
        return false;
    }
    set.m_SubsysID = m_SubsysID;
    set.m_SubGroepVlmID = code;
    set.m_SubGroepNaam = name;
    if (!set.Update()) {
        HaltOnDatabaseFailure(kTable.noAppend, kSubgroupsTable, set.lastError());
        return false;
    }
    if (!set.Requery()) {
        HaltOnDatabaseFailure(kTable.requery, kSubgroupsTable, set.lastError());
        return false;
    }
    set.Close();
    if (!theConnectedItem)
        return true;
    // The subsystem's entry is one of the first ones below the installation.
    for (int i = 0; i < 2 && i < theConnectedItem->childCount(); ++i) {
        QTreeWidgetItem* child = theConnectedItem->child(i);
        // Two characters are compared so that a number such as 11 is not taken for 1.
        if (child->text(0).right(2).trimmed().toInt() == 1) {
            RememberSubsystemItem(child);
            Inst_kz::InsertSorted(child, Inst_kz::SubgroupText(code, name));
            break;
        }
    }
    return true;
}

void Cnf_ophlQM7A::NextGroupOrFinish()
{
    // With three groups, indexes 0 and 1 move on and index 2 finishes. A count of 0 finishes at
    // once, since 0 is not below -1.
    if (m_GroupIndex < m_GroupCount - 1) {
        ++m_GroupIndex;
        progress()->StepIt();
        m_SubgroupNumber = 0;
        ArmTimer(kStepMs);
        return;
    }
    FinishRun();
}

void Cnf_ophlQM7A::FinishRun()
{
    if (theConnectedItem)
        theConnectedItem->sortChildren(0, Qt::AscendingOrder);
    // The sort above can move the subsystem's entry. The persistent index follows it, so the
    // lookup still finds the right one.
    if (QTreeWidgetItem* subsystem = SubsystemItem())
        subsystem->sortChildren(0, Qt::AscendingOrder);
    // A table failure here skips the overview and the success message. A failure inside
    // AddFirstOverview is only logged, and the fetch still counts as complete.
    if (!MarkFetched())
        return;
    AddFirstOverview();
    const QString text = Log(kIdFetched, m_pInstallation->m_Naam, m_pInstallation->m_InstalNr);
    MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    m_State = Finished;
    ArmTimer(kStepMs);
}

bool Cnf_ophlQM7A::MarkFetched()
{
    const int instalNr = m_pInstallation->m_InstalNr;
    datastore::Orvelix_db set;
    set.m_strFilter = QStringLiteral("InstalNr = ?");
    set.m_InstalNrParam = instalNr;
    if (!set.Open()) {
        HaltOnDatabaseFailure(kTable.open, kInstallationsTable, set.lastError());
        return false;
    }
    // Without a matching row that can be updated nothing is written, yet the result is true. The
    // copy in memory changes only after the table has taken the value.
    if (!set.IsEOF() && set.m_InstalNr == instalNr && set.CanUpdate()) {
        if (!set.Edit()) {
            HaltOnDatabaseFailure(kTable.noChange, kInstallationsTable, set.lastError());
            return false;
        }
        set.m_Cnf_opgehaald = 1;
        if (!set.Update()) {
            HaltOnDatabaseFailure(kTable.noChange, kInstallationsTable, set.lastError());
            return false;
        }
        m_pInstallation->m_Cnf_opgehaald = 1;
    }
    set.Close();
    return true;
}

void Cnf_ophlQM7A::AddFirstOverview()
{
    const int instalNr = m_pInstallation->m_InstalNr;
    int messageId = 0;
    long pageId = 0;
    {
        datastore::VrijeFunNaam pages;
        QString name;
        if (pages.FirstName(instalNr, name, pageId, messageId))
            return; // the installation has its overviews already
        // noRow means that no overview exists yet and is the only code that leads to AddName.
        // After another code AddName is skipped, so messageId belongs to the step that failed.
        if (messageId != kTable.noRow ||
            !pages.AddName(instalNr, LoadString(kIdOverviewName), pageId, messageId)) {
            Log(unsigned(messageId), LoadString(kIdOverview));
            return;
        }
    }
    datastore::VrijeFunctiesLib library;
    datastore::VrijeFuncties functions;
    QString function;
    if (!library.FirstFunction(m_pInstallation->m_Brix_type, m_pInstallation->m_SubTypeQM7B,
                               function, messageId)) {
        Log(unsigned(messageId), LoadString(kIdOverviewLibrary));
        return;
    }
    // A library of three functions fills positions 1 to 3; NextFunction then fails with the code
    // next, which is the ordinary end and logs the success. A library with more than 50 functions
    // is cut off at position 50.
    for (int position = 1; position <= kOverviewLimit; ++position) {
        if (!functions.AddFunction(pageId, function, position, messageId)) {
            Log(unsigned(messageId), LoadString(kIdOverviewFunction));
            return;
        }
        if (!library.NextFunction(function, messageId)) {
            if (messageId == kTable.next)
                Log(kIdOverviewCreated, m_pInstallation->m_Naam, m_pInstallation->m_InstalNr);
            else
                Log(unsigned(messageId), LoadString(kIdOverviewLibrary));
            return;
        }
    }
    library.CloseSet();
}

void Cnf_ophlQM7A::ShowLinkFailure(unsigned messageId, const QString& address)
{
    MessageBox(LogLinkFailure(messageId, address), MB_OK | MB_ICONEXCLAMATION);
}

QTreeWidgetItem* Cnf_ophlQM7A::SubsystemItem() const
{
    return m_SubsystemItem.isValid() && theInstallationTree
               ? theInstallationTree->itemFromIndex(m_SubsystemItem)
               : nullptr;
}

void Cnf_ophlQM7A::RememberSubsystemItem(QTreeWidgetItem* item)
{
    // A persistent index turns invalid when its entry is deleted, so SubsystemItem gives null
    // where a kept pointer would dangle. An item outside a tree widget has no index to keep.
    if (item && item->treeWidget())
        m_SubsystemItem = QPersistentModelIndex(item->treeWidget()->indexFromItem(item));
}
