// The example site's historical alarm list, as a person trying the historical alarm window
// meets it: its edges oldest first, the subsystem mask, the end of the list; and the site
// file's history lines.

#include "alarms/HistoricalAlarmRecord.h"
#include "link/ControllerCommand.h"
#include "link/comm.h"
#include "platform/Clock.h"
#include "simulator/SiteController.h"
#include "simulator/SiteFile.h"
#include "support/SiteLine.h"

#include <QTest>

// Loads the example site, opens a line to one of its controllers and fetches the historical list
// by repeated transactions, one command for the first entry and another for the later ones, until
// a transaction fails. Each reply text is decoded into a record, and the records are flattened to
// strings and compared with the expected list for a subsystem mask, where 0 selects every
// subsystem. A second test feeds the site parser one malformed history line at a time and expects
// a refusal that shows the correct form.
class TestHistoricalAlarmsSite : public QObject
{
    Q_OBJECT

private slots:
    void exampleSiteListsItsEdges_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QStringList>("edges");
        QTest::newRow("all") << 0
                             << QStringList({"01 AL:00:02 STORING POMP Opkomend 2",
                                             "01 AL:00:02 STORING POMP Afvallend 2",
                                             "02 ZO:01:04 POMP Opkomend 3", "02 ZO:01:04 POMP Afvallend 3",
                                             "01 AL:00:01 STORING BRANDER Opkomend 1"});
        QTest::newRow("subsystem 2") << 2
                                     << QStringList({"02 ZO:01:04 POMP Opkomend 3", "02 ZO:01:04 POMP Afvallend 3"});
        QTest::newRow("subsystem 3") << 3 << QStringList();
    }
    void exampleSiteListsItsEdges()
    {
        QFETCH(int, mask);
        QFETCH(QStringList, edges);
        // One moment serves the file reader, the line and the age check at the end; separate clock
        // readings would let the expected times drift from the simulated ones.
        const QDateTime start = platform::Clock::now();
        sim::SiteDescription site;
        QString error;
        QVERIFY2(sim::SiteFile::read(QStringLiteral(EXAMPLE_SITE), &site, &error, start), qPrintable(error));
        const sim::SiteDescription::Controller* c = site.controller(QStringLiteral("Ketelhuis"));
        QVERIFY(c);
        SiteLine line;
        QVERIFY2(line.open(*c, start, &error), qPrintable(error));
        comm& link = line.link();
        unsigned id = 0;

        QStringList got;
        QList<qint32> times;
        quint8 command = SET_PTR_AL_LIST_M_RET;
        // The longest expected list has five entries, so ten tries leave room for surplus ones: a
        // list that failed to end would show up in the comparison instead of looping forever.
        for (int i = 0; i < 10; ++i) {
            FunctionRecord r;
            if (!link.Transact(command, quint8(mask), &r, c->firmware, c->model, 0, 3, true, &id))
                break;
            const HistoricalAlarmRecord record = HistoricalAlarmRecord::Read(r.TEKST);
            QVERIFY(record.valid);
            got << QString::asprintf("%02d ", record.HisAlSubsysNr) + record.HisAlFunctie + " "
                       + record.HisAlOmschijving.trimmed() + " " + record.HisAlFlank + " "
                       + QString::number(record.HisAlPrio);
            times << record.HisAlUnixTijd;
            command = PR_AL_LIST_M_RET;
        }
        // For subsystem 3 the expected list is empty, so the only transaction made is the failing
        // one and the id has to come from it.
        QCOMPARE(id, 60865u);
        QCOMPARE(got, edges);
        // Equal times are accepted. With no entries or one entry the loop doesn't run.
        for (qsizetype i = 1; i < times.size(); ++i)
            QVERIFY(times[i] >= times[i - 1]);
        // Only the unfiltered list ends with the burner edge. The comparison above has already
        // returned on a mismatch, so there is a last time to read here.
        if (mask == 0) {
            // Ninety minutes before the start, to the minute.
            QVERIFY(qAbs(qint64(times.last()) - (start.toSecsSinceEpoch() - 90 * 60)) <= 60);
        }
    }

    void badHistoryLine_data()
    {
        // Each row departs from the accepted form in one place: no edge sign, a letter for the
        // sign, a two-digit priority, a shortened address.
        QTest::addColumn<QString>("line");
        QTest::newRow("no edge") << "history = 90 1 AL:00:01";
        QTest::newRow("edge word") << "history = 90 x 1 AL:00:01";
        QTest::newRow("priority") << "history = 90 + 12 AL:00:01";
        QTest::newRow("address") << "history = 90 + 1 AL:0:1";
    }
    void badHistoryLine()
    {
        QFETCH(QString, line);
        sim::SiteDescription site;
        QString error;
        const QString text = "[controller A]\nmodel = QM8A\n[subsystem 1]\n" + line + "\n";
        QVERIFY(!sim::SiteFile::parse(text, "bad.site", &site, &error, platform::Clock::now()));
        QVERIFY2(error.contains("history = 90 + 1 AL:00:01"), qPrintable(error));
    }
};

QTEST_MAIN(TestHistoricalAlarmsSite)
#include "tst_historicalalarmssite.moc"
