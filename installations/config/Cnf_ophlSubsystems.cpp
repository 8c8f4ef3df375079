// The subsystems of a configuration fetch: the identification refresh of an installation
// fetched completely before, the identification and configuration at the start of each
// subsystem, its service list and the subsystem's row.
#include "installations/config/Cnf_ophl.h"

#include "datastore/Orvelix_db.h"
#include "datastore/subgrp_db.h"
#include "datastore/subsys_db.h"
#include "installations/config/IdentificationReply.h"
#include "installations/config/ServiceFunctionKeyword.h"
#include "link/Blanks.h"
#include "link/ControllerCommand.h"
#include "link/FirmwareVersion.h"
#include "link/FunctionRecord.h"
#include "link/TextNumber.h"
#include "link/comm.h"
#include "platform/CProgressCtrl.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/setup.h"

using namespace platform;

namespace {

constexpr unsigned kIdSubsystemRead = 63298;
constexpr unsigned kIdProjectChanged = 63465;
constexpr unsigned kIdSubsystem = 63103;
constexpr unsigned kIdYes = 63106;
constexpr unsigned kIdServiceModel = 63018;

// StartSubsystem and StepRefreshController pass over a subsystem on either of these two messages,
// while StepServiceList does so on the second one alone.
constexpr unsigned kSubsystemInactive = 60830;
constexpr unsigned kWrongSubsystem = 60860;

constexpr quint8 kServiceMask = 0x4E;
// Passed to Request in place of the retry count from the setup, which the identification and
// configuration requests use.
constexpr int kServiceAttemptsByPosition = 20;
constexpr int kServiceAttemptsSelected = 3;
// Room on the progress bar for the service list, where each recognised function moves it one step.
// A configuration with 30 subgroups gives a range of 0 to 42.
constexpr int kProgressExtra = 12;
constexpr int kConfigurationEntriesFrom500 = 23;

// Values for m_Configuratie_status. ReadConfiguration writes 2 or 4 according to the form of the
// reply, or 0 when the reply holds no configuration; 1 marks a subsystem whose configuration was
// not asked for.
constexpr quint8 kStatusFromIdentification = 1;
constexpr quint8 kStatusBitRecords = 2;
constexpr quint8 kStatusCounts = 4;

bool skipsSubsystem(unsigned messageId)
{
    return messageId == kSubsystemInactive || messageId == kWrongSubsystem;
}

// Covers just the fields that the refresh and the full fetch both store. Version and model are
// left out because StartSubsystem sets them itself and a refresh keeps the stored ones.
void takeIdentification(const IdentificationReply& reply, datastore::subsys_db& values)
{
    values.m_Iden_nr = reply.IdentificationNumber();
    values.m_Aantal_QM8B = reply.QM8BCount();
    values.m_Aantal_startups = reply.StartUps();
    values.m_Vrije_ram = reply.FreeRam();
    values.m_Vrije_eeprom = reply.FreeEeprom();
    values.m_Projectnr = reply.ProjectNumber();
    values.m_Lan_type = reply.LanRole();
}

// Installation 7 and subsystem 3 give "InstalNr = 7 And SubsysNr = 3". The refresh passes the
// cursor position as subsystem number, StoreSubsystem the result of CurrentSubsystem.
QString subsystemFilter(int instalNr, int subsysNr)
{
    return QStringLiteral("InstalNr = %1 And SubsysNr = %2").arg(instalNr).arg(subsysNr);
}

} // namespace

// Loads what the table holds for the current position, so that StepRefreshController can compare
// it with the controller's answer. Without a row the controller is still asked, unless the
// positions are used up; both stored texts are then empty, so an answer with a project number
// counts as a changed project and a skipped subsystem moves the walk on.
void Cnf_ophl::StepRefreshRow()
{
    datastore::subsys_db row;
    row.m_strFilter = subsystemFilter(m_pInstallation->m_InstalNr, m_Cursor.position);
    // Cleared before the lookup, or a position without a row would be compared with the project
    // number of the position before it.
    m_StoredProjectNumber.clear();
    if (!row.Open()) {
        TableFailed(QStringLiteral("Subsystems"), row.lastError());
        return;
    }
    if (!row.IsEOF()) {
        m_StoredConfiguration = row.m_Subsys_cnf;
        m_StoredProjectNumber = row.m_Projectnr;
        Next(RefreshController);
        return;
    }
    if (PastLastPosition()) {
        Next(Close);
        return;
    }
    m_StoredConfiguration.clear();
    Next(RefreshController);
}

// Reads the identification of one subsystem and decides how the refresh goes on: store the values,
// pass to the next position, close the view, or fall back to the full fetch through Prepare. The
// new values wait in m_SubsystemValues for StepRefreshStore, so the exits taken after they are
// filled reset them.
void Cnf_ophl::StepRefreshController()
{
    if (FirmwareVersion::below(m_pInstallation->m_Versie, QStringLiteral("4.50")) && !IsQM5()) {
        // Older controllers tell no project number: the full fetch.
        Next(Prepare);
        return;
    }
    FunctionRecord record;
    unsigned messageId = 0;
    const int position = m_Cursor.position;
    if (!Request(SID_OUT_M_RET, quint8(position), record, m_pSetup->m_Retries, false, &messageId)) {
        // Any failure other than the two skip messages ends the refresh, and the rows of earlier
        // positions keep what was already written.
        if (!skipsSubsystem(messageId)) {
            Next(Close);
            return;
        }
        NextPosition();
        Next(PastLastPosition() ? Close : RefreshRow);
        return;
    }
    SetStatus(FormatString(kIdSubsystemRead, {position}));
    m_SubsystemValues = std::make_unique<datastore::subsys_db>();
    takeIdentification(IdentificationReply(record.TEKST, m_pInstallation->m_Versie, IsQM5()),
                       *m_SubsystemValues);
    const QString project = m_SubsystemValues->m_Projectnr;
    // An empty project number counts as changed even when the stored one is empty too, because two
    // empty texts would otherwise pass as a match.
    if (project.isEmpty() || project != m_StoredProjectNumber) {
        MessageBox(FormatString(kIdProjectChanged, {m_StoredProjectNumber, project, position}),
                   MB_OK | MB_ICONEXCLAMATION);
        m_SubsystemValues.reset();
        Next(Close);
        return;
    }
    if (NumbersByPosition()) {
        // Positions count from 1 and the array from 0, so position 3 looks at entry 2. An empty
        // entry gives nothing to compare and the refresh goes on.
        const QString& current = *m_pSubsystemConfig[position - 1];
        if (!current.isEmpty() && current != m_StoredConfiguration) {
            // The subsystem was configured anew: everything is fetched again.
            datastore::Orvelix_db row;
            row.m_strFilter = QStringLiteral("InstalNr = %1").arg(m_pInstallation->m_InstalNr);
            if (!row.Open()) {
                m_SubsystemValues.reset();
                TableFailed(QStringLiteral("Installaties"), row.lastError());
                return;
            }
            if (!row.IsEOF() && row.CanUpdate() && row.Edit()) {
                row.m_Cnf_opgehaald = 0;
                row.Update();
                // The refresh may have got as far as position 4, say; the full fetch has to begin
                // with the first subsystem again.
                m_Cursor.position = 1;
            }
            m_SubsystemValues.reset();
            Next(Prepare);
            return;
        }
    }
    Next(RefreshStore);
}

// Writes the seven identification fields into the existing row and moves on. The language,
// version, model and cycle rate keep their stored values, since a refresh does not read them.
void Cnf_ophl::StepRefreshStore()
{
    datastore::subsys_db row;
    row.m_strFilter = subsystemFilter(m_pInstallation->m_InstalNr, m_Cursor.position);
    if (!row.Open()) {
        m_SubsystemValues.reset();
        TableFailed(QStringLiteral("Subsystems"), row.lastError());
        return;
    }
    // A refresh never adds a subsystem: that is the full fetch's business.
    if (m_SubsystemValues && !row.IsEOF() && row.CanUpdate() && row.Edit()) {
        const datastore::subsys_db& v = *m_SubsystemValues;
        row.m_Aantal_QM8B = v.m_Aantal_QM8B;
        row.m_Iden_nr = v.m_Iden_nr;
        row.m_Vrije_ram = v.m_Vrije_ram;
        row.m_Vrije_eeprom = v.m_Vrije_eeprom;
        row.m_Aantal_startups = v.m_Aantal_startups;
        row.m_Projectnr = v.m_Projectnr;
        row.m_Lan_type = v.m_Lan_type;
        row.Update();
    }
    m_SubsystemValues.reset();
    // Has to come before the PastLastPosition test, which decides whether the position just
    // reached still needs a refresh.
    NextPosition();
    Next(PastLastPosition() ? Close : RefreshRow);
}

// Resets the cursor for one subsystem, reads its identification and, where subsystems are numbered
// by position, its configuration. The state is set to ServiceList at the start, so the paths that
// merely arm the timer continue there; a skipped subsystem overrides it with NextSubsystem.
void Cnf_ophl::StartSubsystem()
{
    FetchCursor& c = m_Cursor;
    m_State = ServiceList;
    // The value 100 lies outside the 0 to 4 that StepServiceList counts as waiting ticks, so the
    // first tick reads a function at once.
    c.cycleCounter = FetchCursor::kNoMeasurement;
    c.functionNumber = 0;
    c.subgroupsDone = 0;
    // The QM5 walk starts before its first group.
    c.groupPosition = IsQM5() ? -1 : 0;
    c.lastStepSucceeded = false;
    c.headerDone = false;
    c.repeatRead = false;
    c.singleSubsystem = HighestLan() == 1;
    c.configuration = SubsystemConfiguration();
    m_ServiceName.clear();
    c.subgroup = 0;
    c.highestSubgroup = 0;
    // Below "5.00" the subgroup bounds come from entry 0 of m_Total. Otherwise both stay 0 until
    // ReadConfiguration finds them in the reply.
    if (Below500()) {
        c.subgroup = m_Total.FirstSubgroup(0);
        c.highestSubgroup = m_Total.LastSubgroup(0);
    }
    // A new object for each subsystem keeps values of the previous one from ending up in this
    // one's row.
    m_SubsystemValues = std::make_unique<datastore::subsys_db>();
    c.identificationRead = false;
    datastore::subsys_db& values = *m_SubsystemValues;

    const QString& version = m_pInstallation->m_Versie;
    // No identification is requested here; the service list has to supply the values, including
    // the model, because identificationRead stays false.
    if (FirmwareVersion::below(version, QStringLiteral("4.50")) && !IsQM5()) {
        values.m_Configuratie_status = kStatusFromIdentification;
        ArmTimer(kStepMs);
        return;
    }
    FunctionRecord record;
    unsigned messageId = 0;
    if (!Request(SID_OUT_M_RET, quint8(CurrentSubsystem()), record, m_pSetup->m_Retries, false,
                 &messageId)) {
        // A skipped subsystem leaves no row behind: its values are dropped before the walk goes to
        // the next position.
        if (skipsSubsystem(messageId)) {
            m_SubsystemValues.reset();
            NextPosition();
            progress()->SetPos(0);
            Next(NextSubsystem);
            return;
        }
        // The values of the service list will do.
        if (Below500())
            values.m_Configuratie_status = kStatusFromIdentification;
        ArmTimer(kStepMs);
        return;
    }
    const IdentificationReply reply(record.TEKST, version, IsQM5());
    values.m_Subsys_versie = reply.Version();
    values.m_Brix_type = reply.Model();
    takeIdentification(reply, values);
    // From here on the Controller function in the service list leaves the model alone, as the
    // identification has given it.
    c.identificationRead = true;
    if (NumbersByPosition())
        ReadConfiguration();
    else
        values.m_Configuratie_status = kStatusFromIdentification;
    ArmTimer(kStepMs);
}

// Works on the values StartSubsystem has just created, so it must be called after that. When the
// request fails it changes nothing, and the service list is read all the same.
void Cnf_ophl::ReadConfiguration()
{
    FetchCursor& c = m_Cursor;
    datastore::subsys_db& values = *m_SubsystemValues;
    FunctionRecord record;
    unsigned messageId = 0;
    if (!Request(LEES_CNF_M_RET, quint8(c.position), record, m_pSetup->m_Retries, false,
                 &messageId))
        return;
    const SubsystemConfiguration configuration =
        SubsystemConfiguration::FromReply(record.TEKST, IsQM5());
    // The text kept in m_pSubsystemConfig is left as it was, and the cursor keeps the blank
    // configuration from StartSubsystem.
    if (!configuration.IsPresent()) {
        values.m_Configuratie_status = 0;
        return;
    }
    *m_pSubsystemConfig[c.position - 1] = configuration.Text();
    c.configuration = configuration;
    values.m_Subsys_cnf = configuration.Text();
    m_ConfigurationEntries = kConfigurationEntriesFrom500;
    int subgroups = 0;
    // The reply comes in one of two forms. Bit records flag the subgroups one by one, so the start
    // is searched for and 99 serves as upper bound; counts give the number of subgroups per group,
    // so the bound follows from the count.
    if (configuration.HasBitRecords()) {
        values.m_Configuratie_status = kStatusBitRecords;
        c.subgroup = 0;
        c.highestSubgroup = 99;
        // The walk starts at the first subgroup the records name; none: nothing to read.
        if (!configuration.FirstFlag(&c.groupPosition, &c.subgroup))
            c.groupPosition = SubsystemConfiguration::kRecordGroups;
        subgroups = configuration.FlagCount();
    } else {
        values.m_Configuratie_status = kStatusCounts;
        c.highestSubgroup = configuration.Count(0);
        if (IsQM5()) {
            c.groupPosition = -1;
        } else {
            c.subgroup = 0;
            // Subgroups count from 0: a count of 5 gives 0 to 4, and a count of 0 gives -1, which
            // lies below the starting subgroup.
            c.highestSubgroup = configuration.Count(0) - 1;
        }
        subgroups = configuration.CountSum();
    }
    // Repeated after both branches because the search for the first flag may have moved
    // groupPosition, whereas the QM5 walk has to start before its first group.
    if (IsQM5())
        c.groupPosition = -1;
    progress()->SetRange(0, subgroups + kProgressExtra);
    progress()->SetPos(0);
    progress()->SetStep(1);
}

// Handles one service function per tick until the controller reports a missing function, which is
// the normal end of the list and leads to StoreSubsystem. While control cycles are measured, ticks
// pass without a request: the counter goes from 0 to 5 in five ticks, and the sixth reads the same
// function again.
void Cnf_ophl::StepServiceList()
{
    FetchCursor& c = m_Cursor;
    if (c.cycleCounter >= 0 && c.cycleCounter <= 4) {
        ++c.cycleCounter;
        ArmTimer(kMeasureMs);
        return;
    }
    if (!ModemCarrierPresent()) {
        Next(Close);
        return;
    }
    const bool byPosition = NumbersByPosition();
    FunctionRecord record;
    // The function number is padded to two digits, so function 7 ends in ":00:07".
    record.FUNCTIE = QStringLiteral("%1%2:00:%3")
                         .arg(Prefix(byPosition), m_Mnemonics[2])
                         .arg(c.functionNumber, 2, 10, QLatin1Char('0'));
    unsigned messageId = 0;
    const bool read = byPosition ? Request(OUTP_M_RET, kServiceMask, record,
                                           kServiceAttemptsByPosition, false, &messageId)
                                 : Request(OUTP_M_RET, kServiceMask, record,
                                           kServiceAttemptsSelected, true, &messageId);
    if (!read) {
        // The subsystem is dropped without a row. Failures that are neither this message nor a
        // missing function end the whole fetch.
        if (messageId == kWrongSubsystem) {
            m_SubsystemValues.reset();
            NextPosition();
            Next(NextSubsystem);
        } else if (comm::IsMissingFunction(messageId)) {
            StoreSubsystem();
        } else {
            m_SubsystemValues.reset();
            Next(Close);
        }
        return;
    }
    // With a single subsystem the prefix tells nothing new; the last eight characters, such as
    // "SE:00:07", are enough.
    const QString address = c.singleSubsystem ? record.FUNCTIE.right(8) : record.FUNCTIE;
    SetStatus(address + QLatin1Char(' ') + record.INV_3);
    ApplyServiceFunction(record);
}

// Recognises a function by its text and copies its value into the field it belongs to.
// Unrecognised functions are passed over, but the number still goes up. ControlCycles is the
// exception: its first reading returns before the increment, so that the function is read twice.
void Cnf_ophl::ApplyServiceFunction(const FunctionRecord& record)
{
    FetchCursor& c = m_Cursor;
    datastore::subsys_db& values = *m_SubsystemValues;
    const QString joined = ServiceFunctionKeyword::JoinedText(record.OMSCH, record.KOP_L);
    const ServiceFunctionKeyword::Keyword keyword =
        ServiceFunctionKeyword::Match(joined, c.functionNumber, m_pInstallation->m_Versie, IsQM5());
    switch (keyword) {
    case ServiceFunctionKeyword::ControlCycles: {
        const QString value = Blanks::trimmed(record.INV_3);
        if (c.cycleCounter == FetchCursor::kNoMeasurement) {
            // The same function again after the measuring ticks.
            c.firstCycleValue = TextNumber::decimal(value);
            c.cycleCounter = 0;
            c.cycleTimer.start();
            ArmTimer(kMeasureMs);
            return;
        }
        // Rate over the time that really went by (the clock may run scaled in tests).
        const double seconds = double(c.cycleTimer.elapsed()) / 1000.0 / Clock::scale();
        // A first value of 100 and a second of 130 after 6 seconds give 5.00. An empty second
        // value, a first value of 0 or less, or no elapsed time gives "?", which also avoids
        // dividing by zero.
        if (!value.isEmpty() && c.firstCycleValue > 0 && seconds > 0)
            values.m_Regelcycli_per_sec = QString::asprintf(
                "%5.2f", (TextNumber::decimal(value) - c.firstCycleValue) / seconds);
        else
            values.m_Regelcycli_per_sec = QStringLiteral("?");
        c.cycleCounter = FetchCursor::kNoMeasurement;
        break;
    }
    case ServiceFunctionKeyword::Service:
        // Replaces the version taken from the identification, as the service list is read after
        // it.
        values.m_Subsys_versie = record.INV_4;
        break;
    case ServiceFunctionKeyword::Identification:
        // Text that is not a number becomes 0 here, because toLong returns 0 when it cannot
        // convert.
        values.m_Iden_nr = Blanks::trimmed(record.INV_3).toLong();
        if (NumbersByPosition())
            m_ServiceName = ServiceFunctionKeyword::Name(joined);
        break;
    case ServiceFunctionKeyword::HayesModem:
        values.m_Modem_aanwezig = record.INV_3.contains(LoadString(kIdYes));
        break;
    case ServiceFunctionKeyword::QM8BCount:
        values.m_Aantal_QM8B = TextNumber::decimal(record.INV_3);
        break;
    case ServiceFunctionKeyword::StartUps:
        values.m_Aantal_startups = TextNumber::decimal(record.INV_3);
        break;
    case ServiceFunctionKeyword::FreeMemory:
        values.m_Vrije_ram = record.INV_3;
        values.m_Vrije_eeprom = record.INV_4;
        break;
    case ServiceFunctionKeyword::Language:
        values.m_Taal = record.INV_3;
        break;
    case ServiceFunctionKeyword::Controller:
        // Without an identification the model is derived from this text: the service model text
        // means QM9A, anything else QM8A.
        if (!c.identificationRead)
            values.m_Brix_type = record.INV_3 == LoadString(kIdServiceModel)
                                     ? QStringLiteral("QM9A")
                                     : QStringLiteral("QM8A");
        break;
    case ServiceFunctionKeyword::None:
        break;
    }
    if (keyword != ServiceFunctionKeyword::None)
        progress()->StepIt();
    ++c.functionNumber;
    ArmTimer(kStepMs);
}

// Updates the subsystem's row or adds one, keeps its SubsysID in the cursor and goes on to the
// subgroups. It runs once the service list has ended, when the values are complete.
void Cnf_ophl::StoreSubsystem()
{
    FetchCursor& c = m_Cursor;
    const int n = CurrentSubsystem();
    const datastore::subsys_db& v = *m_SubsystemValues;
    datastore::subsys_db row;
    row.m_strFilter = subsystemFilter(m_pInstallation->m_InstalNr, n);
    if (!row.Open()) {
        TableFailed(QStringLiteral("Subsystems"), row.lastError());
        return;
    }
    // Shared by update and insert. The installation, number and name are left out, since those are
    // set for a new row alone.
    const auto copyValues = [&v](datastore::subsys_db& to) {
        to.m_Regelcycli_per_sec = v.m_Regelcycli_per_sec;
        to.m_Aantal_QM8B = v.m_Aantal_QM8B;
        to.m_Iden_nr = v.m_Iden_nr;
        to.m_Taal = v.m_Taal;
        to.m_Vrije_ram = v.m_Vrije_ram;
        to.m_Vrije_eeprom = v.m_Vrije_eeprom;
        to.m_Aantal_startups = v.m_Aantal_startups;
        to.m_Modem_aanwezig = v.m_Modem_aanwezig;
        to.m_Subsys_versie = v.m_Subsys_versie;
        to.m_Brix_type = v.m_Brix_type;
        to.m_Projectnr = v.m_Projectnr;
        to.m_Configuratie_status = v.m_Configuratie_status;
        to.m_Subsys_cnf = v.m_Subsys_cnf;
        to.m_Lan_type = v.m_Lan_type;
    };
    if (!row.IsEOF()) {
        // Indexed by subsystem number, not by position, and taken before the edit so that the id
        // is known even if the update fails.
        c.subsystemIds[std::size_t(n)] = row.m_SubsysID;
        // The operator's name of the subsystem stays.
        if (row.CanUpdate() && row.Edit()) {
            copyValues(row);
            if (row.Update())
                m_ModelText = v.m_Brix_type;
        }
    } else if (row.CanAppend() && row.AddNew()) {
        // The name from the service list is used from version "5.00" on, if there is one;
        // otherwise the general text stands in. A service name "Hall" with model QM9A is stored as
        // "Hall QM9A".
        const bool named = !FirmwareVersion::below(v.m_Subsys_versie, QStringLiteral("5.00")) &&
                           !m_ServiceName.isEmpty();
        const QString name = named ? m_ServiceName : LoadString(kIdSubsystem);
        row.m_InstalNr = m_pInstallation->m_InstalNr;
        row.m_SubsysNr = n;
        row.m_SubsysNaam = name + QLatin1Char(' ') + v.m_Brix_type;
        copyValues(row);
        if (row.Update()) {
            m_ModelText = v.m_Brix_type;
            c.subsystemIds[std::size_t(n)] = row.LastInsertId();
            // The id from the insert is kept unless the row can be read back, in which case the id
            // in the table replaces it.
            if (row.Requery() && !row.IsEOF())
                c.subsystemIds[std::size_t(n)] = row.m_SubsysID;
            AddSubsystemNode(name, v.m_Brix_type, n);
        }
    }
    row.Close();
    m_SubgroupValues = std::make_unique<datastore::subgrp_db>();
    // The subgroup walk uses the same counter, which still holds the number at which the service
    // list ended.
    c.functionNumber = 0;
    Next(StoreSubgroup);
}
