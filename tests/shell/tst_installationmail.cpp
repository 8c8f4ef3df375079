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
const InstallationMail::Texts kSchemaTexts{63686, 63687, 63692};

// Writes a small picture, as the windows write theirs.
void writePicture(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("picture");
}
} // namespace

class TestInstallationMail : public QObject
{
    Q_OBJECT

    std::unique_ptr<InTempDir> m_dir;

private slots:
    void init() { m_dir = std::make_unique<InTempDir>(); }
    void cleanup() { m_dir.reset(); }

    void sentMessageCarriesEveryField()
    {
        FakeMailProgram mail(0);
        MessageBoxScript boxes;
        Logfile log;
        QVERIFY(InstallationMail::Send(log, "Ketelhuis", "beheer@example.nl", "EmailSchema.png",
                                       kSchemaTexts, writePicture));

        QCOMPARE(mail.value("--to"), QString("beheer@example.nl"));
        QCOMPARE(mail.value("--subject"), QString("Installatieschema van Ketelhuis"));
        const QString attachment = mail.value("--attach");
        QCOMPARE(attachment, m_dir->file("EmailSchema.png"));
        QCOMPARE(readFile(attachment), QByteArray("picture"));
        QVERIFY(mail.arguments().contains("--utf8"));
        // The body spans several lines of the fake's record: join them back.
        const QStringList args = mail.arguments();
        const qsizetype body = args.indexOf("--body") + 1;
        const QString text = args.mid(body, args.indexOf("--attach") - body).join('\n');
        QVERIFY2(QRegularExpression("^Installatieschema van installatie Ketelhuis gegenereerd op "
                                    "\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\n\r\n\rMet "
                                    "vriendelijke groet,\n\rOvelt$")
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));

        QVERIFY(boxes.shown().isEmpty());
        QVERIFY(readFile(log.FullPath())
                    .endsWith("Schema van installatie Ketelhuis verzonden naar beheer@example.nl.\r\n"));
    }

    // Nothing goes out, and the operator is told why.
    void refusals_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("programMissing");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no address") << QString() << false
                                    << "Er is geen email-adres aanwezig voor de ontvanger.\n\rVoer "
                                       "een email-adres in bij de installatiegegevens van "
                                       "\"Ketelhuis\" en probeer het dan opnieuw.";
        QTest::newRow("no mail program")
            << "beheer@example.nl" << true
            << "Kan het bestand mapi32.dll niet vinden.\n\rDit bestand is nodig voor email "
               "verzending.";
    }

    void refusals()
    {
        QFETCH(QString, address);
        QFETCH(bool, programMissing);
        QFETCH(QString, shown);
        FakeMailProgram mail(0, programMissing);
        MessageBoxScript boxes;
        Logfile log;
        bool written = false;
        QVERIFY(!InstallationMail::Send(log, "Ketelhuis", address, "EmailSchema.png", kSchemaTexts,
                                        [&](const QString&) { written = true; }));
        QVERIFY(!written);
        QVERIFY(mail.arguments().isEmpty());
        QCOMPARE(boxes.texts(), QStringList{shown});
        QVERIFY(!QFile::exists(log.FullPath()));
    }

    // A mail program that fails (or an operator who gives up) is logged with its code and shown.
    void failedSendIsLoggedAndShown()
    {
        FakeMailProgram mail(3);
        MessageBoxScript boxes;
        Logfile log;
        QVERIFY(!InstallationMail::Send(log, "Ketelhuis", "-x@example.nl", "EmailGrafiek.png",
                                        {63683, 63685, 63688}, writePicture));
        // An address that looks like an option stays the value of --to.
        QCOMPARE(mail.value("--to"), QString("-x@example.nl"));
        QCOMPARE(mail.value("--subject"), QString("Grafiek van Ketelhuis"));
        const QString text = "Fout bij het verzenden van een email naar -x@example.nl (foutcode = 3).";
        QCOMPARE(boxes.texts(), QStringList{text});
        QVERIFY(readFile(log.FullPath()).endsWith(text.toLatin1() + "\r\n"));
    }
};

QTEST_MAIN(TestInstallationMail)
#include "tst_installationmail.moc"
