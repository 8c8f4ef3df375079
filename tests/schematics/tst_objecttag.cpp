/*
 * Pins down the text format of object tags, the resolving of addresses and the version stamp
 * written into tags. Most tests are tables: a _data method fills the rows and the method of the
 * same name runs once for each row. Parsing is checked slot by slot against a marker value, so a
 * slot left alone can be told from one that was emptied. Formatting is checked on the raw text and
 * by reading it back, since the position of a line decides its slot.
 */
#include "monitoring/schematics/ObjectTag.h"
#include "monitoring/schematics/VersionStamp.h"

#include <QtTest>

using Assignments = QList<QPair<int, QString>>;
// QTest columns need a registered metatype. The alias is needed too, because the comma in
// QPair<int, QString> would split the macro's argument.
Q_DECLARE_METATYPE(Assignments)

namespace {

// Fills the slots before parsing. A slot that still holds it afterwards was not written by the
// parser.
const QString kUnset = QStringLiteral("<unset>");

// n lines "NN: vNN" with CR LF, numbered from 00.
QString numberedLines(int count)
{
    QString text;
    // For a count of 2 this gives "00: v00" and "01: v01", each ended by CR LF. Both %1 places
    // take the same padded number.
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("%1: v%1\r\n").arg(i, 2, 10, QLatin1Char('0'));
    return text;
}

// Slots 0 to n-1 as numberedLines writes them.
Assignments numberedSlots(int count)
{
    Assignments assignments;
    for (int i = 0; i < count; ++i)
        assignments.append({i, QStringLiteral("v%1").arg(i, 2, 10, QLatin1Char('0'))});
    return assignments;
}

} // namespace

class TestObjectTag : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Assignments>("expected");

        // One character after the colon is dropped and the rest is kept, so of the two blanks the
        // second remains as part of the stamp.
        QTest::newRow("stamp keeps its leading blank")
            << QStringLiteral("00:  V02.30.00\r\n01: 00\r\n")
            << Assignments{{0, " V02.30.00"}, {1, "00"}};
        // The 47 numbered lines fill slots 0 to 46, and the unfinished line must still reach slot
        // 47.
        QTest::newRow("last line without CR LF") << numberedLines(47) + QStringLiteral("47: 1")
                                                 << numberedSlots(47) + Assignments{{47, "1"}};
        // When the text stops at the colon or at the blank after it, there is no value to store
        // and slot 1 keeps what it had.
        QTest::newRow("last line ends after the colon")
            << QStringLiteral("00: a\r\n01:") << Assignments{{0, "a"}};
        QTest::newRow("last line ends after the blank")
            << QStringLiteral("00: a\r\n01: ") << Assignments{{0, "a"}};
        // Without a blank the slot keeps its old value but is still counted, so "b" goes to slot
        // 1. With the blank, in the next row, slot 0 becomes empty.
        QTest::newRow("CR right after the colon keeps the slot")
            << QStringLiteral("00:\r\n01: b\r\n") << Assignments{{1, "b"}};
        QTest::newRow("blank then CR empties the slot")
            << QStringLiteral("00: \r\n01: b\r\n") << Assignments{{0, ""}, {1, "b"}};
        // Slots are counted by lines that have a colon. "abc" has none, so "x" lands in slot 0
        // although its line says 01.
        QTest::newRow("line without colon is not counted")
            << QStringLiteral("abc\r\n01: x\r\n") << Assignments{{0, "x"}};
        QTest::newRow("line numbers are not read") << QStringLiteral("07: first\r\n03: second\r\n")
                                                   << Assignments{{0, "first"}, {1, "second"}};
        // Of the 53 lines the first 50 fill slots 0 to 49, and the other three must not write
        // beyond the array.
        QTest::newRow("lines past 50 are ignored") << numberedLines(53) << numberedSlots(50);
        QTest::newRow("colons inside the value")
            << QStringLiteral("06: KL:03:05\r\n") << Assignments{{0, "KL:03:05"}};
        // The "x" is lost here. Text written without the separating blank would lose its first
        // character the same way.
        QTest::newRow("character after the colon skipped whatever it is")
            << QStringLiteral("00:xabc\r\n") << Assignments{{0, "abc"}};
        QTest::newRow("empty text") << QString() << Assignments{};
        QTest::newRow("no colon at all") << QStringLiteral("Tekst\r\nzonder\r\n") << Assignments{};
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(Assignments, expected);
        ObjectTag::Slots lines;
        lines.fill(kUnset);
        // Parsing reports success for all rows, also for empty text and text without a colon.
        QVERIFY(ObjectTag::ParseObjectTag(text, lines));
        ObjectTag::Slots wanted;
        wanted.fill(kUnset);
        for (const auto& [slot, value] : expected)
            wanted[std::size_t(slot)] = value;
        // All slots are compared, not just the expected ones, so a stray write elsewhere fails
        // too.
        for (int i = 0; i < ObjectTag::kSlots; ++i)
            QCOMPARE(lines[std::size_t(i)], wanted[std::size_t(i)]);
    }

    void resolve_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("subsystem");
        QTest::addColumn<int>("subgroup");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("resolved");
        QTest::addColumn<int>("mask");

        // The separator before the last number chooses the mask: ":" gives 4, "-" gives 8 and "*"
        // gives both, 4 + 8 = 12. In the resolved address it has become a colon.
        QTest::newRow("both values") << "KL:03*05" << -1 << -1 << true << "KL:03:05" << 12;
        QTest::newRow("line 4 value") << "KL:03-05" << -1 << -1 << true << "KL:03:05" << 8;
        QTest::newRow("long form unchanged")
            << "02KL:03:05" << -1 << -1 << true << "02KL:03:05" << 4;
        // Parameters are written with two digits: subsystem 2 becomes "02" and subgroup 7 becomes
        // "07".
        QTest::newRow("placeholders filled") << "??KL:??:05" << 2 << 7 << true << "02KL:07:05" << 4;
        // A refused address stays as it was and the mask is not touched, so it keeps the -1 that
        // resolve() puts in.
        QTest::newRow("placeholders without parameters")
            << "??KL:??:05" << -1 << -1 << false << "??KL:??:05" << -1;
        QTest::newRow("subgroup placeholder of the short form")
            << "ZO:?\?-01" << 3 << 12 << true << "ZO:12:01" << 8;
        QTest::newRow("subgroup parameter 0 is none")
            << "ZO:??:01" << 1 << 0 << false << "ZO:??:01" << -1;
        // A missing subgroup does no harm here, because the address has its own subgroup and needs
        // just the subsystem.
        QTest::newRow("subsystem placeholder only filled")
            << "??BO:01:02" << 4 << -1 << true << "04BO:01:02" << 4;
        // Eight characters is the short form and ten the long form; the lengths on either side of
        // eight are refused.
        QTest::newRow("seven characters") << "KL:03:0" << 1 << 1 << false << "KL:03:0" << -1;
        QTest::newRow("nine characters") << "1KL:03:05" << 1 << 1 << false << "1KL:03:05" << -1;
        QTest::newRow("separator not allowed") << "KL:03/05" << 1 << 1 << false << "KL:03/05" << -1;
        QTest::newRow("no colon after the group")
            << "KL-03:05" << 1 << 1 << false << "KL-03:05" << -1;
        QTest::newRow("subgroup not a digit") << "KL:x3:05" << 1 << 1 << false << "KL:x3:05" << -1;
        QTest::newRow("number not a digit") << "KL:03:0x" << 1 << 1 << false << "KL:03:0x" << -1;
        // Two positions go unchecked: the second character of the subgroup and the first of the
        // number. The rows above show that their counterparts, the "x" in "x3" and in "0x", are
        // refused. Lower-case group letters pass as well.
        QTest::newRow("untested characters") << "kl:3x:x5" << 1 << 1 << true << "kl:3x:x5" << 4;
        QTest::newRow("empty") << "" << 1 << 1 << false << "" << -1;
    }

    void resolve()
    {
        QFETCH(QString, address);
        QFETCH(int, subsystem);
        QFETCH(int, subgroup);
        QFETCH(bool, usable);
        QFETCH(QString, resolved);
        QFETCH(int, mask);
        // Starting at -1, which is no valid mask, shows whether a refused address left the mask
        // alone.
        int fieldMask = -1;
        // This call has to come first, since it rewrites address and fieldMask, which the next two
        // lines compare.
        QCOMPARE(ObjectTag::ResolveTagAddress(address, fieldMask, subsystem, subgroup), usable);
        QCOMPARE(address, resolved);
        QCOMPARE(fieldMask, mask);
    }

    void formatThenParse()
    {
        ObjectTag::Slots lines;
        // Every seventh slot is empty, from 0 to 49, so the first and the last line are both
        // tested without a value. The others contain a colon, which must survive reading back.
        for (int i = 0; i < ObjectTag::kSlots; ++i)
            lines[std::size_t(i)] = i % 7 == 0 ? QString() : QStringLiteral("w%1:x").arg(i);
        lines[3] = QStringLiteral("-1");
        const QString text = ObjectTag::FormatObjectTag(lines);
        QCOMPARE(text.count(QStringLiteral("\r\n")), 50);
        QVERIFY(text.startsWith(QStringLiteral("00: \r\n01: w1:x\r\n")));
        // An empty slot is still written with its blank. Without that blank the parser would leave
        // the slot alone instead of emptying it.
        QVERIFY(text.endsWith(QStringLiteral("48: w48:x\r\n49: \r\n")));
        ObjectTag::Slots read;
        ObjectTag::ParseObjectTag(text, read);
        QCOMPARE(read, lines);
    }

    void writtenLines()
    {
        const ObjectTag::Slots lines = ObjectTag::DefaultSlots(QStringLiteral(" V02.30.00"), "03");
        const QString text = ObjectTag::FormatObjectTag(lines, ObjectTag::kWrittenLines);
        QCOMPARE(text.count(QStringLiteral("\r\n")), 49);
        // The two blanks after "00:" are the separator and the stamp's own leading blank.
        QVERIFY(
            text.startsWith(QStringLiteral("00:  V02.30.00\r\n01: 03\r\n02: 00\r\n03: 01\r\n")));
        QVERIFY(text.contains(QStringLiteral("\r\n13: \u00b0C\r\n")));
        // Slot 19 has a single blank as its default, not an empty value, so two blanks follow the
        // colon.
        QVERIFY(text.contains(QStringLiteral("\r\n19:  \r\n")));
        QVERIFY(text.endsWith(QStringLiteral("47: 0\r\n48: 0\r\n")));
    }

    // A CR or LF inside a value would start a new line and shift every later one.
    void lineBreaksInValuesBecomeBlanks_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("CR") << "Ketel\rhuis"
                            << "Ketel huis";
        QTest::newRow("LF") << "Ketel\nhuis"
                            << "Ketel huis";
        // Characters are replaced one for one, so CR LF leaves two blanks and the length of the
        // value stays the same.
        QTest::newRow("CR LF") << "Ketel\r\nhuis"
                               << "Ketel  huis";
    }

    void lineBreaksInValuesBecomeBlanks()
    {
        QFETCH(QString, value);
        QFETCH(QString, written);
        ObjectTag::Slots lines;
        lines[ObjectTag::DescriptionLine] = value;
        // The address and the zoom target are filled as well, to show that slots around the broken
        // value keep their places.
        lines[ObjectTag::AddressLine] = QStringLiteral("??ZO:??:01");
        lines[ObjectTag::ZoomTargetLine] = QStringLiteral("Rad01ZO01.mdp");
        const QString text = ObjectTag::FormatObjectTag(lines);
        // Fifty of each is exactly one line end per slot, so none came from the value.
        QCOMPARE(text.count(QLatin1Char('\r')), 50);
        QCOMPARE(text.count(QLatin1Char('\n')), 50);
        ObjectTag::Slots read;
        ObjectTag::ParseObjectTag(text, read);
        QCOMPARE(read[ObjectTag::DescriptionLine], written);
        QCOMPARE(read[ObjectTag::AddressLine], QStringLiteral("??ZO:??:01"));
        QCOMPARE(read[ObjectTag::ZoomTargetLine], QStringLiteral("Rad01ZO01.mdp"));
        // The last slot must be empty; an extra line would have pushed other content into it.
        QCOMPARE(read[49], QString());
    }

    void versionStamp_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("2.3.0.0") << "2.3.0.0"
                                 << " V02.30.00";
        QTest::newRow("build and revision") << "2.3.1.4"
                                            << " V02.31.04";
        // Padding sets a minimum width and cuts nothing off, so 123 keeps its three digits.
        QTest::newRow("wide numbers") << "12.4.5.123"
                                      << " V12.45.123";
        // Missing parts count as 0: 3.1 is treated as 3.1.0.0.
        QTest::newRow("short version") << "3.1"
                                       << " V03.10.00";
        // Text that is empty, not numeric or has more than four parts gives an empty stamp, not a
        // partial one.
        QTest::newRow("none") << ""
                              << "";
        QTest::newRow("not a version") << "twee"
                                       << "";
        QTest::newRow("too many parts") << "1.2.3.4.5"
                                        << "";
    }

    void versionStamp()
    {
        QFETCH(QString, version);
        QFETCH(QString, stamp);
        QCOMPARE(VersionStamp::FromVersion(version), stamp);
    }

    void versionStampOfTheApplication()
    {
        // The application version is global to the process, so this test sets it itself and ends
        // with it empty.
        QCoreApplication::setApplicationVersion(QStringLiteral("2.3.0.0"));
        QCOMPARE(VersionStamp::FromApplication(), QStringLiteral(" V02.30.00"));
        QCoreApplication::setApplicationVersion(QString());
        QCOMPARE(VersionStamp::FromApplication(), QString());
    }
};

// Tags and stamps are plain text work, so a QCoreApplication without a display is enough.
QTEST_GUILESS_MAIN(TestObjectTag)
#include "tst_objecttag.moc"
