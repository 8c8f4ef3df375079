// The example site's alarms for the direct alarm reception, as a person trying the reception
// meets them: each waits until it is confirmed, the second one without the subsystem in its
// address, and the record names the installation by SE:00:01 as it stands at each poll.
#include "alarms/DirectAlarmRecord.h"
#include "link/ControllerCommand.h"
#include "link/FieldMask.h"
#include "link/comm.h"
#include "platform/Clock.h"
#include "simulator/SiteController.h"
#include "simulator/SiteFile.h"
#include "support/SiteLine.h"

#include <QTest>

class TestGetAlarmSite : public QObject
{
    Q_OBJECT

private slots:
    void exampleSiteSendsItsAlarms()
    {
        sim::SiteDescription site;
        QString error;
        const QDateTime start = platform::Clock::now();
        QVERIFY2(sim::SiteFile::read(QStringLiteral(EXAMPLE_SITE), &site, &error, start), qPrintable(error));
        const sim::SiteDescription::Controller* c = site.controller(QStringLiteral("Ketelhuis"));
        QVERIFY(c);
        SiteLine line;
        QVERIFY2(line.open(*c, start, &error), qPrintable(error));
        comm& link = line.link();
        unsigned id = 0;
        const auto poll = [&](quint8 mask) {
            FunctionRecord r;
            unsigned messageId = 0;
            return link.Transact(ALREQ_M_RET, mask, &r, QStringLiteral("5.00"), QStringLiteral("QM8A"), 1, 3, false,
                                 &messageId)
                       ? r.TEKST
                       : QStringLiteral("failed %1").arg(messageId);
        };

        // Until confirmed the same alarm comes again; the site's SE:00:01 says 4711.
        DirectAlarmRecord first = DirectAlarmRecord::Read(poll(5));
        QCOMPARE(first.identification, 4711);
        QCOMPARE(first.address, QStringLiteral("AL:00:01"));
        QCOMPARE(first.SubsystemFor(3), 1);
        QCOMPARE(first.description, QStringLiteral("STORING BRANDER"));
        QCOMPARE(first.edge, QStringLiteral("Opkomend"));
        QCOMPARE(first.priority, 2);
        // Three minutes before the start, on the controller's wall clock.
        const QDateTime local = start.toLocalTime().addSecs(-180);
        QCOMPARE(first.ControllerTime(), QDateTime(local.date(), QTime(local.time().hour(), local.time().minute(),
                                                                        local.time().second())));

        // Made equal to Ovelt's installation number, it counts at the next poll.
        FunctionRecord write;
        write.FUNCTIE = QStringLiteral("01SE:00:01");
        write.INV_3 = QStringLiteral("1");
        QVERIFY(link.Transact(INP_M_RET, FieldMask::Inv3, &write, c->firmware, c->model, 0, 3, true, &id));
        QCOMPARE(DirectAlarmRecord::Read(poll(5)).identification, 1);
        poll(6);

        const QString second = poll(5);
        const DirectAlarmRecord r = DirectAlarmRecord::Read(second);
        QCOMPARE(second.mid(23, 10), QStringLiteral("AL:00:02  "));
        QCOMPARE(r.address, QStringLiteral("AL:00:02"));
        QCOMPARE(r.subsystemDigits(), 0);
        QCOMPARE(r.subgroup(), QStringLiteral("AL:00"));
        QCOMPARE(r.description, QStringLiteral("STORING POMP"));
        QCOMPARE(r.priority, 1);
        poll(6);
        QCOMPARE(poll(5), QStringLiteral("21"));
    }
};

QTEST_GUILESS_MAIN(TestGetAlarmSite)
#include "tst_getalarmsite.moc"
