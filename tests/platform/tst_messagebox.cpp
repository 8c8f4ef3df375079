#include "platform/MessageBox.h"

#include <QApplication>
#include <QTest>

using namespace platform;

class TestMessageBox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scriptedAnswersThenDefaults()
    {
        MessageBoxScript script({IDNO});
        QCOMPARE(MessageBox("eerste", MB_YESNO | MB_ICONQUESTION), int(IDNO));
        QCOMPARE(MessageBox("tweede", MB_YESNO | MB_ICONQUESTION), int(IDYES));
        QCOMPARE(MessageBox("derde", MB_YESNO | MB_DEFBUTTON2), int(IDNO));
        QCOMPARE(MessageBox("vierde", MB_OK | MB_ICONEXCLAMATION), int(IDOK));
        QCOMPARE(script.texts(), QStringList({"eerste", "tweede", "derde", "vierde"}));
        QCOMPARE(script.shown().at(3).type, unsigned(MB_ICONEXCLAMATION));
    }
    void nestedScriptsRestore()
    {
        MessageBoxScript outer;
        {
            MessageBoxScript inner({IDCANCEL});
            QCOMPARE(MessageBox("in", MB_OKCANCEL), int(IDCANCEL));
        }
        MessageBox("out");
        QCOMPARE(outer.texts(), QStringList({"out"}));
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
