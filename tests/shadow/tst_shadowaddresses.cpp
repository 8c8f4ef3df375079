// The addresses under which the shadow-file fetch and write-back ask for a function, by model
// family, firmware and subsystem, checked against what the simulated controller received: the
// subsystem it had selected and the address on the wire, or the console line.
#include "ShadowFixture.h"

#include "datastore/DatabaseFixture.h"
#include "datastore/Orvelix_db.h"
#include "installations/shadow/Schaduw_oph.h"
#include "installations/shadow/Schaduw_wegsch.h"
#include "installations/shadow/ShadowAddressing.h"
#include "link/ModelFamily.h"
#include "shell/LinkFailureLog.h"
#include "simulator/SubgroupFunctions.h"

#include <QPointer>
#include <QTest>

using sim::Simulator;

Q_DECLARE_METATYPE(Simulator::Transport)

class TestShadowAddresses : public QObject
{
    Q_OBJECT

    DatabaseFixture m_databases;

private Q_SLOTS:
    // The current data source is shared by the whole program, so it is let go before m_databases
    // is destroyed with this object.
    void cleanupTestCase() { datastore::DataSource::setCurrent(nullptr); }
    void addressForms_data();
    void addressForms();
    void portNames_data();
    void portNames();
};

// Each row names an installation, the subgroup to transfer and the form in which function 00 of it
// must reach the controller. Where a subsystem is selected first, the address itself starts with
// 00; otherwise the subsystem may stay in the address as its prefix.
void TestShadowAddresses::addressForms_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<bool>("seralo");
    QTest::addColumn<int>("connectedTo");
    QTest::addColumn<int>("subsystem");
    QTest::addColumn<QString>("subgroup");
    // Binary: the subsystem selected and the wire address; console: the line, selected -1.
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("asked");

    // The connected subsystem needs no selection, so selected is 0 and the prefix becomes 00.
    QTest::newRow("QM8A 4.40, the connected subsystem")
        << "QM8A"
        << "4.40" << false << 1 << 1 << "KL:03" << 0 << "00KL:03:00";
    QTest::newRow("QM8A 4.40, another subsystem's alarm group")
        << "QM8A"
        << "4.40" << false << 1 << 2 << "AL:00" << 2 << "00AL:00:00";
    QTest::newRow("QM8A 4.40, another subsystem's service group")
        << "QM8A"
        << "4.40" << false << 1 << 2 << "SE:00" << 2 << "00SE:00:00";
    // BO:01 is the counterpart of the two rows above: same model and same other subsystem, yet
    // nothing is selected.
    QTest::newRow("QM8A 4.40, another subsystem, a shared group")
        << "QM8A"
        << "4.40" << false << 1 << 2 << "BO:01" << 0 << "00BO:01:00";
    // Selection depends on the connected subsystem, not on the number 1: connected to 2, it is
    // subsystem 1 that has to be selected.
    QTest::newRow("QM9A 4.40, connected to 2, subsystem 1's inputs")
        << "QM9A"
        << "4.40" << false << 2 << 1 << "AI:00" << 1 << "00AI:00:00";
    // Here the subsystem stays in the address as 02 and nothing is selected.
    QTest::newRow("QM9B 5.00 keeps every prefix")
        << "QM9B"
        << "5.00" << false << 1 << 2 << "BO:01" << 0 << "02BO:01:00";
    QTest::newRow("QM5A 4.40 keeps every prefix")
        << "QM5A"
        << "4.40" << false << 1 << 2 << "SE:00" << 0 << "02SE:00:00";
    QTest::newRow("QM7B console, no prefix")
        << "QM7B"
        << "1.90" << false << 1 << 1 << "KL:03" << -1 << "KL:03:00#";
    // Link mode overrules the model: the same QM8A that uses binary addresses above now gets a
    // console line.
    QTest::newRow("Seralo link mode") << "QM8A"
                                      << "5.00" << true << 1 << 0 << "MK:00" << -1 << "MK:00:00#";
}

// Fetches one function, then writes it back, and checks the address both times. The order matters,
// as the fetch creates the shadow row that the write-back sends.
void TestShadowAddresses::addressForms()
{
    QFETCH(QString, model);
    QFETCH(QString, firmware);
    QFETCH(bool, seralo);
    QFETCH(int, connectedTo);
    QFETCH(int, subsystem);
    QFETCH(QString, subgroup);
    QFETCH(int, selected);
    QFETCH(QString, asked);

    FRESH_DATABASE(db, m_databases, DatabaseFixture::kSqlite);
    ShadowFixture f(db);
    ShadowFixture::Options options;
    // Two subsystems on the network, because several rows address subsystem 2.
    options.family(model, firmware).lan(2).connected(connectedTo);
    if (seralo)
        options.seralo();
    // The console rows run over a pseudo-terminal, the binary ones over the default TCP.
    if (selected < 0)
        options.over(Simulator::Transport::Pty);
    QVERIFY2(f.start(options), qPrintable(f.error()));
    // The last function number is 0, so the subgroup has exactly one function and the fetch must
    // leave one row.
    const long id = f.addSubgroup(f.addSubsystem(subsystem), subgroup, "Groep", 0);
    // The function where the controller will find it.
    const QString function = selected > 0   ? QString::asprintf("%02d", selected) + asked.mid(2)
                             : selected < 0 ? asked.chopped(1)
                                            : asked;
    // The simulator stores a function under its real subsystem: 2 with 00AL:00:00 becomes
    // 02AL:00:00, while KL:03:00# only loses its end mark. It must be there before the fetch asks
    // for it.
    f.simulator().store().set(sim::SubgroupFunctions::function(function));
    // The first cell of the available list, by which choose() finds the row: 02BO:01 with the
    // subsystem in front, or plain KL:03.
    const QString key = (IsLargeOrQM5(model) && !seralo)
                            ? QString::asprintf("%02d", subsystem) + subgroup
                            : subgroup;

    // Lists what arrived so far, in the notation of expected. Console lines carry no command
    // number, so there the argument has no effect and fetch and write-back lines come back
    // together.
    const auto received = [&](int command) {
        QStringList out;
        if (selected < 0) {
            f.simulator().withController([&](sim::ControllerSim& c) {
                for (const QByteArray& line : c.consoleLines())
                    out << QString::fromLatin1(line);
            });
            return out;
        }
        for (const auto& e : f.controller().exchanges()) {
            if (e.command == command)
                out << QString::number(e.selected) + ' ' + e.wire;
        }
        return out;
    };
    // For example 2 00AL:00:00, the selected subsystem before the wire address, or just the
    // console line.
    const QString expected = selected < 0 ? asked : QString::number(selected) + ' ' + asked;

    QPointer<Schaduw_oph> fetch = f.openFetch();
    QVERIFY(fetch);
    // Switches the list to subgroups, which must happen before a subgroup key can be chosen.
    fetch->OnScopeSubgroups();
    QVERIFY(ShadowFixture::choose(fetch, {key}));
    QVERIFY(f.run(fetch));
    // Command 2 is the fetch and command 1, further down, the write-back.
    QVERIFY2(received(2).contains(expected), qPrintable(received(2).join('|')));
    QCOMPARE(f.shadowRows(id).size(), 1);
    fetch->OnCancel();
    // Cancelling closes the view only as events are processed, so its end is awaited before the
    // second screen opens.
    QTRY_VERIFY(!fetch);

    QPointer<Schaduw_wegsch> write = f.openWriteBack();
    QVERIFY(write);
    write->OnScopeSubgroups();
    QVERIFY(ShadowFixture::choose(write, {key}));
    QVERIFY(f.run(write));
    const QStringList writes = received(1);
    // In binary form the write must occur exactly once. The console list still holds the line of
    // the fetch, so the write-back makes it two.
    QVERIFY2(writes.count(expected) == (selected < 0 ? 2 : 1), qPrintable(writes.join('|')));
    QCOMPARE(f.boxes().texts().last(), QString("Klaar met wegschrijven van functies"));
}

// Kind 0 takes the second port name passed in, kind 1 the first, and kind 2 a fixed word instead
// of either.
void TestShadowAddresses::portNames_data()
{
    QTest::addColumn<int>("connection");
    QTest::addColumn<QString>("name");
    QTest::newRow("direct") << 0 << "COM2";
    QTest::newRow("modem") << 1 << "COM1";
    QTest::newRow("TCP") << 2 << "internet";
}

// The line a port message names, by the installation's kind of connection.
void TestShadowAddresses::portNames()
{
    QFETCH(int, connection);
    QFETCH(QString, name);
    // Filled by hand with nothing but the kind of connection, so this test needs no database or
    // link.
    datastore::Orvelix_db installation;
    installation.m_SoortVerbinding = quint8(connection);
    QCOMPARE(LinkFailureLog::PortName(installation, "COM1", "COM2"), name);
    // The codes that name a port run from 63001 to 63004 inclusive; both ends and their outer
    // neighbours are checked.
    QVERIFY(LinkFailureLog::NamesPort(63001) && LinkFailureLog::NamesPort(63004));
    QVERIFY(!LinkFailureLog::NamesPort(63000) && !LinkFailureLog::NamesPort(63005));
}

QTEST_MAIN(TestShadowAddresses)
#include "tst_shadowaddresses.moc"
