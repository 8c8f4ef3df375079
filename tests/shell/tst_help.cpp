/*
 * Checks the built help page against its source fragments, then starts the application in this
 * process and sends it help commands. The page tests only read text: order, contents links and
 * link targets. The command tests go through start(), which sets the help path before
 * InitInstance() and returns a Started that owns the application and its surroundings.
 * MessageBoxScript then gives the messages shown and DesktopOpenScript the addresses that were to
 * be opened, so the outcome is read from those two records.
 */
#include "datastore/DataSource.h"
#include "platform/DesktopOpen.h"
#include "platform/MessageBox.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/TempDirFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

using namespace platform;

// The help file the build puts beside Ovelt, and the help commands that open it.
class TestHelp : public QObject
{
    Q_OBJECT

    const QString m_shipped = QStringLiteral(OVELT_HELP_FILE);

    // The program's help path as start-up makes it for the program beside the shipped file.
    static QString programHelpPath(const QString& helpFile)
    {
        const QFileInfo info(helpFile);
        // For a file /x/Ovelt.html this gives /x/Ovelt.hlp; start-up itself turns that into the
        // .html name, as helpFileBesideTheProgramShowsNoBox() checks.
        return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".hlp");
    }

    // Owns one started application. The destructor ends the application and then clears the data
    // source; the members left after that go in reverse order, the message script before the
    // folder.
    struct Started
    {
        std::unique_ptr<InTempDir> dir = std::make_unique<InTempDir>();
        std::unique_ptr<MessageBoxScript> boxes = std::make_unique<MessageBoxScript>();
        std::unique_ptr<COrvelixApp> app = std::make_unique<COrvelixApp>();
        bool ok = false;
        ~Started()
        {
            if (app)
                app->ExitInstance();
            app.reset();
            datastore::DataSource::setCurrent(nullptr);
        }
    };
    static std::unique_ptr<Started> start(const QString& helpFile)
    {
        auto s = std::make_unique<Started>();
        datastore::DataSource::setCurrent(nullptr);
        // Has to be set before InitInstance(), which looks for the help file from this path.
        s->app->m_pszHelpFilePath = programHelpPath(helpFile);
        // The result is kept instead of checked here, because QVERIFY returns without a value and
        // cannot be used in a function that returns one. Each caller checks ok first.
        s->ok = s->app->InitInstance();
        return s;
    }

private Q_SLOTS:
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }

    // Every fragment, whole and in the order of its number, after a table of contents that
    // links to each section.
    void shippedFileHoldsEveryFragmentInOrder()
    {
        QVERIFY2(QFileInfo::exists(m_shipped), qPrintable(m_shipped));
        QCOMPARE(QFileInfo(m_shipped).fileName(), QString("Ovelt.html"));
        const QString page = QString::fromUtf8(readFile(m_shipped));
        QVERIFY(page.startsWith("<!DOCTYPE html>"));
        QVERIFY(page.trimmed().endsWith("</html>"));

        QStringList fragments = QDir(QStringLiteral(OVELT_HELP_SOURCES)).entryList({"*.html"}, QDir::Files);
        // By their numbers (10 before 100), as the build orders them; a collator's numeric
        // mode is not there in every locale.
        std::sort(fragments.begin(), fragments.end(), [](const QString& a, const QString& b) {
            // The number is the part before the first dash, so 20-x comes before 100-y, which
            // plain text order would reverse. Equal numbers fall back on the whole name.
            const int na = a.section(QLatin1Char('-'), 0, 0).toInt();
            const int nb = b.section(QLatin1Char('-'), 0, 0).toInt();
            return na != nb ? na < nb : a < b;
        });
        // Guards against a wrong or empty source folder, with which the loop below would pass
        // without comparing anything.
        QVERIFY(fragments.size() >= 9);
        QCOMPARE(fragments.first(), QString("10-starting.html"));

        // Anchored at the start of the text, so a fragment has to open with its section and
        // heading. The captures are the id and the heading, which has to be free of inner tags.
        static const QRegularExpression sectionId("^<section id=\"([A-Za-z0-9_-]+)\">\\s*<h2>([^<]+)</h2>");
        const qsizetype contentsEnd = page.indexOf("</nav>");
        QVERIFY(contentsEnd > 0);
        // The search starts behind the table of contents and moves past each fragment found, so a
        // fragment that is out of order is not found again from there.
        qsizetype at = contentsEnd;
        QStringList ids;
        for (const QString& name : fragments) {
            const QString text = QString::fromUtf8(readFile(QDir(QStringLiteral(OVELT_HELP_SOURCES)).filePath(name)));
            const auto match = sectionId.match(text);
            QVERIFY2(match.hasMatch(), qPrintable(name));
            QVERIFY2(!ids.contains(match.captured(1)), qPrintable(name));
            ids << match.captured(1);
            const qsizetype found = page.indexOf(text, at);
            // A missing fragment gives -1 and fails here as well. The strict comparison also asks
            // for at least one character between two fragments.
            QVERIFY2(found > at, qPrintable(name));
            at = found + text.size();
            const QString link = QStringLiteral("<a href=\"#%1\">%2</a>").arg(match.captured(1), match.captured(2));
            // The link has to repeat the heading exactly and stand before the end of the contents;
            // the same link further down the page does not count.
            const qsizetype linked = page.indexOf(link);
            QVERIFY2(linked > 0 && linked < contentsEnd, qPrintable(link));
        }
    }

    // A link inside the guide lands on a section of it, and the page says it is Dutch so that
    // the browser reads and hyphenates it as such.
    void shippedFileLinksLandOnItsSections()
    {
        const QString page = QString::fromUtf8(readFile(m_shipped));
        QVERIFY(page.contains("<html lang=\"nl\">"));
        static const QRegularExpression idAttr("\\bid=\"([A-Za-z0-9_-]+)\"");
        // All ids are gathered before any link is looked at, so a link may point forward as well
        // as back.
        QStringList ids;
        for (auto it = idAttr.globalMatch(page); it.hasNext();)
            ids << it.next().captured(1);
        // The target may be empty in this pattern on purpose of the check: a bare # is captured as
        // an empty name, which is never among the ids, and fails.
        static const QRegularExpression link("href=\"#([^\"]*)\"");
        int links = 0;
        for (auto it = link.globalMatch(page); it.hasNext(); ++links) {
            const QString target = it.next().captured(1);
            QVERIFY2(ids.contains(target), qPrintable(target));
        }
        // Without this a page that has no internal links would pass, as the loop would not run.
        QVERIFY(links > 0);
    }

    void helpFileBesideTheProgramShowsNoBox()
    {
        auto s = start(m_shipped);
        QVERIFY(s->ok);
        QCOMPARE(s->boxes->texts(), QStringList());
        // The path went in with .hlp and has to come out as the existing .html file.
        QCOMPARE(s->app->m_pszHelpFilePath, m_shipped);
        CMainFrame* frame = s->app->GetMainFrame();
        QVERIFY(frame && frame->isVisible());
        QVERIFY(frame->windowState() & Qt::WindowMaximized);
    }

    void helpCommandOpensTheShippedFile_data()
    {
        QTest::addColumn<unsigned>("command");
        QTest::newRow("Help (F1), 57667") << 57667u;
        QTest::newRow("help finder, 57671") << 57671u;
        QTest::newRow("Inhoud (Alt+F1), 57670") << 57670u;
    }
    void helpCommandOpensTheShippedFile()
    {
        QFETCH(unsigned, command);
        auto s = start(m_shipped);
        QVERIFY(s->ok);
        // Made after the start, so it records only what the command opens.
        DesktopOpenScript desktop;
        QVERIFY(s->app->GetMainFrame()->RouteCommand(command));
        QCOMPARE(desktop.opened(), QList<QUrl>{QUrl::fromLocalFile(m_shipped)});
        QCOMPARE(s->boxes->texts(), QStringList());
    }

    // A browser that cannot be started says so, naming the file.
    void browserThatCannotStartSaysSo()
    {
        auto s = start(m_shipped);
        QVERIFY(s->ok);
        // With false the opening is reported as failed. The attempt is still recorded, which is
        // why one address is expected next to the message.
        DesktopOpenScript desktop(false);
        QVERIFY(s->app->GetMainFrame()->RouteCommand(57667));
        QCOMPARE(desktop.opened().size(), 1);
        QCOMPARE(s->boxes->texts(),
                 QStringList{"Het helpbestand kan niet in de browser geopend worden:\r\n" + m_shipped});
    }

    // Gone since the start: the missing-file message again, and no browser for nothing.
    void helpFileGoneSinceStart()
    {
        QTemporaryDir folder;
        // A copy in its own folder can be removed without taking the shipped file away from the
        // other tests.
        const QString copy = folder.filePath("Ovelt.html");
        QVERIFY(QFile::copy(m_shipped, copy));
        auto s = start(copy);
        QVERIFY(s->ok);
        // Nothing was shown at the start, so the single message expected at the end comes from the
        // command.
        QCOMPARE(s->boxes->texts(), QStringList());
        QVERIFY(QFile::remove(copy));
        DesktopOpenScript desktop;
        QVERIFY(s->app->GetMainFrame()->RouteCommand(57670));
        QVERIFY(desktop.opened().isEmpty());
        QCOMPARE(s->boxes->texts(), QStringList{"Help file not found:\r\n" + copy});
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
