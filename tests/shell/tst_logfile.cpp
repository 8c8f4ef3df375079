/*
 * Tests Logfile and its rename dialog HerbenoemLogfile on real files in a temporary folder: the
 * form of an entry, the moving of a full log to another name, and the viewer with its rename,
 * delete and countdown. Expected file names come from dayName, which reads the same shifted Clock
 * that init sets. The rename dialog is modal and runs inside the click on the viewer's button, so
 * a RenameScript must exist before that click. Message boxes are answered and recorded by a
 * MessageBoxScript, which likewise has to be there first.
 */
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "shell/HerbenoemLogfile.h"
#include "shell/Logfile.h"
#include "shell/setup.h"
#include "shell/TempDirFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

using platform::Clock;
using platform::MessageBoxScript;

namespace {

// Splits at \n only, so each line keeps its \r; that is why the patterns in this test end in \r.
// "a\r\nb\r\n" gives "a\r" and "b\r".
QList<QByteArray> linesOf(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    // Removes just the empty piece after the last \n. An empty line in the log itself still
    // counts, and empty input gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Answers the rename dialogs the viewer opens, one scripted step per look.
class RenameScript : public QObject
{
public:
    using Step = std::function<void(HerbenoemLogfile*)>;
    // The timer fires in the dialog's own event loop while the test is held up in click(). Give as
    // many steps as there will be looks: a dialog that finds no step left stays open, and the
    // click never returns.
    explicit RenameScript(QList<Step> steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // With no modal window, or one of another type, the cast gives null and the step waits
            // for a later tick.
            auto* dialog = qobject_cast<HerbenoemLogfile*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || m_steps.isEmpty())
                return;
            ++m_dialogsSeen;
            // Read before the step runs, because the step may change the field or close the
            // dialog.
            m_suggestions << dialog->findChild<QLineEdit*>("1106")->text();
            // The step leaves the list before it runs, so it is used once and done() turns true as
            // soon as the last one starts. If it leaves the dialog open, the next step gets the
            // same dialog.
            m_steps.takeFirst()(dialog);
        });
        m_timer.start();
    }
    bool done() const { return m_steps.isEmpty(); }
    QStringList suggestions() const { return m_suggestions; }

    // Clears the suggestion first, or the typed name would be added to it. Children are found by
    // object name: "1106" is the name field, "1" accepts and "2" cancels.
    static void enter(HerbenoemLogfile* d, const QString& name)
    {
        auto* edit = d->findChild<QLineEdit*>("1106");
        edit->clear();
        QTest::keyClicks(edit, name);
        d->findChild<QPushButton*>("1")->click();
    }
    static void cancel(HerbenoemLogfile* d) { d->findChild<QPushButton*>("2")->click(); }

private:
    QList<Step> m_steps;
    QStringList m_suggestions;
    int m_dialogsSeen = 0;
    QTimer m_timer;
};

} // namespace

class TestLogfile : public QObject
{
    Q_OBJECT

    std::unique_ptr<InTempDir> m_dir;

    QString path(const QString& name) const { return m_dir->file(name); }
    static QDate today() { return Clock::now().date(); }
    // The name a full log gets at the given attempt on one day. For 5 March 2008, attempt 0 is
    // 05-03-08.log and attempt 1 is 05-0308A.log: the second dash makes room for the letter, so
    // the base stays at 8 characters. Attempt 26 ends in Z; 27 to 31 continue in ASCII with [, \,
    // ], ^ and _.
    static QString dayName(int attempt)
    {
        if (attempt == 0)
            return today().toString("dd-MM-yy") + ".log";
        return today().toString("dd-MMyy") + QChar(64 + attempt) + ".log";
    }
    // Matches a whole line: date with a four-digit year, time, two spaces, the message and \r. The
    // message is escaped, so its dots and question marks stand for themselves.
    static QRegularExpression entry(const QString& message)
    {
        return QRegularExpression("^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d  "
                                  + QRegularExpression::escape(message) + "\r$");
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<InTempDir>();
        // Noon, so that no test straddles midnight.
        const QDateTime noon(QDate::currentDate(), QTime(12, 0));
        // At 15:00 this shifts the clock by -10800 seconds, at 09:00 by +10800; the date stays
        // that of today.
        Clock::setOffsetSeconds(QDateTime::currentDateTime().secsTo(noon));
    }
    void cleanup()
    {
        // Offset and scale are shared by the whole process. QtTest calls cleanup after a failed
        // test too, so a scaled clock does not carry over into the next one.
        Clock::setOffsetSeconds(0);
        Clock::setScale(1.0);
        m_dir.reset();
    }

    // ---- the line ----------------------------------------------------------------------

    void lineFormat()
    {
        Logfile log;
        QCOMPARE(log.FullPath(), path("Ovelt.log"));
        QString out = "old";
        // The second may change during the write, so the stamp of the moment before and the one
        // after are both accepted.
        const QDateTime before = Clock::now();
        QVERIFY(log.WriteLog(-1, -1, QString(), QString(), &out, QString(), 63085));
        const QDateTime after = Clock::now();
        // The caller gets the bare message, in place of what the string held; the stamp is only in
        // the file.
        QCOMPARE(out, QString("Logbestand is verwijderd."));
        const QByteArray bytes = readFile(path("Ovelt.log"));
        const QStringList allowed = {
            before.toString("dd-MM-yyyy HH:mm:ss") + "  Logbestand is verwijderd.\r\n",
            after.toString("dd-MM-yyyy HH:mm:ss") + "  Logbestand is verwijderd.\r\n"};
        QVERIFY2(allowed.contains(QString::fromLatin1(bytes)), bytes.constData());
    }

    void userPartAndLineBreaks()
    {
        Logfile log;
        QString out;
        // The user name is added to the line in the file but not to the text the caller gets back.
        QVERIFY(log.WriteLog(-1, -1, "a\r\nb\nc", QString(), &out, "piet", 63083));
        // The caller's text keeps its breaks; the line has none.
        QCOMPARE(out, QString("Logbestand is herbenoemd naar a\r\nb\nc."));
        const QList<QByteArray> lines = linesOf(readFile(path("Ovelt.log")));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(entry("Logbestand is herbenoemd naar abc.  Gebruiker piet.")
                     .match(QString::fromLatin1(lines[0]))
                     .hasMatch(),
                 lines[0].constData());
    }

    void numbersOfMinusOneAreLeftOut_data()
    {
        // "%lu kB, Vrij op drive: %c:" takes a number and a character.
        QTest::addColumn<int>("num1");
        QTest::addColumn<int>("num2");
        QTest::addColumn<QString>("text1");
        QTest::addColumn<QString>("message");
        // Values that are not -1 fill the places in order, numbers before the text. Here 12 takes
        // the number's place and "/" the character's.
        QTest::newRow("first number none") << -1 << 12 << "/" << "12 kB, Vrij op drive: /:";
        QTest::newRow("second number none") << 7 << -1 << "C" << "7 kB, Vrij op drive: C:";
        // Both places are filled by numbers: 66 is the character code of B, and the text "x" is
        // not used.
        QTest::newRow("both numbers") << 7 << 66 << "x" << "7 kB, Vrij op drive: B:";
    }
    void numbersOfMinusOneAreLeftOut()
    {
        QFETCH(int, num1);
        QFETCH(int, num2);
        QFETCH(QString, text1);
        QFETCH(QString, message);
        Logfile log;
        QString out;
        QVERIFY(log.WriteLog(num1, num2, text1, QString(), &out, QString(), 103));
        QCOMPARE(out, message);
        QVERIFY(entry(message).match(QString::fromLatin1(linesOf(readFile(path("Ovelt.log")))[0])).hasMatch());
    }

    void textsAreCodePage1252()
    {
        Logfile log;
        QString out;
        // The euro sign tells the code page apart from Latin-1: code page 1252 has it as byte
        // 0x80, Latin-1 has none. The é is 0xE9 in both.
        QVERIFY(log.WriteLog(-1, -1, QString::fromUtf8("caf\u00e9 \u20ac"), QString(), &out, QString(), 63083));
        QVERIFY(readFile(path("Ovelt.log")).contains("caf\xe9 \x80."));
    }

    void logThatCannotBeWrittenTellsOncePerRun()
    {
        QVERIFY(QDir(m_dir->path()).mkdir("Ovelt.log")); // a folder where the file should be
        Logfile log;
        MessageBoxScript boxes;
        // Every attempt returns false, but only the first shows a box.
        for (int i = 0; i < 3; ++i) {
            QString out;
            QVERIFY(!log.WriteLog(-1, -1, "x.log", QString(), &out, QString(), 63083));
            // The message is there for the caller to show, failure or not.
            QCOMPARE(out, QString("Logbestand is herbenoemd naar x.log."));
        }
        QCOMPARE(boxes.texts(), QStringList({"Logbestand kan niet geopend worden " + path("Ovelt.log") + "."}));
        // The mask keeps the icon part of the box type and leaves out buttons and default button.
        QCOMPARE(boxes.shown().first().type & 0xF0u, unsigned(platform::MB_ICONEXCLAMATION));
        // A write that succeeds ends the run; the next failure tells again.
        QVERIFY(QDir(m_dir->path()).rmdir("Ovelt.log"));
        QVERIFY(log.WriteLog(-1, -1, QString(), QString(), nullptr, QString(), 63085));
        // The log just written must go first, as a folder cannot be made under the name of an
        // existing file.
        QFile::remove(path("Ovelt.log"));
        QVERIFY(QDir(m_dir->path()).mkdir("Ovelt.log"));
        QVERIFY(!log.WriteLog(-1, -1, QString(), QString(), nullptr, QString(), 63085));
        QVERIFY(!log.WriteLog(-1, -1, QString(), QString(), nullptr, QString(), 63085));
        // Five failed writes, two boxes: one for the run of three and one for the run of two.
        QCOMPARE(boxes.texts().size(), 2);
    }

    // ---- rotation ----------------------------------------------------------------------

    void rotationAtTheLimit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("rotated");
        // The limit of 1 kB is 1024 bytes and has to be exceeded: 1024 stays, 1025 is moved.
        QTest::newRow("exactly the limit") << 1024 << false;
        QTest::newRow("one byte past") << 1025 << true;
    }
    void rotationAtTheLimit()
    {
        QFETCH(int, size);
        QFETCH(bool, rotated);
        setup settings;
        settings.m_LogMaxKB = 1;
        Logfile log;
        log.SetMainFrameState(&settings, nullptr);
        const QByteArray old(size, 'o');
        QVERIFY(writeFile(path("Ovelt.log"), old));
        QVERIFY(log.WriteLog(-1, -1, QString(), QString(), nullptr, QString(), 63085));
        const QByteArray now = readFile(path("Ovelt.log"));
        QCOMPARE(QFile::exists(path(dayName(0))), rotated);
        if (!rotated) {
            // The size is judged before the entry is added, so a log of exactly 1024 bytes still
            // takes it, behind the old contents.
            QVERIFY(now.startsWith(old));
            QCOMPARE(linesOf(now.mid(size)).size(), 1);
            // The entry that crossed the limit stays in this log; the next one moves it.
            QVERIFY(log.WriteLog(-1, -1, QString(), QString(), nullptr, QString(), 63085));
            QVERIFY(QFile::exists(path(dayName(0))));
            QCOMPARE(readFile(path(dayName(0))), now);
            return;
        }
        QCOMPARE(readFile(path(dayName(0))), old);
        const QList<QByteArray> lines = linesOf(now);
        // A fresh log starts with a line naming the file the old one went to, followed by the
        // entry that caused the move.
        QCOMPARE(lines.size(), 2);
        // This first line has a form of its own, so entry() does not fit it: a two-digit year, one
        // space after the time and two before the name.
        const QRegularExpression first("^\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d Logbestand automatisch "
                                       "herbenoemd naar  "
                                       + QRegularExpression::escape(dayName(0)) + "\r$");
        QVERIFY2(first.match(QString::fromLatin1(lines[0])).hasMatch(), lines[0].constData());
        QVERIFY(entry("Logbestand is verwijderd.").match(QString::fromLatin1(lines[1])).hasMatch());
    }

    void renameModeNamesOfOneDay()
    {
        Logfile log;
        // No setup is attached here, so the limit set on the object itself counts.
        log.m_MaxKB = 0; // every entry finds the log full
        QVERIFY(log.WriteLog(-1, -1, QString(), QString(), nullptr, QString(), 63085));
        // The entry above had no log to move. Each of these three moves the log left by the one
        // before, to attempt 0, 1 and 2 in turn.
        for (int expected : {0, 1, 2}) {
            QVERIFY(log.WriteLog(-1, -1, QString(), QString(), nullptr, QString(), 63085));
            QVERIFY2(QFile::exists(path(dayName(expected))), qPrintable(dayName(expected)));
        }
        QCOMPARE(dayName(1).size(), 12); // e.g. 05-0308A.log
        QVERIFY(readFile(path("Ovelt.log")).contains(dayName(2).toLatin1()));
    }

    void backslashNameIsSkippedAndAFullDayKeepsTheLog()
    {
        Logfile log;
        log.m_MaxKB = 0;
        // Takes the plain name, A to Z and [, so that the next candidate is attempt 28, whose
        // suffix is a backslash (64 + 28 = 92).
        for (int attempt = 0; attempt <= 27; ++attempt)
            QVERIFY(writeFile(path(dayName(attempt)), "taken"));
        QVERIFY(writeFile(path("Ovelt.log"), "full\r\n"));
        QVERIFY(log.WriteLog(-1, -1, QString(), QString(), nullptr, QString(), 63085));
        QVERIFY(!QFile::exists(path(dayName(28))));
        QVERIFY(QFile::exists(path(dayName(29)))); // suffix ']'
        // Takes the last three suffixes: ], ^ and _.
        for (int attempt = 29; attempt <= 31; ++attempt)
            QVERIFY(writeFile(path(dayName(attempt)), "taken"));
        // No free name left: the log stays and grows, without a first line.
        QVERIFY(writeFile(path("Ovelt.log"), "full\r\n"));
        QVERIFY(log.WriteLog(-1, -1, QString(), QString(), nullptr, QString(), 63085));
        const QList<QByteArray> lines = linesOf(readFile(path("Ovelt.log")));
        // The old line and the new entry. A line about a move would make it three.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QByteArray("full\r"));
        QCOMPARE(readFile(path(dayName(31))), QByteArray("taken"));
    }

    void replaceModeKeepsTwoLogs()
    {
        setup settings;
        settings.m_LogMaxKB = 0;
        settings.m_LogFullAction = 1;
        Logfile log;
        log.SetMainFrameState(&settings, nullptr);
        // Entry 0 creates the log, and each later one first moves it to vorige.log, over the file
        // already there. Entry 3 therefore leaves the log of entry 2 in vorige.log and itself in
        // Ovelt.log. The number i shows up as "i kB", which tells the entries apart.
        for (int i = 0; i < 4; ++i)
            QVERIFY(log.WriteLog(i, -1, "/", QString(), nullptr, QString(), 103));
        const QStringList files = QDir(m_dir->path()).entryList({"*.log"}, QDir::Files, QDir::Name);
        QCOMPARE(files, QStringList({"Ovelt.log", "vorige.log"}));
        // vorige.log is the log as it was before the last entry.
        const QList<QByteArray> previous = linesOf(readFile(path("vorige.log")));
        QCOMPARE(previous.size(), 2);
        QVERIFY(previous[0].contains("herbenoemd naar  vorige.log"));
        QVERIFY(previous[1].contains("  2 kB"));
        QVERIFY(readFile(path("Ovelt.log")).contains("  3 kB"));
    }

    void changedSettingAppliesToTheNextEntry()
    {
        setup settings;
        Logfile log;
        // The log keeps using this setup at later entries, so the setup must outlive it; declaring
        // it first sees to that.
        log.SetMainFrameState(&settings, nullptr);
        QVERIFY(writeFile(path("Ovelt.log"), QByteArray(2000, 'o')));
        QVERIFY(log.WriteLog(-1, -1, QString(), QString(), nullptr, QString(), 63085));
        QVERIFY(!QFile::exists(path(dayName(0))));
        // The log is now over 2000 bytes, past the new limit of 1024, so the next entry moves it.
        // That entry also copies the limit into m_MaxKB, which is checked below.
        settings.m_LogMaxKB = 1;
        QVERIFY(log.WriteLog(-1, -1, QString(), QString(), nullptr, QString(), 63085));
        QVERIFY(QFile::exists(path(dayName(0))));
        QCOMPARE(log.m_MaxKB, 1);
    }

    void fixedSettingsAreUsedAsTheyAre()
    {
        setup settings; // limit 62 kB, rename mode: not to be used
        QVERIFY(QDir(m_dir->path()).mkdir("elsewhere"));
        Logfile log;
        log.SetMainFrameState(&settings, nullptr);
        log.m_FileName = "Vorozi.log";
        log.m_Directory = QString();
        log.m_FullAction = 1;
        log.m_MaxKB = 0;
        // From here the object's own name, folder, limit and action hold, and the attached setup
        // no longer overwrites them.
        log.m_FixedSettings = 1;
        // Names are relative to the current directory of the moment.
        QDir::setCurrent(path("elsewhere"));
        QVERIFY(log.WriteLog(-1, -1, QString(), QString(), nullptr, QString(), 63085));
        // The first entry creates Vorozi.log; this one finds it over 0 kB and moves it to
        // vorige.log, as m_FullAction 1 asks.
        QVERIFY(log.WriteLog(-1, -1, QString(), QString(), nullptr, QString(), 63085));
        QVERIFY(QFile::exists(path("elsewhere/Vorozi.log")));
        QVERIFY(QFile::exists(path("elsewhere/vorige.log")));
        QCOMPARE(log.m_MaxKB, 0);
        QDir::setCurrent(m_dir->path());
    }

    // ---- the viewer --------------------------------------------------------------------

    void viewerShowsTheWholeLog()
    {
        // 300 lines of 10 bytes make 3000 bytes, so three blocks of 1000 are full and the last
        // line falls in a fourth.
        QByteArray bytes;
        for (int i = 0; i < 300; ++i)
            bytes += QByteArray::number(i).rightJustified(8, '0') + "\r\n";
        // Position 1500 is in the second block, bytes 1000 to 1999. Bytes 1500 to 1999 are
        // therefore not shown, and the text goes on at 2000.
        bytes[1500] = '\0'; // ends the text of its block of 1000
        QVERIFY(writeFile(path("Ovelt.log"), bytes + "caf\xe9\r\n"));
        Logfile log;
        log.show();
        QCOMPARE(log.m_LogText, QString::fromLatin1(bytes.left(1500) + bytes.mid(2000)) + QString::fromUtf8("caf\u00e9\r\n"));
        auto* edit = log.findChild<QPlainTextEdit*>("1098");
        QVERIFY(edit->isReadOnly());
        QVERIFY(edit->toPlainText().endsWith(QString::fromUtf8("caf\u00e9\n")));
        // The document counts one closing separator, so this is the very end of the text: the
        // viewer opens at the newest entry.
        QCOMPARE(edit->textCursor().position(), edit->document()->characterCount() - 1);
        log.findChild<QPushButton*>("1")->click();
        QVERIFY(!log.isVisible());
    }

    void viewerOfAMissingLog()
    {
        Logfile log;
        log.show();
        QCOMPARE(log.m_LogText, "Logbestand kan niet geopend worden " + path("Ovelt.log") + ".");
        log.close();
    }

    void viewerClosesItselfOnlyWithFixedSettings()
    {
        // Scales the clock's timing down, so that a countdown from 30 runs out within the test.
        Clock::setScale(0.002);
        {
            Logfile log;
            log.show();
            QTest::qWait(150);
            QVERIFY(log.isVisible());
            // Still at 30 after the wait: without fixed settings the countdown does not run at
            // all.
            QCOMPARE(log.m_CloseCountdown, 30);
            log.close();
        }
        Logfile log;
        log.m_FixedSettings = 1;
        log.show();
        QVERIFY(log.isVisible());
        // The 5000 ms is only an upper bound; the wait ends as soon as the viewer closes.
        QTRY_VERIFY_WITH_TIMEOUT(!log.isVisible(), 5000);
        // Running out counts as accepting, whereas Escape rejects, as the next test shows.
        QCOMPARE(log.result(), int(QDialog::Accepted));
        QCOMPARE(log.m_CloseCountdown, 0);
    }

    void escapeEndsTheCountdown()
    {
        Clock::setScale(0.002);
        Logfile log;
        log.m_FixedSettings = 1;
        log.show();
        QTest::keyClick(&log, Qt::Key_Escape);
        QVERIFY(!log.isVisible());
        // The count is taken right after closing. If it is the same after the wait, the countdown
        // has stopped along with the window.
        const int left = log.m_CloseCountdown;
        QTest::qWait(150);
        QCOMPARE(log.m_CloseCountdown, left);
        QCOMPARE(log.result(), int(QDialog::Rejected));
    }

    void activityRestartsTheCountdown()
    {
        Logfile log;
        log.m_FixedSettings = 1;
        log.show();
        // Set low by hand, so that a restart shows as a jump back to 30.
        log.m_CloseCountdown = 3;
        QTest::mouseMove(&log, QPoint(5, 5));
        QCOMPARE(log.m_CloseCountdown, 30);
        log.m_CloseCountdown = 3;
        log.move(log.pos() + QPoint(10, 10));
        // The move may reach the window only through the event loop, so the value is awaited.
        QTRY_COMPARE(log.m_CloseCountdown, 30);
        log.close();
    }

    void renameThroughTheViewer()
    {
        setup settings;
        int idle = 5;
        Logfile log;
        log.SetMainFrameState(&settings, &idle);
        QVERIFY(log.WriteLog(-1, -1, QString(), QString(), nullptr, QString(), 63085));
        const QByteArray old = readFile(path("Ovelt.log"));
        // With the plain name of the day taken, the dialog must suggest the next one, ending in A.
        QVERIFY(writeFile(path(dayName(0)), "taken"));
        log.show();
        RenameScript script({[&](HerbenoemLogfile* d) {
            QTest::keyClicks(d->findChild<QLineEdit*>("1106"), "x");
            QCOMPARE(idle, 1800); // typing counts as activity
            // Put back to 5 so that the check after the dialog sees a new reset, not the one from
            // the typed x.
            idle = 5;
            RenameScript::enter(d, "archief");
        }});
        log.findChild<QPushButton*>("1104")->click();
        QVERIFY(script.done());
        QCOMPARE(script.suggestions(), QStringList({dayName(1).chopped(4)}));
        QCOMPARE(idle, 1800);
        // The dialog takes the name without extension; .log is added to it. The old log arrives
        // under that name unchanged.
        QCOMPARE(readFile(path("archief.log")), old);
        const QList<QByteArray> lines = linesOf(readFile(path("Ovelt.log")));
        QCOMPARE(lines.size(), 1);
        QVERIFY(entry("Logbestand is herbenoemd naar archief.log.").match(QString::fromLatin1(lines[0])).hasMatch());
        // After a rename the viewer shows only the message, without the stamp it has in the file.
        QCOMPARE(log.m_LogText, QString("Logbestand is herbenoemd naar archief.log."));
        QCOMPARE(log.findChild<QPlainTextEdit*>("1098")->toPlainText(), log.m_LogText);
        log.close();
    }

    void renameRefusals()
    {
        Logfile log;
        QVERIFY(log.WriteLog(-1, -1, QString(), QString(), nullptr, QString(), 63085));
        const QByteArray old = readFile(path("Ovelt.log"));
        QVERIFY(writeFile(path("bestaat.log"), "other"));
        log.show();
        MessageBoxScript boxes;
        // Too short: told, and asked again with a new suggestion; then an existing name.
        RenameScript script({[](HerbenoemLogfile* d) { RenameScript::enter(d, "abc"); },
                             [](HerbenoemLogfile* d) { RenameScript::enter(d, "bestaat"); }});
        log.findChild<QPushButton*>("1104")->click();
        QVERIFY(script.done());
        QCOMPARE(script.suggestions(), QStringList({dayName(0).chopped(4), dayName(0).chopped(4)}));
        QCOMPARE(boxes.texts(), QStringList({"Logbestandnaam moet groter dan 3 karakters zijn.",
                                             "Logbestand bestaat al."}));
        QCOMPARE(readFile(path("Ovelt.log")), old);
        QCOMPARE(readFile(path("bestaat.log")), QByteArray("other"));
        log.close();
    }

    void renameAcceptsOnlyAPlainFileName_data()
    {
        // Each name fits in 8 characters, the most the field holds; a longer one would be cut off
        // before the check.
        QTest::addColumn<QString>("name");
        QTest::newRow("parent folder") << "../oud";
        QTest::newRow("dots inside") << "a..b";
        QTest::newRow("leading dot") << ".verborg";
        QTest::newRow("slash") << "a/bcd";
        QTest::newRow("backslash") << "a\\bcd";
        QTest::newRow("tab") << "ab\tcd";
        // The literal is in two parts because c and d are hexadecimal digits: in one piece they
        // would be read as part of the \x escape.
        QTest::newRow("escape") << QString("ab\x1b" "cd");
    }
    void renameAcceptsOnlyAPlainFileName()
    {
        QFETCH(QString, name);
        Logfile log;
        QVERIFY(log.WriteLog(-1, -1, QString(), QString(), nullptr, QString(), 63085));
        // The listing is compared again at the end, so a file made, moved or removed in this
        // folder would show.
        const QStringList before = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        log.show();
        MessageBoxScript boxes;
        bool stayedOpen = false;
        RenameScript script({[&](HerbenoemLogfile* d) {
                                 auto* edit = d->findChild<QLineEdit*>("1106");
                                 // Set directly and not typed, since a typed tab or Escape would
                                 // act on the dialog and not end up in the field.
                                 edit->setText(name);
                                 d->findChild<QPushButton*>("1")->click();
                             },
                             [&](HerbenoemLogfile* d) {
                                 // A newly opened dialog would show a suggestion, so finding the
                                 // refused name proves that the same dialog stayed open with its
                                 // input.
                                 stayedOpen = d->findChild<QLineEdit*>("1106")->text() == name;
                                 // Cancelling ends the modal dialog; without it the click below
                                 // would not return.
                                 RenameScript::cancel(d);
                             }});
        log.findChild<QPushButton*>("1104")->click();
        QVERIFY(script.done());
        QVERIFY(stayedOpen);
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY(boxes.texts().first().startsWith("Logbestandnaam mag alleen een bestandsnaam zijn"));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        log.close();
    }

    void plainFileNames()
    {
        QVERIFY(HerbenoemLogfile::IsPlainFileName("05-0308A"));
        QVERIFY(HerbenoemLogfile::IsPlainFileName("oud.v2"));
        QVERIFY(HerbenoemLogfile::IsPlainFileName(QString::fromUtf8("caf\u00e9")));
        QVERIFY(!HerbenoemLogfile::IsPlainFileName(".."));
        // 0x7F is a control character as well, though it lies above the printable ASCII range.
        QVERIFY(!HerbenoemLogfile::IsPlainFileName(QString("a") + QChar(0x7F)));
    }

    void renameDialogLimitsAndActivity()
    {
        setup settings;
        settings.m_AutoDisconnectMinutes = 2;
        int idle = 0;
        HerbenoemLogfile dialog(&settings, &idle);
        // Has to be set before show(), which puts it in the field.
        dialog.m_NewName = "05-03-08";
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QString("Herbenoemen logbestand"));
        auto* edit = dialog.findChild<QLineEdit*>("1106");
        QCOMPARE(edit->text(), QString("05-03-08"));
        QCOMPARE(edit->maxLength(), 8);
        // Cleared once the dialog is up, so that the value below can only come from the button: 2
        // minutes times 60 is 120.
        idle = 0;
        dialog.findChild<QPushButton*>("2")->click();
        QCOMPARE(idle, 120);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void renameOfAMissingLogIsReported()
    {
        Logfile log;
        log.show();
        MessageBoxScript boxes;
        // The dialog opens even without a log; only the rename itself fails. The failure is shown
        // but not logged, as an entry would have created Ovelt.log.
        RenameScript script({[](HerbenoemLogfile* d) { RenameScript::enter(d, "archief"); }});
        log.findChild<QPushButton*>("1104")->click();
        QVERIFY(script.done());
        QCOMPARE(boxes.texts(), QStringList({"Logbestand kan niet herbenoemd worden naar archief.log."}));
        QVERIFY(!QFile::exists(path("archief.log")));
        QVERIFY(!QFile::exists(path("Ovelt.log")));
        log.close();
    }

    void deleteThroughTheViewer()
    {
        Logfile log;
        for (int i = 0; i < 3; ++i)
            QVERIFY(log.WriteLog(-1, -1, QString(), QString(), nullptr, QString(), 63083));
        const QByteArray old = readFile(path("Ovelt.log"));
        log.show();
        {
            // Lives in its own block, so that this script is gone before the one that answers yes
            // is made.
            MessageBoxScript no({platform::IDNO});
            log.findChild<QPushButton*>("1105")->click();
            QCOMPARE(no.texts(), QStringList({"Wilt u werkelijk het logbestand verwijderen?"}));
            QCOMPARE(no.shown().first().type,
                     unsigned(platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_DEFBUTTON2));
            QCOMPARE(readFile(path("Ovelt.log")), old);
        }
        MessageBoxScript yes({platform::IDYES});
        log.findChild<QPushButton*>("1105")->click();
        const QList<QByteArray> lines = linesOf(readFile(path("Ovelt.log")));
        // The three old entries are gone, and a new log starts with the line about the deletion.
        QCOMPARE(lines.size(), 1);
        QVERIFY(entry("Logbestand is verwijderd.").match(QString::fromLatin1(lines[0])).hasMatch());
        QCOMPARE(log.m_LogText, QString("Logbestand is verwijderd."));
        log.close();
    }
};

QTEST_MAIN(TestLogfile)
#include "tst_logfile.moc"
