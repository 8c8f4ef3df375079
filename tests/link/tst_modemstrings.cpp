/*
 * Loads five modem texts into the dialog, runs it modally with scripted input and compares what
 * comes back. Each test goes from putIn() through DoModal() to takeBack(), and asList() turns the
 * result into one ordered list so that a single comparison covers all five texts. The script has
 * to be set up before DoModal(), because that call blocks until the dialog is closed.
 */
#include "ConnectBench.h"

#include "link/UserModemInstell.h"
#include "platform/MessageBox.h"

#include <QLineEdit>
#include <QTest>

namespace {

// The five defaults all differ, so two texts swapped between a setter and a getter show up in the
// comparison.
struct Texts
{
    QString connect = QStringLiteral("CONNECT 9600");
    QString baudrate = QStringLiteral("9600");
    QString command = QStringLiteral("+++");
    QString hangup = QStringLiteral("ATH0");
    QString textMode = QStringLiteral("AT+CMGF=1");
};

// A failing QCOMPARE returns from this helper only; the calling test still goes on to run the
// dialog.
void putIn(UserModemInstell& d, const Texts& t)
{
    QCOMPARE(d.WriteConnectMessage(t.connect), 1);
    QCOMPARE(d.WriteConnectBaudrate(t.baudrate), 1);
    QCOMPARE(d.SetCommandCode(t.command), 1);
    QCOMPARE(d.SetHangupCode(t.hangup), 1);
    QCOMPARE(d.SetTextModeCommand(t.textMode), 1);
}

Texts takeBack(const UserModemInstell& d)
{
    Texts t;
    d.ReadConnectMessage(&t.connect);
    d.ReadConnectBaudrate(&t.baudrate);
    d.GetCommandCode(&t.command);
    d.GetHangupCode(&t.hangup);
    d.GetTextModeCommand(&t.textMode);
    return t;
}

// The order here is what the index column of editAndOk_data() counts in: 0 is the connect message,
// 4 the text mode command.
QStringList asList(const Texts& t)
{
    return {t.connect, t.baudrate, t.command, t.hangup, t.textMode};
}

} // namespace

// The extra modem strings dialog, run modally and answered as the operator would.
class TestModemStrings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void okWithoutTyping()
    {
        Texts in;
        UserModemInstell dialog;
        putIn(dialog, in);
        // The edit's own text again: no change notice, as when nothing is typed.
        DialogAnswers<UserModemInstell> answers({in.hangup}, "1137");
        QCOMPARE(dialog.DoModal(), int(platform::IDOK));
        QCOMPARE(answers.shown(), 1);
        QCOMPARE(dialog.IsModified(), 0);
        QCOMPARE(asList(takeBack(dialog)), asList(in));
    }

    void editAndOk_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<int>("index");
        QTest::newRow("connect message") << "1489" << 0;
        QTest::newRow("baud rate") << "1135" << 1;
        QTest::newRow("command code") << "1136" << 2;
        QTest::newRow("hang-up code") << "1137" << 3;
        QTest::newRow("text mode") << "1138" << 4;
    }
    void editAndOk()
    {
        QFETCH(QString, edit);
        QFETCH(int, index);
        Texts in;
        UserModemInstell dialog;
        putIn(dialog, in);
        // Longer than the edit shows: it stays whole.
        const QString typed = QStringLiteral("AT") + QString(300, QLatin1Char('X'));
        // Named and declared before answers, so the pointer from constData() stays valid as long
        // as answers exists.
        const QByteArray name = edit.toLatin1();
        DialogAnswers<UserModemInstell> answers({typed}, name.constData());
        QCOMPARE(dialog.DoModal(), int(platform::IDOK));
        QCOMPARE(dialog.IsModified(), 1);
        QStringList expected = asList(in);
        // Only the edited entry changes, so the comparison also proves that the other four texts
        // were left alone.
        expected[index] = typed;
        QCOMPARE(asList(takeBack(dialog)), expected);
    }

    void cancelDiscardsTyping()
    {
        Texts in;
        UserModemInstell dialog;
        putIn(dialog, in);
        // The zero timer fires once DoModal() runs its event loop, when the edit and the button
        // can be worked from inside the modal run.
        QTimer::singleShot(0, &dialog, [&dialog] {
            dialog.findChild<QLineEdit*>(QStringLiteral("1489"))->setText(QStringLiteral("RING"));
            dialog.findChild<QPushButton*>(QStringLiteral("2"))->click();
        });
        QCOMPARE(dialog.DoModal(), int(platform::IDCANCEL));
        QCOMPARE(asList(takeBack(dialog)), asList(in));
    }

    // A second run starts unmodified, with the texts of the first.
    void secondRunStartsUnmodified()
    {
        Texts in;
        UserModemInstell dialog;
        putIn(dialog, in);
        {
            // The inner scope destroys the first answers object before the second one is made for
            // the same dialog.
            DialogAnswers<UserModemInstell> first({QStringLiteral("19200")}, "1135");
            QCOMPARE(dialog.DoModal(), int(platform::IDOK));
            QCOMPARE(dialog.IsModified(), 1);
        }
        dialog.setProperty("answered", false);
        // The edit already holds 19200 from the first run, so entering it again is no change and
        // IsModified() must be 0.
        DialogAnswers<UserModemInstell> second({QStringLiteral("19200")}, "1135");
        QCOMPARE(dialog.DoModal(), int(platform::IDOK));
        QCOMPARE(dialog.IsModified(), 0);
        QCOMPARE(takeBack(dialog).baudrate, QStringLiteral("19200"));
    }
};

QTEST_MAIN(TestModemStrings)
#include "tst_modemstrings.moc"
