// Convert's window and about box hold their whole texts at the font they are shown in: labels,
// buttons, radio buttons and group titles measured with the font's metrics.
#include "converter/CAboutDlg.h"
#include "converter/CConvertApp.h"
#include "converter/CMainFrame.h"
#include "datastore/DatabaseFixture.h"
#include "platform/MessageBox.h"
#include "support/TextFit.h"

#include <QTest>

class TestConvertTexts : public QObject
{
    Q_OBJECT

    DatabaseFixture m_fixture;

private Q_SLOTS:
    void windowAndAboutBox()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        converter::CConvertApp app(db);
        platform::MessageBoxScript boxes;
        QVERIFY(app.InitInstance());
        QStringList misfits = textfit::misfitsShown(app.mainFrame());
        QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QLatin1Char('\n'))));

        converter::CAboutDlg about(app.mainFrame());
        misfits = textfit::misfitsShown(&about);
        QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestConvertTexts)
#include "tst_converttexts.moc"
