/*
 * Runs formatMessage over a table of cases and compares each result with the text expected. The
 * data slot declares the columns and adds the rows; Qt Test then calls the test slot once per row,
 * which fetches the columns by the names they were declared with. The rows cover flags, widths and
 * precision, arguments of another type than the conversion, too few arguments, and percent signs
 * that start no known conversion.
 */
#include "platform/MessageFormat.h"

#include <QTest>

using platform::FormatArg;
using platform::formatMessage;

class TestMessageFormat : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void format_data();
    void format();
};

void TestMessageFormat::format_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QList<FormatArg>>("args");
    QTest::addColumn<QString>("expected");

    QTest::newRow("text") << "Poort %s is bezet." << QList<FormatArg>{"COM1"} << "Poort COM1 is bezet.";
    QTest::newRow("long and text") << "De configuratie van installatie %ld %s is opgehaald."
                                   << QList<FormatArg>{12, "Kantoor"}
                                   << "De configuratie van installatie 12 Kantoor is opgehaald.";
    QTest::newRow("two digits") << "%02d:%02d" << QList<FormatArg>{5, 7} << "05:07";
    // The width counts the minus sign, and the zeros go between sign and digits: five places for
    // -42 give -0042.
    QTest::newRow("negative zero pad") << "%05d" << QList<FormatArg>{-42} << "-0042";
    QTest::newRow("left aligned") << "[%-6s]" << QList<FormatArg>{"ab"} << "[ab    ]";
    QTest::newRow("width") << "[%4d]" << QList<FormatArg>{7} << "[   7]";
    // A number is taken as a character code, 65 being A, and of a text only the first character is
    // used.
    QTest::newRow("char") << "%c%c" << QList<FormatArg>{65, "Bx"} << "AB";
    QTest::newRow("hex") << "%02X %x" << QList<FormatArg>{10, 255} << "0A ff";
    QTest::newRow("percent") << "100%%" << QList<FormatArg>{} << "100%";
    QTest::newRow("precision string") << "%.3s" << QList<FormatArg>{"abcdef"} << "abc";
    QTest::newRow("float") << "%.1f" << QList<FormatArg>{21.46} << "21.5";
    QTest::newRow("positional") << "%2 en %1" << QList<FormatArg>{"a", "b"} << "b en a";
    // A conversion without an argument leaves nothing, not even a 0, and the text after it is
    // still copied.
    QTest::newRow("missing argument renders empty") << "A%sB%dC" << QList<FormatArg>{"x"} << "AxBC";
    QTest::newRow("number for text") << "nr %s" << QList<FormatArg>{63000} << "nr 63000";
    // An argument that is present but not numeric counts as 0, unlike the missing one above.
    QTest::newRow("text for number") << "nr %d" << QList<FormatArg>{"abc"} << "nr 0";
    QTest::newRow("unknown conversion kept") << "50%y" << QList<FormatArg>{} << "50%y";
    QTest::newRow("trailing percent") << "50%" << QList<FormatArg>{} << "50%";
    // The padded result stops at 4096 characters, 4095 spaces and the digit, instead of the
    // 99999999 asked for.
    QTest::newRow("huge width bounded") << "%99999999d" << QList<FormatArg>{1} << QString(4095, ' ') + "1";
}

void TestMessageFormat::format()
{
    QFETCH(QString, format);
    QFETCH(QList<FormatArg>, args);
    QFETCH(QString, expected);
    QCOMPARE(formatMessage(format, args), expected);
}

QTEST_APPLESS_MAIN(TestMessageFormat)
#include "tst_messageformat.moc"
