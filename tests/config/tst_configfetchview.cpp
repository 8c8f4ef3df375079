// What every configuration-fetch view gets from its base: the form, the ticks that keep the
// automatic disconnect away and close the view with the connection, the modem carrier, and a
// table failure that halts the fetch but leaves the view watching the connection.
#include "ConfigFetchFixture.h"

#include "datastore/DatabaseFixture.h"
#include "installations/config/ConfigFetchView.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CProgressCtrl.h"
#include "shell/CMainFrame.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using sim::Simulator;

namespace {

// A fetch whose every step counts itself and asks for the next one; told to, a step fails on
// a table or checks the modem carrier.
class CountingFetch : public ConfigFetchView
{
public:
    void OnInitialUpdate() override
    {
        ConfigFetchView::OnInitialUpdate();
        ShowFetchTitle();
        ArmTimer(kFirstTickMs);
    }
    void OnStop() override { CloseFrame(); }

    int steps = 0;
    bool failTable = false;
    bool checkCarrier = false;
    bool carrierWasPresent = true;

protected:
    void Step() override
    {
        ++steps;
        SetStatus(QStringLiteral("stap %1").arg(steps));
        if (failTable) {
            HaltOnDatabaseFailure(63510, QStringLiteral("Subsystems"), QStringLiteral("disk I/O error"));
            return;
        }
        if (checkCarrier && !(carrierWasPresent = ModemCarrierPresent())) {
            CloseFrame();
            return;
        }
        ArmTimer(kStepMs);
    }
};

} // namespace

class TestConfigFetchView : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;

    static ConfigFetchFixture::Options options()
    {
        ConfigFetchFixture::Options o;
        o.largeView = [] { return new CountingFetch; };
        return o;
    }

private Q_SLOTS:
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }

    // The view ticks, keeps the countdown at 31 s or more, and closes with the connection.
    void ticksUntilTheConnectionEnds()
    {
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        QVERIFY2(f.start(options()), qPrintable(f.error()));
        f.frame()->GetSetup()->m_AutoDisconnectMinutes = 0;
        QPointer<CountingFetch> view = dynamic_cast<CountingFetch*>(f.openFetch());
        QVERIFY(view);
        QCOMPARE(*f.frame()->GetFetchConfigOpen(), 1);
        QCOMPARE(view->GetParentFrame()->windowTitle(), QString("Bezig met ophalen van configuratie"));
        QVERIFY(view->picture()->isHidden());
        QTRY_VERIFY(view && view->steps >= 3);
        QCOMPARE(*f.frame()->GetIdleCountdown(), 31);
        QCOMPARE(view->statusLine()->text(), QString("stap %1").arg(view->steps));

        *f.frame()->GetLinkState() = 0;
        QVERIFY(ConfigFetchFixture::waitClosed(view));
        QCOMPARE(*f.frame()->GetFetchConfigOpen(), 0);
        QVERIFY(f.boxes().texts().isEmpty());
    }

    void stopButtonCloses()
    {
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        QVERIFY2(f.start(options()), qPrintable(f.error()));
        QPointer<CountingFetch> view = dynamic_cast<CountingFetch*>(f.openFetch());
        QVERIFY(view);
        view->stopButton()->click();
        QVERIFY(ConfigFetchFixture::waitClosed(view));
        QCOMPARE(*f.frame()->GetFetchConfigOpen(), 0);
    }

    // A failing table is reported once; the fetch stays where it is, and the view still goes
    // when the connection does.
    void tableFailureHaltsOnce()
    {
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        QVERIFY2(f.start(options()), qPrintable(f.error()));
        QPointer<CountingFetch> view = dynamic_cast<CountingFetch*>(f.openFetch());
        QVERIFY(view);
        view->failTable = true;
        QTRY_VERIFY(view && view->halted());
        const int steps = view->steps;
        QTest::qWait(200);
        QVERIFY(view);
        QCOMPARE(view->steps, steps);
        QCOMPARE(f.boxes().texts().size(), 1);
        QVERIFY(f.boxes().texts().first().contains("disk I/O error"));
        QVERIFY(f.log().contains("Subsystems"));

        *f.frame()->GetLinkState() = 0;
        QVERIFY(ConfigFetchFixture::waitClosed(view));
        QCOMPARE(f.boxes().texts().size(), 1);
    }

    // On a modem line without carrier: logged and shown.
    void modemCarrierLost()
    {
        FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
        ConfigFetchFixture f(db);
        ConfigFetchFixture::Options o = options();
        o.transport = Simulator::Transport::Pty;
        o.modem = true;
        QVERIFY2(f.start(o), qPrintable(f.error()));
        QPointer<CountingFetch> view = dynamic_cast<CountingFetch*>(f.openFetch());
        QVERIFY(view);
        view->checkCarrier = true;
        QVERIFY(ConfigFetchFixture::waitClosed(view));
        QCOMPARE(f.boxes().texts(),
                 QStringList{"Modemverbinding is weggevallen.\nVerbreek de verbinding en probeer "
                             "opnieuw verbinding te maken."});
        QVERIFY(f.log().contains("Modemverbinding is weggevallen."));
    }
};

QTEST_MAIN(TestConfigFetchView)
#include "tst_configfetchview.moc"
