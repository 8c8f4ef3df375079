/*
 * Drives the entry dialog as a user would: a test fills it through its setters, shows it, works
 * the widgets that Controls looks up by object name, and reads the outcome from the getters, the
 * dialog result and the recorded message boxes. The SQLite database is built once in
 * initTestCase() and made the current data source, from which the dialog takes its lists, so tests
 * must leave its contents as they are. The backend test makes another database current for a
 * moment and puts the shared one back. Message boxes are recorded by a script object that is new
 * for each test.
 */
#include "datastore/DatabaseFixture.h"

#include "common/CGridCtrl.h"
#include "datastore/DataSource.h"
#include "datastore/VrijeFunNaam.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/AgendaDetails.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

using platform::MessageBoxScript;

namespace {

// The seconds are not zero, so a dialog that dropped them would be noticed.
const QDateTime kDue(QDate(2024, 5, 6), QTime(7, 30, 15));

// The dialog's controls by their ids.
struct Controls
{
    // The pointers belong to the dialog, so a Controls object must not be used after it. A control
    // that is not found, or has another class, leaves a null pointer, which complete() reports.
    explicit Controls(AgendaDetails& d)
        : active(d.findChild<QCheckBox*>("1570")), date(d.findChild<QDateEdit*>("1474")),
          time(d.findChild<QTimeEdit*>("1475")), installation(d.findChild<QComboBox*>("1476")),
          kind(d.findChild<QComboBox*>("1478")), period(d.findChild<QLineEdit*>("1481")),
          periodLabel(d.findChild<QLabel*>("1491")), loggers(d.findChild<CGridCtrl*>("1480")),
          overviews(d.findChild<CGridCtrl*>("1482")), reason(d.findChild<QLabel*>("1277")),
          ok(d.findChild<QPushButton*>("1")), cancel(d.findChild<QPushButton*>("2"))
    {
    }
    bool complete() const
    {
        return active && date && time && installation && kind && period && periodLabel && loggers && overviews
               && reason && ok && cancel;
    }
    // Gives the texts of one column for the rows whose box in column 0 is checked. The result is
    // in row order, whatever order the boxes were checked in, and counting starts at row 0 because
    // these grids have no heading row.
    static QStringList checked(CGridCtrl* grid, int column)
    {
        QStringList out;
        for (int row = 0; row < grid->GetRowCount(); ++row) {
            if (grid->GetItemCheck(row, 0))
                out << grid->GetItemText(row, column);
        }
        return out;
    }
    static QStringList column(CGridCtrl* grid, int column)
    {
        QStringList out;
        for (int row = 0; row < grid->GetRowCount(); ++row)
            out << grid->GetItemText(row, column);
        return out;
    }
    // Gives -1 when no row holds the text. The callers pass the result straight to SetItemCheck,
    // so they must ask for rows that exist.
    static int rowOf(CGridCtrl* grid, int column, const QString& text)
    {
        CCellID cell;
        return grid->FindInColumn(column, text, &cell) ? cell.row : -1;
    }

    QCheckBox* active;
    QDateEdit* date;
    QTimeEdit* time;
    QComboBox* installation;
    QComboBox* kind;
    QLineEdit* period;
    QLabel* periodLabel;
    CGridCtrl* loggers;
    CGridCtrl* overviews;
    QLabel* reason;
    QPushButton* ok;
    QPushButton* cancel;
};

} // namespace

// The entry dialog of the agenda list: what it shows, what it refuses and the texts it gives.
class TestAgendaDetails : public QObject
{
    Q_OBJECT

    DatabaseFixture m_fixture;
    std::shared_ptr<datastore::DataSource> m_db;
    std::unique_ptr<MessageBoxScript> m_boxes;
    // The ids of the three pages of Bakkerij, 1, 2 and 12. Test data names a page by its index
    // here, so 2 means the page with id 12.
    QList<long> m_pageIds;

    // An existing item of installation 1 ("Bakkerij").
    static void existing(AgendaDetails& d, int kind = 3, int period = 15,
                         const QString& loggers = QStringLiteral("01RP:01"), const QString& pages = QString())
    {
        // These setters run before the dialog is shown. A test that needs another value calls the
        // setter again between existing() and open().
        d.SetInstalNr(1);
        d.SetInstallationName(QStringLiteral("Bakkerij"));
        d.SetDate(kDue);
        d.SetKind(kind);
        d.SetKindText(QStringLiteral("Uren"));
        d.SetPeriod(period);
        d.SetTrendLoggers(loggers);
        d.SetOverviews(pages);
        d.SetActive(true);
        d.SetReason(QStringLiteral("Op 01-05-2024 10:00:00 is agendapunt toegevoegd door gebruiker."));
    }
    static void open(AgendaDetails& d)
    {
        d.show();
        // A failed QVERIFY returns from this helper and not from the test, so the calling test
        // goes on after the failure is recorded.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
    }
    QString pageId(int index) const { return QString::number(m_pageIds.value(index)); }

private Q_SLOTS:
    void initTestCase()
    {
        m_db = m_fixture.fresh(QString::fromLatin1(DatabaseFixture::kSqlite));
        QVERIFY2(m_db, qPrintable(m_fixture.error()));
        datastore::DataSource::setCurrent(m_db);
        // Bakkerij: trend loggers in subsystems 1, 2 and 10, and a heating circuit; Zwembad: one.
        QVERIFY(DatabaseFixture::addInstallation(m_db, 1, "Bakkerij"));
        QVERIFY(DatabaseFixture::addInstallation(m_db, 2, "Zwembad"));
        QVERIFY(DatabaseFixture::addInstallation(m_db, 3, "Aula"));
        // The subsystems and their codes go in out of order, so the sorted list that the tests
        // expect cannot come from the order of insertion. Number 10 also tells a numeric order
        // from an order by unpadded text, which would put 10 before 2. The KL:00 entry is not a
        // trend logger and must stay out of the list.
        for (int subsys : {10, 2, 1}) {
            const long id = DatabaseFixture::addSubsystem(m_db, 1, subsys);
            QVERIFY(id > 0);
            QVERIFY(DatabaseFixture::addSubgroup(m_db, id, "RP:02", QStringLiteral("Logger %1b").arg(subsys)) > 0);
            QVERIFY(DatabaseFixture::addSubgroup(m_db, id, "RP:01", QStringLiteral("Logger %1a").arg(subsys)) > 0);
            QVERIFY(DatabaseFixture::addSubgroup(m_db, id, "KL:00", "Verwarming") > 0);
        }
        const long pool = DatabaseFixture::addSubsystem(m_db, 2, 1);
        QVERIFY(DatabaseFixture::addSubgroup(m_db, pool, "RP:03", "Bad") > 0);
        // A page lacking in the numbering of its neighbours: ids 1, 2 and 12 belong to Bakkerij.
        datastore::VrijeFunNaam pages;
        // Pages 3 to 11 go to Zwembad, which gives it nine. Id 12 is chosen because the stored
        // text "12," contains "2,", so a plain text search for page 2 would wrongly find it.
        for (int i = 1; i <= 12; ++i) {
            long id = 0;
            int msgId = 0;
            const int instalNr = (i <= 2 || i == 12) ? 1 : 2;
            QVERIFY(pages.AddName(instalNr, QStringLiteral("Pagina %1").arg(i), id, msgId));
            if (instalNr == 1)
                m_pageIds << id;
        }
        QCOMPARE(m_pageIds.size(), 3);
        // Later rows write the ids 1, 2 and 12 as literal text, so the numbering must really have
        // started at 1.
        QCOMPARE(m_pageIds.last(), 12L);
        // 120 trend loggers in installation 3.
        const long many = DatabaseFixture::addSubsystem(m_db, 3, 1);
        // The codes are two hexadecimal digits in capitals: 10 gives RP:0A and 119 gives RP:77.
        for (int i = 0; i < 120; ++i)
            QVERIFY(DatabaseFixture::addSubgroup(m_db, many, QStringLiteral("RP:%1").arg(i, 2, 16, QLatin1Char('0')).toUpper()) > 0);
    }
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }
    void init() { m_boxes = std::make_unique<MessageBoxScript>(); }
    void cleanup() { m_boxes.reset(); }

    void newItemOpensForAdding()
    {
        AgendaDetails d;
        d.SetDate(kDue);
        // The kind is left at its start value, which hides the period field, yet the field must
        // still hold the 2 set here.
        d.SetPeriod(2);
        open(d);
        Controls c(d);
        QVERIFY(c.complete());
        QCOMPARE(d.windowTitle(), QStringLiteral("Agendapunt"));
        QCOMPARE(c.ok->text(), QStringLiteral("&Toevoegen"));
        // OK is not offered until something has been changed, and until then Cancel is the default
        // button.
        QVERIFY(!c.ok->isEnabled());
        QVERIFY(c.cancel->isDefault());
        QVERIFY(c.active->isChecked());
        QCOMPARE(c.installation->currentIndex(), -1);
        QCOMPARE(Controls::column(c.loggers, 1), QStringList());
        // The kinds in their order, the installations by name.
        QCOMPARE(c.kind->count(), 9);
        QCOMPARE(c.kind->currentText(), QStringLiteral("Eenmalig"));
        QCOMPARE(c.kind->itemText(8), QStringLiteral("Zelflerend"));
        QCOMPARE(c.installation->itemText(0), QStringLiteral("Aula"));
        // By name the order is Aula, Bakkerij, Zwembad, so index 2 is Zwembad, and the item data
        // holds its installation number 2.
        QCOMPARE(c.installation->itemData(2).toInt(), 2);
        QVERIFY(c.period->isHidden());
        QVERIFY(c.periodLabel->isHidden());
        QCOMPARE(c.period->text(), QStringLiteral("2"));
        QCOMPARE(c.date->date(), kDue.date());
        QCOMPARE(c.time->time(), kDue.time());
        QVERIFY(c.date->alignment() & Qt::AlignRight);
    }

    void existingItemOpensForSaving()
    {
        AgendaDetails d;
        existing(d);
        open(d);
        Controls c(d);
        QCOMPARE(c.ok->text(), QStringLiteral("&Opslaan"));
        QVERIFY(!c.ok->isEnabled());
        QCOMPARE(c.installation->currentText(), QStringLiteral("Bakkerij"));
        QCOMPARE(c.kind->currentIndex(), 3);
        QVERIFY(!c.period->isHidden());
        QCOMPARE(c.period->text(), QStringLiteral("15"));
        QCOMPARE(c.reason->text(), QStringLiteral("Op 01-05-2024 10:00:00 is agendapunt toegevoegd door gebruiker."));
        // Every trend logger of the installation, in subsystem and code order.
        QCOMPARE(Controls::column(c.loggers, 1),
                 QStringList({"01RP:01", "01RP:02", "02RP:01", "02RP:02", "10RP:01", "10RP:02"}));
        QCOMPARE(Controls::column(c.loggers, 2).first(), QStringLiteral("Logger 1a"));
        QCOMPARE(Controls::column(c.overviews, 1), QStringList({"Pagina 1", "Pagina 2", "Pagina 12"}));
        // Column 2 holds the page id and is hidden by its zero width. The tests still read it to
        // tell which page a row stands for.
        QCOMPARE(c.overviews->GetColumnWidth(2), 0);
        QCOMPARE(c.loggers->GetColumnWidth(1), 100);
    }

    void listsOnEveryBackend_data()
    {
        DatabaseFixture::addBackendColumn();
        DatabaseFixture::addBackendRows();
    }
    void listsOnEveryBackend()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(DatabaseFixture::addInstallation(db, 4, "Sporthal"));
        const long subsys = DatabaseFixture::addSubsystem(db, 4, 3);
        QVERIFY(DatabaseFixture::addSubgroup(db, subsys, "RP:05", "Zaal") > 0);
        long page = 0;
        int msgId = 0;
        // The table is given db explicitly, because the shared database is still the current one
        // at this point.
        QVERIFY(datastore::VrijeFunNaam(db).AddName(4, "Kleedkamers", page, msgId));
        datastore::DataSource::setCurrent(db);
        AgendaDetails d;
        // The page id is taken from AddName and not assumed, and is stored with a comma behind it.
        existing(d, 5, 1, "03RP:05", QStringLiteral("%1,").arg(page));
        d.SetInstalNr(4);
        open(d);
        // The lists were read while the dialog opened, so the shared database can return at once.
        // Left out, the tests that follow would look for their installations in the wrong
        // database.
        datastore::DataSource::setCurrent(m_db);
        Controls c(d);
        QCOMPARE(c.kind->count(), 9);
        QCOMPARE(c.kind->currentText(), QStringLiteral("Weken"));
        QCOMPARE(c.installation->currentText(), QStringLiteral("Sporthal"));
        QCOMPARE(Controls::checked(c.loggers, 1), QStringList({"03RP:05"}));
        QCOMPARE(Controls::checked(c.overviews, 1), QStringList({"Kleedkamers"}));
    }

    void unknownInstallationLeavesNoChoice()
    {
        AgendaDetails d;
        existing(d);
        // No installation has number 77, so the combo box has nothing to select.
        d.SetInstalNr(77);
        open(d);
        Controls c(d);
        QCOMPARE(c.installation->currentIndex(), -1);
        // Two clicks bring the box back to its old state, but the dialog still counts them as a
        // change.
        c.active->click(); // any change offers OK
        c.active->click();
        QVERIFY(c.ok->isEnabled());
        c.ok->click();
        QCOMPARE(m_boxes->texts(), QStringList({"Kies een installatie"}));
        QVERIFY(d.isVisible());
    }

    void preChecksStoredLists_data()
    {
        QTest::addColumn<QString>("loggers");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<QStringList>("checkedLoggers");
        QTest::addColumn<QList<int>>("checkedPages");
        // Logger entries are seven characters each with nothing between them, so this text splits
        // into 01RP:01 and 02RP:01. Page ids each end in a comma.
        QTest::newRow("two loggers, page 12") << "01RP:0102RP:01" << "12," << QStringList({"01RP:01", "02RP:01"})
                                             << QList<int>{2};
        QTest::newRow("subsystem 10 only") << "10RP:02" << "" << QStringList({"10RP:02"}) << QList<int>{};
        QTest::newRow("pages 1 and 2") << "" << "1,2," << QStringList() << QList<int>{0, 1};
        // Six characters are not a whole entry. They must not check 01RP:01, although that code
        // starts with them.
        QTest::newRow("a cut-off entry") << "01RP:0" << "" << QStringList() << QList<int>{};
    }
    void preChecksStoredLists()
    {
        QFETCH(QString, loggers);
        QFETCH(QString, pages);
        QFETCH(QStringList, checkedLoggers);
        QFETCH(QList<int>, checkedPages);
        AgendaDetails d;
        existing(d, 3, 15, loggers, pages);
        open(d);
        Controls c(d);
        QCOMPARE(Controls::checked(c.loggers, 1), checkedLoggers);
        QStringList expectedPages;
        for (int index : checkedPages)
            expectedPages << pageId(index);
        // Column 2 is compared because it holds the ids, the same values that the stored text
        // names.
        QCOMPARE(Controls::checked(c.overviews, 2), expectedPages);
    }

    void otherInstallationClearsChecks()
    {
        AgendaDetails d;
        existing(d, 3, 15, "01RP:0102RP:01", "12,");
        open(d);
        Controls c(d);
        // Choosing another installation fills both lists anew, and the checks made for the old one
        // are dropped.
        c.installation->setCurrentIndex(c.installation->findText("Zwembad"));
        QCOMPARE(Controls::column(c.loggers, 1), QStringList({"01RP:03"}));
        QCOMPARE(Controls::checked(c.loggers, 1), QStringList());
        QCOMPARE(Controls::column(c.overviews, 1).size(), 9);
        QCOMPARE(Controls::checked(c.overviews, 2), QStringList());
        QVERIFY(c.ok->isEnabled());
        // Back again: the stored choice is not brought back.
        c.installation->setCurrentIndex(c.installation->findText("Bakkerij"));
        QCOMPARE(Controls::checked(c.loggers, 1), QStringList());
        QCOMPARE(d.GetInstalNr(), 1);
        QCOMPARE(d.GetInstallationName(), QStringLiteral("Bakkerij"));
    }

    void trendLoggersHaveNoRowLimit()
    {
        AgendaDetails d;
        existing(d);
        d.SetInstalNr(3);
        d.SetInstallationName("Aula");
        open(d);
        QCOMPARE(Controls(d).loggers->GetRowCount(), 120);
    }

    void refusals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("installation");
        QTest::addColumn<QStringList>("loggers");
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<QString>("message");
        // Kind 3 with nothing checked would also break the rule on choosing a trend logger. That
        // this message comes shows that the installation is tested first.
        QTest::newRow("no installation") << 3 << "" << QStringList() << QList<int>{}
                                         << "Kies een installatie";
        // The kinds run from 0 to 8, so 9 selects none of them.
        QTest::newRow("no interval") << 9 << "Bakkerij" << QStringList({"01RP:01"}) << QList<int>{}
                                     << "Kies een interval";
        QTest::newRow("nothing chosen") << 3 << "Bakkerij" << QStringList() << QList<int>{}
                                        << QString::fromUtf8("Kies minstens één ramplotter");
        // Page index 2 stands for id 12. A self-learning item needs at least one trend logger; the
        // next row adds one and is accepted.
        QTest::newRow("self-learning with pages only")
            << 8 << "Bakkerij" << QStringList() << QList<int>{2}
            << "Keuze 'Zelflerend' is niet mogelijk bij alleen overzichten.";
        QTest::newRow("self-learning with a logger") << 8 << "Bakkerij" << QStringList({"02RP:02"}) << QList<int>{2}
                                                     << QString();
        // An empty message means that OK must be accepted. Pages without a logger are enough for a
        // kind other than self-learning.
        QTest::newRow("pages only, repeating") << 4 << "Bakkerij" << QStringList() << QList<int>{0} << QString();
    }
    void refusals()
    {
        QFETCH(int, kind);
        QFETCH(QString, installation);
        QFETCH(QStringList, loggers);
        QFETCH(QList<int>, pages);
        QFETCH(QString, message);
        AgendaDetails d;
        existing(d, kind, 15, QString(), QString());
        // No installation has number 0, so the dialog opens without a choice.
        if (installation.isEmpty())
            d.SetInstalNr(0);
        open(d);
        Controls c(d);
        // The rows exist only once the dialog is open, so the checks are made through the grid and
        // not through the setters.
        for (const QString& logger : loggers)
            c.loggers->SetItemCheck(Controls::rowOf(c.loggers, 1, logger), 0, true);
        for (int index : pages)
            c.overviews->SetItemCheck(Controls::rowOf(c.overviews, 2, pageId(index)), 0, true);
        c.active->click();
        c.active->click();
        QVERIFY(c.ok->isEnabled());
        c.ok->click();
        if (message.isEmpty()) {
            QCOMPARE(m_boxes->texts(), QStringList());
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QVERIFY(!d.isVisible());
            return;
        }
        // Comparing the whole list also proves that one refusal gives one message and not several.
        QCOMPARE(m_boxes->texts(), QStringList({message}));
        QCOMPARE(m_boxes->shown().first().type, unsigned(platform::MB_OK | platform::MB_ICONEXCLAMATION));
        QVERIFY(d.isVisible());
        // The values entered stay.
        QCOMPARE(Controls::checked(c.loggers, 1), loggers);
    }

    void periodBelowOneCannotBeSaved_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("offered");
        QTest::newRow("hours, 0") << 3 << "0" << false;
        QTest::newRow("hours, nothing") << 3 << "" << false;
        QTest::newRow("seconds, 1") << 1 << "1" << true;
        QTest::newRow("years, 0") << 7 << "0" << false;
        QTest::newRow("years, 12") << 7 << "12" << true;
    }
    void periodBelowOneCannotBeSaved()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(bool, offered);
        AgendaDetails d;
        existing(d, kind);
        open(d);
        Controls c(d);
        c.period->clear();
        // An empty text types nothing, so that row tests the field as clear() left it.
        QTest::keyClicks(c.period, typed);
        QCOMPARE(c.ok->isEnabled(), offered);
        // Other changes do not offer OK around the rule.
        c.active->click();
        c.active->click();
        // These changes would each offer OK by themselves; an invalid period must outweigh them.
        c.date->setDate(kDue.date().addDays(1));
        c.installation->setCurrentIndex(c.installation->findText("Zwembad"));
        QCOMPARE(c.ok->isEnabled(), offered);
        if (!offered) {
            // Even a forced OK stores nothing.
            c.loggers->SetItemCheck(0, 0, true);
            // The button is disabled, so accept() is called directly. Zwembad is chosen by now and
            // its one logger has been checked, which leaves the period as the sole reason to
            // refuse.
            d.accept();
            QVERIFY(d.isVisible());
            // Rejected is also 0, so it is the visible window that shows the dialog was not
            // closed.
            QCOMPARE(d.result(), 0);
        }
    }

    void kindsWithoutPeriodIgnoreIt()
    {
        AgendaDetails d;
        // Hours with period 0 is invalid from the start, so the state of OK below follows from
        // whether the chosen kind uses the period.
        existing(d, 3, 0);
        open(d);
        Controls c(d);
        c.kind->setCurrentIndex(0);
        QVERIFY(c.period->isHidden());
        QVERIFY(c.ok->isEnabled());
        QCOMPARE(d.GetKindText(), QStringLiteral("Eenmalig"));
        // Weeks brings the period field back with its 0, and OK is withdrawn again.
        c.kind->setCurrentIndex(5);
        QVERIFY(!c.period->isHidden());
        QVERIFY(!c.ok->isEnabled());
        c.kind->setCurrentIndex(8);
        QVERIFY(c.period->isHidden());
        QVERIFY(c.ok->isEnabled());
        c.ok->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.GetKind(), 8);
        QCOMPARE(d.GetKindText(), QStringLiteral("Zelflerend"));
    }

    void activeSwitchesTheControls()
    {
        AgendaDetails d;
        existing(d);
        d.SetActive(false);
        open(d);
        Controls c(d);
        QVERIFY(!c.active->isChecked());
        // The period field can be in this list because existing() uses kind 3, which shows it.
        const QList<QWidget*> switched{c.overviews, c.loggers, c.kind, c.installation, c.date, c.period, c.time};
        for (QWidget* w : switched)
            QVERIFY(!w->isEnabled());
        QVERIFY(c.active->isEnabled());
        c.active->click();
        for (QWidget* w : switched)
            QVERIFY(w->isEnabled());
        // Switching the item on is itself a change, and the stored logger is still checked, so OK
        // is offered and accepted.
        QVERIFY(c.ok->isEnabled());
        c.ok->click();
        QVERIFY(d.GetActive());
    }

    void returnsTheChosenTexts()
    {
        AgendaDetails d;
        existing(d, 3, 15, "10RP:01", "2,");
        open(d);
        Controls c(d);
        // Top to bottom, whatever order the checks were made in.
        c.loggers->SetItemCheck(Controls::rowOf(c.loggers, 1, "02RP:02"), 0, true);
        // Subsystem 1 is checked after subsystem 2, and 10RP:01 was already checked from the
        // stored text. The result must still run 01RP:01, 02RP:02, 10RP:01.
        c.loggers->SetItemCheck(Controls::rowOf(c.loggers, 1, "01RP:01"), 0, true);
        c.overviews->SetItemCheck(Controls::rowOf(c.overviews, 2, pageId(2)), 0, true);
        c.overviews->SetItemCheck(Controls::rowOf(c.overviews, 2, pageId(0)), 0, true);
        c.period->setText("45");
        c.date->setDate(QDate(2025, 1, 31));
        c.time->setTime(QTime(23, 59, 58));
        // Days uses a period just as hours does, so the 45 entered before this change is kept.
        c.kind->setCurrentIndex(4);
        c.ok->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.GetTrendLoggers(), QStringLiteral("01RP:0102RP:0210RP:01"));
        // Page 2 came from the stored text and 12 and 1 were added in that order, which gives
        // "1,2,12,".
        QCOMPARE(d.GetOverviews(), QStringLiteral("%1,%2,%3,").arg(pageId(0), pageId(1), pageId(2)));
        QCOMPARE(d.GetDate(), QDateTime(QDate(2025, 1, 31), QTime(23, 59, 58)));
        QCOMPARE(d.GetKind(), 4);
        QCOMPARE(d.GetKindText(), QStringLiteral("Dagen"));
        QCOMPARE(d.GetPeriod(), 45);
        QCOMPARE(d.GetInstalNr(), 1);
        QCOMPARE(d.GetInstallationName(), QStringLiteral("Bakkerij"));
        QVERIFY(d.GetActive());
    }

    void enterAndEscapeCancel_data()
    {
        QTest::addColumn<int>("key");
        // Enter cancels because Cancel is the default button.
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void enterAndEscapeCancel()
    {
        QFETCH(int, key);
        AgendaDetails d;
        existing(d);
        open(d);
        Controls c(d);
        // With a change made and OK on offer, Enter must still not save.
        c.active->click();
        c.active->click();
        QVERIFY(c.ok->isEnabled());
        QTest::keyClick(&d, Qt::Key(key));
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(m_boxes->texts(), QStringList());
    }
};

QTEST_MAIN(TestAgendaDetails)
#include "tst_agendadetails.moc"
