// The console text protocol of the link object against the controller simulator: reply
// screens and their classification, reading and writing functions through their screens,
// blocking, the log-on words, the alarm fetch and the console-only requests.
#include "link/ConsoleScreenState.h"
#include "link/ControllerCommand.h"
#include "link/FrameCodec.h"
#include "link/comm.h"
#include "platform/StringTable.h"
#include "simulator/ClockScale.h"
#include "simulator/LinkedSimulator.h"
#include "simulator/Simulator.h"

#include <QTest>

#include <memory>

using sim::Simulator;

// Lets Qt Test carry a Transport in a data column and fetch it again. It has to stand outside any
// namespace and before the first addColumn or QFETCH of that type.
Q_DECLARE_METATYPE(Simulator::Transport)

namespace {

// A link object tied to a running simulator, with the model and version that go along with each
// request. openLine() fills both in, and they match what the simulator was told to be.
struct Line : sim::LinkedSimulator<comm>
{
    QString model;
    QString version;

    int transact(quint8 command, quint8 mask, FunctionRecord* r, unsigned* id, int attempts = 3)
    {
        return link.Transact(command, mask, r, version, model, 0, attempts, false, id);
    }
};

std::unique_ptr<Line> openLine(const QString& model = "QM8A", const QString& version = "1.90",
                               Simulator::Transport transport = Simulator::Transport::Pty)
{
    Simulator::Options options;
    options.transport = transport;
    options.model = model;
    options.firmware = version;
    options.answerFunctions = true;
    // The simulator starts first and gets its function afterwards. No test has the line before
    // openLine() returns, so KL:00:01 is there for the first request.
    auto l = Line::start<Line>(options);
    l->model = model;
    l->version = version;
    sim::SimFunction f;
    f.address = "KL:00:01";
    f.description = "Aanvoer";
    f.value3 = QString("21.5") + QChar(0xB0);
    f.value4 = "AAN";
    f.input3 = "AI:00:01";
    f.input4 = "AI:00:02";
    f.headerLeft = "Ketel";
    f.headerRight = "Zomer";
    l->simulator->store().set(f);
    return l;
}

QByteArray padded(const QByteArray& start, int length)
{
    // Dots instead of blanks keep the filling visible in a comparison and safe from any trimming.
    // A start that is already longer than the length is not cut.
    return start.leftJustified(length, '.');
}

} // namespace

class TestConsole : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before every data row, so the waiting times of the link are scaled down for all tests
    // here.
    void init() { m_scale = std::make_unique<sim::ClockScale>(0.05); }
    void cleanup() { m_scale.reset(); }

    void screenClassification_data();
    void screenClassification();
    void readFunction_data();
    void readFunction();
    void readPagesToInputFunctions();
    void readWithHeaders();
    void writeLine4WithCursorOnLine3();
    void writeDescriptionAndInputFunction();
    void smallFamilyInputWriteFailsAtOnce();
    void blocking_data();
    void blocking();
    void versionRead_data();
    void versionRead();
    void password_data();
    void password();
    void resetPassword();
    void alarmFetch();
    void alarmFetchAnswers_data();
    void alarmFetchAnswers();
    void numberCommands_data();
    void numberCommands();
    void otherRequests();
    void trendPages_data();
    void trendPages();
    void controlCharactersRefused_data();
    void controlCharactersRefused();
    void overlongLinesRefused_data();
    void overlongLinesRefused();
    void textThatNamesNoFunctionIsNotTyped_data();
    void textThatNamesNoFunctionIsNotTyped();
    void leftoverAnswerNotTakenByTheNextRequest_data();
    void leftoverAnswerNotTakenByTheNextRequest();
    void reporterWords();
    void terminalCommand();

private:
    std::unique_ptr<sim::ClockScale> m_scale;
};

// The state follows from the length: 1 for 52 or 55 characters, 2 for 75 or 78, and 2 more when a
// header line came first. It is 0 for the short and the Seralo screens and -1 when the length fits
// none. The first character decides on acceptance: "0" is good, "/" gives 63054, anything else
// 63023.
void TestConsole::screenClassification_data()
{
    QTest::addColumn<QByteArray>("screen");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<bool>("checkLinefeed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("state");
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<QByteArray>("reply");

    const QByteArray l52 = padded("03KL:00:01", 52);
    const QByteArray l75 = padded("03KL:00:01", 75);
    // A header line has a screen length of its own and starts with a blank.
    const QByteArray header = QByteArray(" Ketel     Zomer").leftJustified(52, ' ');
    QTest::newRow("52") << l52 + '\r' << 240 << false << true << 1 << 0u << l52;
    QTest::newRow("55") << padded("04KL:00:01", 55) + '\r' << 240 << false << true << 1 << 0u
                        << padded("04KL:00:01", 55);
    QTest::newRow("75") << l75 + '\r' << 240 << false << true << 2 << 0u << l75;
    QTest::newRow("78") << padded("03KL", 78) + '\r' << 240 << false << true << 2 << 0u
                        << padded("03KL", 78);
    // The function line first, so that its columns stay.
    QTest::newRow("header and 52")
        << header + '\r' + l52 + '\r' << 240 << false << true << 3 << 0u << l52 + header.mid(1);
    QTest::newRow("header and 75")
        << header + '\r' + l75 + '\r' << 240 << false << true << 4 << 0u << l75 + header.mid(1);
    QTest::newRow("42 short") << padded("03SE:00:00", 42) + '\r' << 240 << false << true << 0 << 0u
                              << padded("03SE:00:00", 42);
    QTest::newRow("Seralo") << padded("03MK:00:01", 50) + '\r' << 240 << false << true << 0 << 0u
                            << padded("03MK:00:01", 50);
    // The allowed length depends on the address: 42 characters are enough for SE:00:00 above, but
    // a screen of an MK function of that length is refused.
    QTest::newRow("Seralo too short") << padded("03MK:00:01", 42) + '\r' << 240 << false << false
                                      << -1 << 63006u << padded("03MK:00:01", 42);
    QTest::newRow("Seralo refused") << padded("/3MK:00:01", 50) + '\r' << 240 << false << false << 0
                                    << 63054u << padded("/3MK:00:01", 50);
    QTest::newRow("15 characters") << padded("Wachtwoord?", 15) + '\r' << 240 << false << false
                                   << -1 << 63006u << padded("Wachtwoord?", 15);
    QTest::newRow("60 characters")
        << padded("0", 60) + '\r' << 240 << false << false << -1 << 63006u << padded("0", 60);
    // The maximum itself is already too long: with 52 allowed, a line of 52 characters is refused
    // although it would otherwise be a valid screen.
    QTest::newRow("at the maximum") << l52 + '\r' << 52 << false << false << -1 << 63006u << l52;
    QTest::newRow("refused with slash") << padded("/3KL:00:01", 52) + '\r' << 240 << false << false
                                        << 1 << 63054u << padded("/3KL:00:01", 52);
    QTest::newRow("not accepted") << padded("x3KL:00:01", 52) + '\r' << 240 << false << false << 1
                                  << 63023u << padded("x3KL:00:01", 52);
    // A blank in front also marks a header, but here the full function line follows it without a
    // CR. The blank is dropped and the 52 characters count as an ordinary screen.
    QTest::newRow("stray blank") << " " + l52 + '\r' << 240 << false << true << 1 << 0u << l52;
    QTest::newRow("header then slash")
        << header + '\r' + padded("/3KL", 52) + '\r' << 240 << false << false << 1 << 63054u
        << padded("/3KL", 52) + header.mid(1);
    // A wrong length gives another result behind a header than alone: state 1 and 63023 here,
    // against -1 and 63006 for the 60 characters without a header.
    QTest::newRow("header then wrong length")
        << header + '\r' + padded("03KL", 60) + '\r' << 240 << false << false << 1 << 63023u
        << padded("03KL", 60) + header.mid(1);
    // The linefeed check takes the byte after the header's CR: the '0' comes back.
    QTest::newRow("header with linefeed check")
        << header + '\r' + l52 + '\r' << 240 << true << true << 3 << 0u << l52 + header.mid(1);
}

void TestConsole::screenClassification()
{
    QFETCH(QByteArray, screen);
    QFETCH(int, maxLength);
    QFETCH(bool, checkLinefeed);
    QFETCH(bool, accepted);
    QFETCH(int, state);
    QFETCH(unsigned, id);
    QFETCH(QByteArray, reply);
    auto l = openLine();
    l->with([&](sim::ControllerSim& c) {
        // The simulator answers the made-up command S with the bytes of the row as they stand, so
        // the classification can be tested with screens that the simulated functions would not
        // produce.
        c.onConsoleLine("S", [screen](const QByteArray&, sim::ControllerSim&) { return screen; });
    });
    unsigned code = 0;
    QVERIFY(l->link.WriteText("S\r", &code));
    QByteArray text;
    // 99 is no state and no message number used here, so a call that leaves its output untouched
    // shows up in the comparison.
    int screenState = 99;
    unsigned messageId = 99;
    QCOMPARE(l->link.ReadReply(&text, maxLength, false, checkLinefeed, &screenState, &messageId),
             accepted);
    QCOMPARE(screenState, state);
    QCOMPARE(messageId, id);
    QCOMPARE(text, reply);
}

void TestConsole::readFunction_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<Simulator::Transport>("transport");
    QTest::addColumn<QString>("description");
    QTest::newRow("large pty") << "QM8A" << Simulator::Transport::Pty << "Aanvoer";
    QTest::newRow("large tcp") << "QM8A" << Simulator::Transport::Tcp << "Aanvoer";
    QTest::newRow("small pty") << "QM7B" << Simulator::Transport::Pty << "Aanvoer";
    QTest::newRow("small tcp") << "QM7B" << Simulator::Transport::Tcp << "Aanvoer";
}

void TestConsole::readFunction()
{
    QFETCH(QString, model);
    QFETCH(Simulator::Transport, transport);
    QFETCH(QString, description);
    auto l = openLine(model, "1.90", transport);
    FunctionRecord r;
    r.FUNCTIE = "KL:00:01";
    unsigned id = 99;
    // Mask 0x0F asks for the address, the description and both values. They stand on one screen,
    // so a single line to the controller is enough.
    QCOMPARE(l->transact(OUTP_M_RET, 0x0F, &r, &id), 1);
    QCOMPARE(id, 0u);
    QCOMPARE(r.FUNCTIE, QString("KL:00:01"));
    QCOMPARE(r.OMSCH, description);
    QCOMPARE(r.INV_3, QString("21.5") + QChar(0xB0));
    QCOMPARE(r.INV_4, QString("AAN"));
    QCOMPARE(l->lines(), QList<QByteArray>{"KL:00:01#"});

    // A function the controller does not have: refused, tried as often as allowed.
    r.FUNCTIE = "KL:09:09";
    QCOMPARE(l->transact(OUTP_M_RET, 0x04, &r, &id, 2), 0);
    QCOMPARE(id, 63054u);
    // One line from the first read plus the two attempts allowed for the second: a refusal is
    // tried again until the attempts run out.
    QCOMPARE(l->lines().size(), 3);
}

void TestConsole::readPagesToInputFunctions()
{
    // The screen shows no input functions: "F:" until it does, then the function again.
    auto l = openLine("QM8A");
    FunctionRecord r;
    r.FUNCTIE = "KL:00:01";
    unsigned id = 99;
    // Mask 0x30 asks for both input functions. The link recognises from the first answer that they
    // are not on the screen, switches the layout with "F:" and has to ask for the function again,
    // since the first screen lacks the wanted fields.
    QCOMPARE(l->transact(OUTP_M_RET, 0x30, &r, &id), 1);
    QCOMPARE(id, 0u);
    QCOMPARE(r.ING_3, QString("AI:00:01"));
    QCOMPARE(r.ING_4, QString("AI:00:02"));
    QCOMPARE(l->lines(), (QList<QByteArray>{"KL:00:01#", "F:", "KL:00:01#"}));
    // The layout stays for the next read of the same kind.
    QCOMPARE(l->transact(OUTP_M_RET, 0x30, &r, &id), 1);
    QCOMPARE(l->lines().size(), 4);
    // And goes back for a read without input functions.
    QCOMPARE(l->transact(OUTP_M_RET, 0x04, &r, &id), 1);
    // The four earlier lines are skipped. "G:" is the way back to the layout with the values, and
    // again the function is asked a second time.
    QCOMPARE(l->lines().mid(4), (QList<QByteArray>{"KL:00:01#", "G:", "KL:00:01#"}));
    QCOMPARE(r.INV_3, QString("21.5") + QChar(0xB0));
}

void TestConsole::readWithHeaders()
{
    auto l = openLine("QM9B");
    FunctionRecord r;
    r.FUNCTIE = "KL:00:01";
    unsigned id = 99;
    // Mask 0xF0 asks for headers and input functions, so two switches are needed, "H:" and "F:",
    // before the function is read again.
    QCOMPARE(l->transact(OUTP_M_RET, 0xF0, &r, &id), 1);
    QCOMPARE(l->lines(), (QList<QByteArray>{"KL:00:01#", "H:", "F:", "KL:00:01#"}));
    QCOMPARE(r.KOP_L, QString("Ketel"));
    QCOMPARE(r.KOP_R, QString("Zomer"));
    QCOMPARE(r.ING_3, QString("AI:00:01"));

    // A controller that does not change its layout: the read gives up.
    l->with([](sim::ControllerSim& c) {
        c.onConsoleLine("I:", [](const QByteArray&, sim::ControllerSim&) {
            return QByteArray(" Ketel     Zomer").leftJustified(75, ' ') + '\r' +
                   QByteArray("03KL:00:01").leftJustified(75, ' ') + '\r';
        });
    });
    QCOMPARE(l->transact(OUTP_M_RET, 0x30, &r, &id, 2), 0);
    QCOMPARE(id, 63024u);
}

void TestConsole::writeLine4WithCursorOnLine3()
{
    auto l = openLine("QM8A");
    FunctionRecord r;
    r.FUNCTIE = "KL:00:01";
    r.INV_4 = "uit";
    unsigned id = 99;
    // The words are turned into what the controller takes: "uit" becomes 0, "aan" becomes 1, and
    // "19,5" gets a point for its comma. "$" ends a value.
    QCOMPARE(l->transact(INP_M_RET, 0x08, &r, &id), 1);
    QCOMPARE(id, 0u);
    QCOMPARE(r.INV_4, QString("0")); // the record holds the value as written
    QCOMPARE(l->lines(), (QList<QByteArray>{"KL:00:01#", "C:4", "0$"}));
    QCOMPARE(l->simulator->store().get("KL:00:01")->value4, QString("0"));

    // Both lines: line 3 needs the cursor back.
    r.INV_3 = "19,5";
    r.INV_4 = "aan";
    QCOMPARE(l->transact(INP_M_RET, 0x0C, &r, &id), 1);
    QCOMPARE(l->lines().mid(3), (QList<QByteArray>{"KL:00:01#", "C:3", "19.5$", "C:4", "1$"}));
    const auto stored = l->simulator->store().get("KL:00:01");
    QCOMPARE(stored->value3, QString("19.5"));
    QCOMPARE(stored->value4, QString("1"));
}

void TestConsole::writeDescriptionAndInputFunction()
{
    auto l = openLine("QM8A");
    FunctionRecord r;
    r.FUNCTIE = "KL:00:01";
    r.OMSCH = "Nieuwe naam";
    r.ING_3 = "ai:00:05";
    unsigned id = 99;
    QCOMPARE(l->transact(INP_M_RET, 0x12, &r, &id), 1);
    QCOMPARE(id, 0u);
    QCOMPARE(r.OMSCH, QString("Nieuwe naam")); // the caller's text stays
    QCOMPARE(l->lines(),
             (QList<QByteArray>{"KL:00:01#", "F:", "KL:00:01#", "Nieuwe naam%", "AI:00:05@"}));
    const auto stored = l->simulator->store().get("KL:00:01");
    QCOMPARE(stored->description, QString("Nieuwe naam"));
    QCOMPARE(stored->input3, QString("AI:00:05"));
}

void TestConsole::smallFamilyInputWriteFailsAtOnce()
{
    auto l = openLine("QM7B");
    FunctionRecord r;
    r.FUNCTIE = "KL:00:01";
    r.ING_3 = "AI:00:05";
    unsigned id = 0;
    QCOMPARE(l->transact(INP_M_RET, 0x10, &r, &id), 0);
    QCOMPARE(id, 63021u);
    // The simulator reads on its own side of the line, so the test gives stray bytes time to
    // arrive before it states that nothing was sent.
    QTest::qWait(20);
    QVERIFY(l->simulator->received().isEmpty());
}

void TestConsole::blocking_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("mask");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<bool>("blocked");
    QTest::newRow("large line 3") << "QM8A" << 0x04 << "1" << QList<QByteArray>{"KL:00:01#", "B:1$"}
                                  << true;
    QTest::newRow("large line 4") << "QM9A" << 0x08 << "1"
                                  << QList<QByteArray>{"KL:00:01#", "C:4", "B:1$"} << true;
    QTest::newRow("small line 3") << "QM7B" << 0x04 << "1" << QList<QByteArray>{"KL:00:01#", "B:1"}
                                  << true;
    QTest::newRow("small unblock")
        << "QM7C" << 0x04 << "0" << QList<QByteArray>{"KL:00:01#", "B:0"} << false;
    // Neither "1" nor "0": nothing to do, nothing sent, success.
    QTest::newRow("other value") << "QM8A" << 0x04 << "2" << QList<QByteArray>{} << false;
    QTest::newRow("no line bit") << "QM7B" << 0x02 << "1" << QList<QByteArray>{} << false;
}

void TestConsole::blocking()
{
    QFETCH(QString, model);
    QFETCH(int, mask);
    QFETCH(QString, value);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(bool, blocked);
    auto l = openLine(model);
    FunctionRecord r;
    r.FUNCTIE = "KL:00:01";
    // Both lines get the same value, so the mask alone decides which one is blocked.
    r.INV_3 = value;
    r.INV_4 = value;
    unsigned id = 99;
    QCOMPARE(l->transact(BLOK_M_RET, quint8(mask), &r, &id), 1);
    QCOMPARE(id, 0u);
    QTest::qWait(20);
    QCOMPARE(l->lines(), lines);
    const auto function = l->simulator->store().get("KL:00:01");
    // Looks at the flag of the line that the mask names. In the rows where nothing is sent it must
    // still be false.
    QCOMPARE((mask & 0x08) ? function->blocked4 : function->blocked3, blocked);
}

// The kind is the length of the screen that came back. The small model shows no version on its
// screen of 52 characters but does so on the one of 42, so an empty version can go together with
// success.
void TestConsole::versionRead_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("linefeed");
    QTest::addColumn<bool>("prompt");
    QTest::addColumn<bool>("shortScreens");
    QTest::addColumn<bool>("result");
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QList<QByteArray>>("lines");

    const QList<QByteArray> plain = {"SE:00:00#"};
    QTest::newRow("large") << "QM8A" << false << false << false << true << 0u << 52 << "1.90"
                           << plain;
    QTest::newRow("small") << "QM7B" << false << false << false << true << 0u << 52 << "" << plain;
    QTest::newRow("short screen") << "QM7B" << false << false << true << true << 0u << 42 << "1.90"
                                  << plain;
    // CR LF: the request goes again with "K:" in front, and that first try is not counted.
    QTest::newRow("linefeed after CR")
        << "QM8A" << true << false << false << true << 0u << 52 << "1.90"
        << QList<QByteArray>{"SE:00:00#", "K:", "SE:00:00#"};
    // The prompt has 15 characters. It is handed back as the text with 63025, so the caller can
    // tell that a password is wanted.
    QTest::newRow("password prompt")
        << "QM8A" << false << true << false << false << 63025u << 15 << "Wachtwoord ?   " << plain;
}

void TestConsole::versionRead()
{
    QFETCH(QString, model);
    QFETCH(bool, linefeed);
    QFETCH(bool, prompt);
    QFETCH(bool, shortScreens);
    QFETCH(bool, result);
    QFETCH(unsigned, id);
    QFETCH(int, kind);
    QFETCH(QString, version);
    QFETCH(QList<QByteArray>, lines);
    auto l = openLine(model);
    l->with([&](sim::ControllerSim& c) {
        c.console().linefeedAfterCr = linefeed;
        c.console().passwordPrompt = prompt;
        c.console().shortScreens = shortScreens;
    });
    QString text;
    int screenKind = 0;
    char column = 0;
    unsigned messageId = 99;
    // One attempt is allowed. The linefeed row still succeeds with a second SE:00:00#, which shows
    // that the repeat after "K:" is not taken from the attempts.
    QCOMPARE(l->link.ReadVersion(&text, &screenKind, &column, 1, &messageId), result);
    QCOMPARE(messageId, id);
    QCOMPARE(screenKind, kind);
    QCOMPARE(text, version);
    QCOMPARE(l->lines(), lines);
}

void TestConsole::password_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("shortScreens");
    QTest::addColumn<bool>("result");
    QTest::addColumn<unsigned>("id");
    QTest::newRow("taken") << "1234" << false << true << 0u;
    // A function screen that refuses the word still answers: the key level tells later.
    QTest::newRow("refused on a function screen") << "9999" << false << true << 0u;
    // An accepted answer that cannot show a key level is a failure with a message.
    QTest::newRow("accepted in the short layout") << "1234" << true << false << 63026u;
    QTest::newRow("cut to 10 characters") << "1234" << false << true << 0u;
}

void TestConsole::password()
{
    QFETCH(QString, password);
    QFETCH(bool, shortScreens);
    QFETCH(bool, result);
    QFETCH(unsigned, id);
    auto l = openLine();
    l->with([&](sim::ControllerSim& c) { c.console().shortScreens = shortScreens; });
    int kind = 0;
    unsigned messageId = 99;
    // Three attempts are allowed but one line is expected in every row, also for the short layout
    // that ends in 63026: an answer that came is not asked for again.
    QCOMPARE(l->link.SendPassword(password, &kind, 3, &messageId), result);
    QCOMPARE(messageId, id);
    if (result)
        QCOMPARE(kind, 52);
    // At most ten characters of the password go on the line, behind "PW ".
    QCOMPARE(l->lines(), QList<QByteArray>{"PW " + password.left(10).toLatin1()});

    // A controller that never answers: 63026 after the tries.
    l->simulator->injectFault(sim::Fault::Silence, -1);
    QCOMPARE(l->link.SendPassword(password, &kind, 2, &messageId), false);
    QCOMPARE(messageId, 63026u);
    // The one line from before plus two unanswered attempts.
    QCOMPARE(l->lines().size(), 3);
}

void TestConsole::resetPassword()
{
    auto l = openLine();
    unsigned id = 99;
    QVERIFY(l->link.ResetPassword(3, &id));
    QCOMPARE(id, 0u);
    // Nothing answered counts as taken.
    l->simulator->injectFault(sim::Fault::Silence, -1);
    // Silence ends the request at once with success and does not use up the three attempts: it
    // adds a single PX to the list checked at the end.
    QVERIFY(l->link.ResetPassword(3, &id));
    // A wrong answer every time does not.
    l->simulator->clearFaults();
    l->with([](sim::ControllerSim& c) {
        c.onConsoleLine("PX", [](const QByteArray&, sim::ControllerSim&) {
            // A full screen of 52 characters that starts with "/", so it is the refusal that
            // counts here and not a wrong length.
            return QByteArray("/").leftJustified(52, ' ') + '\r';
        });
    });
    QVERIFY(!l->link.ResetPassword(2, &id));
    QCOMPARE(id, 63027u);
    // One PX for the good answer, one for the silence and two for the refused attempts.
    QCOMPARE(l->lines(), (QList<QByteArray>{"PX", "PX", "PX", "PX"}));
}

void TestConsole::alarmFetch()
{
    auto l = openLine("QM7B");
    sim::SimAlarm alarm;
    alarm.address = "01AL:00:03";
    alarm.description = "Ketelstoring";
    l->with([&](sim::ControllerSim& c) { c.alarms().append(alarm); });
    FunctionRecord r;
    unsigned id = 99;
    QCOMPARE(l->transact(ALREQ_M_RET, 5, &r, &id), 1);
    QCOMPARE(id, 0u);
    // The record is the STX and 50 characters of text. The STX stays in front in TEKST.
    QCOMPARE(r.TEKST.size(), 51);
    QVERIFY(r.TEKST.startsWith(QChar(0x02) + QString("01AL:00:03 Ketelstoring")));
    // The record was acknowledged: the controller let it go.
    QTRY_COMPARE(l->lines(), (QList<QByteArray>{"\x05", "\x06"}));
    bool empty = false;
    l->with([&](sim::ControllerSim& c) { empty = c.alarms().isEmpty(); });
    QVERIFY(empty);

    // None left: NAK.
    QCOMPARE(l->transact(ALREQ_M_RET, 5, &r, &id), 0);
    QCOMPARE(id, 63406u);
    QCOMPARE(r.TEKST, QString());
}

void TestConsole::alarmFetchAnswers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<QList<QByteArray>>("lines");
    // The literal is split because a hex escape takes all hex digits that follow: written as one,
    // "\x02" would swallow the "01A" of the address.
    const QByteArray record = QByteArray("\x02"
                                         "01AL:00:03")
                                  .leftJustified(51, 'x');
    QTest::newRow("record after other text")
        << "zz" + record + '\r' << true << 0u << QList<QByteArray>{"\x05", "", "\x06"};
    // Without a record there is no ACK in the list, so the controller is not told to let go of an
    // alarm that was not received.
    QTest::newRow("empty line") << QByteArray("\r") << false << 63408u << QList<QByteArray>{"\x05"};
    QTest::newRow("other answer") << QByteArray("ERROR\r") << false << 63407u
                                  << QList<QByteArray>{"\x05"};
}

void TestConsole::alarmFetchAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, result);
    QFETCH(unsigned, id);
    QFETCH(QList<QByteArray>, lines);
    auto l = openLine("QM7B");
    l->with([&](sim::ControllerSim& c) {
        c.onConsoleLine("\x05",
                        [answer](const QByteArray&, sim::ControllerSim&) { return answer; });
    });
    QString text;
    unsigned messageId = 99;
    QCOMPARE(l->link.FetchAlarmText(&text, &messageId), result);
    QCOMPARE(messageId, id);
    if (result)
        QVERIFY(text.startsWith(QChar(0x02) + QString("01AL:00:03")));
    QTRY_COMPARE(l->lines(), lines);
}

// Digits are taken up to the first other character, so "-7xx" is sent as -7, and the number for
// COP is cut to six digits. DEF takes a negative number here and refuses 5 with 63963. Without a
// number both end in 63965, and nothing is sent.
void TestConsole::numberCommands_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<int>("result");
    QTest::addColumn<unsigned>("id");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::newRow("DEF -666") << int(DEF_M_RET) << "-666" << false << 1 << 0u
                              << QList<QByteArray>{"DEF -666"};
    QTest::newRow("DEF -7 with text after")
        << int(DEF_M_RET) << "-7xx" << false << 1 << 0u << QList<QByteArray>{"DEF -7"};
    QTest::newRow("DEF 5 is refused unsent")
        << int(DEF_M_RET) << "5" << false << 0 << 63963u << QList<QByteArray>{};
    QTest::newRow("DEF without number")
        << int(DEF_M_RET) << "" << false << 0 << 63965u << QList<QByteArray>{};
    QTest::newRow("COP 12") << int(COP_M_RET) << "12" << false << 1 << 0u
                            << QList<QByteArray>{"COP 12"};
    QTest::newRow("COP refused") << int(COP_M_RET) << "123456789" << true << 0 << 63023u
                                 << QList<QByteArray>{"COP 123456"};
    QTest::newRow("COP without number")
        << int(COP_M_RET) << "" << false << 0 << 63965u << QList<QByteArray>{};
}

void TestConsole::numberCommands()
{
    QFETCH(int, command);
    QFETCH(QString, number);
    QFETCH(bool, refuse);
    QFETCH(int, result);
    QFETCH(unsigned, id);
    QFETCH(QList<QByteArray>, lines);
    auto l = openLine("QM7B");
    l->with([&](sim::ControllerSim& c) { c.console().copRefused = refuse; });
    FunctionRecord r;
    // TEKST works both ways: it brings the number in and holds the controller's answer afterwards.
    r.TEKST = number;
    unsigned messageId = 99;
    QCOMPARE(l->transact(quint8(command), 0, &r, &messageId), result);
    QCOMPARE(messageId, id);
    QTest::qWait(20);
    QCOMPARE(l->lines(), lines);
    // The answer is the sent line with "0" in front, or "/" when refused. It is handed over after
    // a refusal too, next to the result 0.
    if (!lines.isEmpty())
        QCOMPARE(r.TEKST, QString((refuse ? "/" : "0") + lines.first()));
}

void TestConsole::otherRequests()
{
    auto l = openLine("QM7B", "4.40");
    FunctionRecord r;
    unsigned id = 99;
    QCOMPARE(l->transact(GET_CNF, 0, &r, &id), 1);
    QCOMPARE(r.TEKST, QString("KL01ZO02BO01"));
    QCOMPARE(l->transact(ID_M_RET, 2, &r, &id), 1);
    QCOMPARE(r.TEKST, QString("0Brixor QM7B 4.40"));
    QCOMPARE(l->transact(DISP_AL_M_RET, 0, &r, &id), 1);
    // No alarm stands: the list is its end entry alone.
    QVERIFY(r.TEKST.startsWith("00AL:00:00"));
    // Codes without a console form, the subsystem commands among them.
    for (const quint8 command : {quint8(REMOTE_SER_M_RET), quint8(LOKALE_SER_M_RET),
                                 quint8(SID_OUT_M_RET), quint8(MK_READ_M_RET)}) {
        QCOMPARE(l->transact(command, 0, &r, &id), 0);
        QCOMPARE(id, 63021u);
    }
    QCOMPARE(l->lines(), (QList<QByteArray>{"DEF -20", "ID", "A:1"}));
    // A refused configuration read.
    l->with([](sim::ControllerSim& c) {
        // From here on the same request gets a bare "/", which turns the configuration read into
        // 63023.
        c.onConsoleLine("DEF -20",
                        [](const QByteArray&, sim::ControllerSim&) { return QByteArray("/\r"); });
    });
    QCOMPARE(l->transact(GET_CNF, 0, &r, &id), 0);
    QCOMPARE(id, 63023u);
}

// The page is 0 for the current one, -1 for the previous and 1 for the next. With version 5.00 the
// logger number follows in two digits, with 4.40 it is left out.
void TestConsole::trendPages_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("current 5.00") << int(RAMPL_CUR_M_RET) << "5.00" << QByteArray("R:0:03");
    QTest::newRow("current 4.40") << int(RAMPL_CUR_M_RET) << "4.40" << QByteArray("R:0");
    QTest::newRow("previous 5.00") << int(RAMPL_PREV_M_RET) << "5.00" << QByteArray("R:-1:03");
    QTest::newRow("next 4.40") << int(RAMPL_NEXT_M_RET) << "4.40" << QByteArray("R:1");
}

void TestConsole::trendPages()
{
    QFETCH(int, command);
    QFETCH(QString, version);
    QFETCH(QByteArray, line);
    auto l = openLine("QM7B", version);
    FunctionRecord r;
    // Old text in both fields shows that the answer really replaces them.
    r.INV_3 = "old";
    r.INV_4 = "old";
    unsigned id = 99;
    // The 3 is the logger number in this request, not a set of field bits.
    QCOMPARE(l->transact(quint8(command), 3, &r, &id), 1);
    QCOMPARE(l->lines(), QList<QByteArray>{line});
    // Both halves of the page: time, date, logger, then eight channels.
    QCOMPARE(r.INV_3.size(), 73);
    QCOMPARE(r.INV_4.size(), 73);
    QCOMPARE(r.INV_3.mid(15, 2), version == "5.00" ? QString("03") : QString("00"));
    QCOMPARE(r.INV_3.mid(17), QString("   20.0   22.0   24.0   26.0   28.0   30.0   32.0   34.0"));
    QVERIFY(r.INV_4.endsWith("   50.0"));
}

// A CR ends a line on the console. "KL:00:01\rPX" would therefore arrive as two lines, the second
// being the command that resets the password.
void TestConsole::controlCharactersRefused_data()
{
    QTest::addColumn<int>("what");
    QTest::addColumn<QString>("text");
    // 0: a value, 1: a description, 2: an input function, 3: a password.
    QTest::newRow("CR in a value") << 0 << "21\r5$";
    QTest::newRow("LF in a value") << 0 << "21\n";
    QTest::newRow("escape in a description") << 1 << "Naam\x1b";
    QTest::newRow("CR in an input function") << 2 << "AI:00:01\rPX";
    QTest::newRow("CR in a password") << 3 << "12\r34";
    QTest::newRow("DEL in a password") << 3 << "12\x7f";
    // 4: the address of a read, 5: the address of a write.
    QTest::newRow("CR in the address of a read") << 4 << "KL:00:01\rPX";
    QTest::newRow("CR in the address of a write") << 5 << "KL:00:01\rPX";
}

void TestConsole::controlCharactersRefused()
{
    QFETCH(int, what);
    QFETCH(QString, text);
    auto l = openLine("QM8A");
    FunctionRecord r;
    r.FUNCTIE = "KL:00:01";
    unsigned id = 0;
    bool result = true;
    if (what == 3) {
        int kind = 0;
        result = l->link.SendPassword(text, &kind, 3, &id);
    } else if (what >= 4) {
        r.FUNCTIE = text;
        // A good value goes with the bad address, so that the address is the one reason for the
        // refusal.
        r.INV_3 = "20";
        result = l->transact(what == 4 ? OUTP_M_RET : INP_M_RET, 0x04, &r, &id);
    } else {
        // Field and mask belong together as bit and number: field 2 with 0x04, field 1 with 0x02,
        // field 4 with 0x10.
        const quint8 mask = what == 0 ? 0x04 : what == 1 ? 0x02 : 0x10;
        r.field(what == 0 ? 2 : what == 1 ? 1 : 4) = text;
        result = l->transact(INP_M_RET, mask, &r, &id);
    }
    QVERIFY(!result);
    QCOMPARE(id, 63962u);
    QTest::qWait(20);
    QVERIFY(l->simulator->received().isEmpty());
}

void TestConsole::textThatNamesNoFunctionIsNotTyped_data()
{
    QTest::addColumn<quint8>("command");
    QTest::addColumn<QString>("text");
    QTest::newRow("read of a marked address") << quint8(OUTP_M_RET) << "KL:00:01*";
    QTest::newRow("write to a marked address") << quint8(INP_M_RET) << "KL:00:01*";
    QTest::newRow("write to a text with blanks") << quint8(INP_M_RET) << "KL 00 01";
}

// The console would take a text that is no address for another function or a command of its
// own: such a request is refused before anything is typed.
void TestConsole::textThatNamesNoFunctionIsNotTyped()
{
    QFETCH(quint8, command);
    QFETCH(QString, text);
    auto l = openLine("QM8A");
    FunctionRecord r;
    r.FUNCTIE = text;
    r.INV_3 = "20";
    unsigned id = 0;
    QCOMPARE(l->transact(command, 0x04, &r, &id), 0);
    QCOMPARE(id, FrameCodec::UnreadableAddress);
    // The message needs a place for a text, so it must keep its %s in the string table.
    QVERIFY(platform::LoadString(id).contains(QLatin1String("%s")));
    QTest::qWait(20);
    QVERIFY(l->simulator->received().isEmpty());
}

void TestConsole::overlongLinesRefused_data()
{
    QTest::addColumn<quint8>("command");
    QTest::addColumn<quint8>("mask");
    QTest::addColumn<int>("field"); // the field of the record that gets the long text
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("sent");
    // The console reader takes 239 characters of a line, its CR included.
    QTest::newRow("description of 237, with % and CR 239")
        << quint8(INP_M_RET) << quint8(0x02) << 1 << 237 << true;
    QTest::newRow("description of 238") << quint8(INP_M_RET) << quint8(0x02) << 1 << 238 << false;
    QTest::newRow("value of 300") << quint8(INP_M_RET) << quint8(0x04) << 2 << 300 << false;
    QTest::newRow("input function of 240")
        << quint8(INP_M_RET) << quint8(0x10) << 4 << 240 << false;
    QTest::newRow("address of 240 to read") << quint8(OUTP_M_RET) << quint8(0x04) << 0 << 240 << false;
}

void TestConsole::overlongLinesRefused()
{
    QFETCH(quint8, command);
    QFETCH(quint8, mask);
    QFETCH(int, field);
    QFETCH(int, length);
    QFETCH(bool, sent);
    auto l = openLine("QM8A");
    FunctionRecord r;
    r.FUNCTIE = "KL:00:01";
    r.INV_3 = "20";
    r.ING_3 = "AI:00:01";
    // The value consists of digits and the other fields of letters, so that the length is what
    // gets them refused.
    const QString text = field == 2 ? QString(length, QLatin1Char('1')) : QString(length, QLatin1Char('A'));
    if (field == 0)
        r.FUNCTIE = "KL:00:01" + QString(length - 8, QLatin1Char(' '));
    else
        r.field(field) = text;
    unsigned id = 0;
    const bool result = l->transact(command, mask, &r, &id, 1);
    QTest::qWait(20);
    if (sent) {
        // For the line that just fits, what matters is that it arrived whole, with its end mark
        // and CR. The result of the write is not looked at.
        QVERIFY(l->simulator->received().contains(text.toLatin1() + "%\r"));
        return;
    }
    QVERIFY(!result);
    QCOMPARE(id, 63961u);
    QVERIFY(l->simulator->received().isEmpty());
}

void TestConsole::leftoverAnswerNotTakenByTheNextRequest_data()
{
    QTest::addColumn<Simulator::Transport>("transport");
    QTest::addColumn<int>("fault"); // a sim::Fault
    QTest::addColumn<double>("scale");
    // The answer comes 100 ms after the port gave up on it (the port waits 200 ms), in the
    // pause before the next try, or behind a line of noise that the read takes for the answer.
    QTest::newRow("pty, late answer")
        << Simulator::Transport::Pty << int(sim::Fault::SlowReply) << 1.0;
    QTest::newRow("pty, noise first")
        << Simulator::Transport::Pty << int(sim::Fault::NoisyLine) << 0.05;
    QTest::newRow("tcp, noise first")
        << Simulator::Transport::Tcp << int(sim::Fault::NoisyLine) << 0.05;
}

void TestConsole::leftoverAnswerNotTakenByTheNextRequest()
{
    QFETCH(Simulator::Transport, transport);
    QFETCH(int, fault);
    QFETCH(double, scale);
    m_scale = std::make_unique<sim::ClockScale>(scale);
    auto l = openLine("QM8A", "1.90", transport);
    sim::SimFunction f;
    f.address = "KL:00:02";
    f.description = "Retour";
    // Another value than the 21.5 of KL:00:01, so an answer that belongs to the other function is
    // recognised by its value.
    f.value3 = "18.0";
    l->simulator->store().set(f);
    unsigned code = 0;
    QVERIFY(l->link.SetPortTimeouts(200, &code));
    // The fault hits one answer and holds it back for 300 ms, against the 200 ms that the port
    // waits.
    l->simulator->injectFault(sim::Fault(fault), 1, 300);

    // The first try fails; the second is answered.
    FunctionRecord r;
    r.FUNCTIE = "KL:00:01";
    unsigned id = 99;
    QVERIFY(l->transact(OUTP_M_RET, 0x04, &r, &id, 2));
    QCOMPARE(id, 0u);
    QCOMPARE(l->lines().size(), 2);
    // What was left of the first answer went into the drain, so each request reads its own.
    for (const auto& [address, value] :
         {std::pair{"KL:00:02", "18.0"}, std::pair{"KL:00:01", "21.5\xB0"}}) {
        FunctionRecord next;
        next.FUNCTIE = address;
        QVERIFY2(l->transact(OUTP_M_RET, 0x04, &next, &id, 1), address);
        QCOMPARE(next.INV_3, QString::fromLatin1(value));
    }
}

void TestConsole::reporterWords()
{
    auto l = openLine("QM7B");
    l->with([](sim::ControllerSim& c) {
        c.onConsoleLine("LOGIN", [](const QByteArray&, sim::ControllerSim&) {
            return QByteArray("V2.1-Sorvane\r");
        });
        c.onConsoleLine("STOP", [](const QByteArray&, sim::ControllerSim&) {
            return QByteArray("bezig\rstop ok.\r");
        });
        c.onConsoleLine("X",
                        [](const QByteArray&, sim::ControllerSim&) { return QByteArray("nee\r"); });
    });
    unsigned id = 99;
    QVERIFY(l->link.SendSlow("LOGIN", &id));
    QString expected = "LOGIN";
    // The variable goes in with the word that was sent and comes back with the controller's
    // greeting, which the caller can then look at.
    QVERIFY(l->link.WaitForText(&expected, &id));
    QCOMPARE(expected, QString("V2.1-Sorvane"));
    QVERIFY(l->link.SendSlow("STOP", &id));
    // The controller says "bezig" first. That line is passed over and the waiting goes on until
    // the expected text comes.
    expected = "stop ok.";
    QVERIFY(l->link.WaitForText(&expected, &id));
    QCOMPARE(id, 0u);
    // Eleven characters are too many for a word sent this way and give 63002.
    QVERIFY(!l->link.SendSlow("ELFTEKENSXX", &id));
    QCOMPARE(id, 63002u);
    l->link.WriteText("X\r", &id);
    // The answer "nee" is not the expected text and no other line follows, so the waiting ends
    // with 63115.
    expected = "iets";
    QVERIFY(!l->link.WaitForText(&expected, &id));
    QCOMPARE(id, 63115u);
}

void TestConsole::terminalCommand()
{
    auto l = openLine("QM8A");
    QByteArray screen = "before ";
    unsigned id = 99;
    // The answer is added behind what the screen already holds, so "before " must still stand in
    // front.
    QVERIFY(l->link.TerminalCommand("KL:00:01#\r", &screen, true, "QM8A", &id));
    QCOMPARE(id, 0u);
    QVERIFY(screen.startsWith("before 03KL:00:01  Aanvoer"));
    QVERIFY(screen.endsWith("\r\n"));
    QVERIFY(screen.contains("21.5\xB0")); // the degree sign as the PC shows it
    // With false the answer is not collected. The ID text therefore still comes in on the line and
    // has to be drained before the next command, or the characters read below would be from it.
    QVERIFY(l->link.TerminalCommand("ID\r", &screen, false, "QM8A", &id));
    QTRY_COMPARE(l->lines().size(), 2);
    QTest::qWait(20);
    QVERIFY(l->link.Drain(100, &id));

    QByteArray chars;
    // Goes in as the number of characters wanted and comes back as the number read. The screen is
    // longer than 5, so the read stops after "03KL:" and leaves the rest on the line.
    int count = 5;
    l->link.WriteText("KL:00:01#\r", &id);
    QVERIFY(l->link.ReadTerminalChars(&chars, &count, 2, &id));
    QCOMPARE(count, 5);
    QCOMPARE(chars, QByteArray("03KL:"));
}

// No dialogs are shown in these tests, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestConsole)
#include "tst_console.moc"
