// The readers of the controllers' alarm list texts: the current list's entries in both layouts
// and the historical records with their local-time conversion.
#include "alarms/AlarmListRecord.h"
#include "alarms/HistoricalAlarmRecord.h"

#include <QTest>
#include <cstdlib>
#include <ctime>

namespace {

// Cuts as well as fills, so the result is exactly the given width. The record builders below join
// or place fields by column, and one overlong text would otherwise push every later field out of
// its place.
QString pad(const QString& text, int width)
{
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

// An entry as a large or QM5 controller writes it.
QString largeEntry(const QString& prio, const QString& address, const QString& description, const QString& v3,
                   const QString& v4, const QString& subsystem)
{
    // The columns come out as priority 0-1, address 2-9, two blanks, description 12-31, the two
    // values at 32-41 and 42-51, six blanks and the subsystem at 58-59.
    return pad(prio, 2) + pad(address, 8) + "  " + pad(description, 20) + pad(v3, 10) + pad(v4, 10) + QString(6, ' ')
           + pad(subsystem, 2);
}

QString smallEntry(const QString& prio, const QString& address, const QString& description, const QString& v3,
                   const QString& v4, const QString& subsystem)
{
    // The description is ten wide here, so the fields before the filling end at 42
    // (2+8+2+10+10+10). Padding to 58 puts the subsystem in the same columns as in the large
    // layout.
    return (pad(prio, 2) + pad(address, 8) + "  " + pad(description, 10) + pad(v3, 10) + pad(v4, 10))
               .leftJustified(58, ' ')
           + pad(subsystem, 2);
}

// A historical record: priority digit, subsystem, address, description, time, date, edge.
QString history(const QString& prio, const QString& subsystem, const QString& address, const QString& description,
                const QString& time, const QString& date, const QString& edge)
{
    // Starts from blanks and overwrites in place. Each replacement is exactly as long as the
    // stretch it replaces, so the text stays 80 long and the offsets of the later fields hold.
    QString t(80, ' ');
    t.replace(7, 1, pad(prio, 1));
    t.replace(10, 2, pad(subsystem, 2));
    t.replace(14, 8, pad(address, 8));
    t.replace(25, 20, pad(description, 20));
    t.replace(49, 8, pad(time, 8));
    t.replace(61, 10, pad(date, 10));
    t.replace(72, 1, pad(edge, 1));
    return t;
}

} // namespace

// Qt Test pairs each test slot with the slot of the same name plus _data and runs it once per row.
// The values of a row must follow the order of the addColumn calls.
class TestAlarmRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The expected Unix seconds below are worked out for Dutch local time. The zone has to be
        // set, and taken over by tzset, before the first record is converted; otherwise the
        // results would follow the zone of the machine.
        qputenv("TZ", "Europe/Amsterdam");
        tzset();
    }

    void currentEntry_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("priority");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("line3");
        QTest::addColumn<QString>("line4");
        QTest::addColumn<int>("subsystem");
        QTest::addColumn<bool>("endOfPass");
        QTest::addColumn<QString>("longKey");

        // The blanks round " Alarm " are trimmed off the value, while the description keeps its
        // filling to 20 characters. The long key is the subsystem in two digits followed by the
        // address.
        QTest::newRow("large, priority 02")
            << "QM8A" << largeEntry("02", "KL:00:01", "Aanvoer te hoog", " Alarm ", "21.5°C", "03") << "02"
            << "KL:00:01" << pad("Aanvoer te hoog", 20) << "Alarm" << QString("21.5°C") << 3 << false
            << "03KL:00:01";
        // Priority 00 is read as two blanks, not as "00" and not as an empty text.
        QTest::newRow("large, priority 00")
            << "QM9B" << largeEntry("00", "SE:00:03", "Storing", "Alarm", "", "01") << "  " << "SE:00:03"
            << pad("Storing", 20) << "Alarm" << "" << 1 << false << "01SE:00:03";
        // Priority 04 becomes two blanks as well, where 01, 02 and 03 in the other rows are kept
        // as written.
        QTest::newRow("large, priority 04")
            << "QM8C" << largeEntry("04", "KL:00:02", "x", "Aan", "Uit", "12") << "  " << "KL:00:02" << pad("x", 20)
            << "Aan" << "Uit" << 12 << false << "12KL:00:02";
        QTest::newRow("QM5, blank priority")
            << "QM5A" << largeEntry("  ", "DI:00:01", "Deur", "AlarmB", "", "02") << "  " << "DI:00:01"
            << pad("Deur", 20) << "AlarmB" << "" << 2 << false << "02DI:00:01";
        // The address AL:00:00 with priority 00 marks the end of the list. It still gives a full
        // record with a key, so it can stand as a row like the others.
        QTest::newRow("end of pass")
            << "QM8A" << largeEntry("00", "AL:00:00", "Alarmen", "", "", "01") << "  " << "AL:00:00"
            << pad("Alarmen", 20) << "" << "" << 1 << true << "01AL:00:00";
        QTest::newRow("AL:00:00 with priority 01 is an alarm")
            << "QM8A" << largeEntry("01", "AL:00:00", "Alarmen", "Alarm", "", "01") << "01" << "AL:00:00"
            << pad("Alarmen", 20) << "Alarm" << "" << 1 << false << "01AL:00:00";
        // A one-digit subsystem followed by a blank is read as 7, and the key fills it up to "07".
        QTest::newRow("small layout")
            << "QM7A" << smallEntry("03", "KL:00:04", "Ketel", "Alarm", "60.0", "7 ") << "03" << "KL:00:04"
            << pad("Ketel", 10) << "Alarm" << "60.0" << 7 << false << "07KL:00:04";
        // The model name resembles the large ones, but the description is 10 wide. A blank
        // subsystem counts as 0 and gives the key prefix "00".
        QTest::newRow("QM8D reads the small layout")
            << "QM8D" << smallEntry("01", "ZO:01:02", "Zone 1", "AlarmA", "Aan", "  ") << "01" << "ZO:01:02"
            << pad("Zone 1", 10) << "AlarmA" << "Aan" << 0 << false << "00ZO:01:02";
        // The text stops after 19 characters. The description is then not filled up, the fields
        // past the end are empty and the subsystem is 0, so the reader may not count on a
        // full-length line.
        QTest::newRow("small end of pass, short line")
            << "QM7B" << QString("00AL:00:00  Alarmen") << "  " << "AL:00:00" << "Alarmen" << "" << "" << 0 << true
            << "00AL:00:00";
    }

    void currentEntry()
    {
        QFETCH(QString, model);
        QFETCH(QString, text);
        const AlarmListRecord r = AlarmListRecord::Read(text, model);
        QTEST(r.priority, "priority");
        QTEST(r.address, "address");
        QTEST(r.description, "description");
        QTEST(r.line3, "line3");
        QTEST(r.line4, "line4");
        QTEST(r.subsystem, "subsystem");
        QTEST(r.endOfPass, "endOfPass");
        // This check gets no model: priority and address stand in the same columns in both
        // layouts. It has to agree with the flag that Read sets.
        QTEST(AlarmListRecord::IsEndOfPass(text), "endOfPass");
        QTEST(r.Key(true), "longKey");
        QCOMPARE(r.Key(false), r.address);
    }

    // Rows that are not valid carry 0 as their Unix time, which is not compared. Their other
    // columns are, because a date that cannot be converted must not cost the record its text.
    void historicalRecord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("unix");
        QTest::addColumn<QString>("datumTijd");
        QTest::addColumn<QString>("flank");
        QTest::addColumn<int>("prio");
        QTest::addColumn<int>("subsystem");
        QTest::addColumn<QString>("shownSingleLan");

        // 29-02-2004 23:59:59 CET is 22:59:59 UTC.
        QTest::newRow("leap day, rising")
            << history("2", "03", "KL:00:01", "Aanvoer", "23:59:59", "29-02-2004", "+") << true << qint64(1078095599)
            << "29-02-2004 23:59:59" << "Opkomend" << 2 << 3 << "03KL:00:01";
        // Summer time: 15-07-2010 12:00:00 CEST is 10:00:00 UTC.
        QTest::newRow("summer, blank edge")
            << history("1", "01", "SE:00:03", "Storing", "12:00:00", "15-07-2010", " ") << true << qint64(1279188000)
            << "15-07-2010 12:00:00" << "Afvallend" << 1 << 1 << "SE:00:03";
        // Winter: 15-01-2010 12:00:00 CET is 11:00:00 UTC.
        QTest::newRow("winter, minus edge")
            << history("3", "7 ", "AL:00:02", "Brand", "12:00:00", "15-01-2010", "-") << true << qint64(1263553200)
            << "15-01-2010 12:00:00" << "Afvallend" << 3 << 7 << "07AL:00:02";
        // 31-02-2005 runs into March: 03-03-2005 08:30:00 CET, the text as written.
        QTest::newRow("31 February")
            << history("1", "  ", "KL:00:05", "x", "08:30:00", "31-02-2005", "+") << true << qint64(1109835000)
            << "31-02-2005 08:30:00" << "Opkomend" << 1 << 0 << "KL:00:05";
        // A month out of range is refused, unlike the day out of range above, which rolls over
        // into the next month.
        QTest::newRow("month 13") << history("1", "01", "KL:00:05", "x", "08:30:00", "01-13-2005", "+") << false
                                  << qint64(0) << "01-13-2005 08:30:00" << "Opkomend" << 1 << 1 << "KL:00:05";
        QTest::newRow("1969") << history("1", "01", "KL:00:05", "x", "08:30:00", "31-12-1969", "+") << false
                              << qint64(0) << "31-12-1969 08:30:00" << "Opkomend" << 1 << 1 << "KL:00:05";
        // Past 19-01-2038 03:14:07 UTC the moment does not fit 32-bit seconds.
        QTest::newRow("20-12-2038") << history("1", "01", "KL:00:05", "x", "08:30:00", "20-12-2038", "+") << false
                                    << qint64(0) << "20-12-2038 08:30:00" << "Opkomend" << 1 << 1 << "KL:00:05";
        // 19-01-2038 04:14:07 CET is the last second that fits.
        QTest::newRow("last second") << history("1", "01", "KL:00:05", "x", "04:14:07", "19-01-2038", "+") << true
                                     << qint64(2147483647) << "19-01-2038 04:14:07" << "Opkomend" << 1 << 1
                                     << "KL:00:05";
        // Hour 24 is refused too and does not become midnight of 2 January.
        QTest::newRow("hour 24") << history("1", "01", "KL:00:05", "x", "24:00:00", "01-01-2005", "+") << false
                                 << qint64(0) << "01-01-2005 24:00:00" << "Opkomend" << 1 << 1 << "KL:00:05";
    }

    void historicalRecord()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const HistoricalAlarmRecord r = HistoricalAlarmRecord::Read(text);
        QCOMPARE(r.valid, valid);
        // The Unix time has a meaning only in a valid record, so it is compared only there.
        if (valid)
            QTEST(qint64(r.HisAlUnixTijd), "unix");
        QTEST(r.HisAlDatumTijd, "datumTijd");
        QTEST(r.HisAlFlank, "flank");
        QTEST(r.HisAlPrio, "prio");
        QTEST(r.HisAlSubsysNr, "subsystem");
        // With one LAN address the prefix depends on the subsystem: 3 and 7 show it, as in
        // "03KL:00:01", while 0 and 1 show the bare address.
        QTEST(r.DisplayedAddress(1), "shownSingleLan");
        // With two LAN addresses the prefix is there for every row, also for subsystem 0, which
        // gives "00KL:00:05".
        QCOMPARE(r.DisplayedAddress(2), QString::asprintf("%02d", r.HisAlSubsysNr) + r.HisAlFunctie);
        // Address and description keep their full column width, blanks included.
        QCOMPARE(r.HisAlFunctie.size(), 8);
        QCOMPARE(r.HisAlOmschijving.size(), 20);
    }
};

QTEST_GUILESS_MAIN(TestAlarmRecords)
#include "tst_alarmrecords.moc"
