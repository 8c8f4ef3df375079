// The key-level code table, the password dialog and the key-level dialog, the last against
// the simulated controller (a Brixor over TCP and a Seralo on its console).
#include "ConnectRig.h"

#include "link/Invoer_sleutel.h"
#include "link/Invoer_wachtwoord.h"
#include "link/KeyLevelCodeTable.h"
#include "platform/MessageBox.h"
#include "platform/SiteSettings.h"
#include "simulator/ClockScale.h"
#include "simulator/LinkTo.h"

#include <QLabel>
#include <QTest>

using namespace connect_rig;
using platform::MessageBoxScript;

namespace {

constexpr double kScale = 0.05;

// Steps the operator takes in an open dialog, one after the other.
void operate(QDialog& dialog, QList<std::function<void(QDialog&)>> steps)
{
    // The dialog is the parent of the timer, so the two disappear together. Call operate() before
    // DoModal(), which does not return until the dialog closes.
    auto* timer = new QTimer(&dialog);
    timer->setInterval(1);
    // The list is captured by value and the lambda is mutable, so it shortens its own copy from
    // tick to tick.
    QObject::connect(timer, &QTimer::timeout, &dialog, [&dialog, timer, steps]() mutable {
        // Ticks before the dialog is shown, or after it has closed, use up no step.
        if (!dialog.isVisible())
            return;
        if (steps.isEmpty()) {
            timer->stop();
            return;
        }
        // One step is taken per tick, so the dialog can handle its events before the next one. The
        // step leaves the list before it runs and is therefore done once.
        steps.takeFirst()(dialog);
    });
    timer->start();
}

// Puts the whole text in the code field at once, without key events. The password test types with
// keyClicks instead, because there the typing itself matters.
std::function<void(QDialog&)> type(const QString& text)
{
    return [text](QDialog& d) { d.findChild<QLineEdit*>(QStringLiteral("1153"))->setText(text); };
}

// The buttons go by their control number as object name: "1" confirms and "2" cancels.
std::function<void(QDialog&)> click(const char* button)
{
    return [button](QDialog& d) {
        d.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    };
}

// A rig with the link open on the controller and the installation loaded, as after a
// connect.
std::unique_ptr<Rig> connected(RigOptions o = {})
{
    auto r = makeRig(o);
    unsigned code = 0;
    // The installation is loaded only once the link is open, as the second call is skipped when
    // the first fails. A failure ends the program with qFatal, because QVERIFY returns without a
    // value and cannot be used in a function that returns a rig.
    if (!sim::openLinkTo(r->link, *r->simulator, &code) || !r->bench.loadInstallation())
        qFatal("no line or no installation");
    return r;
}

} // namespace

class TestConnectDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { m_scale = std::make_unique<sim::ClockScale>(kScale); }
    void cleanup() { m_scale.reset(); }

    void codeTable();
    void passwordDialog();
    void keyLevelShown();
    void keyLevelReadFails();
    void codeRefused_data();
    void codeRefused();
    void keyLevelSet();
    void controllerTooSlow();
    void seraloKeyLevel();

private:
    std::unique_ptr<sim::ClockScale> m_scale;
};

void TestConnectDialogs::codeTable()
{
    QTemporaryDir dir;
    QFile file(QDir(dir.path()).filePath(QStringLiteral("Site.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Each line is a case of its own: a letter in the code, seven digits, no value, blanks around
    // the value, exactly six digits, a code used twice, and a level number past the end. Level 4
    // is found later by "4444", which shows that the blanks around its value are dropped.
    file.write("[AccessCodes]\r\nLevel0=0\r\nLevel1=12a\r\nLevel2=1234567\r\nLevel3=\r\n"
               "Level4= 4444 \r\nLevel5=123456\r\nLevel10=4444\r\nLevel16=1\r\n");
    // Closing writes the buffered text to disk; the table reads the file right after this.
    file.close();
    const KeyLevelCodeTable table{platform::SiteSettings(dir.path())};
    QCOMPARE(table.CodeForLevel(0), std::optional<QString>(QStringLiteral("0")));
    // Not one to six digits: as not set.
    QCOMPARE(table.CodeForLevel(1), std::nullopt);
    QCOMPARE(table.CodeForLevel(2), std::nullopt);
    QCOMPARE(table.CodeForLevel(3), std::nullopt);
    QCOMPARE(table.CodeForLevel(5), std::optional<QString>(QStringLiteral("123456")));
    // Level16 has a well-formed code in the file, but 16 is not a level the table knows.
    QCOMPARE(table.CodeForLevel(16), std::nullopt);
    QCOMPARE(table.ConnectAccessCode(), std::optional<QString>(QStringLiteral("4444")));
    // One code for two levels: the lower one.
    QCOMPARE(table.LevelForCode(QStringLiteral("4444")), std::optional<int>(4));
    // A value rejected on reading cannot be found from the code side either, and an empty code
    // does not match the empty Level3.
    QCOMPARE(table.LevelForCode(QStringLiteral("12a")), std::nullopt);
    QCOMPARE(table.LevelForCode(QString()), std::nullopt);
    QVERIFY(!table.IsEmpty());

    QTemporaryDir none;
    // A directory without Site.ini gives an empty table, not an error.
    QVERIFY(KeyLevelCodeTable{platform::SiteSettings(none.path())}.IsEmpty());
}

void TestConnectDialogs::passwordDialog()
{
    ConnectBench bench;
    // A low starting value, so that the 30 * 60 = 1800 seconds found afterwards can only come from
    // the typing.
    bench.idleCountdown = 5;
    Invoer_wachtwoord dialog(bench.members());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Invoeren wachtwoord"));
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("1090"));
    QVERIFY(edit);
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    // Eleven characters go in as real key events, one more than the field takes.
    operate(dialog, {[](QDialog& d) {
                         QTest::keyClicks(d.findChild<QLineEdit*>(QStringLiteral("1090")),
                                          QStringLiteral("abcdefghijk"));
                     },
                     click("1")});
    QCOMPARE(dialog.DoModal(), int(platform::IDOK));
    // No eleventh character, and typing counts as activity.
    QCOMPARE(dialog.m_Password, QStringLiteral("abcdefghij"));
    QCOMPARE(bench.idleCountdown, 30 * 60);

    Invoer_wachtwoord cancelled(bench.members());
    operate(cancelled, {click("2")});
    QCOMPARE(cancelled.DoModal(), int(platform::IDCANCEL));
    QCOMPARE(cancelled.m_Password, QString());
}

// The dialog reads SE:00:03 when it starts and shows the level found in label 1152.
void TestConnectDialogs::keyLevelShown()
{
    auto r = connected();
    Invoer_sleutel dialog(r->bench.members(), r->link);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Invoeren sleutelcode"));
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("1153"))->echoMode(), QLineEdit::Password);
    MessageBoxScript boxes;
    QString shown;
    // The label is read in a step while the dialog is open, because the level is fetched in the
    // course of DoModal().
    operate(dialog, {[&](QDialog& d) { shown = d.findChild<QLabel*>(QStringLiteral("1152"))->text(); },
                     click("2")});
    QCOMPARE(dialog.DoModal(), int(platform::IDCANCEL));
    QCOMPARE(shown, QStringLiteral("3"));
    QCOMPARE(boxes.texts(), QStringList());
    // One read in all: opening the dialog fetches the level once and cancelling adds nothing.
    QCOMPARE(reads(*r, QStringLiteral("QM8A")), QStringList({"SE:00:03"}));
}

void TestConnectDialogs::keyLevelReadFails()
{
    auto r = connected();
    // Without this entry in the store the controller cannot answer the read. It is removed after
    // connected(), so the link and the installation are already in place.
    r->simulator->store().remove(QStringLiteral("SE:00:03"));
    Invoer_sleutel dialog(r->bench.members(), r->link);
    MessageBoxScript boxes;
    operate(dialog, {click("2")});
    QCOMPARE(dialog.DoModal(), int(platform::IDCANCEL));
    QCOMPARE(boxes.texts(),
             QStringList({QStringLiteral("Ophalen van sleutelniveau (functie SE:00:03) mislukt.")}));
    // A failed read leaves the level empty, not at zero or at some default.
    QCOMPARE(dialog.m_Level, QString());
}

// The last row shows that a site without codes gets a message of its own, different from that for
// a code missing from a filled table.
void TestConnectDialogs::codeRefused_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("codes");
    QTest::addColumn<unsigned>("message");
    QTest::newRow("empty") << "" << true << 63113u;
    QTest::newRow("not in the table") << "9999" << true << 63114u;
    QTest::newRow("no codes at the site") << "4005" << false << 63972u;
}

void TestConnectDialogs::codeRefused()
{
    QFETCH(QString, code);
    QFETCH(bool, codes);
    QFETCH(unsigned, message);
    auto r = connected();
    // The codes are taken away before the dialog is made, so it cannot have picked up the old
    // ones.
    if (!codes)
        r->bench.writeSite({}, false);
    Invoer_sleutel dialog(r->bench.members(), r->link);
    MessageBoxScript boxes;
    bool stillOpen = false;
    // A refused code must leave the dialog open for another try. If the first button closed it,
    // the later steps would not run and stillOpen would stay false.
    operate(dialog, {type(code), click("1"), [&](QDialog& d) { stillOpen = d.isVisible(); },
                     click("2")});
    QCOMPARE(dialog.DoModal(), int(platform::IDCANCEL));
    QVERIFY(stillOpen);
    QCOMPARE(boxes.texts(), QStringList({platform::LoadString(message)}));
    // Nothing was written.
    QVERIFY(!frameCodes(r->requests()).contains(1));
}

void TestConnectDialogs::keyLevelSet()
{
    auto r = connected();
    Invoer_sleutel dialog(r->bench.members(), r->link);
    MessageBoxScript boxes;
    operate(dialog, {type(ConnectBench::codeOf(5)), click("1")});
    QCOMPARE(dialog.DoModal(), int(platform::IDOK));
    QCOMPARE(boxes.texts(), QStringList());
    // What arrives in the fourth value is the level that belongs to the code, here 5.
    QCOMPARE(r->value4(QStringLiteral("SE:00:03")), QStringLiteral("5"));
    const LogEntry* set = r->bench.logged(63322);
    QVERIFY(set);
    QCOMPARE(set->message, QStringLiteral("Sleutelniveau 5 gezet in installatie 7 Gemaal Oost."));
    // The log names the level, but the code that was typed must not appear in it.
    QVERIFY(!r->bench.allLogText().contains(ConnectBench::codeOf(5)));
}

// The level is read back after the write to confirm it. Ten slow reads outlast the three attempts,
// so the dialog gives up with 63045 and does not log the level as set.
void TestConnectDialogs::controllerTooSlow()
{
    RigOptions o;
    o.controller.slowReads = 10;
    auto r = connected(o);
    Invoer_sleutel dialog(r->bench.members(), r->link);
    MessageBoxScript boxes;
    operate(dialog, {type(ConnectBench::codeOf(5)), click("1")});
    QCOMPARE(dialog.DoModal(), int(platform::IDCANCEL));
    QCOMPARE(boxes.texts(), QStringList({platform::LoadString(63045)}));
    // The first read at the start, then the retries after the write.
    QCOMPARE(reads(*r, QStringLiteral("QM8A")).count(QStringLiteral("SE:00:03")), 1 + 3);
    QVERIFY(!r->bench.logged(63322));
}

void TestConnectDialogs::seraloKeyLevel()
{
    RigOptions o;
    o.model = QStringLiteral("Seralo");
    o.firmware = QStringLiteral("2.00");
    // This model keeps its level in another function and in another value than the Brixor does.
    // Both options must be set before the rig is made, since connected() builds the controller
    // from them.
    o.controller.keyLevelFunction = QStringLiteral("MK:00:07");
    o.controller.levelInValue = true;
    auto r = connected(o);
    // The starting level is 1, so the 6 found at the end must come from the dialog.
    r->set(QStringLiteral("MK:00:07"), QStringLiteral("1"));
    r->bench.seraloMode = 1;
    Invoer_sleutel dialog(r->bench.members(), r->link);
    MessageBoxScript boxes;
    QString level;
    QString message;
    operate(dialog, {[&](QDialog& d) {
                         level = d.findChild<QLabel*>(QStringLiteral("1152"))->text();
                         message = d.findChild<QLabel*>(QStringLiteral("1154"))->text();
                     },
                     type(ConnectBench::codeOf(6)), click("1")});
    QCOMPARE(dialog.DoModal(), int(platform::IDOK));
    QCOMPARE(message, QStringLiteral("Brixor Seralo"));
    // The label text may carry blanks around the level, hence the trim before comparing.
    QCOMPARE(level.trimmed(), QStringLiteral("1"));
    QCOMPARE(r->value3(QStringLiteral("MK:00:07")), QStringLiteral("6"));
    QVERIFY(r->bench.logged(63322));
    // The function name appears as a typed line on the console, which shows that the exchange ran
    // there as text.
    QVERIFY(consoleLines(*r).contains(QStringLiteral("MK:00:07#")));
}

QTEST_MAIN(TestConnectDialogs)
#include "tst_connect_dialogs.moc"
