// The shadow-file write-back against the controller simulator over TCP and a pseudo-terminal,
// on a real database: what it writes and passes over, the change marks it clears, refusals
// that let it go on, a subsystem that refuses, a dropped line, the console's successful writes,
// the small family's limit, the Seralo and the end of the connection.
#include "ShadowFixture.h"

#include "common/CGridCtrl.h"
#include "datastore/DatabaseFixture.h"
#include "installations/shadow/Schaduw_wegsch.h"
#include "shell/CMainFrame.h"
#include "shell/setup.h"
#include "simulator/SubgroupFunctions.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using sim::Simulator;
using sim::SubgroupController;
using sim::SubgroupFunctions;

// QFETCH and addColumn carry the transport inside a QVariant, which needs this registration. It
// has to stand at global scope because it specialises a Qt template.
Q_DECLARE_METATYPE(Simulator::Transport)

namespace {

// Every bit is set beforehand, so a check sees both which marks a run took away and which it left
// alone.
constexpr int kAllMarks = 0xFF;
// 0x02 + 0x04 + 0x08 + 0x10 + 0x20 makes 0x3E, and 0xFF without 0x3E is 0xC1.
constexpr int kMarksCleared = 0xC1; // bits 0x02 to 0x20 gone, the others kept

// The shadow texts of function `number`: Koptekst_l, Koptekst_r, Omschrijving, Invoer_3,
// Invoer_4, Ingfun_3, Ingfun_4.
QStringList texts(int number, const QString& input3 = QString())
{
    // For function 2 this gives "Nieuw 2", "2.5", "102", "AI:01:02" and "DI:01:02". The number is
    // in each of these, so a value that lands on the wrong function shows up. The default input3
    // is tested with isNull, so an empty but non-null string would be stored as given.
    return {"",
            "",
            QString("Nieuw %1").arg(number),
            QString("%1.5").arg(number),
            QString("%1").arg(number + 100),
            input3.isNull() ? QString("AI:01:%1").arg(number, 2, 10, QChar('0')) : input3,
            QString("DI:01:%1").arg(number, 2, 10, QChar('0'))};
}

// Maps the function number in column 0 to the change marks in column 8. A caller that asks
// value(n) for an absent row gets 0, which equals neither mark constant, so a lost row fails the
// comparison.
QMap<int, int> marks(ShadowFixture& f, long subgroup)
{
    QMap<int, int> out;
    for (const QVariantList& row : f.shadowRows(subgroup))
        out.insert(row.at(0).toInt(), row.at(8).toInt());
    return out;
}

// The addresses in the order the controller received them. A write it refused is in the list too,
// so being listed does not mean the value was stored.
QStringList written(ShadowFixture& f)
{
    QStringList out;
    for (const auto& e : f.controller().writes())
        out << e.wire;
    return out;
}

} // namespace

class TestShadowWriteBack : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;

private Q_SLOTS:
    // The current data source is set for the whole process, so it is unset after the last test and
    // no longer points at a database this object owns.
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }

    // Qt Test runs a slot once for each row that the slot of the same name ending in _data adds,
    // so the two names must stay in step.
    void writeChangedValues_data();
    void writeChangedValues();
    void refusals_data();
    void refusals();
    void subsystemRefusesSubgroup();
    void droppedLine_data();
    void droppedLine();
    void consoleWritesCarryIdZero();
    void seraloWriteBack();
    void stopAndCancel_data();
    void stopAndCancel();
    void tableFailure();
    void connectionEndsDuringRun();
};

void TestShadowWriteBack::writeChangedValues_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<Simulator::Transport>("transport");
    QTest::addColumn<bool>("keepCurrent");
    QTest::newRow("tcp, keep current")
        << QString(DatabaseFixture::kSqlite) << Simulator::Transport::Tcp << true;
    QTest::newRow("pty, keep current")
        << QString(DatabaseFixture::kSqlite) << Simulator::Transport::Pty << true;
    // Same run with the setting off: the writes must be the same, but no row may lose a mark.
    QTest::newRow("tcp, marks left")
        << QString(DatabaseFixture::kSqlite) << Simulator::Transport::Tcp << false;
    QTest::newRow("postgresql, keep current")
        << QString(DatabaseFixture::kPostgres) << Simulator::Transport::Tcp << true;
}

// The stored values go to the controller with the fields of each group; the clock and the
// key level are passed over; a subgroup ends at its first function without a shadow row; the
// change marks go only on the rows written or passed over.
void TestShadowWriteBack::writeChangedValues()
{
    QFETCH(QString, backend);
    QFETCH(Simulator::Transport, transport);
    QFETCH(bool, keepCurrent);
    FRESH_DATABASE(db, m_databases, backend);
    ShadowFixture f(db);
    QVERIFY2(f.start(ShadowFixture::Options().lan(2).over(transport)), qPrintable(f.error()));
    f.frame()->GetSetup()->m_KeepShadowCurrent = keepCurrent ? 1 : 0;
    const long sys1 = f.addSubsystem(1);
    const long kl = f.addSubgroup(sys1, "KL:00", "Klok", 3);
    const long ai = f.addSubgroup(sys1, "AI:02", "Ingangen", 1);
    const long se = f.addSubgroup(sys1, "SE:00", "Service", 4);
    const long bo = f.addSubgroup(sys1, "BO:01", "Boiler", 5);
    // The same subgroup of subsystem 2, not chosen: its marks stay whatever happens.
    const long kl2 = f.addSubgroup(f.addSubsystem(2), "KL:00", "Klok", 3);
    for (int n = 0; n <= 3; ++n) {
        QVERIFY(f.addShadowRow(kl, n, texts(n), kAllMarks));
        QVERIFY(f.addShadowRow(kl2, n, texts(n), kAllMarks));
    }
    // Text with "***" in the first input function stands for no input. Function 0 gets it and
    // function 1 a real address, so the two writes must differ in that one field.
    QVERIFY(f.addShadowRow(ai, 0, texts(0, "*** geen ***"), kAllMarks));
    QVERIFY(f.addShadowRow(ai, 1, texts(1), kAllMarks));
    for (int n = 0; n <= 4; ++n)
        QVERIFY(f.addShadowRow(se, n, texts(n), kAllMarks));
    // Row 3 is left out while row 4 exists, which tells stopping at the gap apart from merely
    // skipping the missing function.
    for (int n : {0, 1, 2, 4})
        QVERIFY(f.addShadowRow(bo, n, texts(n), kAllMarks));
    for (const char* subgroup : {"01KL:00", "01AI:02", "01SE:00", "01BO:01"})
        SubgroupFunctions::fill(f.simulator().store(), subgroup, 5);

    // A QPointer turns null when the view is destroyed. Tests in which the view closes itself rely
    // on that, as a plain pointer would be left dangling.
    QPointer<Schaduw_wegsch> view = f.openWriteBack();
    QVERIFY(view);
    // The scope is set before anything is chosen, because the entries picked next are whole
    // subgroups.
    view->OnScopeSubgroups();
    QVERIFY(ShadowFixture::choose(view, {"01KL:00", "01AI:02", "01SE:00", "01BO:01"}));
    // The last argument of addSubgroup is the highest function number, so the functions count from
    // 0: 4 + 2 + 5 + 6 = 17. The total comes from those numbers and not from the shadow rows,
    // since BO:01 counts 6 with four rows present.
    QCOMPARE(view->form().total()->text(), QString("17"));
    QCOMPARE(view->form().progress()->maximum(), 17);
    QVERIFY(f.run(view));

    // Of the 17 functions counted, three are passed over (KL:00 functions 0 and 1, SE:00 function
    // 3) and three are never reached (BO:01 functions 3 to 5), which leaves these 11 in this
    // order.
    QCOMPARE(written(f), QStringList({"01KL:00:02", "01KL:00:03", "01AI:02:00", "01AI:02:01",
                                      "01SE:00:00", "01SE:00:01", "01SE:00:02", "01SE:00:04",
                                      "01BO:01:00", "01BO:01:01", "01BO:01:02"}));
    const QList<SubgroupController::Exchange> writes = f.controller().writes();
    // A clock function: both values and both input functions; an input group: its
    // description as well, and no input function that reads "***".
    QCOMPARE(writes.at(0).mask, quint8(0x3C));
    QCOMPARE(writes.at(0).values, QStringList({"2.5", "102", "AI:01:02", "DI:01:02"}));
    // Index 2 is 01AI:02:00, the first write after the two clock functions. 0x2E adds 0x02 for the
    // description and lacks 0x10, because its first input function reads "***".
    QCOMPARE(writes.at(2).mask, quint8(0x2E));
    QCOMPARE(writes.at(2).values, QStringList({"Nieuw 0", "0.5", "100", "DI:01:00"}));
    // With a real input address in function 1, 0x10 is back and all five fields go out: 0x2E +
    // 0x10 = 0x3E.
    QCOMPARE(writes.at(3).mask, quint8(0x3E));
    // Read back from the simulator's store, to show that the write took effect there and was not
    // just received.
    const auto stored = f.simulator().store().get("01BO:01:02");
    QVERIFY(stored);
    QCOMPARE(stored->value3, QString("2.5"));
    QCOMPARE(stored->value4, QString("102"));
    QCOMPARE(stored->input3, QString("AI:01:02"));

    // The marks expected on a row the run has dealt with, which depend on the setting alone and
    // not on whether the function was sent.
    const int visited = keepCurrent ? kMarksCleared : kAllMarks;
    QCOMPARE(marks(f, kl),
             (QMap<int, int>{{0, visited}, {1, visited}, {2, visited}, {3, visited}}));
    // Function 3 of SE:00 was not sent, yet it counts as dealt with and loses its marks like its
    // neighbours.
    QCOMPARE(marks(f, se).value(3), visited);
    // Row 4 lies beyond the gap, so the run never came to it and its marks must be whole.
    QCOMPARE(marks(f, bo),
             (QMap<int, int>{{0, visited}, {1, visited}, {2, visited}, {4, kAllMarks}}));
    QCOMPARE(marks(f, kl2),
             (QMap<int, int>{{0, kAllMarks}, {1, kAllMarks}, {2, kAllMarks}, {3, kAllMarks}}));

    QCOMPARE(f.boxes().texts(), QStringList({"Klaar met wegschrijven van functies"}));
    const QString log = f.log();
    QVERIFY2(log.contains("Subgroep KL:00 Klok is weggeschreven."), qPrintable(log));
    QVERIFY(log.contains("Subgroep BO:01 Boiler is weggeschreven."));
    QVERIFY(!view->running());
    // One row is what an emptied list still has, so the subgroups that were handled are gone from
    // it.
    QCOMPARE(view->form().chosen()->GetRowCount(), 1);
    QCOMPARE(view->form().startStopButton()->text(), QString("Starten"));
}

void TestShadowWriteBack::refusals_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("goesOn");
    QTest::newRow("key level too low")
        << "01KL:03:01" << int(SubgroupController::kKeyLevelTooLow) << true;
    // The same code is used again on an input group in the next row, where it ends the run: the
    // outcome depends on the group as well as on the code.
    QTest::newRow("another refusal of a value") << "01KL:03:01" << -2100 << true;
    // With its description the function cannot be passed over.
    QTest::newRow("another refusal of an input") << "01AI:01:01" << -2100 << false;
    QTest::newRow("key level too low on an input")
        << "01AI:01:01" << int(SubgroupController::kKeyLevelTooLow) << true;
}

// A refusal by the controller lets the run go on with the next function, and the end says
// that not everything went in; the refused function keeps its marks.
void TestShadowWriteBack::refusals()
{
    QFETCH(QString, address);
    QFETCH(int, status);
    QFETCH(bool, goesOn);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    ShadowFixture f(db);
    QVERIFY2(f.start(ShadowFixture::Options()), qPrintable(f.error()));
    f.frame()->GetSetup()->m_KeepShadowCurrent = 1;
    const long sys = f.addSubsystem(1);
    // "01KL:03:01" splits into subsystem "01", subgroup "KL:03" from mid(2, 5) and function "01".
    // The first seven characters, "01KL:03", name the subgroup with its subsystem.
    const long subgroup = f.addSubgroup(sys, address.mid(2, 5), "Groep", 2);
    for (int n = 0; n <= 2; ++n)
        QVERIFY(f.addShadowRow(subgroup, n, texts(n), kAllMarks));
    SubgroupFunctions::fill(f.simulator().store(), address.left(7), 2);
    // The middle function of three is refused, so function 0 shows the state before the refusal
    // and function 2 shows whether the run went on.
    f.controller().refuse(address, status);

    QPointer<Schaduw_wegsch> view = f.openWriteBack();
    view->OnScopeSubgroups();
    QVERIFY(ShadowFixture::choose(view, {address.left(7)}));
    QVERIFY(f.run(view));
    const QString key = address.left(8);
    if (goesOn) {
        QCOMPARE(written(f), QStringList({key + "00", key + "01", key + "02"}));
        // Function 2 loses its marks although function 1 was refused, so one refusal does not hold
        // up the bookkeeping of later rows.
        QCOMPARE(marks(f, subgroup),
                 (QMap<int, int>{{0, kMarksCleared}, {1, kAllMarks}, {2, kMarksCleared}}));
        QCOMPARE(f.boxes().texts(),
                 QStringList({"Klaar met wegschrijven van functies\nNiet alle functies zijn "
                              "weggeschreven: de regelaar heeft er 1 geweigerd."}));
        QVERIFY(ShadowFixture::isOpen(view));
    } else {
        // The refused write is the last one: function 2 is not sent and keeps its marks, as
        // checked further down.
        QCOMPARE(written(f), QStringList({key + "00", key + "01"}));
        // A code the string table has no text for is named by its number.
        QCOMPARE(f.boxes().texts(), QStringList({"Onbekende fout 60900 bij functie 01AI:01:01."}));
        QVERIFY(f.log().contains("Onbekende fout 60900 bij functie 01AI:01:01."));
        // The view is destroyed some time after the run has ended, so the test has to let events
        // run until the pointer is null before it looks at the open count.
        QTRY_VERIFY(!view);
        QCOMPARE(*f.frame()->GetShadowWriteOpen(), 0);
        QCOMPARE(marks(f, subgroup),
                 (QMap<int, int>{{0, kMarksCleared}, {1, kAllMarks}, {2, kAllMarks}}));
    }
}

// A subsystem that is inactive passes its subgroup over with a line in the log; the run goes
// on with the next subgroup.
void TestShadowWriteBack::subsystemRefusesSubgroup()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    ShadowFixture f(db);
    QVERIFY2(f.start(ShadowFixture::Options().lan(2)), qPrintable(f.error()));
    f.frame()->GetSetup()->m_KeepShadowCurrent = 1;
    const long kl2 = f.addSubgroup(f.addSubsystem(2), "KL:03", "Schakelklok", 2);
    const long bo1 = f.addSubgroup(f.addSubsystem(1), "BO:01", "Boiler", 1);
    for (int n = 0; n <= 2; ++n)
        QVERIFY(f.addShadowRow(kl2, n, texts(n), kAllMarks));
    for (int n = 0; n <= 1; ++n)
        QVERIFY(f.addShadowRow(bo1, n, texts(n), kAllMarks));
    SubgroupFunctions::fill(f.simulator().store(), "02KL:03", 2);
    SubgroupFunctions::fill(f.simulator().store(), "01BO:01", 1);
    // The refusal holds for subsystem 2 as a whole, while BO:01 belongs to subsystem 1 and must
    // still go in.
    f.controller().refuseSubsystem(2, SubgroupController::kSubsystemInactive);

    QPointer<Schaduw_wegsch> view = f.openWriteBack();
    view->OnScopeSubgroups();
    QVERIFY(ShadowFixture::choose(view, {"02KL:03", "01BO:01"}));
    QVERIFY(f.run(view));
    // One attempt is enough to give up the subgroup: functions 1 and 2 of 02KL:03 are never tried.
    QCOMPARE(written(f), QStringList({"02KL:03:00", "01BO:01:00", "01BO:01:01"}));
    QCOMPARE(marks(f, kl2), (QMap<int, int>{{0, kAllMarks}, {1, kAllMarks}, {2, kAllMarks}}));
    const QString log = f.log();
    QVERIFY2(log.contains("Subgroep KL:03 Schakelklok is niet weggeschreven: Subsysteem is "
                          "(tijdelijk) niet actief (-2170) (melding 60830)"),
             qPrintable(log));
    QVERIFY(!log.contains("Subgroep KL:03 Schakelklok is weggeschreven."));
    QVERIFY(log.contains("Subgroep BO:01 Boiler is weggeschreven."));
    // value(0) yields an empty string if no box was shown, so the check then fails normally
    // instead of reading past the end of the list.
    QVERIFY(f.boxes().texts().value(0).contains("Niet alle functies zijn weggeschreven"));
}

void TestShadowWriteBack::droppedLine_data()
{
    QTest::addColumn<Simulator::Transport>("transport");
    QTest::newRow("tcp") << Simulator::Transport::Tcp;
    QTest::newRow("pty") << Simulator::Transport::Pty;
}

// A line that drops stops the run whatever the function's fields: a log line, a message, and
// the view closes; the functions not sent keep their marks.
void TestShadowWriteBack::droppedLine()
{
    QFETCH(Simulator::Transport, transport);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    ShadowFixture f(db);
    QVERIFY2(f.start(ShadowFixture::Options().over(transport)), qPrintable(f.error()));
    f.frame()->GetSetup()->m_KeepShadowCurrent = 1;
    f.frame()->GetSetup()->m_Retries = 2;
    const long kl = f.addSubgroup(f.addSubsystem(1), "KL:03", "Schakelklok", 5);
    for (int n = 0; n <= 5; ++n)
        QVERIFY(f.addShadowRow(kl, n, texts(n), kAllMarks));
    SubgroupFunctions::fill(f.simulator().store(), "01KL:03", 5);
    // Two writes get through before the line goes, so functions 0 and 1 count as written and 2 to
    // 5 do not.
    f.controller().dropLineAfter(2);

    QPointer<Schaduw_wegsch> view = f.openWriteBack();
    view->OnScopeSubgroups();
    QVERIFY(ShadowFixture::choose(view, {"01KL:03"}));
    QVERIFY(f.run(view));
    QTRY_VERIFY(!view);
    QCOMPARE(*f.frame()->GetShadowWriteOpen(), 0);
    QCOMPARE(f.boxes().texts().size(), 1);
    const QString message = f.boxes().texts().first();
    // The text depends on the transport and on whether sending or receiving notices the loss
    // first, so any one of these four is accepted.
    const QStringList transportMessages = {
        "Schrijven naar internet poort mislukt.", "Schrijven naar COM2 poort mislukt.",
        "Lezen van poort mislukt.", "Lezen van aantal karakters van poort mislukt."};
    QVERIFY2(transportMessages.contains(message), qPrintable(message));
    // The log must carry the same text as the box, whichever of the four it was.
    QVERIFY(f.log().contains(message));
    QVERIFY(!f.boxes().texts().join(' ').contains("Klaar"));
    const QMap<int, int> m = marks(f, kl);
    QCOMPARE(m.value(0), kMarksCleared);
    QCOMPARE(m.value(1), kMarksCleared);
    for (int n = 2; n <= 5; ++n)
        QCOMPARE(m.value(n), kAllMarks);
}

// The console answers a write it took with id 0: written, not failed. The small family never
// goes past function 99 and passes over its clock and key level.
void TestShadowWriteBack::consoleWritesCarryIdZero()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    ShadowFixture f(db);
    QVERIFY2(
        f.start(ShadowFixture::Options().family("QM7B", "1.90").over(Simulator::Transport::Pty)),
        qPrintable(f.error()));
    f.frame()->GetSetup()->m_KeepShadowCurrent = 1;
    const long sys = f.addSubsystem(1);
    // The highest function number is given as 0 for the three subgroups, yet more functions are
    // written below. For this family the shadow rows and the limit decide where a subgroup ends.
    const long kl = f.addSubgroup(sys, "KL:00", "Klok", 0);
    const long i0 = f.addSubgroup(sys, "I0:00", "Sleutel", 0);
    const long bo = f.addSubgroup(sys, "BO:01", "Boiler", 0);
    for (int n = 0; n <= 2; ++n)
        QVERIFY(f.addShadowRow(kl, n, texts(n), kAllMarks));
    QVERIFY(f.addShadowRow(i0, 0, texts(0), kAllMarks));
    // Row 100 exists on purpose, one past the limit, so the run has to stop because of the limit
    // and not because the rows ran out.
    for (int n = 0; n <= 100; ++n)
        QVERIFY(f.addShadowRow(bo, n, texts(n), kAllMarks));
    SubgroupFunctions::fill(f.simulator().store(), "KL:00", 2);
    SubgroupFunctions::fill(f.simulator().store(), "I0:00", 0);
    SubgroupFunctions::fill(f.simulator().store(), "BO:01", 100);

    QPointer<Schaduw_wegsch> view = f.openWriteBack();
    view->OnScopeSubgroups();
    // The addresses carry no subsystem number here: "KL:00" where the other family has "01KL:00".
    QVERIFY(ShadowFixture::choose(view, {"KL:00", "I0:00", "BO:01"}));
    // About a hundred functions go over the line one by one, so this run gets a longer time limit
    // than the default.
    QVERIFY(f.run(view, 60000));
    QVERIFY(ShadowFixture::isOpen(view));
    QCOMPARE(f.boxes().texts(), QStringList({"Klaar met wegschrijven van functies"}));

    // The lines are copied inside the callback, so that the checks work on a list of their own and
    // not on the controller's.
    QStringList lines;
    f.simulator().withController([&](sim::ControllerSim& c) {
        for (const QByteArray& line : c.consoleLines())
            lines << QString::fromLatin1(line);
    });
    // A write starts with a console line of the address followed by "#", so the absence of that
    // line proves the function was passed over.
    QVERIFY(!lines.contains("KL:00:00#"));
    QVERIFY(!lines.contains("KL:00:01#"));
    QVERIFY(!lines.contains("I0:00:00#"));
    QVERIFY(lines.contains("KL:00:02#"));
    QVERIFY(lines.contains("BO:01:99#"));
    QVERIFY(!lines.contains("BO:01:100#"));
    // A function from the middle of the range, with the values texts(42) gives: "42.5" and 42 +
    // 100.
    const auto stored = f.simulator().store().get("BO:01:42");
    QVERIFY(stored);
    QCOMPARE(stored->value3, QString("42.5"));
    QCOMPARE(stored->value4, QString("142"));
    const QMap<int, int> m = marks(f, bo);
    QCOMPARE(m.value(99), kMarksCleared);
    QCOMPARE(m.value(100), kAllMarks);
    // The key level was never sent, but being passed over is enough to clear its marks.
    QCOMPARE(marks(f, i0).value(0), kMarksCleared);
}

// The Seralo has one subgroup of sixteen functions, of which 7 and 13 to 15 are not writable from
// the shadow file. Each function starts with a value that differs from its shadow text, so the
// store shows which were written.
void TestShadowWriteBack::seraloWriteBack()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    ShadowFixture f(db);
    QVERIFY2(f.start(ShadowFixture::Options().seralo().over(Simulator::Transport::Pty)),
             qPrintable(f.error()));
    f.frame()->GetSetup()->m_KeepShadowCurrent = 1;
    const long mk = f.addSubgroup(f.addSubsystem(0, "Seralo"), "MK:00", "Seralo", 15);
    for (int n = 0; n <= 15; ++n) {
        // The shadow value is "0.0" to "15.0" against "0" in the simulator, so even function 0
        // shows whether it was written.
        QVERIFY(f.addShadowRow(mk, n, {"", "", "Functie", QString("%1.0").arg(n)}, kAllMarks));
        sim::SimFunction fn;
        fn.address = QString::asprintf("MK:00:%02d", n);
        fn.description = "Functie";
        fn.value3 = "0";
        f.simulator().store().set(fn);
    }
    QPointer<Schaduw_wegsch> view = f.openWriteBack();
    // No scope command comes first here, unlike in the other tests: the subgroup can be chosen
    // straight away.
    QVERIFY(ShadowFixture::choose(view, {"MK:00"}));
    QVERIFY(f.run(view));
    QCOMPARE(f.boxes().texts(), QStringList({"Klaar met wegschrijven van functies"}));
    for (int n = 0; n <= 15; ++n) {
        const bool passedOver = n == 7 || n >= 13;
        QCOMPARE(f.simulator().store().get(QString::asprintf("MK:00:%02d", n))->value3,
                 passedOver ? QString("0") : QString("%1.0").arg(n));
    }
    // Function 7 was passed over and function 8 written, and both end with the same cleared marks.
    const QMap<int, int> m = marks(f, mk);
    QCOMPARE(m.value(7), kMarksCleared);
    QCOMPARE(m.value(8), kMarksCleared);
}

void TestShadowWriteBack::stopAndCancel_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("stop") << false;
    QTest::newRow("cancel") << true;
}

// Stopped or cancelled in the middle: what was written stays written, nothing more is sent,
// the rest keeps its marks; a stop empties the chosen list, so that a start does nothing.
void TestShadowWriteBack::stopAndCancel()
{
    QFETCH(bool, cancel);
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    ShadowFixture f(db);
    QVERIFY2(f.start(ShadowFixture::Options()), qPrintable(f.error()));
    f.frame()->GetSetup()->m_KeepShadowCurrent = 1;
    // Sixty-one functions keep the run busy long enough for the click to fall in the middle of it.
    const long kl = f.addSubgroup(f.addSubsystem(1), "KL:03", "Schakelklok", 60);
    for (int n = 0; n <= 60; ++n)
        QVERIFY(f.addShadowRow(kl, n, texts(n), kAllMarks));
    SubgroupFunctions::fill(f.simulator().store(), "01KL:03", 60);
    QPointer<Schaduw_wegsch> view = f.openWriteBack();
    view->OnScopeSubgroups();
    QVERIFY(ShadowFixture::choose(view, {"01KL:03"}));
    // The button is clicked directly, because f.run would wait for the end and leave no moment to
    // interrupt.
    view->form().startStopButton()->click();
    QVERIFY(view->running());
    QTRY_VERIFY(f.controller().writes().size() >= 3);
    QVERIFY(view);
    if (cancel)
        view->form().cancelButton()->click();
    else
        view->form().startStopButton()->click();
    // The count is taken right after the click, before events run again, so a write that still
    // slipped out during the wait would raise it.
    const int sent = f.controller().writes().size();
    QTest::qWait(100);
    QCOMPARE(f.controller().writes().size(), sent);
    const QMap<int, int> m = marks(f, kl);
    // Functions go out in rising order from 0, so the count is also the first number not sent.
    // With 5 writes, rows 0 to 4 are cleared and 5 to 60 untouched; the last one sent counts as
    // written too.
    for (int n = 0; n <= 60; ++n)
        QCOMPARE(m.value(n), n < sent ? kMarksCleared : kAllMarks);
    // Neither way of breaking off shows a message, not even the usual one at the end.
    QVERIFY(f.boxes().texts().isEmpty());
    if (cancel) {
        QTRY_VERIFY(!view);
        QCOMPARE(*f.frame()->GetShadowWriteOpen(), 0);
        // After a cancel the view is gone, and the checks below would go through a null pointer.
        return;
    }
    QVERIFY(!view->running());
    QCOMPARE(view->form().chosen()->GetRowCount(), 1);
    QCOMPARE(view->form().progress()->value(), 0);
    // With nothing chosen a second start must leave the view at rest.
    view->form().startStopButton()->click();
    QVERIFY(!view->running());
}

// A table that cannot be read is said once; the view comes to rest and still closes when the
// connection ends.
void TestShadowWriteBack::tableFailure()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    ShadowFixture f(db);
    QVERIFY2(f.start(ShadowFixture::Options()), qPrintable(f.error()));
    const long kl = f.addSubgroup(f.addSubsystem(1), "KL:03", "Schakelklok", 2);
    QVERIFY(f.addShadowRow(kl, 0, texts(0)));
    QPointer<Schaduw_wegsch> view = f.openWriteBack();
    view->OnScopeSubgroups();
    QVERIFY(ShadowFixture::choose(view, {"01KL:03"}));
    // The table goes after the subgroup has been chosen, so the failure falls in the run itself
    // and not in filling the lists.
    QVERIFY(DatabaseFixture::exec(db, "DROP TABLE Functies"));
    QVERIFY(f.run(view));
    QCOMPARE(f.boxes().texts().size(), 1);
    QVERIFY2(f.boxes().texts().first().startsWith("Kan Functies niet openen."),
             qPrintable(f.boxes().texts().first()));
    QVERIFY(f.log().contains("Kan Functies niet openen."));
    QVERIFY(f.controller().writes().isEmpty());
    // Leaves time for a repeated attempt, which would bring up a second box.
    QTest::qWait(150);
    QCOMPARE(f.boxes().texts().size(), 1);
    *f.frame()->GetLinkState() = 0;
    QTRY_VERIFY(!view);
}

// Here the link state changes under a running view, without a failed exchange. The view must
// notice it, stop writing and close by itself, and say nothing, whereas a dropped line does give a
// message.
void TestShadowWriteBack::connectionEndsDuringRun()
{
    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    ShadowFixture f(db);
    QVERIFY2(f.start(ShadowFixture::Options()), qPrintable(f.error()));
    const long kl = f.addSubgroup(f.addSubsystem(1), "KL:03", "Schakelklok", 80);
    for (int n = 0; n <= 80; ++n)
        QVERIFY(f.addShadowRow(kl, n, texts(n)));
    SubgroupFunctions::fill(f.simulator().store(), "01KL:03", 80);
    QPointer<Schaduw_wegsch> view = f.openWriteBack();
    view->OnScopeSubgroups();
    QVERIFY(ShadowFixture::choose(view, {"01KL:03"}));
    view->form().startStopButton()->click();
    QTRY_VERIFY(f.controller().writes().size() >= 2);
    *f.frame()->GetLinkState() = 0;
    QTRY_VERIFY(!view);
    QCOMPARE(*f.frame()->GetShadowWriteOpen(), 0);
    // Functions 0 to 80 make 81 writes, so fewer than that proves the run was broken off and had
    // not simply finished.
    QVERIFY(f.controller().writes().size() < 81);
    QVERIFY(f.boxes().texts().isEmpty());
}

// The views are widgets and need the application object this macro creates. The moc file comes
// after it because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(TestShadowWriteBack)
#include "tst_shadowwriteback.moc"
