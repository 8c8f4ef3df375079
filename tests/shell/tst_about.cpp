/*
 * Opens the information box and checks its version line, memory and disk figures, links and the
 * effect of closing it on the idle countdown. The dialog tests work in a temporary folder with
 * their own setup object and read the labels by object name, while the tests of odd versions and
 * large sizes call the static text builders without a window. The application version is shared by
 * the whole process, so a test that sets it relies on cleanup() to clear it for the next.
 */
#include "shell/CAboutDlg.h"
#include "shell/TempDirFiles.h"
#include "shell/setup.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTest>

namespace {

quint64 memTotalKb()
{
    // Multiline matching lets ^ match at the start of whichever line holds the entry. Without a
    // readable file or a match the captured text is empty and the result is 0.
    const QString meminfo = QString::fromLatin1(readFile("/proc/meminfo"));
    const auto m = QRegularExpression("^MemTotal:\\s+(\\d+) kB", QRegularExpression::MultilineOption).match(meminfo);
    return m.captured(1).toULongLong();
}

} // namespace

class TestAbout : public QObject
{
    Q_OBJECT

    static QString textOf(CAboutDlg& box, const char* id) { return box.findChild<QLabel*>(id)->text(); }

private Q_SLOTS:
    void cleanup() { QCoreApplication::setApplicationVersion(QString()); }

    void versionLine()
    {
        InTempDir dir;
        setup settings;
        QCoreApplication::setApplicationVersion("2.3.0.0");
        CAboutDlg box(&settings, nullptr);
        box.show();
        QCOMPARE(box.windowTitle(), QString("Info"));
        const QString version = textOf(box, "1493");
        QVERIFY2(QRegularExpression("^Vlm Ovelt V2\\.30\\.0 Build Date: [A-Z][a-z]{2} [ 123]\\d \\d{4}$")
                     .match(version)
                     .hasMatch(),
                 qPrintable(version));
        QCOMPARE(box.m_VersionText, version);
        QVERIFY(!textOf(box, "1512").isEmpty());
        box.close();
    }

    void withoutVersionTheTemplateTextsStay()
    {
        InTempDir dir;
        setup settings;
        CAboutDlg box(&settings, nullptr);
        box.show();
        QCOMPARE(textOf(box, "1493"), QString("Vlm Ovelt"));
        box.close();
    }

    void versionSuffix_data()
    {
        QTest::addColumn<QString>("fileVersion");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("2.3.0.0") << "2.3.0.0" << " V2.30.0 Build Date: Mar  5 2008";
        QTest::newRow("third and fourth words") << "2.3.1.7" << " V2.31.7 Build Date: Mar  5 2008";
        // Words left out count as 0, so 2 gives the same text as 2.0.0.0.
        QTest::newRow("major only") << "2" << " V2.00.0 Build Date: Mar  5 2008";
        QTest::newRow("none") << "" << "";
        QTest::newRow("not numbers") << "twee.drie" << "";
        QTest::newRow("too many words") << "1.2.3.4.5" << "";
    }
    void versionSuffix()
    {
        QFETCH(QString, fileVersion);
        QFETCH(QString, suffix);
        // value_or makes a missing suffix equal to an empty one, so the rows that expect no text
        // accept either.
        QCOMPARE(CAboutDlg::VersionSuffix(fileVersion, "Mar  5 2008").value_or(QString()), suffix);
    }

    void memoryAndDiskOfThisMachine()
    {
        InTempDir dir;
        setup settings;
        CAboutDlg box(&settings, nullptr);
        box.show();
        // The total physical memory, not what is free.
        QCOMPARE(textOf(box, "1099"), QString("%1 kB").arg(memTotalKb()));
        const auto m = QRegularExpression("^(\\d+) kB, Vrij op drive: /:$").match(textOf(box, "1100"));
        QVERIFY2(m.hasMatch(), qPrintable(textOf(box, "1100")));
        // Free space can change between filling the label and this reading, so the two may differ
        // by 65536 kB or 1 percent, whichever is more. The percentage takes over above 6553600 kB
        // free.
        const double expected = double(QStorageInfo(dir.path()).bytesAvailable()) / 1024.0;
        QVERIFY(qAbs(m.captured(1).toDouble() - expected) <= std::max(65536.0, expected * 0.01));
        box.close();
    }

    void largeValuesDoNotWrap()
    {
        // 8 shifted by 30 is 2^33 bytes, which is 0 in 32 bits; divided by 1024 it is 8388608.
        QCOMPARE(CAboutDlg::DiskText(8ull << 30), QString("8388608 kB, Vrij op drive: /:"));
        QCOMPARE(CAboutDlg::DiskText(std::nullopt), QString("Niet beschikbaar"));
        QCOMPARE(CAboutDlg::MemoryText(64ull << 30), QString("67108864 kB"));
    }

    void linkLabels()
    {
        InTempDir dir;
        setup settings;
        CAboutDlg box(&settings, nullptr);
        box.show();
        auto* mail = box.findChild<QLabel*>("1533");
        auto* web = box.findChild<QLabel*>("1579");
        QVERIFY(mail->text().contains("href=\"mailto:info@ovelt.nl\""));
        QVERIFY(web->text().contains(">www.ovelt.nl<"));
        for (QLabel* link : {mail, web}) {
            QVERIFY(link->text().contains("#0000ff"));
            QVERIFY(link->text().contains("underline"));
            QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
            QVERIFY(link->openExternalLinks());
        }
        box.close();
    }

    void okRestartsTheIdleCountdownEscapeDoesNot()
    {
        InTempDir dir;
        setup settings;
        settings.m_AutoDisconnectMinutes = 30;
        // A start value that differs from 1800 shows both a restart and the lack of one.
        int idle = 17;
        {
            CAboutDlg box(&settings, &idle);
            box.show();
            QTest::keyClick(&box, Qt::Key_Escape);
            QCOMPARE(box.result(), int(QDialog::Rejected));
            QCOMPARE(idle, 17);
        }
        CAboutDlg box(&settings, &idle);
        box.show();
        box.findChild<QPushButton*>("1")->click();
        QCOMPARE(box.result(), int(QDialog::Accepted));
        // 30 minutes times 60 seconds.
        QCOMPARE(idle, 1800);
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
