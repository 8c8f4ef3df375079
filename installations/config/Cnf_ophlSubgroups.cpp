// The subgroups of a configuration fetch: found through the installation's total configuration
// and probing below firmware "5.00", through the subsystem's configuration text and command 31
// from "5.00", through the configured-function walk in the QM5 family; each stored as a row
// of [Subgroepen] with an entry in the installation tree.
#include "installations/config/Cnf_ophl.h"

#include "datastore/MessageFamily.h"
#include "datastore/Orvelix_db.h"
#include "datastore/SubGrpQuery.h"
#include "datastore/subgrp_db.h"
#include "datastore/subsys_db.h"
#include "installations/config/HighestFunctionTable.h"
#include "installations/config/SubgroupTypeNames.h"
#include "link/ControllerCommand.h"
#include "link/FunctionRecord.h"
#include "link/GroupTable.h"
#include "link/TextNumber.h"
#include "link/comm.h"
#include "platform/CProgressCtrl.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

using namespace platform;

namespace {

constexpr unsigned kIdAlarmPriority = 63136;
constexpr unsigned kIdPromptTitle = 63500;
constexpr unsigned kIdGoOn = 63499;

constexpr int kSubgroupAttempts = 3;
constexpr quint8 kHeaderMask = 0x0E;
constexpr quint8 kProbeMask = 0x0C;
constexpr quint8 kLastFunctionMask = 0x0D;
constexpr quint8 kPriorityMask = 0x08;
constexpr quint8 kNameMask = 0x02;

// This is a groupPosition as used from "5.00" on. Below that groupPosition is an entry of m_Total,
// so OnSubgroupRead recognises an alarm group by its mnemonic instead.
constexpr int kAlarmGroup = 4;
// A QM5 subsystem counts as finished once groupPosition has reached 21.
constexpr int kQM5Groups = 21;

QString twoDigits(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// Mnemonic "XX" and subgroup 3 give "XX:03", the form that SubGroepVlmID holds and that requests
// extend with the function number.
QString subgroupCode(const QString& mnemonic, int subgroup)
{
    return mnemonic + QLatin1Char(':') + twoDigits(subgroup);
}

// The highest function number a command 31 reply names: the last two digits of its address.
int lastFunctionOf(const FunctionRecord& record)
{
    return TextNumber::decimal(QStringView(record.FUNCTIE).right(2));
}

} // namespace

void Cnf_ophl::SubgroupTypeName(const QString& moduleCode, const QString& moduleVersion,
                                QString& name)
{
    name = SubgroupTypeNames::Name(moduleCode, moduleVersion);
}

void Cnf_ophl::StepReadSubgroup()
{
    if (!ModemCarrierPresent()) {
        Next(Close);
        return;
    }
    if (IsQM5())
        ReadSubgroupQM5();
    else if (Below500())
        ReadSubgroupBelow500();
    else
        ReadSubgroupFrom500();
}

// The result says whether the question could be answered, *claimed what the answer is. After a
// table failure *claimed is not set.
bool Cnf_ophl::SubgroupClaimedElsewhere(const QString& code, bool* claimed)
{
    datastore::SubGrpQuery query;
    int subsystem = 9999;
    int messageId = 0;
    // A subgroup held by the current subsystem counts as free, so a repeated fetch reads its own
    // subgroups again.
    if (query.FindSubsystemOfGroup(m_pInstallation->m_InstalNr, subsystem, code, messageId)) {
        *claimed = subsystem != CurrentSubsystem();
        return true;
    }
    if (messageId == datastore::MessageFamily::function().noRow) {
        *claimed = false;
        return true;
    }
    return TableFailed(QStringLiteral("SubGrpQuery"), query.lastError());
}

// Starts at the cursor and leaves it on the subgroup to read. If subgroups 1 and 2 of an entry
// running to 4 belong to another subsystem, it stops at 3. False covers both a table failure and a
// subsystem with nothing left; in either case the caller must return without sending a request.
bool Cnf_ophl::SearchUnclaimedSubgroup()
{
    FetchCursor& c = m_Cursor;
    for (;;) {
        for (; c.subgroup <= c.highestSubgroup; ++c.subgroup) {
            bool claimed = false;
            if (!SubgroupClaimedElsewhere(subgroupCode(Mnemonic(c.groupPosition), c.subgroup),
                                          &claimed))
                return false;
            if (!claimed)
                return true;
        }
        ++c.groupPosition;
        if (c.groupPosition >= m_Total.EntryCount()) {
            FinishSubsystem();
            return false;
        }
        c.subgroup = m_Total.FirstSubgroup(c.groupPosition);
        c.highestSubgroup = m_Total.LastSubgroup(c.groupPosition);
        // Subgroup 0 is accepted without a lookup, just as ReadSubgroupBelow500 starts a search
        // only from subgroup 1 on.
        if (c.subgroup == 0)
            return true;
    }
}

// Spends several ticks on one subgroup: function 00 gives the header, then each tick probes one
// function number until the search has its result. c.functionNumber tells the two phases apart.
void Cnf_ophl::ReadSubgroupBelow500()
{
    FetchCursor& c = m_Cursor;
    // A subgroup another subsystem holds already is left to it.
    if (c.functionNumber == 0 && !c.singleSubsystem && c.subgroup >= 1 &&
        !SearchUnclaimedSubgroup())
        return;
    const bool header = c.functionNumber == 0;
    FunctionRecord record;
    record.FUNCTIE = Prefix(false) + subgroupCode(Mnemonic(c.groupPosition), c.subgroup) +
                     QLatin1Char(':') + twoDigits(c.functionNumber);
    const QString address = record.FUNCTIE;
    unsigned messageId = 0;
    if (Request(OUTP_M_RET, header ? kHeaderMask : kProbeMask, record, kSubgroupAttempts, true,
                &messageId)) {
        OnSubgroupRead(record);
        return;
    }
    SetStatus(address);
    // Only a missing function is an answer for the search. On another error the cursor stays as it
    // is, so a retry asks for the same function again.
    if (!comm::IsMissingFunction(messageId)) {
        AskAfterError(messageId, address);
        return;
    }
    // A missing header means there is no such subgroup; a missing probe only tells the search that
    // this function number does not exist.
    if (header) {
        SubgroupMissing();
        return;
    }
    c.search.Answer(false);
    if (c.search.Done()) {
        CompleteSubgroup(c.search.Result(), c.moduleCode, c.moduleVersion);
        return;
    }
    c.functionNumber = c.search.NextProbe();
    ArmTimer(kStepMs);
}

void Cnf_ophl::OnSubgroupRead(const FunctionRecord& record)
{
    FetchCursor& c = m_Cursor;
    // With one subsystem the two-digit prefix is dropped: "00XX:03:00" shows as "XX:03:00".
    SetStatus((c.singleSubsystem ? record.FUNCTIE.right(8) : record.FUNCTIE) + QLatin1Char(' ') +
              record.OMSCH);
    // For the search a probe's reply is just a yes. Module code and version come from the header,
    // kept in the cursor because the probes run in later ticks.
    if (c.functionNumber != 0) {
        c.search.Answer(true);
        if (c.search.Done()) {
            CompleteSubgroup(c.search.Result(), c.moduleCode, c.moduleVersion);
            return;
        }
        c.functionNumber = c.search.NextProbe();
        ArmTimer(kStepMs);
        return;
    }
    // The header: module code and version, and where the search for the last function starts.
    const QString mnemonic = Mnemonic(c.groupPosition);
    // The name set here lasts until CompleteSubgroup, which derives one from the module only when
    // it is empty.
    if (mnemonic == m_Mnemonics[3] && c.subgroup >= 1)
        m_SubgroupValues->m_SubGroepNaam =
            FormatString(kIdAlarmPriority, {TextNumber::decimal(record.INV_4)});
    m_SubgroupValues->m_SubGroepVlmID = subgroupCode(mnemonic, c.subgroup);
    c.moduleCode = record.INV_3;
    c.moduleVersion = record.INV_4;
    const int first =
        HighestFunctionTable::FirstProbe(mnemonic, c.subgroup, record.OMSCH, m_ModelText);
    c.search.Start(first);
    c.functionNumber = c.search.NextProbe();
    ArmTimer(kStepMs);
}

// Takes two ticks per subgroup: the first fixes its code and, for an alarm group, its name; the
// second gets the last function number and the module data in one reply, so no search is needed.
void Cnf_ophl::ReadSubgroupFrom500()
{
    FetchCursor& c = m_Cursor;
    const QString mnemonic = Mnemonic(c.groupPosition);
    FunctionRecord record;
    record.FUNCTIE = Prefix(true) + subgroupCode(mnemonic, c.subgroup) + QStringLiteral(":00");
    // Kept apart because the reply to the last-function request changes record.FUNCTIE: with a
    // last function of 57 it ends in 57 instead of 00.
    const QString address = record.FUNCTIE;
    unsigned messageId = 0;
    if (!c.headerDone) {
        // Only an alarm group's header tells something (its priority); the others are read in
        // one go with the next tick.
        if (c.groupPosition == kAlarmGroup && c.subgroup >= 1 &&
            m_pInstallation->m_Tot_cnf.contains(m_Mnemonics[3])) {
            if (!Request(OUTP_M_RET, kPriorityMask, record, kSubgroupAttempts, false, &messageId)) {
                SubgroupReadFailed(messageId, address);
                return;
            }
            SetStatus((c.singleSubsystem ? address.right(8) : address) + QLatin1Char(' ') +
                      record.OMSCH);
            m_SubgroupValues->m_SubGroepNaam =
                FormatString(kIdAlarmPriority, {TextNumber::decimal(record.INV_4)});
        }
        m_SubgroupValues->m_SubGroepVlmID = subgroupCode(mnemonic, c.subgroup);
        // Set only once the header step has succeeded. A retry after a failed priority read
        // repeats that read, while a retry after a failed last-function request goes straight to
        // the latter.
        c.headerDone = true;
        ArmTimer(kStepMs);
        return;
    }
    if (!Request(OUTPLASTFMRET, kLastFunctionMask, record, kSubgroupAttempts, false, &messageId)) {
        SubgroupReadFailed(messageId, address);
        return;
    }
    SetStatus((c.singleSubsystem ? address.right(8) : address) + QLatin1Char(' ') + record.OMSCH);
    CompleteSubgroup(lastFunctionOf(record), record.INV_3, record.INV_4);
}

void Cnf_ophl::ReadSubgroupQM5()
{
    FetchCursor& c = m_Cursor;
    // Both a subgroup read and a missing one go on to the store step, so the state is set ahead;
    // AskAfterError overrides it with its own.
    m_State = StoreSubgroup;
    // The walk moves the cursor to the next configured subgroup, given whether the last read
    // succeeded. On a repeat it must not run, or the subgroup whose read failed would be passed
    // over.
    if (!c.repeatRead &&
        !c.walk.StepConfiguredFunction(&c.groupPosition, &c.subgroup, c.lastStepSucceeded,
                                       c.configuration.Text())) {
        // Nothing configured is left: the store step ends the subsystem.
        ArmTimer(kStepMs);
        return;
    }
    c.repeatRead = false;
    const QString mnemonic = GroupTable::GroupCode(m_pInstallation->m_Brix_type, c.groupPosition);
    FunctionRecord record;
    record.FUNCTIE = Prefix(true) + subgroupCode(mnemonic, c.subgroup) + QStringLiteral(":00");
    const QString address = record.FUNCTIE;
    SetStatus(address);
    unsigned messageId = 0;
    if (Request(OUTPLASTFMRET, kLastFunctionMask, record, kSubgroupAttempts, false, &messageId)) {
        datastore::subgrp_db& values = *m_SubgroupValues;
        values.m_SubGroepLaatsteFunctie = lastFunctionOf(record);
        values.m_SubGroepType = record.INV_3;
        values.m_SubGroepVersie = record.INV_4;
        values.m_SubGroepVlmID = subgroupCode(mnemonic, c.subgroup);
        ++c.subgroupsDone;
        c.lastStepSucceeded = true;
    } else if (messageId == comm::kNoSuchFunction) {
        // No code is filled in, so the store step writes no row, and the walk learns of the gap at
        // its next step.
        c.lastStepSucceeded = false;
    } else {
        AskAfterError(messageId, address);
        return;
    }
    ArmTimer(kStepMs);
}

// The values are filled before the cursor moves on, so in the store state m_SubgroupValues
// describes the subgroup just read while the cursor names the next one. The store step relies on
// this to tell whether the subsystem is finished.
void Cnf_ophl::CompleteSubgroup(int lastFunction, const QString& code, const QString& version)
{
    FetchCursor& c = m_Cursor;
    datastore::subgrp_db& values = *m_SubgroupValues;
    values.m_SubGroepVersie = version;
    values.m_SubGroepType = code;
    values.m_SubGroepLaatsteFunctie = lastFunction;
    // An alarm group keeps the name its priority gave it.
    if (values.m_SubGroepNaam.isEmpty())
        SubgroupTypeName(code, version, values.m_SubGroepNaam);
    ++c.subgroupsDone;
    MoveToNextSubgroup();
    Next(StoreSubgroup);
}

// The next subgroup comes from the flags of bit records, from the entries of m_Total below "5.00",
// or else from the counted groups. With nothing left, each way puts groupPosition on an end value
// of its own.
void Cnf_ophl::MoveToNextSubgroup()
{
    FetchCursor& c = m_Cursor;
    c.functionNumber = 0;
    c.headerDone = false;
    if (!Below500() && c.configuration.HasBitRecords()) {
        int group = 0;
        int subgroup = 0;
        if (c.configuration.NextFlag(c.groupPosition, c.subgroup, &group, &subgroup)) {
            c.groupPosition = group;
            c.subgroup = subgroup;
        } else {
            c.groupPosition = SubsystemConfiguration::kRecordGroups;
        }
        return;
    }
    if (c.subgroup < c.highestSubgroup) {
        ++c.subgroup;
        return;
    }
    if (Below500()) {
        ++c.groupPosition;
        if (c.groupPosition >= m_Total.EntryCount()) {
            c.groupPosition = m_Total.EntryCount();
            return;
        }
        c.subgroup = m_Total.FirstSubgroup(c.groupPosition);
        c.highestSubgroup = m_Total.LastSubgroup(c.groupPosition);
        return;
    }
    const int group = c.configuration.NextCountedGroup(c.groupPosition);
    if (group >= 0) {
        c.groupPosition = group;
        c.subgroup = SubsystemConfiguration::FirstSubgroup(group);
        c.highestSubgroup = c.configuration.LastSubgroup(group);
        return;
    }
    // For counted groups SubsystemFinished wants both a position at the end and a subgroup beyond
    // the highest: with a highest of 5, subgroup becomes 6.
    c.groupPosition = SubsystemConfiguration::kRecordGroups;
    c.subgroup = c.highestSubgroup + 1;
}

void Cnf_ophl::SubgroupReadFailed(unsigned messageId, const QString& address)
{
    SetStatus(address);
    if (comm::IsMissingFunction(messageId))
        SubgroupMissing();
    else
        AskAfterError(messageId, address);
}

void Cnf_ophl::SubgroupMissing()
{
    MoveToNextSubgroup();
    m_Cursor.search = HighestFunctionSearch();
    // Whatever its header gave belongs to no subgroup.
    m_SubgroupValues = std::make_unique<datastore::subgrp_db>();
    // Nothing is left to store, but the store step also decides whether the subsystem is finished,
    // so the path leads through it.
    Next(StoreSubgroup);
}

void Cnf_ophl::AskAfterError(unsigned messageId, const QString& address)
{
    const QString text =
        LoadString(kIdPromptTitle) + LogLinkFailure(messageId, address) + LoadString(kIdGoOn);
    // Yes leaves the position untouched, so header and probe alike are asked for again. The QM5
    // read needs a flag for this, since it begins by stepping the walk.
    if (MessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDNO) {
        Next(Close);
        return;
    }
    // Yes: the same read again.
    if (IsQM5())
        m_Cursor.repeatRead = true;
    Next(ReadSubgroup);
}

bool Cnf_ophl::ReadQM5SubgroupName()
{
    datastore::subgrp_db& values = *m_SubgroupValues;
    FunctionRecord record;
    record.FUNCTIE = Prefix(true) + values.m_SubGroepVlmID + QStringLiteral(":00");
    unsigned messageId = 0;
    const bool read = Request(OUTP_M_RET, kNameMask, record, kSubgroupAttempts, false, &messageId);
    // A failed or empty name falls back to the subgroup code. The store step skips values without
    // a name, so the subgroup would otherwise be lost.
    values.m_SubGroepNaam = read ? record.OMSCH : QString();
    if (values.m_SubGroepNaam.isEmpty())
        values.m_SubGroepNaam = values.m_SubGroepVlmID;
    return read;
}

// Judges the cursor after it has moved on, so it tells whether a next subgroup is left to read,
// not whether the last one was stored.
bool Cnf_ophl::SubsystemFinished() const
{
    const FetchCursor& c = m_Cursor;
    if (IsQM5())
        return c.groupPosition >= kQM5Groups;
    if (Below500())
        return c.groupPosition >= m_ConfigurationEntries;
    if (c.configuration.HasBitRecords())
        return c.groupPosition >= SubsystemConfiguration::kRecordGroups;
    return c.groupPosition >= SubsystemConfiguration::kCountGroups &&
           c.subgroup > c.highestSubgroup;
}

void Cnf_ophl::FinishSubsystem()
{
    NextPosition();
    m_SubsystemValues.reset();
    m_SubgroupValues.reset();
    Next(NextSubsystem);
}

void Cnf_ophl::StepStoreSubgroup()
{
    const FetchCursor& c = m_Cursor;
    const int n = CurrentSubsystem();
    if (c.subgroupsDone > 0 && m_SubgroupValues) {
        progress()->StepIt();
        datastore::subgrp_db& values = *m_SubgroupValues;
        if (IsQM5() && values.m_SubGroepNaam.isEmpty() && !values.m_SubGroepVlmID.isEmpty())
            ReadQM5SubgroupName();
        if (!values.m_SubGroepNaam.isEmpty() && !values.m_SubGroepVlmID.isEmpty()) {
            const long subsysId = c.subsystemIds[std::size_t(n)];
            datastore::subgrp_db row;
            row.setFilter(QStringLiteral("SubsysID = ? AND SubGroepVlmID = ?"),
                          {QVariant::fromValue(subsysId), values.m_SubGroepVlmID});
            if (!row.Open()) {
                TableFailed(QStringLiteral("Subgroepen"), row.lastError());
                return;
            }
            if (!row.IsEOF()) {
                // A name the operator gave stays.
                if (row.CanUpdate() && row.Edit()) {
                    if (row.m_SubGroepNaam.isEmpty())
                        row.m_SubGroepNaam = values.m_SubGroepNaam;
                    // Unlike the name, these values are replaced on a repeated fetch, so the row
                    // follows what the controller reports now.
                    row.m_SubGroepVersie = values.m_SubGroepVersie;
                    row.m_SubGroepType = values.m_SubGroepType;
                    row.m_SubGroepLaatsteFunctie = values.m_SubGroepLaatsteFunctie;
                    row.Update();
                }
            } else if (row.CanAppend() && row.AddNew()) {
                row.m_SubsysID = subsysId;
                row.m_SubGroepNaam = values.m_SubGroepNaam;
                row.m_SubGroepVlmID = values.m_SubGroepVlmID;
                row.m_SubGroepVersie = values.m_SubGroepVersie;
                row.m_SubGroepType = values.m_SubGroepType;
                row.m_SubGroepLaatsteFunctie = values.m_SubGroepLaatsteFunctie;
                // Only a new row adds a tree entry; an updated one adds none, which avoids a
                // second entry for the same subgroup.
                if (row.Update()) {
                    row.Requery();
                    AddSubgroupNode(n, values.m_SubGroepVlmID, values.m_SubGroepNaam);
                }
            }
            row.Close();
        }
    }
    // Tested after the store, because the cursor may already stand past the end while the last
    // subgroup still waits in m_SubgroupValues.
    if (SubsystemFinished()) {
        FinishSubsystem();
        return;
    }
    // Each read starts with fresh values: a name left over from an alarm group would otherwise be
    // kept by CompleteSubgroup for the next subgroup.
    m_SubgroupValues = std::make_unique<datastore::subgrp_db>();
    Next(ReadSubgroup);
}
