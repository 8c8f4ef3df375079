// The carrier check of the windows that work on a modem connection, on the program's link over
// a pseudo-terminal of the controller simulator: a carrier query that keeps failing is logged
// once, and again only after a query has worked.
#include "datastore/Orvelix_db.h"
#include "link/TheLinks.h"
#include "shell/Logfile.h"
#include "shell/ModemCarrierCheck.h"
#include "simulator/LinkTo.h"
#include "simulator/Simulator.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestCarrierCheck : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    Logfile m_log;
    datastore::Orvelix_db m_modem;

    int failures() const
    {
        QFile file(m_log.FullPath());
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        return int(file.readAll().count("Detecteren van Data Carrier Detect (DCD) mislukt."));
    }
    // A simulator on a pseudo-terminal with the link open on it.
    std::unique_ptr<sim::Simulator> line()
    {
        auto simulator = std::make_unique<sim::Simulator>();
        unsigned code = 0;
        if (!simulator->start() || !sim::openLinkTo(theLink, *simulator, &code))
            return nullptr;
        return simulator;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_log.m_Directory = m_dir.path() + QLatin1Char('/');
        m_log.m_FixedSettings = 1;
        m_modem.m_SoortVerbinding = 1;
        m_modem.m_Modemnummer = QStringLiteral("0201234567");
    }
    void cleanup()
    {
        unsigned ignored = 0;
        theLink.ClosePort(&ignored);
    }

    void failingQueryLoggedOnce();
    void notAModemLine();
};

void TestCarrierCheck::failingQueryLoggedOnce()
{
    ModemCarrierCheck check;
    std::unique_ptr<sim::Simulator> simulator = line();
    QVERIFY(simulator);
    simulator->stop(); // the lines of the port still open on its device are dead
    for (int tick = 0; tick < 5; ++tick)
        QVERIFY(check.Present(m_modem, m_log)); // taken to be there
    QCOMPARE(failures(), 1);

    unsigned ignored = 0;
    theLink.ClosePort(&ignored);
    simulator = line();
    QVERIFY(simulator);
    check.Present(m_modem, m_log); // a query that works
    QCOMPARE(failures(), 1);
    simulator->stop();
    QVERIFY(check.Present(m_modem, m_log));
    QVERIFY(check.Present(m_modem, m_log));
    QCOMPARE(failures(), 2);

    // Each window keeps its own: a new one logs its first failure.
    ModemCarrierCheck other;
    QVERIFY(other.Present(m_modem, m_log));
    QCOMPARE(failures(), 3);
}

// Without a modem number, or on another connection, the line is not asked.
void TestCarrierCheck::notAModemLine()
{
    ModemCarrierCheck check;
    std::unique_ptr<sim::Simulator> simulator = line();
    QVERIFY(simulator);
    simulator->stop();
    const int before = failures();
    m_modem.m_SoortVerbinding = 0;
    QVERIFY(check.Present(m_modem, m_log));
    m_modem.m_SoortVerbinding = 1;
    m_modem.m_Modemnummer.clear();
    QVERIFY(check.Present(m_modem, m_log));
    m_modem.m_Modemnummer = QStringLiteral("0201234567");
    QCOMPARE(failures(), before);
}

QTEST_MAIN(TestCarrierCheck)
#include "tst_carriercheck.moc"
