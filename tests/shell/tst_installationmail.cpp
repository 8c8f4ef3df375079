/*
 * Calls InstallationMail::Send and checks everything it leaves behind: the arguments given to the
 * mail program, the line in the log, the message boxes and the return value. FakeMailProgram and
 * MessageBoxScript are set up before the call, and their records are read afterwards. The picture
 * comes from a callback passed to Send, so a test can see whether and when it is asked for, and
 * can make it fail. Each run has its own temporary folder, where the picture and Ovelt.log are
 * looked for.
 */
#include "platform/MessageBox.h"
#include "shell/InstallationMail.h"
#include "shell/Logfile.h"
#include "shell/TempDirFiles.h"
#include "support/FakeMailProgram.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using platform::MessageBoxScript;

namespace {
// Three text numbers that make Send speak of a schema. pictureIsWrittenAnew passes another three
// and gets "Grafiek" in the subject and the log line.
const InstallationMail::Texts kSchemaTexts{63686, 63687, 63692};
const QString kNoAddress = "Er is geen email-adres aanwezig voor de ontvanger.\n\rVoer een "
                           "email-adres in bij de installatiegegevens van \"Ketelhuis\" en "
                           "probeer het dan opnieuw.";

// Writes a small picture, as the windows write theirs.
bool writePicture(const QString& path, QString*)
{
    QFile file(path);
    // "picture" is 7 bytes, so a failed open and a short write both give false. The file closes
    // when the function returns, before Send goes on.
    return file.open(QIODevice::WriteOnly) && file.write("picture") == 7;
}
} // namespace

class TestInstallationMail : public QObject
{
    Q_OBJECT

    std::unique_ptr<InTempDir> m_dir;

    QByteArray logText() const { return readFile(m_dir->file("Ovelt.log")); }

private slots:
    // QtTest runs init and cleanup around each data row too, so no row sees the picture or log of
    // another.
    void init() { m_dir = std::make_unique<InTempDir>(); }
    void cleanup() { m_dir.reset(); }

    void sentMessageCarriesEveryField()
    {
        FakeMailProgram mail(0);
        MessageBoxScript boxes;
        Logfile log;
        // The name holds a space, quotes and a semicolon, which a command line put together as one
        // string could split. Subject, body and log must show it unchanged.
        QVERIFY(InstallationMail::Send(log, "Ketelhuis \"Oost\"; 2", "beheer@example.nl",
                                       "EmailSchema.png", kSchemaTexts, writePicture));

        QCOMPARE(mail.value("--to"), QString("beheer@example.nl"));
        QCOMPARE(mail.value("--subject"), QString("Installatieschema van Ketelhuis \"Oost\"; 2"));
        const QString attachment = mail.value("--attach");
        // Send was given a bare file name, yet the mail program must receive the full path.
        QCOMPARE(attachment, m_dir->file("EmailSchema.png"));
        QCOMPARE(readFile(attachment), QByteArray("picture"));
        QVERIFY(mail.arguments().contains("--utf8"));
        // The body spans several lines of the fake's record: join them back.
        const QStringList args = mail.arguments();
        // Takes what lies between the two options, so --attach has to follow --body. With --body
        // at index 4 and --attach at 8, the body is the three entries from index 5.
        const qsizetype body = args.indexOf("--body") + 1;
        const QString text = args.mid(body, args.indexOf("--attach") - body).join('\n');
        // Date and time are matched by shape only, as the moment of sending is not fixed. The line
        // breaks must match exactly.
        QVERIFY2(QRegularExpression("^Installatieschema van installatie Ketelhuis \"Oost\"; 2 "
                                    "gegenereerd op \\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\n"
                                    "\r\n\rMet vriendelijke groet,\n\rOvelt$")
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));

        QVERIFY(boxes.shown().isEmpty());
        QVERIFY(logText().endsWith(
            "Schema van installatie Ketelhuis \"Oost\"; 2 verzonden naar beheer@example.nl.\r\n"));
    }

    // The picture of an earlier message is never sent with a new one.
    void pictureIsWrittenAnew()
    {
        FakeMailProgram mail(0);
        MessageBoxScript boxes;
        Logfile log;
        QVERIFY(writeFile(m_dir->file("EmailGrafiek.png"), "old"));
        bool stale = true;
        QVERIFY(InstallationMail::Send(log, "Ketelhuis", "beheer@example.nl", "EmailGrafiek.png",
                                       {63683, 63685, 63688}, [&](const QString& path, QString* e) {
                                           // Looks at the moment the picture is asked for: the old
                                           // file must be gone by then, not just overwritten
                                           // later. As stale starts out true, a callback that is
                                           // never called fails the test too.
                                           stale = QFile::exists(path);
                                           return writePicture(path, e);
                                       }));
        QVERIFY(!stale);
        QCOMPARE(mail.value("--subject"), QString("Grafiek van Ketelhuis"));
        QVERIFY(logText().endsWith("Grafiek van installatie Ketelhuis verzonden naar beheer@example.nl.\r\n"));
    }

    // Only one plain address goes to the mail program: it makes a mailto link of it.
    void unusableAddressesAreRefused_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("empty") << QString();
        QTest::newRow("no @") << "beheer.example.nl";
        QTest::newRow("two @") << "a@b@example.nl";
        QTest::newRow("blank") << "be heer@example.nl";
        // The tab is at the very end, so an address that only needs trimming is refused as well.
        QTest::newRow("tab") << "beheer@example.nl\t";
        QTest::newRow("comma") << "a@example.nl,b";
        // In a mailto link the question mark starts header fields, so this would add a second
        // receiver.
        QTest::newRow("question mark") << "a@example.nl?cc=b@example.nl";
        QTest::newRow("ampersand") << "a&b@example.nl";
        QTest::newRow("control character") << QString("a@example.nl") + QChar(1);
        QTest::newRow("leading minus") << "-x@example.nl";
    }

    void unusableAddressesAreRefused()
    {
        QFETCH(QString, address);
        FakeMailProgram mail(0);
        MessageBoxScript boxes;
        Logfile log;
        // The callback would succeed, so a false result can only come from the address.
        bool written = false;
        QVERIFY(!InstallationMail::Send(log, "Ketelhuis", address, "EmailSchema.png", kSchemaTexts,
                                        [&](const QString&, QString*) { return written = true; }));
        QVERIFY(!written);
        QVERIFY(mail.arguments().isEmpty());
        QCOMPARE(boxes.texts(), QStringList{kNoAddress});
        QVERIFY(logText().isEmpty());
    }

    // A mail program that fails (or an operator who gives up) is logged with its code and
    // shown; so is one that cannot be run, and a picture that could not be written.
    void failuresAreLoggedAndShown_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("programMissing");
        QTest::addColumn<bool>("pictureWritten");
        // A piece of regular expression that must fit between the brackets of "(foutcode = ...)".
        QTest::addColumn<QString>("failure");
        QTest::newRow("status 1") << 1 << false << true << "1";
        QTest::newRow("status 3") << 3 << false << true << "3";
        // Any text that does not start with a digit: without a program there is no exit code to
        // show.
        QTest::newRow("no xdg-email") << 0 << true << true << "(?!\\d).+";
        QTest::newRow("picture not written") << 0 << false << false << "schijf vol";
    }

    void failuresAreLoggedAndShown()
    {
        QFETCH(int, status);
        QFETCH(bool, programMissing);
        QFETCH(bool, pictureWritten);
        QFETCH(QString, failure);
        FakeMailProgram mail(status, programMissing);
        MessageBoxScript boxes;
        Logfile log;
        QVERIFY(!InstallationMail::Send(log, "Ketelhuis", "beheer@example.nl", "EmailSchema.png",
                                        kSchemaTexts, [&](const QString& path, QString* error) {
                                            if (pictureWritten)
                                                return writePicture(path, error);
                                            *error = "schijf vol";
                                            return false;
                                        }));
        // The mail program runs only once the picture is there.
        QCOMPARE(mail.arguments().isEmpty(), programMissing || !pictureWritten);
        QCOMPARE(boxes.texts().size(), 1);
        const QString text = boxes.texts().first();
        const QRegularExpression expected(QRegularExpression::anchoredPattern(
            "Fout bij het verzenden van een email naar beheer@example\\.nl \\(foutcode = " +
            failure + "\\)\\."));
        QVERIFY2(expected.match(text).hasMatch(), qPrintable(text));
        // Box and log carry the same sentence.
        QVERIFY(logText().endsWith(text.toLatin1() + "\r\n"));
    }
};

QTEST_MAIN(TestInstallationMail)
#include "tst_installationmail.moc"
