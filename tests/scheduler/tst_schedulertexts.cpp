// Every dialog of Vorozi holds its whole texts at the font it is shown in: labels, buttons,
// check boxes and group titles measured with the font's metrics.
#include "scheduler/AgdMessageBox.h"
#include "scheduler/AgdSetup.h"
#include "scheduler/CAboutDlg.h"
#include "support/TextFit.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestSchedulerTexts : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_previous;

private Q_SLOTS:
    // The settings dialog reads its file from the current folder.
    void initTestCase()
    {
        m_previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_folder.path()));
    }
    void cleanupTestCase() { QDir::setCurrent(m_previous); }

    void everyTextIsWhole_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("AgdSetup") << 0;
        QTest::newRow("AgdMessageBox") << 1;
        QTest::newRow("CAboutDlg") << 2;
    }

    void everyTextIsWhole()
    {
        QFETCH(int, index);
        std::unique_ptr<QDialog> dialog;
        if (index == 0)
            dialog = std::make_unique<scheduler::AgdSetup>();
        else if (index == 1)
            dialog = std::make_unique<scheduler::AgdMessageBox>();
        else
            dialog = std::make_unique<scheduler::CAboutDlg>();
        const QStringList misfits = textfit::misfitsShown(dialog.get());
        QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestSchedulerTexts)
#include "tst_schedulertexts.moc"
