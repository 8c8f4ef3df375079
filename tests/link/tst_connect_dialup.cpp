// The dial-up devices behind the modem at connect, against the simulator through its modem: a
// Sorvane alarm reporter's log-in (its character pacing, password, version and port word), a
// Fenlask device's port selection, and the password questions when the controller refuses.
#include "ConnectRig.h"

#include "link/ConnectDialUpSteps.h"
#include "link/Invoer_wachtwoord.h"
#include "platform/MessageBox.h"
#include "simulator/ClockScale.h"
#include "simulator/FenlaskDevice.h"
#include "simulator/HayesModem.h"
#include "simulator/SorvaneDevice.h"

#include <QElapsedTimer>
#include <QTest>

using namespace connect_rig;
using platform::MessageBoxScript;

namespace {

// The pacing of 450 ms per character becomes 112.5 ms under this factor.
constexpr double kScale = 0.25;

// The captures are by value because the fill function runs later, in makeRig(), when these
// parameters are gone. The password matches the one the simulated Sorvane accepts by default, and
// an empty stored version makes the log-in ask for it.
RigOptions modemRig(const QString& device, const QString& storedVersion = QString(),
                    const QString& port = QStringLiteral("rs2"))
{
    RigOptions o;
    o.transport = Simulator::Transport::Pty;
    o.modem = true;
    o.fill = [=](datastore::Orvelix_db& i) {
        i.m_TypeModemKiezer = device;
        i.m_SorvaneWachtwoord = QStringLiteral("1234");
        i.m_SorvaneVersie = storedVersion;
        i.m_SorvanePoort = port;
    };
    return o;
}

// Sets what the modem will do on the next dial, so it has to be called before run().
void answerDial(Rig& r)
{
    sim::HayesModem::DialAnswer a;
    a.delayMs = 500;
    r.simulator->withModem([&](sim::HayesModem& modem) { modem.setDialAnswer(a); });
}

// The controller and the test share the device, so a test can still ask it afterwards which words
// it received.
std::shared_ptr<sim::SorvaneDevice> addSorvane(Rig& r, sim::SorvaneDevice::Options o = {})
{
    auto device = std::make_shared<sim::SorvaneDevice>(o);
    r.simulator->withController([&](sim::ControllerSim& c) { c.addHandler(device); });
    return device;
}

// The words are copied out inside withController(), and the tests then compare their own copy. The
// controller argument itself is not needed.
QList<QByteArray> wordsOf(Rig& r, const std::shared_ptr<sim::SorvaneDevice>& d)
{
    QList<QByteArray> out;
    r.simulator->withController([&](sim::ControllerSim&) { out = d->words(); });
    return out;
}

} // namespace

class TestConnectDialUp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { m_scale = std::make_unique<sim::ClockScale>(kScale); }
    void cleanup() { m_scale.reset(); }

    void portAnswer_data();
    void portAnswer();
    void sorvaneLogIn();
    void sorvaneWithStoredVersion();
    void sorvaneMissedWordIsRepeated();
    void sorvaneWrongPasswordFails();
    void shortPortWordFailsBeforeSending();
    void fenlaskLogIn();
    void refusedPasswordWithEmptyAnswers();

private:
    std::unique_ptr<sim::ClockScale> m_scale;
};

// The third character decides the answer and its case does not matter: "rs2" gives "RS-2 ok." and
// "rs3x" gives "RS-3 ok.". With fewer than three characters there is no port to name and the
// answer is empty.
void TestConnectDialUp::portAnswer_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("answer");
    QTest::newRow("rs2") << "rs2" << "RS-2 ok.";
    QTest::newRow("RS4") << "RS4" << "RS-4 ok.";
    QTest::newRow("longer word") << "rs3x" << "RS-3 ok.";
    QTest::newRow("two characters") << "rs" << "";
    QTest::newRow("empty") << "" << "";
}

void TestConnectDialUp::portAnswer()
{
    QFETCH(QString, word);
    QFETCH(QString, answer);
    QCOMPARE(ConnectDialUpSteps::PortAnswer(word), answer);
}

// The full log-in: the word "code", the password, "num" for the version, and last the port word.
void TestConnectDialUp::sorvaneLogIn()
{
    auto r = makeRig(modemRig(QStringLiteral("Sorvane")));
    answerDial(*r);
    auto sorvane = addSorvane(*r);
    MessageBoxScript boxes;
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(r->run(), int(platform::IDOK));
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(wordsOf(*r, sorvane), QList<QByteArray>({"code", "1234", "num", "rs2"}));
    // One character every 450 ms (scaled), the CR of each word included.
    const int characters = 5 + 5 + 4 + 4;
    // 5 + 5 + 4 + 4 is 18 characters, so 18 * 450 * 0.25 = 2025 ms at least. It is a lower bound
    // only, since dialling and the log-on that follows take time as well.
    QVERIFY2(elapsed.elapsed() >= qint64(characters * 450 * kScale),
             qPrintable(QString::number(elapsed.elapsed())));
    // The version line it gave is kept, and the log-on went on through it to the controller.
    QCOMPARE(r->bench.installation->m_SorvaneVersie, QStringLiteral("V210-0815 Sorvane"));
    // The version is in the stored row as well as in memory, so a later connect can leave "num"
    // out, as the next test shows.
    QCOMPARE(r->bench.storedRow()->m_SorvaneVersie, QStringLiteral("V210-0815 Sorvane"));
    QCOMPARE(r->codesTaken(), QStringList({ConnectBench::codeOf(10), ConnectBench::codeOf(3)}));
    // The Sorvane password goes over the line but must not reach the log.
    QVERIFY(!r->bench.allLogText().contains(QStringLiteral("1234")));
}

void TestConnectDialUp::sorvaneWithStoredVersion()
{
    auto r = makeRig(modemRig(QStringLiteral("Sorvane"), QStringLiteral("V100-0001 oud"),
                              QStringLiteral("RS3")));
    answerDial(*r);
    auto sorvane = addSorvane(*r);
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDOK));
    // No "num": straight from the password to the port.
    QCOMPARE(wordsOf(*r, sorvane), QList<QByteArray>({"code", "1234", "RS3"}));
    // The stored text stays as it was, although the device would have reported another version.
    QCOMPARE(r->bench.installation->m_SorvaneVersie, QStringLiteral("V100-0001 oud"));
}

void TestConnectDialUp::sorvaneMissedWordIsRepeated()
{
    auto r = makeRig(modemRig(QStringLiteral("Sorvane")));
    answerDial(*r);
    sim::SorvaneDevice::Options o;
    // The device leaves the first line it receives unanswered. That is the first "code", so this
    // word appears twice below and the others once.
    o.silentLines = {1};
    auto sorvane = addSorvane(*r, o);
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDOK));
    QCOMPARE(wordsOf(*r, sorvane), QList<QByteArray>({"code", "code", "1234", "num", "rs2"}));
}

void TestConnectDialUp::sorvaneWrongPasswordFails()
{
    auto r = makeRig(modemRig(QStringLiteral("Sorvane")));
    // One retry makes two attempts for a word, which is why "1234" is seen twice below.
    r->bench.retries = 1;
    answerDial(*r);
    sim::SorvaneDevice::Options o;
    o.password = "9999";
    auto sorvane = addSorvane(*r, o);
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDCANCEL));
    QCOMPARE(boxes.texts(), QStringList({platform::LoadString(63115)}));
    // The first three words are enough to show the retry; what may follow them is left open.
    QCOMPARE(wordsOf(*r, sorvane).mid(0, 3), QList<QByteArray>({"code", "1234", "1234"}));
    QVERIFY(r->codesTaken().isEmpty());
    // A failed log-in gives the line back: owner 0 means that nobody holds it.
    QCOMPARE(r->bench.lineOwner, 0);
}

// PortAnswer() gives nothing for a word of two characters, so there is no answer to wait for. The
// log-in still goes through password and version, and fails when it comes to the port.
void TestConnectDialUp::shortPortWordFailsBeforeSending()
{
    auto r = makeRig(modemRig(QStringLiteral("Sorvane"), QString(), QStringLiteral("rs")));
    answerDial(*r);
    auto sorvane = addSorvane(*r);
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDCANCEL));
    QCOMPARE(boxes.texts(), QStringList({platform::LoadString(63115)}));
    // The port word was never sent.
    QCOMPARE(wordsOf(*r, sorvane), QList<QByteArray>({"code", "1234", "num"}));
    QVERIFY(r->codesTaken().isEmpty());
}

void TestConnectDialUp::fenlaskLogIn()
{
    auto r = makeRig(modemRig(QStringLiteral("Fenlask")));
    answerDial(*r);
    auto fenlask = std::make_shared<sim::FenlaskDevice>();
    r->simulator->withController([&](sim::ControllerSim& c) { c.addHandler(fenlask); });
    MessageBoxScript boxes;
    QCOMPARE(r->run(), int(platform::IDOK));
    QList<QByteArray> lines;
    r->simulator->withController([&](sim::ControllerSim&) { lines = fenlask->lines(); });
    // An empty line goes first, then the port selection. The controller's own log-on follows on
    // the same connection.
    QCOMPARE(lines, QList<QByteArray>({"", "X11"}));
    QCOMPARE(r->codesTaken(), QStringList({ConnectBench::codeOf(10), ConnectBench::codeOf(3)}));
}

void TestConnectDialUp::refusedPasswordWithEmptyAnswers()
{
    RigOptions o = modemRig(QString());
    // This replaces the fill function from modemRig(), so of its settings only the transport and
    // the modem remain. The stored password "fout" differs from the "geheim" that the console
    // expects, so the first attempt is refused.
    o.fill = [](datastore::Orvelix_db& i) { i.m_Wachtwoord = QStringLiteral("fout"); };
    o.setup = [](sim::ControllerSim& c) {
        c.console().passwordPrompt = true;
        c.console().password = QStringLiteral("geheim");
    };
    auto r = makeRig(o);
    answerDial(*r);
    MessageBoxScript boxes;
    // The answers are typed into field 1090 of each password dialog as it opens. There are three
    // of them, equal to the maximum number of attempts.
    DialogAnswers<Invoer_wachtwoord> answers({QString(""), QString(""), QString("")}, "1090");
    QCOMPARE(r->run(), int(platform::IDCANCEL));
    // Each empty answer counts; the fourth question is not asked.
    QCOMPARE(answers.shown(), 3);
    QCOMPARE(boxes.texts(),
             QStringList({QStringLiteral("Maximaal aantal pogingen (3) om wachtwoord te zetten bereikt.")}));
    // Empty answers do not overwrite the stored password.
    QCOMPARE(r->bench.installation->m_Wachtwoord, QStringLiteral("fout"));
    QCOMPARE(r->bench.lineOwner, 0);
}

QTEST_MAIN(TestConnectDialUp)
#include "tst_connect_dialup.moc"
