/*
 * Checks message boxes in the three ways they can be answered: by a script, by the default button
 * when nobody can click, and by a real click on the box. A script object takes over for as long as
 * it lives, recording the boxes and handing out its answers in turn. Without one, on the offscreen
 * platform, the text goes to standard error, which a helper here redirects to a temporary file so
 * that it can be compared. The last test builds the box itself and looks at its buttons.
 */
#include "platform/MessageBox.h"
#include "platform/QtTranslations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

using namespace platform;

namespace {

// What the process writes to standard error while an object lives.
class StandardError
{
public:
    StandardError()
    {
        m_file.open();
        // Text still buffered from before must go to the real standard error, so it is flushed
        // before the descriptor is exchanged. The copy made next is what allows the redirection to
        // be undone.
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StandardError() { restore(); }
    // Ends the capture before reading, so text written after this call goes to the real standard
    // error again. The rewind is needed because the duplicated descriptor shares its position with
    // the file, which stands at the end after writing.
    QString text()
    {
        restore();
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll());
    }

private:
    void restore()
    {
        // Runs both from reading the text and from the destructor; the saved descriptor of -1
        // marks that it has already been put back, so it is not closed twice.
        if (m_saved < 0)
            return;
        // Flushes while the redirection still holds, or buffered output would miss the file and
        // appear on the real standard error.
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

class TestMessageBox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scriptedAnswersThenDefaults()
    {
        // The script holds one answer for four boxes. The first takes it; the others get their
        // default button, which is yes, then no because the second button is the default, then OK.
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
            // The inner script takes over while it lives and gives way to the outer one at the end
            // of the block, so the outer one records only the box shown after that.
            MessageBoxScript inner({IDCANCEL});
            QCOMPARE(MessageBox("in", MB_OKCANCEL), int(IDCANCEL));
        }
        MessageBox("out");
        QCOMPARE(outer.texts(), QStringList({"out"}));
    }

    // Nobody can click on the offscreen platform: without a script the box goes to standard
    // error and takes its default button at once.
    void offscreenWritesToStandardErrorAndTakesTheDefault_data()
    {
        QTest::addColumn<unsigned>("type");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("written");
        // An empty caption is replaced by the program's name, and the carriage return is dropped
        // so that each line ends in a single line feed. A last one is added after the text.
        QTest::newRow("ok, program name as caption")
            << unsigned(MB_OK) << "" << "Help file not found:\r\n/opt/Ovelt.html" << int(IDOK)
            << QString(QCoreApplication::applicationName() + ": Help file not found:\n/opt/Ovelt.html\n");
        QTest::newRow("yes/no") << unsigned(MB_YESNO | MB_ICONQUESTION) << "Ovelt" << "Doorgaan?" << int(IDYES)
                                << "Ovelt: Doorgaan?\n";
        // The text has its line break in reverse order, line feed before carriage return, and this
        // too must give one break and not an empty line.
        QTest::newRow("yes/no, second default") << unsigned(MB_YESNO | MB_DEFBUTTON2) << "Ovelt"
                                                << "Eerste regel.\n\rTweede regel." << int(IDNO)
                                                << "Ovelt: Eerste regel.\nTweede regel.\n";
        QTest::newRow("retry/cancel") << unsigned(MB_RETRYCANCEL) << "Vorozi" << "Opnieuw?" << int(IDRETRY)
                                      << "Vorozi: Opnieuw?\n";
    }
    void offscreenWritesToStandardErrorAndTakesTheDefault()
    {
        QFETCH(unsigned, type);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(int, answer);
        QFETCH(QString, written);
        // States the precondition: on a platform with a screen the box would wait for a click, so
        // the test has to fail here before it opens one.
        QCOMPARE(QGuiApplication::platformName(), QString("offscreen"));
        QVERIFY(NobodyCanAnswer());
        StandardError err;
        QCOMPARE(MessageBox(text, type, caption), answer);
        QCOMPARE(err.text(), written);
    }

    // A script still answers, and nothing goes to standard error.
    void scriptWinsOffscreen()
    {
        // Set up before the box is asked, so that a text written despite the script would be
        // caught; the capture must come back empty.
        StandardError err;
        MessageBoxScript script({IDNO});
        QCOMPARE(MessageBox("vraag", MB_YESNO), int(IDNO));
        QCOMPARE(script.texts(), QStringList{"vraag"});
        QCOMPARE(err.text(), QString());
    }

    // The box a person sees speaks Dutch in its standard buttons too, and a click on "Nee"
    // answers no.
    void standardButtonsInDutch_data()
    {
        QTest::addColumn<unsigned>("type");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("yes/no") << unsigned(MB_YESNO) << QStringList{"Ja", "Nee"};
        // The expected texts are in alphabetical order and not in the order on screen, since the
        // test sorts what it finds and so does not depend on the platform's button layout.
        QTest::newRow("yes/no/cancel") << unsigned(MB_YESNOCANCEL) << QStringList{"Annuleren", "Ja", "Nee"};
        QTest::newRow("ok/cancel") << unsigned(MB_OKCANCEL) << QStringList{"Annuleren", "OK"};
    }
    void standardButtonsInDutch()
    {
        QFETCH(unsigned, type);
        QFETCH(QStringList, buttons);
        // The translations have to be installed before the box is created, so that its standard
        // buttons get their texts in Dutch.
        QVERIFY(InstallQtTranslations());
        const std::unique_ptr<QMessageBox> box = CreateMessageBox("Doorgaan?", type | MB_ICONQUESTION, "Convert", nullptr);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QStringList shown;
        // Removes the ampersand that marks a button's shortcut letter, so "&Ja" would compare
        // equal to "Ja".
        for (QAbstractButton* b : box->buttons())
            shown << b->text().remove(QLatin1Char('&'));
        shown.sort();
        QCOMPARE(shown, buttons);
        // Gives null for a box without a No button, so the OK and Cancel row checks only the texts
        // and skips the click.
        if (QAbstractButton* no = box->button(QMessageBox::No)) {
            QTest::mouseClick(no, Qt::LeftButton);
            QCOMPARE(box->clickedButton(), no);
        }
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
