/*
 * Checks the one-line text made for a request and the log messages that carry it.
 * DescribeRequest() is compared directly, with special attention to access codes being replaced by
 * asterisks. The last two tests go through traceSend() and traceReceive(), with collect()
 * installed as message handler to catch the output. They depend on the process-wide state of the
 * logging category, so the test of the default has to run before the one that switches the trace
 * on.
 */
#include "link/FunctionRecord.h"
#include "link/RequestTrace.h"

#include <QLoggingCategory>
#include <QTest>

namespace {

// Global because a Qt message handler is a plain function and cannot capture anything; each test
// using it clears it first.
QStringList g_messages;

void collect(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    // Messages of other categories are dropped, so they cannot upset the comparison of the list.
    if (qstrcmp(context.category, "ovelt.link.trace") == 0)
        g_messages << message;
}

// Fills the fields by position and leaves the rest empty: {"KL:00:00", "", "21.5"} sets FUNCTIE
// and INV_3. The list must not be longer than the record has fields.
FunctionRecord record(std::initializer_list<const char*> fields)
{
    FunctionRecord r;
    int i = 0;
    for (const char* f : fields)
        r.field(i++) = QString::fromUtf8(f);
    return r;
}

} // namespace

class TestRequestTrace : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void describe_data();
    void describe();
    void accessCodesAreHidden_data();
    void accessCodesAreHidden();
    void traceIsOffByDefault();
    void traceWhenSwitchedOn();
};

// FUNCTIE is printed whatever the mask says, so bit 0 adds nothing, and each of bits 1 to 7 adds
// the field of the same number. Mask 0x04 therefore prints INV_3. The command is shown as two hex
// digits, so 16 appears as 10, and the mask as four.
void TestRequestTrace::describe_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("mask");
    QTest::addColumn<FunctionRecord>("record");
    QTest::addColumn<QString>("text");
    QTest::newRow("read") << 2 << 0x04 << record({"KL:00:00", "", "21.5"})
                          << "OUTP_M_RET (02) FUNCTIE:KL:00:00 | INV_3:21.5 (0004)";
    QTest::newRow("bit 0 prints nothing more")
        << 2 << 0x07 << record({"03KL:00:01", "Ketel", "55"})
        << "OUTP_M_RET (02) FUNCTIE:03KL:00:01 | OMSCH:Ketel | INV_3:55 (0007)";
    // TEKST is filled as well but must not appear, since the mask has no bit for it.
    QTest::newRow("every label in bit order")
        << 1 << 0xFE << record({"A", "o", "3", "4", "i3", "i4", "l", "r", "tekst"})
        << "INP_M_RET (01) FUNCTIE:A | OMSCH:o | INV_3:3 | INV_4:4 | ING_3:i3 | ING_4:i4 | "
           "KOP_L:l | KOP_R:r (00FE)";
    QTest::newRow("no address, no fields") << 16 << 0 << record({}) << "LOKALE_SER_M_RET (10) "
                                                                       "FUNCTIE: (0000)";
    // A number in the mask byte is read as bits all the same.
    QTest::newRow("subsystem number as mask") << 15 << 3 << record({}) << "REMOTE_SER_M_RET (0F) "
                                                                          "FUNCTIE: | OMSCH: (0003)";
    QTest::newRow("unknown command") << 55 << 0 << record({}) << "Unknown (37) FUNCTIE: (0000)";
    QTest::newRow("blanks and bars at the ends are trimmed")
        << 2 << 0x08 << record({"KL:00:00", "", "", "1 | "})
        << "OUTP_M_RET (02) FUNCTIE:KL:00:00 | INV_4:1 (0008)";
}

void TestRequestTrace::describe()
{
    QFETCH(int, command);
    QFETCH(int, mask);
    QFETCH(FunctionRecord, record);
    QFETCH(QString, text);
    QCOMPARE(RequestTrace::DescribeRequest(command, mask, record), text);
}

// Values are hidden for command 1 on SE:00:03 and I0:00:00, for command 59 on MK:00:07 and for the
// password request. The last two rows show the limits: reading SE:00:03 with command 2 and writing
// to SE:00:04 both print the value.
void TestRequestTrace::accessCodesAreHidden_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("mask");
    QTest::addColumn<FunctionRecord>("record");
    QTest::addColumn<QString>("text");
    QTest::newRow("large key level")
        << 1 << 0x04 << record({"SE:00:03", "", "1234"})
        << "INP_M_RET (01) FUNCTIE:SE:00:03 | INV_3:**** (0004)";
    QTest::newRow("large key level with subsystem")
        << 1 << 0x0C << record({"01SE:00:03", "", "1234", "99"})
        << "INP_M_RET (01) FUNCTIE:01SE:00:03 | INV_3:**** | INV_4:**** (000C)";
    // Six digits still give four asterisks, so the length of the code is not shown either.
    QTest::newRow("small key level") << 1 << 0x04 << record({"I0:00:00", "", "987654"})
                                     << "INP_M_RET (01) FUNCTIE:I0:00:00 | INV_3:**** (0004)";
    QTest::newRow("seralo key level") << 59 << 0x04 << record({"MK:00:07", "", "4321"})
                                      << "Unknown (3B) FUNCTIE:MK:00:07 | INV_3:**** (0004)";
    QTest::newRow("password request") << 23 << 0x06 << record({"", "geheim", "1234"})
                                      << "PASSWORD_M_RET (17) FUNCTIE: | OMSCH:**** | "
                                         "INV_3:**** (0006)";
    QTest::newRow("reading the level shows it")
        << 2 << 0x08 << record({"SE:00:03", "", "", "10"})
        << "OUTP_M_RET (02) FUNCTIE:SE:00:03 | INV_4:10 (0008)";
    QTest::newRow("another function shows its value")
        << 1 << 0x04 << record({"SE:00:04", "", "1234"})
        << "INP_M_RET (01) FUNCTIE:SE:00:04 | INV_3:1234 (0004)";
}

void TestRequestTrace::accessCodesAreHidden()
{
    QFETCH(int, command);
    QFETCH(int, mask);
    QFETCH(FunctionRecord, record);
    QFETCH(QString, text);
    QCOMPARE(RequestTrace::DescribeRequest(command, mask, record), text);
}

void TestRequestTrace::traceIsOffByDefault()
{
    QVERIFY(!lcRequestTrace().isDebugEnabled());
    g_messages.clear();
    const auto previous = qInstallMessageHandler(collect);
    RequestTrace::traceSend(2, 4, record({"KL:00:00"}));
    // The earlier handler is put back before the check, so a failure is reported in the normal
    // way.
    qInstallMessageHandler(previous);
    QVERIFY(g_messages.isEmpty());
}

void TestRequestTrace::traceWhenSwitchedOn()
{
    QLoggingCategory::setFilterRules(QStringLiteral("ovelt.link.trace.debug=true"));
    g_messages.clear();
    const auto previous = qInstallMessageHandler(collect);
    RequestTrace::traceSend(1, 4, record({"SE:00:03", "", "1234"}));
    RequestTrace::traceReceive(2, 4, record({"KL:00:00", "", "21.5"}));
    qInstallMessageHandler(previous);
    // The rules hold for the whole process, so they are reset before the comparison, which would
    // leave the function on failure.
    QLoggingCategory::setFilterRules(QString());
    const QStringList expected = {
        "SEND:INP_M_RET (01) FUNCTIE:SE:00:03 | INV_3:**** (0004)",
        "RECV:OUTP_M_RET (02) FUNCTIE:KL:00:00 | INV_3:21.5 (0004)"};
    QCOMPARE(g_messages, expected);
}

QTEST_GUILESS_MAIN(TestRequestTrace)
#include "tst_requesttrace.moc"
