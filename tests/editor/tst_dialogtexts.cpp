// Every dialog of Vexdraw holds its whole texts at the font it is shown in: labels, buttons,
// check boxes, group titles and column headings measured with the font's metrics.
#include "editor/CAboutDlg.h"
#include "editor/CArrangeRectDlg.h"
#include "editor/CConnectorDlg.h"
#include "editor/CExpoptDlg.h"
#include "editor/CInfoDlg.h"
#include "editor/CJpgDlg.h"
#include "editor/CLinkDlg.h"
#include "editor/CMyFontDlg.h"
#include "editor/CNetDlg.h"
#include "editor/CObjProp.h"
#include "editor/CPageSetup.h"
#include "editor/CPicoptDlg.h"
#include "editor/CResolutionDlg.h"
#include "editor/CScaleDlg.h"
#include "editor/CSettingsDlg.h"
#include "editor/CTagDlg.h"
#include "support/TextFit.h"

#include <QTest>
#include <functional>

using namespace vexdraw;

namespace {

// One dialog to measure: name labels its test row, and make builds a new instance on each call,
// which the caller must delete.
struct Dialog
{
    const char* name;
    std::function<QDialog*()> make;
};

// The list holds factories, not dialogs, because a widget may be constructed only once QTEST_MAIN
// has created the QApplication. It is static, so both test functions see the same entries in the
// same order.
const std::vector<Dialog>& dialogs()
{
    static const std::vector<Dialog> all = {
        {"CAboutDlg", [] { return new CAboutDlg; }},
        {"CArrangeRectDlg", [] { return new CArrangeRectDlg; }},
        {"CConnectorDlg", [] { return new CConnectorDlg; }},
        {"CExpoptDlg", [] { return new CExpoptDlg; }},
        {"CInfoDlg", [] { return new CInfoDlg; }},
        {"CJpgDlg", [] { return new CJpgDlg; }},
        {"CLinkDlg", [] { return new CLinkDlg; }},
        {"CMyFontDlg", [] { return new CMyFontDlg(QFont(), Qt::black); }},
        {"CNetDlg", [] { return new CNetDlg; }},
        {"CObjProp", [] { return new CObjProp; }},
        {"CPageSetup", [] { return new CPageSetup; }},
        {"CPicoptDlg", [] { return new CPicoptDlg; }},
        {"CResolutionDlg", [] { return new CResolutionDlg; }},
        {"CScaleDlg", [] { return new CScaleDlg; }},
        {"CSettingsDlg", [] { return new CSettingsDlg; }},
        {"CTagDlg", [] { return new CTagDlg; }},
    };
    return all;
}

} // namespace

class TestDialogTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyTextIsWhole_data()
    {
        // A row carries only the position in dialogs(), and the test function looks the factory up
        // again by it.
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(dialogs().size()); ++i)
            QTest::newRow(dialogs()[i].name) << i;
    }

    void everyTextIsWhole()
    {
        QFETCH(int, index);
        // The dialog is deleted at the end of its row, also when QVERIFY2 returns early on a
        // failure.
        std::unique_ptr<QDialog> dialog(dialogs()[index].make());
        const QStringList misfits = textfit::misfitsShown(dialog.get());
        // The misfits are joined one to a line, so a single failure reports all of them for that
        // dialog.
        QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestDialogTexts)
#include "tst_dialogtexts.moc"
