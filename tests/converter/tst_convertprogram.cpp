// The converter program: its window, menu and about box, its string table, the classes of the
// older and current layouts, where each version is read, the current database it writes, and
// how often the counters are painted.
#include "ConversionFixture.h"

#include "converter/CAboutDlg.h"
#include "converter/CConvertApp.h"
#include "converter/CMainFrame.h"
#include "converter/SourceVersion.h"
#include "converter/TableClass.h"
#include "platform/SiteSettings.h"
#include "platform/StringTable.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace conversion;
using converter::TableClasses;

namespace {

// The whole text of the last message box is compared with this, line breaks included, so a
// conversion that ends in another message cannot pass for a success.
const QString kSucceeded = QStringLiteral("Ovelt database conversie is gelukt.\n\rSluit nu "
                                          "conversie af en start vervolgens Ovelt V2.30 op.");

// Keeps the order of the columns, so comparing two results checks the position of each column as
// well as its presence.
QStringList names(const QList<datastore::Column>& columns)
{
    QStringList out;
    for (const datastore::Column& c : columns)
        out << c.name;
    return out;
}

// Counts the paintings of a label that show a text it did not show at the last one.
class PaintedTexts : public QObject
{
public:
    // Installs itself as an event filter on the label, so each event of the label passes through
    // eventFilter() before the label handles it.
    explicit PaintedTexts(QLabel* label) : m_label(label) { label->installEventFilter(this); }
    // A text is recorded only when it differs from the last recorded one, so repainting an
    // unchanged label adds nothing. With paintings of "0", "0", "120" the list becomes "0", "120".
    // Returning false lets the label go on and paint itself.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint &&
            (m_texts.isEmpty() || m_texts.last() != m_label->text()))
            m_texts << m_label->text();
        return false;
    }
    // In order of painting; two neighbours always differ, but a text may come back later in the
    // list.
    QStringList m_texts;

private:
    // Not owned. The label has to outlive the recording of its paintings.
    QLabel* m_label;
};

} // namespace

// Each private slot is a test of its own, and a slot ending in _data supplies the rows for the
// test of the same name. The tests share the fixture but ask it for a database or folder of their
// own.
class TestConvertProgram : public QObject
{
    Q_OBJECT

    DatabaseFixture m_fixture;

private Q_SLOTS:
    // Runs after each test and after each data row. The application version belongs to the whole
    // process, so one set by aboutBox() would otherwise still be in force in the tests that
    // follow.
    void cleanup() { QCoreApplication::setApplicationVersion(QString()); }

    // Loading problems are checked first and printed one per line, so a table that failed to load
    // is reported by its cause and not by the first text that differs.
    void stringTableIsItsOwn()
    {
        const auto& table = platform::StringTable::instance();
        QVERIFY2(table.problems().isEmpty(), qPrintable(table.problems().join('\n')));
        QCOMPARE(platform::LoadString(57344), QString("Conversie"));
        QCOMPARE(platform::LoadString(101), QString("Database Conversie"));
        QCOMPARE(platform::LoadString(102), QString("Ovelt Convert Applicatie"));
        // The texts of the data store and of the start-up check come with it.
        QVERIFY(table.contains(64300));
        // Shows that the argument is filled in at its place in the stored text.
        QCOMPARE(platform::FormatString(64602, {"Convert"}), QString("Convert wordt afgesloten."));
    }

    // Finds the controls by object name, which is the control's number written as text. The
    // numbers tie the form to these tests: renumbering a control breaks the lookup even when its
    // text stays the same.
    void windowMenuAndForm()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        converter::CConvertApp app(db);
        // Stands before InitInstance() so that a message box shown during the start is recorded;
        // the start is expected to show none.
        platform::MessageBoxScript boxes;
        QVERIFY(app.InitInstance());
        QVERIFY(boxes.shown().isEmpty());
        converter::CMainFrame* frame = app.mainFrame();
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->windowTitle(), QString("Conversie database naar V2.30"));

        const QList<QAction*> menus = frame->menuBar()->actions();
        QCOMPARE(menus.size(), 2);
        QCOMPARE(menus[0]->text(), QString("&Conversie"));
        QCOMPARE(menus[1]->text(), QString("&Help"));
        QCOMPARE(menus[0]->menu()->actions().size(), 1);
        QCOMPARE(menus[0]->menu()->actions()[0]->text(), QString("&Afsluiten"));
        QCOMPARE(menus[1]->menu()->actions().size(), 1);
        QCOMPARE(menus[1]->menu()->actions()[0]->text(), QString("&Info"));

        QStringList buttons;
        // The numbers are listed in the order of the versions, and no button may be checked at the
        // start: the user has to choose a version.
        for (const char* id : {"1018", "1026", "1027", "1028", "1029", "1030", "1037"}) {
            auto* radio = frame->findChild<QRadioButton*>(id);
            QVERIFY2(radio, id);
            QVERIFY(!radio->isChecked());
            buttons << radio->text();
        }
        QCOMPARE(buttons, (QStringList{"Van V1.20", "Van V1.30", "Van V1.40", "Van V1.41",
                                       "Van V2.00", "Van V2.10", "Van V2.20"}));
        QCOMPARE(frame->findChild<QPushButton*>("1000")->text(), QString("Start conversie"));
        QStringList groups;
        for (QGroupBox* g : frame->findChildren<QGroupBox*>())
            groups << g->title();
        QCOMPARE(groups, (QStringList{"Brondatabase versie", "Conversieresultaat"}));
        // The fixed captions, each beside a counter that is checked further down. The counters
        // have numbers of their own, such as 1011 for the plots.
        const QList<std::pair<const char*, const char*>> labels = {
            {"1005", "Installaties"},   {"1006", "Subsystemen"},         {"1007", "Subgroepen"},
            {"1008", "Functies"},       {"1010", "Historische alarmen"}, {"1012", "Plots"},
            {"1015", "Overzichtnamen"}, {"1017", "Overzichten"},         {"1031", "Alarmen"},
            {"1034", "Vorozi"}};
        for (const auto& [id, text] : labels)
            QCOMPARE(frame->findChild<QLabel*>(id)->text(), QString(text));
        // The counters. They start empty and not at "0", so an empty counter means that nothing
        // has been counted yet.
        for (const char* id :
             {"1001", "1002", "1003", "1004", "1009", "1011", "1014", "1016", "1033", "1036"})
            QVERIFY(frame->findChild<QLabel*>(id)->text().isEmpty());

        // Triggers the command's action, as choosing it in the menu does, and expects the main
        // window to be gone when the call returns.
        frame->commandAction(converter::CMainFrame::ID_APP_EXIT)->trigger();
        QVERIFY(!frame->isVisible());
    }

    void aboutBox_data()
    {
        QTest::addColumn<QString>("productVersion");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("notice");
        QTest::newRow("2.3.0.0") << "2.3.0.0"
                                 << "Database Conversie V2.30.0"
                                 << "Ovelt Convert Applicatie";
        QTest::newRow("2.3.1.7") << "2.3.1.7"
                                 << "Database Conversie V2.31.7"
                                 << "Ovelt Convert Applicatie";
        // Without a version both the title line and the notice stay empty; the caption of the box
        // does not depend on the version.
        QTest::newRow("no version") << ""
                                    << ""
                                    << "";
        // A version that holds no numbers is treated like a missing one.
        QTest::newRow("no numbers") << "twee"
                                    << ""
                                    << "";
    }
    // Opens the box through the menu command, reads it while it is open and compares the texts
    // after it has closed.
    void aboutBox()
    {
        QFETCH(QString, productVersion);
        QFETCH(QString, title);
        QFETCH(QString, notice);
        QCoreApplication::setApplicationVersion(productVersion);
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        converter::CConvertApp app(db);
        QVERIFY(app.InitInstance());

        QString shownTitle, shownVersion, shownNotice;
        // The box is modal, so trigger() does not return while it is open. The timer is therefore
        // started first: it fires in the event loop of the box, reads the labels and presses the
        // button that closes it. Without it the test would wait for a user. The captured strings
        // stay valid, as trigger() returns only after the box has closed.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // When no box is open the three strings stay empty. The check of the caption then
            // fails, also for the rows that expect an empty version and notice.
            if (!box)
                return;
            shownTitle = box->windowTitle();
            shownVersion = box->findChild<QLabel*>("1020")->text();
            shownNotice = box->findChild<QLabel*>("1019")->text();
            // Comes after the texts have been read, because this click ends the box.
            box->findChild<QPushButton*>("1")->click();
        });
        app.mainFrame()->commandAction(converter::CMainFrame::ID_APP_ABOUT)->trigger();
        QCOMPARE(shownTitle, QString("Conversie van database"));
        QCOMPARE(shownVersion, title);
        QCOMPARE(shownNotice, notice);
    }

    // The classes bind the columns of their layout in the order of that layout.
    void tableClasses()
    {
        const TableClasses& classes = TableClasses::instance();
        // The number of columns bound per class. A column added to or dropped from a layout shows
        // up here, before the checks by position below.
        const QList<std::pair<const char*, int>> sizes = {
            {"CConvertSet", 37},         {"InstallatiesOld", 33}, {"InstallatiesOldV210", 34},
            {"InstallatiesOldV220", 36}, {"SubsystemsOld", 18},   {"SubgroepenOld", 7},
            {"FunctiesOld", 16},         {"HisAlarmOld", 9},      {"PlotsOld", 6},
            {"OverzichtNamenOld", 4},    {"OverzichtenOld", 4},   {"AlarmenOld", 13},
            {"AgendaNew", 18},           {"AgendaOldV210", 16},   {"AgendaOldV220", 18},
            {"OveltSysParameter", 3}};
        for (const auto& [name, size] : sizes)
            QCOMPARE(classes.get(name).columns.size(), size);

        // Target classes: the current layout.
        for (const converter::TableClass& c : classes.all()) {
            // The older classes carry the name of a table that also exists in the current layout,
            // so this lookup has to succeed for them as well.
            const datastore::Source* current = datastore::Schema::instance().source(c.table);
            QVERIFY2(current, qPrintable(c.table));
            // Only these classes must match the current layout name by name and in order. The
            // older ones differ on purpose and are checked by position below.
            if (c.name.endsWith("New") || c.name == "CConvertSet" ||
                c.name == "OveltSysParameter") {
                QCOMPARE(names(c.columns), names(current->columns));
            }
            // Holds for the older classes too: none binds a column of type Counter.
            for (const datastore::Column& column : c.columns)
                QVERIFY(column.type != datastore::ColumnType::Counter);
        }
        // For these eight tables the older layout has the same names in the same order as the
        // current one. Together with the check of the "New" classes above, both therefore equal
        // the current layout.
        for (const char* stem : {"Subsystems", "Subgroepen", "Functies", "HisAlarm", "Plots",
                                 "OverzichtNamen", "Overzichten", "Alarmen"})
            QCOMPARE(names(classes.get(QString(stem) + "Old").columns),
                     names(classes.get(QString(stem) + "New").columns));

        // Positions of the older [Installaties] layouts, counted from 1.
        const auto at = [&](const char* cls, int position) {
            // Position 33 reads index 32. For a position past the end, value() returns an empty
            // column instead of failing, so the comparison reports an empty name.
            return classes.get(cls).columns.value(position - 1).name;
        };
        QCOMPARE(at("InstallatiesOld", 9), QString("InstalNr"));
        QCOMPARE(at("InstallatiesOld", 15), QString("Modem_aanwezig"));
        QCOMPARE(at("InstallatiesOld", 33), QString("Wachtwoord"));
        // indexOf() gives -1 for a column the layout does not have. The oldest layout has no
        // Email, which is why installations from V1.x arrive without one.
        QCOMPARE(classes.get("InstallatiesOld").indexOf("Email"), -1);
        QCOMPARE(at("InstallatiesOldV210", 1), QString("InstalNr"));
        QCOMPARE(at("InstallatiesOldV210", 8), QString("Email"));
        QCOMPARE(at("InstallatiesOldV210", 15), QString("Modem_aanwezig"));
        QCOMPARE(at("InstallatiesOldV210", 34), QString("UserModemSetInTextMode"));
        QCOMPARE(at("InstallatiesOldV220", 10), QString("InstalNr"));
        QCOMPARE(at("InstallatiesOldV220", 36), QString("SoortVerbinding"));
        // In this layout the modem flag has gone and SoortVerbinding, at position 36, holds the
        // connection kind itself.
        QCOMPARE(classes.get("InstallatiesOldV220").indexOf("Modem_aanwezig"), -1);
        QCOMPARE(classes.get("InstallatiesOldV220").indexOf("ModemType"), -1);
        QCOMPARE(at("AgendaOldV210", 16), QString("VrijeFunctiePaginaOphalen"));
        // Index 14 is position 15 counted from 1, so this is the type of Modem_aanwezig.
        QCOMPARE(classes.get("InstallatiesOldV210").columns[14].type, datastore::ColumnType::Bool);
        QCOMPARE(classes.get("PlotsOld").columns[4].type, datastore::ColumnType::Date);
        QCOMPARE(classes.get("PlotsOld").columns[5].type, datastore::ColumnType::Single);
    }

    // [Convert] of Site.ini names where a version is read; without a key its data source name
    // of old is used, which here names no ODBC data source.
    void whereEachVersionIsRead()
    {
        const QString folder = m_fixture.newFolder();
        const platform::SiteSettings site(folder);
        // The file a program writes when there is none names no older database.
        QVERIFY(site.ensureExists());
        // The default "-" comes back, which shows that the newly written file has no such key.
        QVERIFY(site.profile().readString("Convert", "V1.20", "-") == "-");
        // The index follows the order of the radio buttons: 0 is V1.20, 4 is V2.00 and 6 is V2.20.
        // An index outside 0 to 6 gives null, so a caller has to check the result.
        QCOMPARE(converter::SourceVersion::byIndex(0)->connect(site), QString("OveltV120"));
        QCOMPARE(converter::SourceVersion::byIndex(6)->connect(site), QString("BrixorV220"));
        QVERIFY(!converter::SourceVersion::byIndex(7));
        QVERIFY(!converter::SourceVersion::byIndex(-1));
        // A key in the file takes precedence over the data source name, and the same site object
        // finds it without being made again.
        QVERIFY(site.profile().writeString("Convert", "V2.00", "sqlite:oud/V200.sqlite"));
        QCOMPARE(converter::SourceVersion::byIndex(4)->connect(site),
                 QString("sqlite:oud/V200.sqlite"));

        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        // Before a conversion into a fresh database its version is cleared, here and in the other
        // tests that start from one.
        QVERIFY(clearVersion(db));
        ConvertForm form(db);
        // No source is set on the form, so V1.30 falls back to its data source name. That cannot
        // be opened, and the single message says there is nothing to copy.
        const auto shown = form.start("V1.30");
        QCOMPARE(form.view().m_strSourceConnect, QString("OveltV130"));
        QCOMPARE(form.view().m_strSourceVersion, QString("V1.30"));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(
            shown[0].text,
            QString(
                "Database van vorige versie is niet te openen \n\rDus er is niets te kopieren."));
    }

    // A relative SQLite path starts from the data folder.
    void relativeSqlitePath()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        QVERIFY(clearVersion(db));
        // SQLite creates a missing database file but not a missing folder, so the folder has to
        // exist first.
        QVERIFY(QDir(db->folder()).mkpath("oud"));
        OldDatabase old(QDir(db->folder()).filePath("oud/V141.sqlite"), "V1.41");
        REQUIRE_SOURCE(&old);
        QVERIFY(fillTypical(old));
        ConvertForm form(db);
        // The file was made under its full path, but the form gets only the relative one. The
        // conversion can find it only by starting from the data folder; the working directory
        // would lead elsewhere.
        form.setSource("V1.41", "sqlite:oud/V141.sqlite");
        QCOMPARE(form.start("V1.41").last().text, kSucceeded);
        QCOMPARE(count(db, "Installaties"), 2);
    }

    // A current database that is still empty gets the layout without a version row, which the
    // conversion then writes; the main program takes it only after that.
    void emptyTargetGetsItsLayout_data() { DatabaseFixture::backendsOnly(); }
    // Follows one database through three states: empty, with its layout but no version, and
    // converted.
    void emptyTargetGetsItsLayout()
    {
        QFETCH(QString, backend);
        EMPTY_DATABASE(db, m_fixture, backend);
        auto old = makeSource(m_fixture, "V2.20");
        REQUIRE_SOURCE(old);
        {
            // Making the form is what gives the database its layout. The block ends this form and
            // its message box script before the real conversion starts with a form of its own.
            platform::MessageBoxScript boxes;
            ConvertForm form(db);
            QVERIFY2(boxes.shown().isEmpty(), qPrintable(boxes.texts().join('\n')));
        }
        // The count succeeds because the table now exists, and is 0 because nothing has been
        // copied yet.
        QCOMPARE(count(db, "Installaties"), 0);
        QVERIFY(value(db, "SELECT [ParamTekst] FROM [OveltSysParameter] WHERE [OveltParamID] = 0")
                    .isNull());
        // A second data source on the same settings, opened as the main program would. It has to
        // refuse the database and name V2.30 in its reason.
        auto beforeConversion = datastore::DataSource::fromSettings(db->settings(), db->folder());
        QString why;
        QVERIFY(!beforeConversion->prepare(&why));
        QVERIFY2(why.contains("V2.30"), qPrintable(why));

        ConvertForm form(db);
        form.setSource("V2.20", old->sqliteConnect());
        QCOMPARE(form.start("V2.20").last().text, kSucceeded);
        // A new data source again, so that the version is read from the database and not
        // remembered from the refused attempt.
        auto mainProgram = datastore::DataSource::fromSettings(db->settings(), db->folder());
        QVERIFY2(mainProgram->prepare(&why), qPrintable(why));
        QCOMPARE(conversion::version(mainProgram), QString("V2.30"));
        // The shipped rows are there.
        QCOMPARE(count(mainProgram, "AgendaSoortPeriode"), 9);
    }

    // A current database that cannot be used says so when the program starts and at every
    // start of a conversion.
    void targetThatCannotBeUsed_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("folder missing") << "folder missing";
        QTest::newRow("another layout") << "another layout";
    }
    // Both faults lead to the same behaviour: one stop message when the form is made, and the same
    // message again at the start of a conversion.
    void targetThatCannotBeUsed()
    {
        QFETCH(QString, fault);
        platform::DatabaseSettings settings;
        settings.driver = "sqlite";
        const QString folder = m_fixture.newFolder();
        // Nothing creates the folders "geen/map", so that file cannot be opened. The other file
        // does exist, but holds the V2.20 layout made below.
        settings.file = fault == "folder missing" ? "geen/map/BrixorV230.sqlite" : "Anders.sqlite";
        if (fault == "another layout") {
            OldDatabase other(QDir(folder).filePath("Anders.sqlite"), "V2.20");
            REQUIRE_SOURCE(&other);
        }
        auto db = datastore::DataSource::fromSettings(settings, folder);
        // Made before the form, because the first message is shown while the form is being made.
        platform::MessageBoxScript boxes;
        ConvertForm form(db);
        QCOMPARE(boxes.shown().size(), 1);
        QCOMPARE(boxes.shown()[0].type, unsigned(platform::MB_ICONSTOP));
        QCOMPARE(boxes.shown()[0].caption, QString("Conversie"));
        QVERIFY2(boxes.shown()[0].text.contains(fault == "folder missing" ? "niet openen"
                                                                          : "andere indeling"),
                 qPrintable(boxes.shown()[0].text));

        // The target is checked again at each start, so the message comes back word for word and
        // no second message about the source follows.
        const auto shown = form.start("V2.20");
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].type, unsigned(platform::MB_ICONSTOP));
        QCOMPARE(shown[0].text, boxes.shown()[0].text);
        // The failed opening must not leave a half-made path behind.
        QVERIFY(!QFile::exists(QDir(folder).filePath("geen")));
    }

    // The counters show each table's count as it grows, but are painted at most every
    // 100 ms; the last count always.
    void countersPaintedAtMostEvery100ms()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        QVERIFY(clearVersion(db));
        auto old = makeSource(m_fixture, "V2.20");
        REQUIRE_SOURCE(old);
        // Removes the plots the source already has, so that the final count is exactly the 5000
        // inserted below.
        QVERIFY(old->exec("DELETE FROM Plots"));
        // One transaction for all rows; otherwise SQLite would commit, and write to disk, 5000
        // times.
        QVERIFY(old->exec("BEGIN"));
        for (int i = 1; i <= 5000; ++i)
            QVERIFY(old->insert("Plots", {{"PlotID", i},
                                          {"InstalNr", 7},
                                          {"SubSysNr", 1},
                                          {"Functie", "RP:01:01"},
                                          {"Tijdstip", "2003-04-05 06:07:08"},
                                          {"Waarde", i / 10.0}}));
        QVERIFY(old->exec("COMMIT"));
        ConvertForm form(db);
        form.setSource("V2.20", old->sqliteConnect());
        // A window that is not exposed gets no paint events, and the list of painted texts would
        // stay empty.
        QVERIFY(form.exposed());
        // Watches the counter of the plots, the table with enough rows to be repainted several
        // times while it is copied.
        PaintedTexts plots(form.view().findChild<QLabel*>("1011"));

        // Times the whole conversion and not just the plots, so the number of paintings allowed
        // below is on the generous side. With an interval of 100 ms, a run of 850 ms allows 8 + 3
        // = 11 texts.
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(form.start("V2.20").last().text, kSucceeded);
        const qint64 elapsed = clock.elapsed();
        QVERIFY(!plots.m_texts.isEmpty());
        // The last count has to be painted even when it comes within the interval; otherwise the
        // window would keep showing an older number.
        QCOMPARE(plots.m_texts.last(), QString("5000"));
        QCOMPARE(form.view().m_strPlots, QString("5000"));
        // Besides the empty text, "0" and the last count, one painting per 100 ms at most.
        QVERIFY2(plots.m_texts.size() <= elapsed / converter::CConvertView::kPaintIntervalMs + 3,
                 qPrintable(QStringLiteral("%1 paintings in %2 ms: %3")
                                .arg(plots.m_texts.size())
                                .arg(elapsed)
                                .arg(plots.m_texts.join(' '))));
    }
};

// Supplies main() with the application object that the widgets need. The .moc file included after
// it holds the code Qt generates for the Q_OBJECT class declared in this source file.
QTEST_MAIN(TestConvertProgram)
#include "tst_convertprogram.moc"
