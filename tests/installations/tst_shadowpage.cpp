/*
 * Follows stored functions from the database into the grid of the installation form and back,
 * through edits, prints and the export. The tests start the program on a seeded SQLite database
 * with a tree entry selected, then raise the grid's edit signals, type real keys or send commands.
 * Function n takes grid rows 3n to 3n + 2 (header, values, thin separator), and the row numbers
 * used here rest on that. A stored edit is checked in the Functies table, its change mark, the
 * cell colour and the log. Prints go to a PDF and dialogs are answered by a script or a timer, so
 * no operator is needed.
 */
#include "WindowFixture.h"
#include "datastore/DatabaseFixture.h"

#include "common/CGridCtrl.h"
#include "installations/FuncsExport.h"
#include "installations/Inst_geg.h"
#include "installations/Inst_kz.h"
#include "link/ModelFamily.h"
#include "platform/FileDialog.h"
#include "shell/CMainFrame.h"
#include "shell/Logfile.h"
#include "shell/setup.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

// The program on a fresh SQLite database with the seed rows, the entry selected, as w.
#define START_SEEDED(w, ...)                                                                       \
    FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));                              \
    seed(db);                                                                                      \
    const auto w##Program = started(db, __VA_ARGS__);                                              \
    QVERIFY(w##Program);                                                                           \
    WindowFixture& w = *w##Program

// The shadow page of the installation form: the stored functions of the shown subgroup, three
// rows each, with their change and alarm colours, the edit rules, a stored edit, printing and
// the export of the installation's functions.
class TestShadowPage : public QObject
{
    Q_OBJECT

    DatabaseFixture m_fixture;

    // Texts follow from the function number, so number 2 gives "Links 2", "Rechts 2" and "Functie
    // 2" and a cell shows which function filled it. The last text, input function 4, is left empty
    // for all functions, which the edit rules rely on.
    static long addFunction(const std::shared_ptr<datastore::DataSource>& db, long subgroup, int nr,
                            quint8 changed, const QString& inv3, const QString& inv4,
                            const QString& ing3)
    {
        return DatabaseFixture::addFunction(
            db, subgroup, nr,
            {QStringLiteral("Links %1").arg(nr), QStringLiteral("Rechts %1").arg(nr),
             QStringLiteral("Functie %1").arg(nr), inv3, inv4, ing3, QString()},
            changed);
    }

    // Ketelhuis (QM8A, 12): subsystem 1 with KL:00 holding functions 0 to 2, DI:00 holding
    // function 0 and the empty KL:01, and a Seralo subsystem 0 with SE:00 holding functions 0
    // and 1. Zwembad (QM7B, 30): KL:00 with function 0.
    static void seed(const std::shared_ptr<datastore::DataSource>& db)
    {
        // The model decides what may be edited: input functions can be changed on Ketelhuis, but
        // not on Zwembad with its QM7B.
        QVERIFY(DatabaseFixture::addInstallation(db, 12, "Ketelhuis", "QM8A"));
        QVERIFY(DatabaseFixture::addInstallation(db, 30, "Zwembad", "QM7B"));
        const long s1 = DatabaseFixture::addSubsystem(db, 12, 1, "Ketel");
        // The last argument matches the highest function number added below, 2 here, 0 for DI:00
        // and 1 for SE:00; the empty KL:01 gets 0 as well.
        const long kl = DatabaseFixture::addSubgroup(db, s1, "KL:00", "Ketelgroep", "Ketel", 2);
        QVERIFY(addFunction(db, kl, 0, 0x06, "Alarm", "AlarmB", "KL:00:01") > 0);
        QVERIFY(addFunction(db, kl, 1, 0x00, "12 B", "3.5", "***") > 0);
        QVERIFY(addFunction(db, kl, 2, 0x28, "20.5", "AAN", "DI:00:01") > 0);
        const long di = DatabaseFixture::addSubgroup(db, s1, "DI:00", "Ingangen", "Ingang", 0);
        QVERIFY(addFunction(db, di, 0, 0x00, "1", "0", "KL:00:02") > 0);
        QVERIFY(DatabaseFixture::addSubgroup(db, s1, "KL:01", "Leeg", "Ketel", 0) > 0);
        const long s0 = DatabaseFixture::addSubsystem(db, 12, 0, "Seralo");
        // The type column is filled by an update afterwards, since addSubsystem is given just the
        // installation, number and name.
        QVERIFY(DatabaseFixture::exec(db, "UPDATE Subsystems SET Brix_type = ? WHERE SubsysID = ?",
                                      {"Seralo", qlonglong(s0)}));
        const long se = DatabaseFixture::addSubgroup(db, s0, "SE:00", "Seralo", "Seralo", 1);
        QVERIFY(addFunction(db, se, 0, 0, "", "", "") > 0);
        QVERIFY(addFunction(db, se, 1, 0, "", "", "") > 0);
        const long z = DatabaseFixture::addSubsystem(db, 30, 1, "Ketel");
        const long zk = DatabaseFixture::addSubgroup(db, z, "KL:00", "Ketelgroep", "Ketel", 0);
        QVERIFY(addFunction(db, zk, 0, 0, "1", "2", "KL:00:02") > 0);
    }

    // These paths have to match the tree's texts to the character, including the three blanks
    // before a one-digit subsystem number.
    static inline const QStringList kKetel{"Ketelhuis", "Ketel   1", "KL:00 Ketelgroep"};
    static inline const QStringList kSeralo{"Ketelhuis", "Seralo   0", "SE:00 Seralo"};

    // Ovelt started on the database with the entry selected, the files written into its data
    // folder first; null when it did not start.
    static std::unique_ptr<WindowFixture>
    started(const std::shared_ptr<datastore::DataSource>& db, const QStringList& entry,
            const QList<std::pair<QString, QByteArray>>& files = {})
    {
        // The caller owns the fixture and has to keep it for the whole test, as the form and grid
        // pointers taken from it belong to the running program.
        auto w = std::make_unique<WindowFixture>(db);
        for (const auto& [name, bytes] : files)
            w->writeFile(name, bytes);
        if (!w->start())
            return nullptr;
        w->select(entry);
        return w;
    }
    // Sends prints to a file instead of a printer; the bare file name ends up in the data folder,
    // where the tests look for it with path.
    static inline const std::pair<QString, QByteArray> kPdfPrinter{
        "Site.ini", "[Printer]\r\nPdfFile=schaduw.pdf\r\n"};

    // Asks the grid's listeners whether a cell may be edited. The answer comes back through the
    // pointer while emit is still running: 0 allows the edit and -1 refuses it. As result starts
    // at 0, a cell that no listener refuses counts as allowed.
    static int beginEdit(CGridCtrl* grid, int row, int column)
    {
        int result = 0;
        emit grid->beginLabelEdit(row, column, &result);
        return result;
    }

    // Gives an empty text when the log cannot be opened, so a contains check on it then fails, but
    // a check that a line is absent passes.
    static QString logText(WindowFixture& w)
    {
        QFile log(w.frame()->GetLogfile()->FullPath());
        return log.open(QIODevice::ReadOnly) ? QString::fromLatin1(log.readAll()) : QString();
    }

    // Reads a PDF back as text with the layout kept, waiting at most ten seconds. If the tool is
    // missing or fails, the result is empty rather than an error, which is why printsTheShownGrid
    // checks for the tool first.
    static QString pdfText(const QString& pdf)
    {
        QProcess process;
        process.start(QStandardPaths::findExecutable("pdftotext"), {"-layout", pdf, "-"});
        process.waitForFinished(10000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The export dialog runs modally: once it has written everything, its texts are noted and
    // it is closed, as the operator closes it.
    static void closeExportWhenDone(QStringList* texts)
    {
        // The timer has to be started before the export command, because that command returns only
        // after the dialog has closed; the ticks arrive in the dialog's own event loop. It has no
        // parent and removes itself at the end.
        auto* poll = new QTimer;
        poll->setInterval(5);
        // texts is kept as a pointer and written on a later tick, so the caller's list has to
        // outlive the timer. The tick count lives inside the lambda, which is therefore mutable.
        QObject::connect(poll, &QTimer::timeout, poll, [poll, texts, ticks = 0]() mutable {
            auto* dialog = qobject_cast<FuncsExport*>(QApplication::activeModalWidget());
            // 2000 ticks of 5 ms are about ten seconds; after that the dialog is closed even while
            // running, so that a stuck export fails the test instead of blocking it.
            const bool givenUp = ++ticks > 2000;
            if (!givenUp && (!dialog || dialog->Running()))
                return;
            // After giving up there may be no dialog at all; then texts stays empty and only the
            // timer goes.
            if (dialog) {
                *texts = {dialog->CountText(), dialog->StateText()};
                dialog->reject();
            }
            poll->deleteLater();
        });
        poll->start();
    }

private Q_SLOTS:
    void fillsThreeRowsPerFunction()
    {
        START_SEEDED(w, kKetel);
        CGridCtrl* g = w.form()->grid();
        // From the start the grid covers the form, not the rectangle it was made with.
        QCOMPARE(g->geometry(), QRect(QPoint(0, 0), w.form()->size()));
        // Three functions of three rows each make 9; function 1 therefore starts at row 3 and
        // function 2 has its values in row 7.
        QCOMPARE(g->GetRowCount(), 9);
        QCOMPARE(g->GetItemText(0, 0), QString("KL:00:00"));
        QCOMPARE(g->GetItemText(0, 1), QString("Links 0"));
        QCOMPARE(g->GetItemText(0, 2), QString("Rechts 0"));
        QCOMPARE(g->GetItemText(1, 0), QString("Functie 0"));
        QCOMPARE(g->GetItemText(1, 3), QString("KL:00:01"));
        QCOMPARE(g->GetItemText(3, 0), QString("KL:00:01"));
        // The third row of a function is a separator two pixels high without text.
        QCOMPARE(g->GetRowHeight(2), 2);
        QCOMPARE(g->GetItemText(2, 0), QString());
        // Changed bits 0x06: description and line 3 blue; 0x28: line 4 and input 4.
        const COLORREF blue = RGB(0, 0, 255);
        // Row 1 belongs to function 0 with mark 0x06 and row 7 to function 2 with mark 0x28.
        // Neither holds 0x10, the bit that an edit of input function 3 adds, so column 3 of row 7
        // is not blue.
        QCOMPARE(g->GetItemFgColour(1, 0), blue);
        QCOMPARE(g->GetItemFgColour(1, 1), blue);
        QVERIFY(g->GetItemFgColour(1, 2) != blue);
        QCOMPARE(g->GetItemFgColour(7, 2), blue);
        QCOMPARE(g->GetItemFgColour(7, 4), blue);
        QVERIFY(g->GetItemFgColour(7, 3) != blue);
        // Alarm classes of lines 3 and 4.
        QCOMPARE(g->GetItemBkColour(1, 1), RGB(255, 0, 0));
        // The class follows from the value: "Alarm" is red, "AlarmB" green, "12 B" yellow and the
        // plain number 3.5 grey.
        QCOMPARE(g->GetItemBkColour(1, 2), RGB(0, 255, 0));
        QCOMPARE(g->GetItemBkColour(4, 1), RGB(255, 255, 0));
        QCOMPARE(g->GetItemBkColour(4, 2), RGB(220, 220, 220));

        // An empty subgroup empties the grid.
        w.select({"Ketelhuis", "Ketel   1", "KL:01 Leeg"});
        QCOMPARE(g->GetRowCount(), 0);
    }

    void addressNamesTheSubsystemWhereTheLanNeedsIt_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("highestLan");
        QTest::addColumn<QString>("address");
        // The prefix 01 is subsystem 1 in two digits. The two large models below each miss one
        // condition: 5.00 is not above 5.00, and a highest LAN address of 1 leaves no second
        // station.
        QTest::newRow("large above 5.00 on a LAN") << "QM9B"
                                                   << "5.10" << 2 << "01KL:00:00";
        QTest::newRow("large at 5.00") << "QM8A"
                                       << "5.00" << 2 << "KL:00:00";
        QTest::newRow("large alone") << "QM8C"
                                     << "5.10" << 1 << "KL:00:00";
        // A QM5 gets the prefix without any version, whereas the small QM7B below goes without it
        // even at 5.10 on a LAN.
        QTest::newRow("QM5 on a LAN") << "QM5A"
                                      << "" << 3 << "01KL:00:00";
        QTest::newRow("small on a LAN") << "QM7B"
                                        << "5.10" << 2 << "KL:00:00";
    }
    void addressNamesTheSubsystemWhereTheLanNeedsIt()
    {
        QFETCH(QString, model);
        QFETCH(QString, version);
        QFETCH(int, highestLan);
        QFETCH(QString, address);
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        seed(db);
        QVERIFY(DatabaseFixture::exec(
            db,
            "UPDATE Installaties SET Brix_type = ?, Versie = ?, Hoogste_lan_adress = ? "
            "WHERE InstalNr = 12",
            {model, version, highestLan}));
        // START_SEEDED cannot be used here: the installation row has to be changed after seeding
        // but before the program starts and reads it.
        auto program = started(db, kKetel);
        QVERIFY(program);
        WindowFixture& w = *program;
        CGridCtrl* g = w.form()->grid();
        QCOMPARE(g->GetItemText(0, 0), address);
        // Row 6 is the header of function 2, so the expected address is the first one with its
        // last two digits replaced: 01KL:00:00 becomes 01KL:00:02.
        QCOMPARE(g->GetItemText(6, 0), address.left(address.size() - 2) + "02");

        // An edit finds its function by the address's last two digits.
        if (!IsLargeOrQM5(model))
            return;
        // The new text has to be in the cell before the signal is raised, since the signal carries
        // only the row and column.
        g->SetItemText(7, 3, "DI:00:07");
        int result = 0;
        emit g->endLabelEdit(7, 3, &result);
        // Looking the row up by '20.5' proves that function 2 was written, with or without the
        // prefix in its address.
        QCOMPARE(DatabaseFixture::value(db, "SELECT Ingfun_3 FROM Functies WHERE Invoer_3 = "
                                            "'20.5'")
                     .toString(),
                 QString("DI:00:07"));
        QVERIFY(w.boxes().texts().isEmpty());
    }

    void seraloShowsTwoColumns()
    {
        START_SEEDED(w, kKetel);
        CGridCtrl* g = w.form()->grid();
        // A fixed width makes the sum at the end predictable; the entry is then selected again so
        // that its columns are set at this width.
        w.form()->resize(700, 500);
        w.select(kKetel);
        QVERIFY(g->GetColumnWidth(2) > 0);
        // Switching to the Seralo subsystem gives column 0 the former widths of columns 0 and 1
        // plus one. A resize works it out differently, as sizeFitsTheColumns shows.
        const int wide = g->GetColumnWidth(0) + g->GetColumnWidth(1) + 1;
        w.select(kSeralo);
        QCOMPARE(g->GetRowCount(), 6);
        QCOMPARE(g->GetColumnWidth(0), wide);
        QVERIFY(g->GetColumnWidth(1) > 0);
        // Unused columns keep their place in the grid with width 0, so the column numbers do not
        // shift.
        for (int c = 2; c < 5; ++c)
            QCOMPARE(g->GetColumnWidth(c), 0);
        // Back on another subsystem: five columns that fit the grid.
        w.select(kKetel);
        int sum = 0;
        for (int c = 0; c < 5; ++c) {
            QVERIFY(g->GetColumnWidth(c) > 0);
            sum += g->GetColumnWidth(c);
        }
        QCOMPARE(g->width(), 700);
        // The columns share the form width less 18, here 682; five pixels either way leave room
        // for rounding over five columns.
        QVERIFY2(sum <= 700 - 18 + 5 && sum >= 700 - 18 - 5, qPrintable(QString::number(sum)));
    }

    void editRules_data()
    {
        QTest::addColumn<QStringList>("entry");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("result");
        const QStringList di{"Ketelhuis", "Ketel   1", "DI:00 Ingangen"};
        // Row 1 holds the values of function 0 and row 4 those of function 1. Input functions sit
        // in columns 3 and 4, and an edit needs one that is already filled in.
        QTest::newRow("input function 3") << kKetel << 1 << 3 << 0;
        // Function 1 was seeded with *** as its input function 3, which is refused like an empty
        // one.
        QTest::newRow("input function shown as ***") << kKetel << 4 << 3 << -1;
        QTest::newRow("empty input function 4") << kKetel << 1 << 4 << -1;
        QTest::newRow("description") << kKetel << 1 << 0 << -1;
        QTest::newRow("value of line 3") << kKetel << 1 << 1 << -1;
        QTest::newRow("value of line 4") << kKetel << 1 << 2 << -1;
        QTest::newRow("header row") << kKetel << 0 << 3 << -1;
        QTest::newRow("header row address") << kKetel << 0 << 0 << -1;
        // The cell holds KL:00:02, so it is the model that refuses here, not an empty input
        // function.
        QTest::newRow("QM7B input function")
            << QStringList{"Zwembad", "Ketel   1", "KL:00 Ketelgroep"} << 1 << 3 << -1;
        // Descriptions can be edited only in the Seralo subgroup, and there not for function 0:
        // row 4 is SE:00:01, row 1 is SE:00:00.
        QTest::newRow("description of SE:00:01") << kSeralo << 4 << 0 << 0;
        QTest::newRow("description of SE:00:00") << kSeralo << 1 << 0 << -1;
        QTest::newRow("input-output group description") << di << 1 << 0 << -1;
        QTest::newRow("input-output group input function") << di << 1 << 3 << 0;
        QTest::newRow("input-output group value of line 3") << di << 1 << 1 << -1;
    }
    void editRules()
    {
        QFETCH(QStringList, entry);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, result);
        START_SEEDED(w, entry);
        // The attempt itself counts as an action of the operator, so the countdown goes back to 7
        // x 60 = 420 for refused cells too.
        w.frame()->GetSetup()->m_AutoDisconnectMinutes = 7;
        *w.frame()->GetIdleCountdown() = 5;
        QCOMPARE(beginEdit(w.form()->grid(), row, column), result);
        QCOMPARE(*w.frame()->GetIdleCountdown(), 420);
    }

    void editIsStoredWithItsMarkAndLogLine()
    {
        START_SEEDED(w, kKetel);
        CGridCtrl* g = w.form()->grid();
        const QString logPath = w.frame()->GetLogfile()->FullPath();
        // A new QFileInfo is made on each call, because an existing one may keep the size it read
        // before.
        const auto logSize = [&] { return QFileInfo(logPath).size(); };
        const auto before = logSize();

        // The same text again writes and logs nothing.
        int result = 0;
        // The cell still holds KL:00:01 as filled, so the mark has to stay 0x06 without the 0x10
        // of a changed input function 3.
        emit g->endLabelEdit(1, 3, &result);
        QCOMPARE(logSize(), before);
        QCOMPARE(DatabaseFixture::value(db, "SELECT Veranderd FROM Functies WHERE FunctieNr = 0 "
                                            "AND Ingfun_3 = 'KL:00:01'")
                     .toInt(),
                 0x06);

        // Input function 4 of this function is empty and beginLabelEdit would refuse it; the test
        // raises only the end signal and so checks the storing by itself.
        g->SetItemText(7, 4, "KL:00:02");
        emit g->endLabelEdit(7, 4, &result);
        const auto row = DatabaseFixture::rows(
            db, "SELECT Ingfun_4, Veranderd FROM Functies WHERE FunctieNr = 2 AND "
                "Invoer_3 = '20.5'");
        QCOMPARE(row.size(), 1);
        QCOMPARE(row[0][0].toString(), QString("KL:00:02"));
        // The seeded mark 0x28 already covers input function 4, so this edit leaves it as it was.
        QCOMPARE(row[0][1].toInt(), 0x28);
        QCOMPARE(g->GetItemFgColour(7, 4), RGB(0, 0, 255));

        g->SetItemText(7, 3, "DI:00:05");
        emit g->endLabelEdit(7, 3, &result);
        // Changing input function 3 adds 0x10 to the mark and keeps the earlier bits: 0x28 | 0x10
        // = 0x38.
        QCOMPARE(DatabaseFixture::value(db, "SELECT Veranderd FROM Functies WHERE Invoer_3 = "
                                            "'20.5'")
                     .toInt(),
                 0x38);
        const QString text = logText(w);
        QVERIFY2(text.contains("In installatie 12 Ketelhuis ingangsfunctie 4 van functie "
                               "KL:00-02 in schaduwbestand gewijzigd naar KL:00:02."),
                 qPrintable(text.right(400)));
        QVERIFY(text.contains("ingangsfunctie 3 van functie KL:00:02 in schaduwbestand "
                              "gewijzigd naar DI:00:05."));
        QVERIFY(w.boxes().texts().isEmpty());
    }

    // The operator types into the cell on the shown page: the edit goes to the shadow file.
    void typedInputFunctionIsStored()
    {
        START_SEEDED(w, kKetel);
        // The grid is hidden on the installation page and could not take the keyboard focus, so
        // the shadow page has to come up first.
        QVERIFY(w.tree()->OnCmdMsg(32863));
        CGridCtrl* g = w.form()->grid();
        QVERIFY(!g->isHidden());
        g->window()->activateWindow();
        // Focus is given only within an active window; without this wait the lookup of the editor
        // through focusWidget could fail.
        QVERIFY(QTest::qWaitForWindowActive(g->window()));
        g->setFocus();
        g->SetFocusCell(1, 3);
        QTest::keyClick(g, 'A');
        QLineEdit* editor = nullptr;
        // The first key opens the editor, which is found as the widget that then has the focus.
        // The macro keeps trying until it is there.
        QTRY_VERIFY((editor = qobject_cast<QLineEdit*>(QApplication::focusWidget())));
        // Whatever the editor holds by now is selected, so the typed address replaces it instead
        // of being added to it.
        editor->selectAll();
        QTest::keyClicks(editor, "AI:00:03");
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(DatabaseFixture::value(db, "SELECT Ingfun_3 FROM Functies WHERE Invoer_3 "
                                                "= 'Alarm'")
                         .toString(),
                     QString("AI:00:03"));
        // Function 0 started with 0x06, and the edit of input function 3 makes it 0x16.
        QCOMPARE(DatabaseFixture::value(db, "SELECT Veranderd FROM Functies WHERE Invoer_3 = "
                                            "'Alarm'")
                     .toInt(),
                 0x16);
        QCOMPARE(g->GetItemFgColour(1, 3), RGB(0, 0, 255));
        QVERIFY(logText(w).contains("ingangsfunctie 3 van functie KL:00:00 in schaduwbestand "
                                    "gewijzigd naar AI:00:03."));
    }

    // A function that went from the shadow file since the fill: the failure is logged and
    // shown, and the typed text stays in the grid.
    void lostFunctionIsLoggedAndShown()
    {
        START_SEEDED(w, kKetel);
        CGridCtrl* g = w.form()->grid();
        QVERIFY(DatabaseFixture::exec(db, "DELETE FROM Functies WHERE Invoer_3 = '20.5'"));
        g->SetItemText(7, 3, "DI:00:09");
        int result = 0;
        emit g->endLabelEdit(7, 3, &result);
        QCOMPARE(w.boxes().shown().size(), 1);
        const auto box = w.boxes().shown().constFirst();
        QCOMPARE(box.type, unsigned(platform::MB_ICONEXCLAMATION));
        QVERIFY2(box.text.startsWith("In installatie 12 Ketelhuis ") &&
                     box.text.contains("KL:00:02"),
                 qPrintable(box.text));
        // The box text is trimmed first, so blanks or line ends around it do not have to be in the
        // log.
        QVERIFY(logText(w).contains(box.text.trimmed()));
        QCOMPARE(g->GetItemText(7, 3), QString("DI:00:09"));
        QCOMPARE(g->GetItemFgColour(7, 3), CLR_DEFAULT);
        QVERIFY(!logText(w).contains("gewijzigd naar DI:00:09"));
    }

    void printNeedsRowsOnThePage_data()
    {
        QTest::addColumn<QStringList>("entry");
        QTest::addColumn<bool>("shadowPage");
        QTest::addColumn<QString>("message");
        // Functions are present in this row, so it is the page that prevents the print; in the
        // next row the page is right and the functions are missing.
        QTest::newRow("installation page")
            << kKetel << false
            << "Het afdrukken van een subgroep uit het schaduwbestand niet mogelijk.\n\r"
               "Selecteer eerst schaduwbestand. ";
        QTest::newRow("empty subgroup")
            << QStringList{"Ketelhuis", "Ketel   1", "KL:01 Leeg"} << true
            << "Het afdrukken van een subgroep uit het schaduwbestand niet mogelijk.\n\r"
               "Er zijn geen functies aanwezig. ";
    }
    void printNeedsRowsOnThePage()
    {
        QFETCH(QStringList, entry);
        QFETCH(bool, shadowPage);
        QFETCH(QString, message);
        // With the PDF printer set, a print that went ahead by mistake would leave schaduw.pdf
        // behind, which the last check looks for.
        START_SEEDED(w, entry, {kPdfPrinter});
        if (shadowPage)
            w.form()->OnShadowPage();
        QVERIFY(w.form()->OnCmdMsg(32869));
        QCOMPARE(w.boxes().texts(), QStringList{message});
        QCOMPARE(w.boxes().shown().constFirst().type, unsigned(platform::MB_ICONEXCLAMATION));
        QVERIFY(!QFile::exists(w.path("schaduw.pdf")));
    }

    // The form's print command and the tree's print hint both print the shown grid.
    void printsTheShownGrid_data()
    {
        QTest::addColumn<bool>("fromTree");
        QTest::newRow("form command") << false;
        QTest::newRow("tree command") << true;
    }
    void printsTheShownGrid()
    {
        QFETCH(bool, fromTree);
        // Without the tool the text read back would be empty and the failure would look like a bad
        // print.
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(),
                 "pdftotext (poppler-utils) reads the print back");
        START_SEEDED(w, kKetel, {kPdfPrinter});
        w.form()->OnShadowPage();
        QVERIFY(fromTree ? w.tree()->OnCmdMsg(32869) : w.form()->OnCmdMsg(32869));
        QVERIFY(w.boxes().texts().isEmpty());
        const QString text = pdfText(w.path("schaduw.pdf"));
        // The texts come from different functions and columns, so a print that dropped rows or
        // columns would miss one of them.
        for (const char* expected : {"KL:00:00", "Links 0", "Functie 2", "DI:00:01", "AlarmB"})
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
    }

    void exportWritesTheChosenFile()
    {
        START_SEEDED(w, kKetel);
        // The form offers the export on the shadow page only.
        const auto enabled = [&] {
            platform::CCmdUI ui(32916);
            w.form()->OnUpdateCmdMsg(ui);
            return ui.m_enabled;
        };
        QVERIFY(!enabled());
        w.form()->OnShadowPage();
        QVERIFY(enabled());
        // The target lies outside the data folder and the current folder is noted, to show that
        // choosing a file elsewhere does not move the program there.
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("ketelhuis.txt");
        const QString folder = QDir::currentPath();
        // The script answers the file dialog and records what it was asked, so it has to exist
        // before the command runs.
        platform::FileDialogScript files({target});
        QStringList texts;
        closeExportWhenDone(&texts);
        QVERIFY(w.form()->OnCmdMsg(32916));

        QCOMPARE(files.asked().size(), 1);
        const platform::FileDialogRequest asked = files.asked().constFirst();
        QCOMPARE(asked.mode, platform::FileDialogRequest::Save);
        QCOMPARE(asked.defaultSuffix, QString("txt"));
        QCOMPARE(asked.filter, QString("Tekst bestand (*.txt);;Alle bestanden (*.*)"));
        QCOMPARE(asked.start, QString());
        QCOMPARE(QDir::currentPath(), folder);
        // Six are 3 in KL:00, 1 in DI:00 and 2 in SE:00: the whole installation is exported, not
        // just the shown subgroup, and Zwembad stays out.
        QCOMPARE(texts, QStringList({"6 functies geëxporteerd naar ketelhuis.txt.", "Klaar"}));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The file is opened without text mode, so the \r\n line ends can be compared as written.
        QVERIFY(bytes.startsWith("Ketelhuis\r\n"));
        QVERIFY(bytes.contains("KL:00:02   Functie 2"));
        QVERIFY(bytes.contains("SE:00:01"));
        QVERIFY(w.boxes().texts().isEmpty());
    }

    // Cancel, a script that ran out, and no script at all on the offscreen platform: nothing
    // is written and the command returns at once.
    void exportCancelledWritesNothing_data()
    {
        QTest::addColumn<bool>("scripted");
        QTest::newRow("cancel") << true;
        QTest::newRow("no script") << false;
    }
    void exportCancelledWritesNothing()
    {
        QFETCH(bool, scripted);
        START_SEEDED(w, kKetel);
        w.form()->OnShadowPage();
        // The script exists only in the scripted row, where its single empty answer stands for a
        // cancel; in the other row the optional stays empty.
        std::optional<platform::FileDialogScript> files;
        if (scripted)
            files.emplace(QStringList{QString()});
        // Only the file names are compared, so a log file that grows in the meantime does not
        // matter.
        const auto filesBefore = QDir(w.path(".")).entryList(QDir::Files);
        QVERIFY(w.tree()->OnCmdMsg(32916));
        if (scripted) {
            // A second export after the script ran out is a cancel too.
            QVERIFY(w.form()->OnCmdMsg(32916));
            // The request that came after the script ran out is recorded too.
            QCOMPARE(files->asked().size(), 2);
        }
        // No dialog may be left behind, not even a hidden one.
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<QFileDialog*>(top) && !qobject_cast<FuncsExport*>(top),
                     top->metaObject()->className());
        QCOMPARE(QDir(w.path(".")).entryList(QDir::Files), filesBefore);
        QVERIFY(w.boxes().texts().isEmpty());
    }

    // The column widths follow the form: 20, 10, 10, 10, 10 shares of the width, or two halves
    // for a Seralo subsystem, each set taken down until it fits.
    void sizeFitsTheColumns_data()
    {
        QTest::addColumn<QStringList>("entry");
        QTest::addColumn<int>("cx");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QList<int>>("wider"); // at 60 more
        // At 600 the shares are 200 and four times 100. They are taken down to 196 + 96 + 96 + 97
        // + 97 = 582, which is 600 less 18; at 660 the sum is 642.
        QTest::newRow("five columns") << kKetel << 600 << QList<int>{196, 96, 96, 97, 97}
                                      << QList<int>{216, 106, 106, 107, 107};
        // One pixel more goes to a single column: 196 + 96 + 97 + 97 + 97 = 583, again 18 below
        // the width.
        QTest::newRow("five columns, odd width") << kKetel << 601 << QList<int>{196, 96, 97, 97, 97}
                                                 << QList<int>{216, 106, 107, 107, 107};
        // Halves of 300 go down to 290 each, 580 together, and the other three columns stay at 0.
        QTest::newRow("two columns")
            << kSeralo << 600 << QList<int>{290, 290, 0, 0, 0} << QList<int>{320, 320, 0, 0, 0};
    }
    void sizeFitsTheColumns()
    {
        QFETCH(QStringList, entry);
        QFETCH(int, cx);
        QFETCH(QList<int>, widths);
        QFETCH(QList<int>, wider);
        START_SEEDED(w, entry);
        Inst_geg* form = w.form();
        CGridCtrl* g = form->grid();
        w.frame()->GetSetup()->m_AutoDisconnectMinutes = 7;
        *w.frame()->GetIdleCountdown() = 5;
        // A resize counts as an action of the operator too, so the countdown restarts.
        form->resize(cx, 400);
        QCOMPARE(*w.frame()->GetIdleCountdown(), 420);
        const auto shown = [g] {
            QList<int> out;
            for (int c = 0; c < 5; ++c)
                out << g->GetColumnWidth(c);
            return out;
        };
        QCOMPARE(shown(), widths);
        // The grid follows the form's size even while it is hidden, so it already fits when the
        // shadow page comes up.
        QCOMPARE(g->geometry(), QRect(0, 0, cx, 400));
        QVERIFY(g->isHidden());
        // On the shadow page the grid covers the form.
        QVERIFY(w.tree()->OnCmdMsg(32863));
        form->resize(cx + 60, 300);
        QCOMPARE(g->geometry(), QRect(0, 0, cx + 60, 300));
        QCOMPARE(shown(), wider);
        QVERIFY(!g->isHidden());
        // Going back to the installation page hides the grid again, this time by the tree's
        // command.
        QVERIFY(w.tree()->OnCmdMsg(32864));
        QVERIFY(g->isHidden());
    }
};

// QTEST_MAIN supplies main with a QApplication, which the widgets, modal dialogs and focus checks
// above need.
QTEST_MAIN(TestShadowPage)
#include "tst_shadowpage.moc"
