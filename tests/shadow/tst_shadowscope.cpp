// The scope selection of the shadow-file fetch and write-back views: the lists that the four
// scopes give, adding and removing rows, the function total and the progress range, the small
// family's and the Seralo's forms, and the opening and closing of the views.
#include "ShadowFixture.h"

#include "common/CGridCtrl.h"
#include "datastore/DatabaseFixture.h"
#include "installations/shadow/Schaduw_oph.h"
#include "installations/shadow/Schaduw_wegsch.h"
#include "installations/shadow/ShadowGroupNames.h"
#include "platform/CDocument.h"
#include "shell/CMainFrame.h"
#include "support/TextFit.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>

namespace {

// A large-family installation with subsystems 1 and 3 (no 2). Subsystem 1 has KL:00, KL:01
// and BO:01, subsystem 3 AL:00 and KL:00; only those of subsystem 3 have shadow rows.
struct Layout
{
    // The values are the ids that addSubsystem and addSubgroup return. KL:00 exists in both
    // subsystems, so the suffix _3 marks the subgroups of subsystem 3.
    long sys1 = 0, sys3 = 0;
    long kl00 = 0, kl01 = 0, bo01 = 0, al00_3 = 0, kl00_3 = 0;
};

// The order of the addSubgroup calls matters: the tests expect the subgroups listed as 01KL:00,
// 01KL:01, 01BO:01, 03AL:00, 03KL:00. The last argument is the highest function number, and
// numbering starts at 00, so KL:00 with 12 counts as 13 functions in the totals.
Layout build(ShadowFixture& f)
{
    Layout l;
    l.sys1 = f.addSubsystem(1, QStringLiteral("Ketel"));
    l.sys3 = f.addSubsystem(3, QStringLiteral("Luchtbehandeling"));
    l.kl00 = f.addSubgroup(l.sys1, "KL:00", "Klok", 12);
    l.kl01 = f.addSubgroup(l.sys1, "KL:01", "Schakelklok", 5);
    l.bo01 = f.addSubgroup(l.sys1, "BO:01", "Boiler", 9);
    l.al00_3 = f.addSubgroup(l.sys3, "AL:00", "Alarmen", 3);
    l.kl00_3 = f.addSubgroup(l.sys3, "KL:00", "Klok", 31);
    // One row for function 0, without any texts, is enough for the write-back to offer the
    // subgroup. Tests that need more subgroups there add such rows themselves.
    f.addShadowRow(l.al00_3, 0, {});
    f.addShadowRow(l.kl00_3, 0, {});
    return l;
}

// Row 0 is the heading, so each expected list begins with the heading text. A list without data
// still gives one entry: the heading, or an empty string once the heading is cleared.
QStringList keys(CGridCtrl* list)
{
    return ShadowFixture::column(list, 0);
}

} // namespace

// Each data function with a writeBack column runs its test once for the fetch and once for the
// write-back, so what is checked there is behaviour the two views share. Each run builds its own
// fixture and leaves nothing for the next one to rely on.
class TestShadowScope : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;

    // QVERIFY leaves a function with a bare return, which one that returns a value cannot do, so a
    // failed start is only printed as a warning and the fixture is returned all the same. The
    // caller owns it, and it is destroyed at the end of the test.
    std::unique_ptr<ShadowFixture> started(const ShadowFixture::Options& options = {})
    {
        auto f = std::make_unique<ShadowFixture>(m_databases.fresh(DatabaseFixture::kSqlite));
        if (!f->start(options))
            qWarning("%s", qPrintable(f->error()));
        return f;
    }

private Q_SLOTS:
    // Runs once after the last test, while m_databases still exists, so the current data source is
    // cleared before that member is destroyed.
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }

    void openingAndClosing_data();
    void openingAndClosing();
    void fetchScopes();
    void writeBackScopes();
    void addAndRemove_data();
    void addAndRemove();
    void totalAndRange_data();
    void totalAndRange();
    void smallFamily();
    void noSubsystems();
    void seraloMode_data();
    void seraloMode();
    void seraloWriteBackWithoutShadow();
    void doubleClicks();
    void groupNames_data();
    void groupNames();
    void textsWholeInEveryScope_data();
    void textsWholeInEveryScope();
};

void TestShadowScope::openingAndClosing_data()
{
    QTest::addColumn<bool>("writeBack");
    QTest::newRow("fetch") << false;
    QTest::newRow("write-back") << true;
}

// A view opens with the installation listed, sets its open flag and closes when the
// connection ends.
void TestShadowScope::openingAndClosing()
{
    QFETCH(bool, writeBack);
    auto f = started();
    build(*f);
    QPointer<ShadowTransferView> view;
    if (writeBack)
        view = f->openWriteBack();
    else
        view = f->openFetch();
    QVERIFY(view);
    // The flag is fetched from the frame and not from the view, so it can still be read at the end
    // of the test, after the view has closed.
    int* flag = writeBack ? f->frame()->GetShadowWriteOpen() : f->frame()->GetShadowFetchOpen();
    QCOMPARE(*flag, 1);
    QCOMPARE(view->GetDocument()->GetTitle(),
             writeBack ? QString("Wegschrijven van functies naar installatie")
                       : QString("Ophalen van functies uit installatie"));
    CGridCtrl* available = view->form().available();
    QCOMPARE(keys(available), QStringList({"Inst. nr.", "7"}));
    QCOMPARE(ShadowFixture::column(available, 1), QStringList({"Installatienaam", "Ketelhuis"}));
    // The installation is already selected on opening: row 0 is the heading and row 1 the only
    // data row. An add would work without a click in the list first.
    QCOMPARE(available->GetSelectedCellRange().GetMaxRow(), 1);
    QVERIFY(view->form().scopeButton(0)->isChecked());
    QVERIFY(view->form().scopeButton(1)->isEnabled());
    // isHidden() looks at the widget's own state, whereas isVisible() would also be false while a
    // parent window is not shown.
    QVERIFY(!view->form().totalLabel()->isHidden());
    QVERIFY(view->form().picture()->isHidden());
    // Columns 2 and 3 have no width but are still used: in the subgroup scope they carry the
    // highest function number and the subgroup id, as addAndRemove reads them back.
    QCOMPARE(available->GetColumnWidth(2), 0);
    QCOMPARE(available->GetColumnWidth(3), 0);
    QVERIFY(available->GetColumnWidth(0) > 0);

    // While the command is disabled for the other view, the idle ticks watch the connection.
    QTest::qWait(200);
    // An intact connection must leave the view open, otherwise the closing checked below would
    // prove nothing about the link state.
    QVERIFY(ShadowFixture::isOpen(view));
    *f->frame()->GetLinkState() = 0;
    // Clearing the link state does not close the view at once, so the check has to keep the event
    // loop running until the view has noticed it.
    QTRY_VERIFY(!ShadowFixture::isOpen(view));
    QCOMPARE(*flag, 0);
}

// Walks through the scopes in one view, so each step also depends on the previous scope having
// been cleared. Subsystem 2 does not exist and must not leave an empty row between 01 and 03.
void TestShadowScope::fetchScopes()
{
    auto f = started(ShadowFixture::Options().lan(3));
    build(*f);
    Schaduw_oph* view = f->openFetch();
    QVERIFY(view);
    CGridCtrl* available = view->form().available();
    CGridCtrl* chosen = view->form().chosen();

    view->OnScopeSubsystems();
    QCOMPARE(keys(available), QStringList({"Subsys. nr.", "01", "03"}));
    QCOMPARE(ShadowFixture::column(available, 1),
             QStringList({"Subsysteemnaam", "Ketel", "Luchtbehandeling"}));
    QVERIFY(view->form().scopeButton(1)->isChecked());
    // Choosing a subsystem puts its subgroups in the chosen list, not the subsystem itself, and
    // takes its row out of the available list. The two digits of the subsystem become the start of
    // the keys: 03 gives 03AL:00 and 03KL:00.
    QVERIFY(ShadowFixture::choose(view, {"03"}));
    QCOMPARE(keys(chosen), QStringList({"Subgrp", "03AL:00", "03KL:00"}));
    QCOMPARE(ShadowFixture::column(chosen, 1), QStringList({"Subgroepnaam", "Alarmen", "Klok"}));
    QCOMPARE(keys(available), QStringList({"Subsys. nr.", "01"}));

    // Another scope empties the chosen list.
    view->OnScopeGroups();
    // The heading goes too: the one remaining row has an empty text instead of "Subgrp".
    QCOMPARE(keys(chosen), QStringList({""}));
    // A group is listed once however many subgroups it has: KL stands for three of them, spread
    // over both subsystems, as the choice below shows.
    QCOMPARE(keys(available), QStringList({"Groep", "KL", "BO", "AL"}));
    QCOMPARE(ShadowFixture::column(available, 1),
             QStringList({"Groepsnaam", "Schakelklokken", "Boilers", "Alarmen"}));
    QVERIFY(ShadowFixture::choose(view, {"KL"}));
    QCOMPARE(keys(chosen), QStringList({"Subgrp", "01KL:00", "01KL:01", "03KL:00"}));

    view->OnScopeSubgroups();
    QCOMPARE(keys(available),
             QStringList({"Subgrp", "01KL:00", "01KL:01", "01BO:01", "03AL:00", "03KL:00"}));
    QCOMPARE(ShadowFixture::column(available, 2), QStringList({"", "12", "5", "9", "3", "31"}));

    view->OnScopeInstallation();
    QVERIFY(ShadowFixture::choose(view, {"7"}));
    QCOMPARE(keys(chosen),
             QStringList({"Subgrp", "01KL:00", "01KL:01", "01BO:01", "03AL:00", "03KL:00"}));
    QCOMPARE(keys(available), QStringList({"Inst. nr."}));
    // The same scope again changes nothing.
    view->OnScopeInstallation();
    // Six rows are the heading and the five subgroups. Handling the repeated call as a change of
    // scope would have emptied this list.
    QCOMPARE(chosen->GetRowCount(), 6);
}

// The write-back offers only subgroups whose functions the shadow file holds, and walks its
// own list of group codes.
void TestShadowScope::writeBackScopes()
{
    auto f = started(ShadowFixture::Options().lan(3));
    build(*f);
    Schaduw_wegsch* view = f->openWriteBack();
    QVERIFY(view);
    CGridCtrl* available = view->form().available();
    CGridCtrl* chosen = view->form().chosen();

    view->OnScopeSubsystems();
    // Subsystem 1 is left out because none of its three subgroups has a shadow row.
    QCOMPARE(keys(available), QStringList({"Subsys. nr.", "03"}));
    view->OnScopeGroups();
    // KL stands before AL although 03AL:00 comes before 03KL:00 in the subgroup list, so the order
    // follows the group codes and not the subgroups.
    QCOMPARE(keys(available), QStringList({"Groep", "KL", "AL"}));
    view->OnScopeSubgroups();
    QCOMPARE(keys(available), QStringList({"Subgrp", "03AL:00", "03KL:00"}));
    view->OnScopeInstallation();
    QVERIFY(ShadowFixture::choose(view, {"7"}));
    QCOMPARE(keys(chosen), QStringList({"Subgrp", "03AL:00", "03KL:00"}));
}

void TestShadowScope::addAndRemove_data()
{
    QTest::addColumn<bool>("writeBack");
    QTest::newRow("fetch") << false;
    QTest::newRow("write-back") << true;
}

void TestShadowScope::addAndRemove()
{
    QFETCH(bool, writeBack);
    auto f = started(ShadowFixture::Options().lan(3));
    const Layout l = build(*f);
    // Every subgroup of subsystem 3 has shadow rows; give subsystem 1's too.
    for (long id : {l.kl00, l.kl01, l.bo01})
        f->addShadowRow(id, 0, {});
    // One branch is cast to the base class because the two view classes are different pointer
    // types, and the conditional operator needs a common one.
    ShadowTransferView* view =
        writeBack ? static_cast<ShadowTransferView*>(f->openWriteBack()) : f->openFetch();
    QVERIFY(view);
    CGridCtrl* available = view->form().available();
    CGridCtrl* chosen = view->form().chosen();

    // Removing one subgroup of a chosen subsystem brings the subsystem back; adding it again
    // adds only the missing subgroup.
    view->OnScopeSubsystems();
    QVERIFY(ShadowFixture::choose(view, {"01"}));
    QCOMPARE(keys(chosen), QStringList({"Subgrp", "01KL:00", "01KL:01", "01BO:01"}));
    // Row 2 is 01KL:01. After the removal the selection stays at index 2, which is then 01BO:01,
    // so repeated removals can go on from there.
    ShadowFixture::select(chosen, 2);
    view->OnRemove();
    QCOMPARE(keys(chosen), QStringList({"Subgrp", "01KL:00", "01BO:01"}));
    QCOMPARE(chosen->GetSelectedCellRange().GetMaxRow(), 2);
    // A row that comes back is appended, not put in its old place: 01 now stands after 03. The
    // same goes for the subgroup added again below, which lands after 01BO:01.
    QCOMPARE(keys(available), QStringList({"Subsys. nr.", "03", "01"}));
    QVERIFY(ShadowFixture::choose(view, {"01"}));
    QCOMPARE(keys(chosen), QStringList({"Subgrp", "01KL:00", "01BO:01", "01KL:01"}));

    // In the subgroup scope a removed row returns at the end with all four cells.
    view->OnScopeSubgroups();
    QVERIFY(ShadowFixture::choose(view, {"01KL:00", "03KL:00"}));
    QCOMPARE(keys(available), QStringList({"Subgrp", "01KL:01", "01BO:01", "03AL:00"}));
    ShadowFixture::select(chosen, 1);
    view->OnRemove();
    QCOMPARE(keys(available), QStringList({"Subgrp", "01KL:01", "01BO:01", "03AL:00", "01KL:00"}));
    QCOMPARE(ShadowFixture::column(available, 2).last(), QString("12"));
    QCOMPARE(ShadowFixture::column(available, 3).last(), QString::number(l.kl00));
    // Only 03KL:00 is still chosen. Its highest number is 31, which makes 32 functions with 00
    // counted.
    QCOMPARE(view->form().total()->text(), QString("32"));

    // An add keeps the selection at the same index, so repeated adds take the rows one after
    // the other; adding the last row selects the new last row.
    ShadowFixture::select(available, 1);
    view->OnAdd();
    QCOMPARE(available->GetSelectedCellRange().GetMaxRow(), 1);
    QCOMPARE(keys(available), QStringList({"Subgrp", "01BO:01", "03AL:00", "01KL:00"}));
    // Row 3 is the last one, 01KL:00. Taking it out leaves two data rows, so index 3 no longer
    // exists and the selection falls back to 2.
    ShadowFixture::select(available, 3);
    view->OnAdd();
    QCOMPARE(available->GetSelectedCellRange().GetMaxRow(), 2);

    // Removing the last chosen row empties the header and the total.
    while (chosen->GetRowCount() > 1) {
        // Row 1 is taken each time, and the loop ends only because each removal shortens the list
        // by one row.
        ShadowFixture::select(chosen, 1);
        view->OnRemove();
    }
    QCOMPARE(keys(chosen), QStringList({""}));
    QCOMPARE(ShadowFixture::column(chosen, 1), QStringList({""}));
    // With nothing chosen the total is an empty text, not "0".
    QCOMPARE(view->form().total()->text(), QString());

    // Nothing selected: nothing happens.
    available->clearSelection();
    const int rows = available->GetRowCount();
    view->OnAdd();
    QCOMPARE(available->GetRowCount(), rows);

    // Adding the installation after some subgroups were chosen adds only the missing ones.
    view->OnScopeInstallation();
    QVERIFY(ShadowFixture::choose(view, {"7"}));
    ShadowFixture::select(chosen, 1);
    view->OnRemove();
    // The installation is offered again as soon as one of its subgroups is missing, even with the
    // other four still chosen.
    QCOMPARE(keys(available), QStringList({"Inst. nr.", "7"}));
    QVERIFY(ShadowFixture::choose(view, {"7"}));
    QCOMPARE(keys(chosen),
             QStringList({"Subgrp", "01KL:01", "01BO:01", "03AL:00", "03KL:00", "01KL:00"}));
}

void TestShadowScope::totalAndRange_data()
{
    QTest::addColumn<bool>("writeBack");
    QTest::addColumn<int>("range");
    // Subgroups 01KL:00 and 03KL:00 have highest numbers 12 and 31, so 13 + 32 = 45 functions. The
    // fetch sets its progress maximum one higher, at 46; the write-back uses the total itself.
    QTest::newRow("fetch: one step more") << false << 46;
    QTest::newRow("write-back: the total") << true << 45;
}

void TestShadowScope::totalAndRange()
{
    QFETCH(bool, writeBack);
    QFETCH(int, range);
    auto f = started(ShadowFixture::Options().lan(3));
    const Layout l = build(*f);
    // Without this row the write-back would not list 01KL:00 and the choice below would fail.
    // 03KL:00 already has its row from build().
    f->addShadowRow(l.kl00, 0, {});
    ShadowTransferView* view =
        writeBack ? static_cast<ShadowTransferView*>(f->openWriteBack()) : f->openFetch();
    view->OnScopeSubgroups();
    QVERIFY(ShadowFixture::choose(view, {"01KL:00", "03KL:00"}));
    QCOMPARE(view->form().total()->text(), QString("45"));
    QCOMPARE(view->form().progress()->minimum(), 0);
    QCOMPARE(view->form().progress()->maximum(), range);
}

// Keys of this family have no subsystem digits, the subsystem scope is disabled, and the total and
// its label stay away.
void TestShadowScope::smallFamily()
{
    auto f = started(ShadowFixture::Options().family("QM7B", "1.90"));
    const long sys = f->addSubsystem(1);
    f->addSubgroup(sys, "KL:00", "Klok algemeen", 0);
    f->addSubgroup(sys, "BO:01", "Boiler", 0);
    f->addSubgroup(sys, "AL:01", "Alarm", 0);
    Schaduw_oph* view = f->openFetch();
    QVERIFY(view);
    QVERIFY(!view->form().scopeButton(1)->isEnabled());
    QVERIFY(view->form().totalLabel()->isHidden());
    view->OnScopeSubgroups();
    QCOMPARE(keys(view->form().available()), QStringList({"Subgrp", "KL:00", "BO:01", "AL:01"}));
    QVERIFY(ShadowFixture::choose(view, {"BO:01", "AL:01"}));
    QCOMPARE(view->form().total()->text(), QString());
    // Each of the two subgroups adds one step, their highest number being 0, and the fetch adds
    // its extra step: 1 + 1 + 1 = 3.
    QCOMPARE(view->form().progress()->maximum(), 3);
    // Groups of the small family come from the first two characters of the key.
    view->OnScopeGroups();
    QVERIFY(ShadowFixture::choose(view, {"BO"}));
    QCOMPARE(keys(view->form().chosen()), QStringList({"Subgrp", "BO:01"}));
    ShadowFixture::select(view->form().chosen(), 1);
    view->OnRemove();
    QCOMPARE(keys(view->form().available()), QStringList({"Groep", "KL", "AL", "BO"}));
}

// The layout is the same as elsewhere, but lan(0) makes the other three scopes come out with a
// heading only, although the database holds subsystems and subgroups.
void TestShadowScope::noSubsystems()
{
    auto f = started(ShadowFixture::Options().lan(0));
    build(*f);
    Schaduw_oph* view = f->openFetch();
    for (int scope = 1; scope <= 3; ++scope) {
        view->form().scopeButton(scope)->click();
        QCOMPARE(view->form().available()->GetRowCount(), 1);
    }
    view->form().scopeButton(0)->click();
    // The installation row moves even though it brings no subgroups. The chosen list then has its
    // headings and no data, unlike a list that has been emptied, where the headings are blank as
    // well.
    QVERIFY(ShadowFixture::choose(view, {"7"}));
    QCOMPARE(keys(view->form().available()), QStringList({"Inst. nr."}));
    QCOMPARE(keys(view->form().chosen()), QStringList({"Subgrp"}));
    QCOMPARE(ShadowFixture::column(view->form().chosen(), 1), QStringList({"Subgroepnaam"}));
}

void TestShadowScope::seraloMode_data()
{
    QTest::addColumn<bool>("writeBack");
    QTest::newRow("fetch") << false;
    QTest::newRow("write-back") << true;
}

// The subgroup of subsystem 1 is there to be left out: neither view may list KL:00 in this mode.
void TestShadowScope::seraloMode()
{
    QFETCH(bool, writeBack);
    auto f = started(ShadowFixture::Options().seralo());
    const long sys0 = f->addSubsystem(0, "Seralo");
    const long mk0 = f->addSubgroup(sys0, "MK:00", "Seralo functies", 19);
    const long mk1 = f->addSubgroup(sys0, "MK:01", "Seralo regelaar", 9);
    f->addSubgroup(f->addSubsystem(1), "KL:00", "Klok", 3);
    f->addShadowRow(mk0, 0, {});
    // This row is for function 4 and not for 00, so the write-back does not count MK:01 as
    // fetched.
    f->addShadowRow(mk1, 4, {});
    QPointer<ShadowTransferView> view =
        writeBack ? static_cast<ShadowTransferView*>(f->openWriteBack()) : f->openFetch();
    QVERIFY(view);
    for (int scope = 0; scope < 3; ++scope)
        QVERIFY(!view->form().scopeButton(scope)->isEnabled());
    QVERIFY(view->form().scopeButton(3)->isEnabled());
    // The only enabled scope is already checked on opening, so the list is filled without a call
    // to OnScopeSubgroups().
    QVERIFY(view->form().scopeButton(3)->isChecked());
    CGridCtrl* available = view->form().available();
    // The write-back lists a Seralo subgroup only when its function 00 was fetched.
    QCOMPARE(keys(available), writeBack ? QStringList({"Groep", "MK:00"})
                                        : QStringList({"Groep", "MK:00", "MK:01"}));
    QCOMPARE(ShadowFixture::column(available, 1).first(), QString("Groepsnaam"));
    QVERIFY(ShadowFixture::choose(view, {"MK:00"}));
    // The highest number of MK:00 is 19, which gives 20 functions with 00 included.
    QCOMPARE(view->form().total()->text(), QString("20"));
    QVERIFY2(f->boxes().texts().isEmpty(), qPrintable(f->boxes().texts().join("|")));
    // The end of the Seralo link mode the view was opened in closes it.
    *f->frame()->GetSeraloMode() = 0;
    QTRY_VERIFY(!ShadowFixture::isOpen(view));
}

// With no shadow row at all the message appears once, on opening. The view stays open with an
// empty list instead of closing itself.
void TestShadowScope::seraloWriteBackWithoutShadow()
{
    auto f = started(ShadowFixture::Options().seralo());
    f->addSubgroup(f->addSubsystem(0, "Seralo"), "MK:00", "Seralo functies", 19);
    Schaduw_wegsch* view = f->openWriteBack();
    QVERIFY(view);
    QCOMPARE(f->boxes().texts(),
             QStringList({"Er zijn geen functies van Brixor Seralo aanwezig op schijf.\n"
                          "Haal eerst functies op."}));
    QCOMPARE(view->form().available()->GetRowCount(), 1);
    QVERIFY(ShadowFixture::isOpen(view));
}

void TestShadowScope::doubleClicks()
{
    auto f = started(ShadowFixture::Options().lan(3));
    build(*f);
    Schaduw_oph* view = f->openFetch();
    view->OnScopeSubgroups();
    CGridCtrl* available = view->form().available();
    CGridCtrl* chosen = view->form().chosen();
    // Cell rows are counted with the heading included, so the fixed row count plus 1 is the second
    // data row, 01KL:01.
    const QRect second = available->CellRect(available->GetFixedRowCount() + 1, 0);
    // The event is sent to the viewport because that is the widget which receives mouse input in a
    // scrolling view; the rectangle of the cell is used in its coordinates.
    QTest::mouseDClick(available->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(keys(chosen), QStringList({"Subgrp", "01KL:01"}));
    const QRect first = chosen->CellRect(chosen->GetFixedRowCount(), 0);
    QTest::mouseDClick(chosen->viewport(), Qt::LeftButton, {}, first.center());
    QCOMPARE(keys(chosen), QStringList({""}));
    QCOMPARE(keys(available).last(), QString("01KL:01"));
}

void TestShadowScope::groupNames_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("KL") << "KL"
                        << "Schakelklokken";
    QTest::newRow("PI") << "PI"
                        << "Proportioneel integrerende regeling";
    QTest::newRow("I0") << "I0"
                        << "Sleutel/Graaddagen";
    QTest::newRow("MK") << "MK"
                        << "MK";
    QTest::newRow("unknown") << "XX"
                             << "";
}

void TestShadowScope::groupNames()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    // The text is filled beforehand to prove that an unknown code overwrites it with an empty name
    // instead of leaving the old one. The call still returns true in that case.
    QString shown = QStringLiteral("stale");
    QVERIFY(ShadowGroupNames::ShowGroupName(code, shown));
    QCOMPARE(shown, name);
    // The QM5 family names its groups itself.
    QCOMPARE(ShadowGroupNames::nameFor("QM5A", "KL"), QString("Systeemklokken"));
}

void TestShadowScope::textsWholeInEveryScope_data()
{
    QTest::addColumn<bool>("writeBack");
    QTest::newRow("fetch") << false;
    QTest::newRow("write-back") << true;
}

// Each scope as the operator clicks it: every label, button and heading whole, and the keys
// of the subgroups ("01KL:00") whole in their column.
void TestShadowScope::textsWholeInEveryScope()
{
    QFETCH(bool, writeBack);
    auto f = started(ShadowFixture::Options().lan(3));
    build(*f);
    ShadowTransferView* view =
        writeBack ? static_cast<ShadowTransferView*>(f->openWriteBack()) : f->openFetch();
    QVERIFY(view);
    const ShadowForm& form = view->form();
    // Widths are only worth measuring once the window is on screen and its layout has been
    // applied.
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    // Scope 0 is the one checked on opening, so it comes last: that way each click really changes
    // the scope.
    for (int scope : {3, 2, 1, 0}) {
        QRadioButton* button = form.scopeButton(scope);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QTRY_VERIFY(button->isChecked());
        // Changing the scope empties the chosen list, so without this choice its keys would never
        // be measured.
        if (scope == 0)
            QVERIFY(ShadowFixture::choose(view, {"7"}));
        QStringList misfits = textfit::misfits(&form);
        for (CGridCtrl* list : {form.available(), form.chosen()}) {
            const QFontMetrics metrics(list->font());
            for (int row = 1; row < list->GetRowCount(); ++row) {
                const QString key = list->GetItemText(row, 0);
                // Six pixels are added to the width of the text: a key of 50 pixels needs a column
                // of at least 56.
                const int need = metrics.horizontalAdvance(key) + 6;
                if (need > list->GetColumnWidth(0))
                    misfits << QStringLiteral("key %1: needs %2 pixels, has %3").arg(key).arg(need).arg(list->GetColumnWidth(0));
            }
        }
        // Misfits of the form and of both lists are collected first, so one failure names them
        // together. The test then stops and later scopes are not tried.
        QVERIFY2(misfits.isEmpty(), qPrintable(QStringLiteral("scope %1: ").arg(scope) + misfits.join(QLatin1Char('\n'))));
    }
}

// Supplies main() and runs the private slots. The moc file has to be included below because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestShadowScope)
#include "tst_shadowscope.moc"
