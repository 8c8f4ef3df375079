/*
 * Starts the program against a simulated controller and gives tests the means to raise alarms,
 * open the current-alarm view and read its grid. start() must succeed before the other calls: it
 * brings up the program, the simulator, the alarm list and the link, dials when a modem is asked
 * for, and then connects the installation. Tests change the simulator's function store and alarm
 * list, wait until the program has asked for the list again, and compare the rows. When start()
 * returns false, m_error tells which step failed.
 */
#include "AlarmFixture.h"

#include "alarms/Act_alrm.h"
#include "common/CGridCtrl.h"
#include "datastore/DatabaseFixture.h"
#include "link/TheLinks.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "shell/CMainFrame.h"
#include "simulator/HayesModem.h"

#include <QTest>

AlarmFixture::AlarmFixture(std::shared_ptr<datastore::DataSource> db) : m_program(std::move(db)) {}

bool AlarmFixture::start(const Options& options)
{
    m_options = options;
    if (!m_program.startProgram(&m_error))
        return false;
    sim::Simulator::Options simOptions;
    simOptions.transport = options.transport;
    simOptions.model = options.model;
    simOptions.firmware = options.firmware;
    simOptions.modem = options.modem;
    simOptions.answerFunctions = true;
    if (!m_program.startSimulator(simOptions, &m_error))
        return false;
    m_alarms = std::make_shared<sim::CurrentAlarmList>();
    m_alarms->setOwnSubsystem(options.connectedTo);
    // The alarm list is attached before the link opens, so the controller can answer list requests
    // from the first one on.
    simulator().withController([this](sim::ControllerSim& c) { c.addHandler(m_alarms); });
    if (!m_program.openLink(&m_error))
        return false;
    if (options.modem) {
        unsigned code = 0;
        // The answer to a dial has to be set before ModemDial below uses it.
        simulator().withModem([](sim::HayesModem& modem) { modem.setDialAnswer(sim::HayesModem::DialAnswer{}); });
        // The first call that fails ends the chain, so the code in the error text belongs to that
        // call.
        if (!theLink.ModemNumericMode(&code) || !theLink.ModemInit(QStringLiteral("X4"), &code)
            || !theLink.ModemDial(QStringLiteral("0201234567"), &code)) {
            m_error = QStringLiteral("dial: %1").arg(code);
            return false;
        }
        bool carrier = false;
        // At most five results are read, with the carrier checked after each one; only the carrier
        // flag decides whether the dial succeeded.
        for (int i = 0; i < 5 && !carrier; ++i) {
            QByteArray result;
            theLink.ModemReadResult(&result, &code);
            theLink.IsCarrierPresent(&carrier, &code);
        }
        if (!carrier) {
            m_error = QStringLiteral("no carrier after the dial");
            return false;
        }
    }
    ConnectedProgram::Installation installation = ConnectedProgram::Installation::of(kInstalNr, QStringLiteral("Ketelhuis"), options);
    installation.modem = options.modem;
    return m_program.connect(installation, &m_error);
}


void AlarmFixture::addFunction(const QString& address, const QString& description, const QString& value3,
                               const QString& value4)
{
    sim::SimFunction f;
    f.address = address;
    f.description = description;
    f.value3 = value3;
    f.value4 = value4;
    simulator().store().set(f);
}

// The function is stored before its alarm is listed, so the list does not name an address the
// store lacks.
void AlarmFixture::raise(const QString& address, const QString& description, const QString& value3,
                         const QString& value4, int priority)
{
    addFunction(address, description, value3, value4);
    m_alarms->add(address, priority);
}

// Changes the values only; the alarm list is left alone, so an alarm at this address stays listed.
void AlarmFixture::setValues(const QString& address, const QString& value3, const QString& value4)
{
    simulator().store().update(address, [&](sim::SimFunction& f) {
        f.value3 = value3;
        f.value4 = value4;
    });
}

Act_alrm* AlarmFixture::open()
{
    frame()->RouteCommand(32793);
    platform::CMultiDocTemplate* screen = m_program.app().m_pCurrentAlarmsTemplate;
    if (!screen)
        return nullptr;
    const QList<platform::CDocument*> documents = screen->documents();
    if (documents.isEmpty() || documents.last()->views().isEmpty())
        return nullptr;
    // The cast gives null when the first view is of another type, so callers have one null check
    // for every way of failing.
    return dynamic_cast<Act_alrm*>(documents.last()->views().first());
}

// Null counts as closed, but any other pointer must still refer to a living view.
bool AlarmFixture::isOpen(const Act_alrm* view)
{
    return view && view->GetParentFrame() && view->GetParentFrame()->isVisible();
}

QList<QByteArray> AlarmFixture::frames()
{
    QList<QByteArray> out;
    simulator().withController([&](sim::ControllerSim& c) { out = c.requests(); });
    return out;
}

QList<QByteArray> AlarmFixture::consoleLines()
{
    QList<QByteArray> out;
    simulator().withController([&](sim::ControllerSim& c) { out = c.consoleLines(); });
    return out;
}

int AlarmFixture::framesWithCode(int code)
{
    int n = 0;
    // The first byte is the code, compared unsigned so that 144 does not turn into -112. Empty
    // frames are skipped before at(0) is reached.
    for (const QByteArray& f : frames())
        n += !f.isEmpty() && quint8(f.at(0)) == code;
    return n;
}

// The list can be requested by a frame with code 12 or by the console line "A:1". Adding both
// counts lets the same test run with either kind of controller.
int AlarmFixture::listRequests()
{
    return framesWithCode(12) + int(consoleLines().count("A:1"));
}

bool AlarmFixture::waitForListRequests(int count, int timeoutMs)
{
    // The target is relative to this moment: with 3 requests already seen and a count of 2, the
    // wait ends at 5. Requests made before the call do not count.
    const int target = listRequests() + count;
    return QTest::qWaitFor([&] { return listRequests() >= target; }, timeoutMs);
}

QList<QStringList> AlarmFixture::rows(const Act_alrm* view)
{
    QList<QStringList> out;
    CGridCtrl* grid = view->grid();
    // Row 0 is the header, so an empty alarm list yields an empty result.
    for (int row = 1; row < grid->GetRowCount(); ++row) {
        QStringList texts;
        for (int col = 0; col < Act_alrm::kColumnCount; ++col)
            texts << grid->GetItemText(row, col);
        out << texts;
    }
    return out;
}

// Returns the grid row of the first match, or -1. Grid row 1 corresponds to index 0 in the result
// of rows().
int AlarmFixture::rowOf(const Act_alrm* view, const QString& key)
{
    CGridCtrl* grid = view->grid();
    for (int row = 1; row < grid->GetRowCount(); ++row)
        if (grid->GetItemText(row, Act_alrm::ColFunctie) == key)
            return row;
    return -1;
}
