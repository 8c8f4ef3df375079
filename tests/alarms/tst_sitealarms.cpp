// The example site's current alarm list, as a person trying the current-alarm view meets it:
// the function in alarm, the controller's end entry once per pass, and a block that shows.
#include "link/ControllerCommand.h"
#include "link/FieldMask.h"
#include "link/comm.h"
#include "platform/Clock.h"
#include "simulator/SiteController.h"
#include "simulator/SiteFile.h"
#include "support/SiteLine.h"

#include <QTest>

// Opens a line to a controller of the example site and asks for its current alarms one transaction
// at a time. Four requests must give the alarm and the end entry twice over, which shows that the
// list starts again after its end. A block is then sent over the same line, and the next request
// must show it in the entry's state column.
class TestSiteAlarms : public QObject
{
    Q_OBJECT

private slots:
    void exampleSiteReportsItsAlarm()
    {
        sim::SiteDescription site;
        QString error;
        QVERIFY2(sim::SiteFile::read(QStringLiteral(EXAMPLE_SITE), &site, &error, platform::Clock::now()),
                 qPrintable(error));
        const sim::SiteDescription::Controller* c = site.controller(QStringLiteral("Ketelhuis"));
        QVERIFY(c);
        SiteLine line;
        QVERIFY2(line.open(*c, platform::Clock::now(), &error), qPrintable(error));
        comm& link = line.link();
        unsigned id = 0;

        // A failed transaction gives an empty string, so it shows up as a wrong entry in the
        // comparisons below.
        const auto next = [&] {
            FunctionRecord r;
            unsigned messageId = 0;
            return link.Transact(DISP_AL_M_RET, 0, &r, c->firmware, c->model, 0, 3, true, &messageId)
                       ? r.TEKST
                       : QString();
        };
        QStringList entries;
        // The first 42 characters are three columns: 12 for the address, 20 for the description
        // and 10 for the state.
        for (int i = 0; i < 4; ++i)
            entries << next().left(42);
        const QString alarm = QString("01AL:00:01  ") + QString("STORING BRANDER").leftJustified(20) + "Alarm     ";
        const QString end = QString("00AL:00:00  ") + QString("ALARM").leftJustified(20) + "Geen      ";
        QCOMPARE(entries, QStringList({alarm, end, alarm, end}));

        FunctionRecord block;
        block.FUNCTIE = QStringLiteral("00AL:00:01");
        block.INV_3 = QStringLiteral("1");
        QVERIFY(link.Transact(BLOK_M_RET, FieldMask::Inv3, &block, c->firmware, c->model, 0, 3, true, &id));
        // The four requests above ended on an end entry, so this fifth one brings the alarm again.
        // Its state column starts at 12 + 20 = 32.
        QCOMPARE(next().mid(32, 10), QString("AlarmB    "));
    }
};

QTEST_GUILESS_MAIN(TestSiteAlarms)
#include "tst_sitealarms.moc"
