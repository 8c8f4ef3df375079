#include "DatabaseFixture.h"
#include "WriteLockHolder.h"

#include "datastore/Connection.h"
#include "datastore/WriteTransaction.h"
#include "platform/Clock.h"

#include <QSqlQuery>
#include <QTest>

using datastore::Connection;
using datastore::WriteTransaction;

// Changes that span statements, as the installation's rows are renumbered or deleted: they
// read first and then write, in one transaction.
class TestWriteTransaction : public QObject
{
    Q_OBJECT
    DatabaseFixture m_fixture;

    // Counts the agenda kinds, then adds one: a read before the write.
    static bool readThenWrite(Connection& conn, bool commit)
    {
        WriteTransaction t(conn);
        if (!t.started())
            return false;
        QSqlQuery q = conn.query();
        if (!conn.exec(q, QStringLiteral("SELECT COUNT(*) FROM [AgendaSoortPeriode]")) || !q.next())
            return false;
        const int kinds = q.value(0).toInt();
        q.finish();
        if (!conn.exec(q, QStringLiteral("INSERT INTO [AgendaSoortPeriode] ([SoortPeriode], [SoortPeriodeTekst]) "
                                         "VALUES (?, ?)"),
                       {kinds, QStringLiteral("Proef")}))
            return false;
        return !commit || t.commit();
    }
    static int kinds(const std::shared_ptr<datastore::DataSource>& db)
    {
        return DatabaseFixture::value(db, "SELECT COUNT(*) FROM AgendaSoortPeriode").toInt();
    }

private Q_SLOTS:
    void cleanup() { platform::Clock::setScale(1); }

    void commitsOrRollsBack_data() { DatabaseFixture::backendsOnly(); }
    void commitsOrRollsBack()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        const int before = kinds(db);
        {
            Connection conn;
            QVERIFY(db->connect(conn));
            QVERIFY2(readThenWrite(conn, false), qPrintable(conn.errorText()));
        }
        QCOMPARE(kinds(db), before);
        Connection conn;
        QVERIFY(db->connect(conn));
        QVERIFY2(readThenWrite(conn, true), qPrintable(conn.errorText()));
        QCOMPARE(kinds(db), before + 1);
    }

    // Another program holding the SQLite file's write lock: the transaction waits for it as
    // long as the busy time-out lasts (2 s at this clock scale), then fails with the lock's
    // text and stores nothing.
    void waitsForAnotherWriter_data()
    {
        QTest::addColumn<int>("heldMs");
        QTest::addColumn<bool>("written");
        QTest::newRow("held for a second") << 1000 << true;
        QTest::newRow("held past the time-out") << 4000 << false;
    }
    void waitsForAnotherWriter()
    {
        QFETCH(int, heldMs);
        QFETCH(bool, written);
        platform::Clock::setScale(0.4);
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        const int before = kinds(db);
        Connection conn;
        QVERIFY(db->connect(conn));
        WriteLockHolder other;
        QVERIFY2(other.hold(db->sqliteFile(), heldMs), qPrintable(other.error()));
        const bool ok = readThenWrite(conn, true);
        QVERIFY(other.released());
        QCOMPARE(ok, written);
        QCOMPARE(kinds(db), before + (written ? 1 : 0));
        if (!written)
            QVERIFY2(conn.errorText().contains("database is locked"), qPrintable(conn.errorText()));
    }
};

QTEST_MAIN(TestWriteTransaction)
#include "tst_writetransaction.moc"
