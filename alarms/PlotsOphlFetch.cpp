// The fetch of the trend-logger view: one request per tick of timer 1, from the inputs of a
// logger over its read pointer to its records, logger after logger.
#include "alarms/IsNotSingleChar.h"
#include "alarms/PlotsOphl.h"
#include "alarms/PlotsOphlForm.h"
#include "alarms/TrendInputDescriptions.h"
#include "link/TrendRecord.h"
#include "common/CGridCtrl.h"
#include "datastore/Orvelix_db.h"
#include "datastore/PlotsToevoeg.h"
#include "datastore/SubGrpQuery.h"
#include "link/Blanks.h"
#include "link/ControllerCommand.h"
#include "link/FieldMask.h"
#include "link/FirmwareVersion.h"
#include "link/FunctionRecord.h"
#include "link/ModelFamily.h"
#include "link/TextNumber.h"
#include "link/TheLinks.h"
#include "platform/CProgressCtrl.h"
#include "platform/MessageBox.h"
#include "platform/MessageFormat.h"
#include "platform/StringTable.h"
#include "shell/LinkFailureLog.h"
#include "shell/Logfile.h"
#include "shell/setup.h"

#include <QLabel>
#include <QPushButton>

using namespace platform;

namespace {

constexpr unsigned kIdStop = 63393;
constexpr unsigned kIdStart = 63394;
constexpr unsigned kIdNoInputs = 63507;
constexpr unsigned kIdDone = 63508;
constexpr unsigned kIdFromLogger = 63516;
constexpr unsigned kIdTotal = 63517;
constexpr unsigned kIdEndOfData = 60850;

// More than decoration: NextLogger passes over every row whose colour is not the default.
constexpr COLORREF kRead = RGB(0, 0, 255);
// Before any value a controller can hold.
const QDateTime kNothingStored(QDate(1980, 1, 1), QTime(0, 0, 0), Qt::UTC);

QString TwoDigits(int number)
{
    return QString::asprintf("%02d", number);
}

// An input function the fetch can store: a function address with or without its subsystem.
bool IsUsableName(const QString& name)
{
    // "RP:01:05" has 8 characters, "03RP:01:05" has 10.
    return name.size() == 8 || name.size() == 10;
}

} // namespace

// ---- helpers of the logger being read ---------------------------------------------------------

int PlotsOphl::LoggerNumber() const
{
    // "03RP:01" gives 3. An id without two leading digits gives 0, which is then sent as the
    // number in the requests.
    if (TextNumber::isDigit(m_loggerId, 0) && TextNumber::isDigit(m_loggerId, 1))
        return TextNumber::decimalAt(m_loggerId, 0, 2);
    return 0;
}

QString PlotsOphl::LoggerSubgroup() const
{
    // The subgroup is five characters, after the subsystem number if there is one: both "03RP:01"
    // and "RP:01" give "RP:01".
    if (TextNumber::isDigit(m_loggerId, 0) && TextNumber::isDigit(m_loggerId, 1))
        return m_loggerId.mid(2, 5);
    return m_loggerId.left(5);
}

bool PlotsOphl::IsQM5() const
{
    return IsQM5Family(m_pInstallation->m_Brix_type);
}

// Names without a subsystem number are looked up by their first five characters; otherwise the two
// leading digits are the subsystem. A failed lookup or missing digits give 0.
int PlotsOphl::InputSubsystem(const QString& name) const
{
    if (m_lookUpInputSubsystem) {
        datastore::SubGrpQuery query;
        int subsystem = 0;
        int msgId = 0;
        if (query.FindSubsystemOfGroup(m_pInstallation->m_InstalNr, subsystem, name.left(5), msgId))
            return subsystem;
        return 0;
    }
    if (TextNumber::isDigit(name, 0) && TextNumber::isDigit(name, 1))
        return TextNumber::decimalAt(name, 0, 2);
    return 0;
}

// ---- start and stop -------------------------------------------------------------------------

bool PlotsOphl::Running() const
{
    // The button's caption is the running state, so it must change exactly when a fetch starts or
    // ends.
    return m_form->startButton()->text() == LoadString(kIdStop);
}

// One button for both: a running fetch is stopped, otherwise the first unread logger is started.
// With no logger left to read, nothing happens and the idle tick goes on.
void PlotsOphl::OnStartStop()
{
    RestartIdleCountdown();
    if (Running()) {
        StopFetch(true);
        return;
    }
    QString id;
    bool lookUp = false;
    if (!m_pInstallation || !NextLogger(&id, &lookUp))
        return;
    // The pending idle tick is cancelled, so that the first request comes from the step tick armed
    // below.
    KillTimer();
    StartLogger(id, lookUp);
    ShowProgress();
    m_form->startButton()->setText(LoadString(kIdStop));
    ArmTimer(kStepMs);
}

// Sets the state for a logger's first request without arming the timer; that is left to the
// caller.
void PlotsOphl::StartLogger(const QString& id, bool lookUp)
{
    m_loggerId = id;
    m_lookUpInputSubsystem = lookUp;
    m_step = ReadLoggerInputs;
    m_inputIndex = 0;
}

// Releases the table, logs the total and puts the controls at rest. The logger id must still be
// set and the count not yet cleared when the total is logged.
void PlotsOphl::StopFetch(bool armIdle)
{
    KillTimer();
    if (m_plotsTable) {
        m_plotsTable->CloseIfOpen();
        m_plotsTable.reset();
    }
    // Records are counted on from the 25 input steps, so a count of 325 is logged as 300.
    if (m_progressCount > kInputSteps) {
        const QString total =
            formatMessage(LoadString(kIdTotal), {long(m_progressCount - kInputSteps)});
        QString logged;
        m_pLogfile->WriteLog(-1, -1, LoggerKey() + QLatin1Char(' ') + total, QString(), &logged,
                             QString(), kIdFromLogger);
    }
    m_form->startButton()->setText(LoadString(kIdStart));
    m_step = FetchIdle;
    m_inputIndex = 0;
    m_form->currentText()->clear();
    m_form->progress()->SetPos(0);
    m_progressCount = 0;
    if (armIdle)
        ArmTimer(kIdleMs);
}

// ---- the tick -------------------------------------------------------------------------------

void PlotsOphl::OnTimer(unsigned)
{
    // Each tick is armed singly by the step before it, so a request that takes long, or a box left
    // open, does not pile up ticks.
    KillTimer();
    // Checked on idle ticks too: the view closes with the connection, whether or not a fetch is
    // running. After CloseFrame no timer is armed again.
    if (!m_pLinkState || *m_pLinkState == 0) {
        CloseFrame();
        return;
    }
    if (!m_CarrierCheck.Present(*m_pInstallation, *m_pLogfile)) {
        CloseFrame();
        return;
    }
    switch (m_step) {
    case ReadLoggerInputs:
        StepReadInputs();
        break;
    case ResetLoggerPointer:
        StepResetPointer();
        break;
    case ReadLoggerRecords:
        StepReadRecord();
        break;
    default:
        // Idle: nothing to read, just the next look at the connection.
        ArmTimer(kIdleMs);
        break;
    }
}

// ---- step 1: the inputs ---------------------------------------------------------------------

void PlotsOphl::StepReadInputs()
{
    RestartIdleCountdown();
    if (IsQM5())
        ReadQM5Input();
    else
        ReadInputPair();
}

// Asks for one input per tick, 16 in all. An input counts as used when its description is not
// empty; its name is built here and the description is stored for it.
void PlotsOphl::ReadQM5Input()
{
    FunctionRecord record;
    // Inputs are numbered from 1: index 4 of logger "03RP:01" asks for "03RP:01:05".
    record.FUNCTIE = LoggerKey() + QLatin1Char(':') + TwoDigits(m_inputIndex + 1);
    unsigned messageId = 0;
    if (!theLink.TransactOnSubsystem(OUTP_M_RET, FieldMask::Omsch, &record,
                                     m_pInstallation->m_Versie, m_pInstallation->m_Brix_type, 0,
                                     m_pSetup->m_Retries, false, &messageId)) {
        InputReadFailed(messageId, record.FUNCTIE);
        return;
    }
    // The previous logger's names are dropped at the first answer, or its inputs would count as
    // this one's.
    if (m_inputIndex == 0) {
        m_inputNames.fill(QString());
        m_inputSubsystems.fill(0);
    }
    const QString description = Blanks::trimmedRight(record.OMSCH);
    const int number = m_inputIndex + 1;
    if (!description.isEmpty()) {
        // The name leaves out the subsystem number, which is kept in the parallel array at the
        // same index.
        m_inputNames[m_inputIndex] = LoggerSubgroup() + QLatin1Char(':') + TwoDigits(number);
        m_inputSubsystems[m_inputIndex] = LoggerNumber();
        if (!m_descriptions->Store(m_pInstallation->m_InstalNr, LoggerNumber(), LoggerSubgroup(),
                                   number, description)) {
            // Without the shadow file the fetch cannot go on; the view only watches the
            // connection from here.
            Beep();
            StopFetch(true);
            return;
        }
    }
    m_form->currentText()->setText(m_inputNames[m_inputIndex]);
    ++m_progressCount;
    ShowProgress();
    ++m_inputIndex;
    if (m_inputIndex <= kInputs - 1)
        ArmTimer(kStepMs);
    else
        AfterInputs();
}

// Each answer names two inputs, so 8 requests cover all 16. Index 3 asks for address 05 and fills
// input 3 from ING_3 and input 11 from ING_4.
void PlotsOphl::ReadInputPair()
{
    FunctionRecord record;
    record.FUNCTIE = LoggerKey() + QLatin1Char(':') + TwoDigits(m_inputIndex + 2);
    unsigned messageId = 0;
    if (!theLink.TransactOnSubsystem(OUTP_M_RET, FieldMask::Ing3 | FieldMask::Ing4, &record,
                                     m_pInstallation->m_Versie, m_pInstallation->m_Brix_type, 0,
                                     m_pSetup->m_Retries, false, &messageId)) {
        InputReadFailed(messageId, record.FUNCTIE);
        return;
    }
    if (m_inputIndex == 0) {
        m_inputNames.fill(QString());
        m_inputSubsystems.fill(0);
    }
    const QString lines[2] = {Blanks::trimmedRight(record.ING_3), Blanks::trimmedRight(record.ING_4)};
    for (int line = 0; line < 2; ++line) {
        const QString& name = lines[line];
        // Skipped inputs keep their empty name, and later steps neither look up nor store them.
        if (name.isEmpty() || !IsNotSingleChar(name, QLatin1Char('?')))
            continue;
        const int input = m_inputIndex + line * (kInputs / 2);
        m_inputNames[input] = name;
        m_inputSubsystems[input] = InputSubsystem(name);
    }
    m_form->currentText()->setText(m_inputNames[m_inputIndex]);
    ++m_progressCount;
    ShowProgress();
    ++m_inputIndex;
    if (m_inputIndex <= kInputs / 2 - 1)
        ArmTimer(kStepMs);
    else
        AfterInputs();
}

// One usable name is enough to go on to the read pointer. Without any, the operator is told and
// the fetch ends here, later loggers included.
void PlotsOphl::AfterInputs()
{
    for (const QString& name : m_inputNames) {
        if (IsUsableName(name)) {
            m_step = ResetLoggerPointer;
            m_inputIndex = 0;
            ArmTimer(kStepMs);
            return;
        }
    }
    MessageBox(formatMessage(LoadString(kIdNoInputs),
                             {LoggerNumber(), TextNumber::decimalAt(m_loggerId, 5, 2)}),
               MB_OK | MB_ICONEXCLAMATION);
    StopFetch(true);
}

// Ends the whole fetch. The logger's row keeps its colour, so the next start begins with this
// logger again.
void PlotsOphl::InputReadFailed(unsigned messageId, const QString& address)
{
    MessageBox(LinkFailureLog::Text(*m_pInstallation, *m_pSetup, messageId, address),
               MB_OK | MB_ICONEXCLAMATION);
    StopFetch(true);
}

// ---- step 2: the read pointer ---------------------------------------------------------------

void PlotsOphl::StepResetPointer()
{
    // Other models below version 3.00 get no reset request and go straight on to the records.
    const bool hasPointerReset =
        IsQM5() || FirmwareVersion::from(m_pInstallation->m_Versie, QStringLiteral("3.00"));
    if (hasPointerReset) {
        FunctionRecord record;
        record.FUNCTIE.clear();
        unsigned messageId = 0;
        if (!theLink.Transact(RESET_RP_PNTR_M_RET, quint8(LoggerNumber()), &record,
                              m_pInstallation->m_Versie, m_pInstallation->m_Brix_type, 0,
                              m_pSetup->m_Retries, false, &messageId)) {
            InputReadFailed(messageId, LoggerKey());
            return;
        }
    }
    m_step = ReadLoggerRecords;
    // Input reading took 16 or 8 steps; setting the count to 25 gives the records the same
    // starting point either way, on which the logged total relies.
    m_progressCount = kInputSteps;
    ShowProgress();
    m_plotsTable = std::make_unique<datastore::PlotsToevoeg>();
    for (int k = 0; k < kInputs; ++k) {
        // An input for which no newest time is found keeps the 1980 date, so all its records count
        // as new.
        m_lastTimes[k] = kNothingStored;
        if (m_inputNames[k].isEmpty())
            continue;
        QDateTime newest = kNothingStored;
        int msgId = 0;
        if (m_plotsTable->FindLastPlotTime(m_pInstallation->m_InstalNr, m_inputSubsystems[k],
                                           m_inputNames[k], newest, msgId))
            m_lastTimes[k] = TrendRecord::WallClock(newest);
    }
    // A longer wait than between the other requests comes before the first record is asked for.
    ArmTimer(kPointerSetMs);
}

// ---- step 3: the records --------------------------------------------------------------------

void PlotsOphl::StepReadRecord()
{
    // A long fetch keeps restarting the idle countdown, one record at a time.
    RestartIdleCountdown();
    FunctionRecord record;
    record.FUNCTIE = QString(QChar(3));
    unsigned messageId = 0;
    if (theLink.Transact(RAM_PLOT_M_RET, quint8(LoggerNumber()), &record,
                         m_pInstallation->m_Versie, m_pInstallation->m_Brix_type, 0,
                         m_pSetup->m_Retries, false, &messageId)) {
        // The fetch has already been stopped and its idle tick armed; going on would count and arm
        // for a fetch that is over.
        if (!StoreRecord(record.TEKST))
            return;
        ++m_progressCount;
        ShowProgress();
        ArmTimer(kStepMs);
        return;
    }
    // Any failed request ends this logger's reading, so its table is closed here; StepResetPointer
    // creates a new one for the next logger.
    if (m_plotsTable) {
        m_plotsTable->CloseIfOpen();
        m_plotsTable.reset();
    }
    m_form->progress()->SetPos(m_form->progress()->maximum());
    // The regular end also arrives as a failed request and is told apart by its id alone.
    if (messageId == kIdEndOfData)
        EndOfLogger();
    else
        RecordReadFailed(messageId, LoggerKey());
}

bool PlotsOphl::StoreRecord(const QString& text)
{
    TrendRecord trend;
    QDateTime time;
    // A record that cannot be parsed or has no usable time is passed over; true lets the fetch go
    // on with the next.
    if (!trend.Parse(text) || !trend.Time(m_zoneBias, &time))
        return true;
    QList<datastore::PlotsToevoeg::Value> values;
    for (int k = 0; k < kInputs; ++k) {
        // Each input is compared with its own newest stored time, and strictly: with 10:00 stored,
        // a record of 10:00 adds nothing for that input and one of 10:05 does. This keeps a
        // repeated fetch from storing values twice.
        if (!m_inputNames[k].isEmpty() && time > m_lastTimes[k])
            values.append({m_inputSubsystems[k], m_inputNames[k], trend.value(k)});
    }
    int msgId = 0;
    QString refused;
    if (!m_plotsTable->AddPlots(m_pInstallation->m_InstalNr, time, values, msgId, &refused)) {
        // A record the table refuses ends the fetch with its reason, rather than going on
        // past a gap the operator would never hear of.
        RecordReadFailed(unsigned(msgId), refused);
        return false;
    }
    m_form->currentText()->setText(time.toString(QStringLiteral("dd-MM-yyyy HH:mm")) +
                                   QLatin1Char(' ') + trend.valuesText());
    return true;
}

// Marks the logger as read and goes on with the next unread one. When none is left, the operator
// is told and the chosen rows return to the logger grid.
void PlotsOphl::EndOfLogger()
{
    CGridCtrl* chosen = m_form->chosenGrid();
    if (m_pInstallation->m_Hoogste_lan_adress > 1) {
        CCellID cell;
        // The row has to be coloured before NextLogger is asked, or the same logger would come
        // back.
        if (chosen->FindInColumn(0, m_loggerId, &cell))
            chosen->SetItemFgColour(cell.row, 0, kRead);
        QString id;
        bool lookUp = false;
        if (NextLogger(&id, &lookUp)) {
            StartLogger(id, lookUp);
            m_progressCount = kInputSteps;
            ArmTimer(kStepMs);
            return;
        }
    }
    MessageBox(LoadString(kIdDone), MB_OK);
    if (!m_form->removeButton()->isHidden()) {
        // From the bottom up, because MoveRow deletes the row and would shift those still to come.
        for (int row = chosen->GetRowCount() - 1; row >= 1; --row)
            MoveRow(chosen, row, m_form->loggerGrid());
        SetProgressRange();
    }
    StopFetch(false);
    // Cleared after StopFetch, whose log line still needs the id.
    m_loggerId.clear();
    ArmTimer(kIdleMs);
}

// The fetch is stopped and its table released before the box opens, and the idle tick waits until
// the box is closed, so the connection is not checked behind it.
void PlotsOphl::RecordReadFailed(unsigned messageId, const QString& address)
{
    StopFetch(false);
    const QString text =
        LinkFailureLog::Write(*m_pLogfile, *m_pInstallation, *m_pSetup, messageId, address);
    MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    ArmTimer(kIdleMs);
}
