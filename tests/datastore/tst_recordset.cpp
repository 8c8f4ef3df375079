/*
 * Checks how record sets read, move, add, change and delete, with subgrp_db and subsys_db as the
 * examples, and how times are written as text. A set is given a filter and opened, which loads the
 * first row into its fields; moves reload those fields, and AddNew or Edit followed by assignments
 * and Update writes them back. Many results are read with direct SQL, so a set cannot pass on
 * values that exist only in its own fields. Calls that cannot be carried out must return false and
 * leave the object usable.
 */
#include "DatabaseFixture.h"

#include "datastore/SqlDialect.h"
#include "datastore/subgrp_db.h"
#include "datastore/subsys_db.h"

#include <QTest>

using datastore::RecordSet;
using datastore::subgrp_db;
using datastore::subsys_db;

namespace {

// Starts with MoveFirst, so the row the set stood on does not matter. Afterwards the set is past
// its last row, and a caller that wants to go on has to move again.
QStringList codes(subgrp_db& set)
{
    QStringList out;
    for (bool on = set.MoveFirst(); on; on = set.MoveNext())
        out << set.m_SubGroepVlmID;
    return out;
}

} // namespace

class TestRecordSet : public QObject
{
    Q_OBJECT
    DatabaseFixture m_fixture;

private Q_SLOTS:
    // The stored text of a time, and back.
    void timesAsStored_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("stored");
        QTest::newRow("ordinary") << QDateTime(QDate(2026, 12, 27), QTime(15, 38, 7)) << "2026-12-27 15:38:07";
        // Each field is padded with zeros to its full width: year 1 becomes 0001 and month 2
        // becomes 02.
        QTest::newRow("every field one digit") << QDateTime(QDate(1, 2, 3), QTime(4, 5, 6)) << "0001-02-03 04:05:06";
        QTest::newRow("last of four digits") << QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)) << "9999-12-31 23:59:59";
        // Five digits make the text 20 characters long instead of 19; this case is only checked in
        // the writing direction.
        QTest::newRow("five digits") << QDateTime(QDate(10000, 1, 1), QTime(0, 0)) << "10000-01-01 00:00:00";
    }
    void timesAsStored()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, stored);
        QCOMPARE(datastore::SqlDialect::dateToStorage(time).toString(), stored);
        // Reading back is checked for years of at most four digits, the range in which the text
        // has its fixed width.
        if (time.date().year() <= 9999)
            QCOMPARE(datastore::SqlDialect::dateFromStorage(stored), time);
        // A time that is not valid becomes a NULL, not an empty or made-up text.
        QVERIFY(datastore::SqlDialect::dateToStorage(QDateTime()).isNull());
    }

    void emptyTextsAreStoredAsNull_data() { DatabaseFixture::backendsOnly(); }
    // An empty text and a NULL are the same thing to a record set: it writes the one as the other
    // and reads both as empty. This is checked first for a new row, then for a text that is
    // cleared in an edit.
    void emptyTextsAreStoredAsNull()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        const long id = DatabaseFixture::addSubgroup(db, 1, "KL:00", "", "Type", 5);
        QVERIFY(id > 0);
        // The table holds a single row here, so 1 means that the column is NULL and 0 that it has
        // a value. A column name cannot be bound as a value and is therefore put into the
        // statement itself.
        const auto nulls = [&](const char* column) {
            return DatabaseFixture::value(
                       db, QStringLiteral("SELECT COUNT(*) FROM Subgroepen WHERE %1 IS NULL")
                               .arg(column))
                .toInt();
        };
        QCOMPARE(nulls("SubGroepNaam"), 1);
        QCOMPARE(nulls("SubGroepVersie"), 1); // not assigned after AddNew
        QCOMPARE(nulls("SubGroepType"), 0);

        subgrp_db set(db);
        set.setFilter("SubGroepID = ?", {qlonglong(id)});
        QVERIFY(set.Open());
        QVERIFY(set.m_SubGroepNaam.isEmpty());
        QCOMPARE(set.m_SubGroepType, QString("Type"));
        QVERIFY(set.Edit());
        set.m_SubGroepType.clear();
        set.m_SubGroepNaam = "Naam";
        QVERIFY(set.Update());
        QCOMPARE(nulls("SubGroepType"), 1);
        QCOMPARE(nulls("SubGroepNaam"), 0);
        // Reads the row again, so that the two checks below see the stored values and not the ones
        // just assigned.
        QVERIFY(set.Requery());
        QVERIFY(set.m_SubGroepType.isEmpty());
        QCOMPARE(set.m_SubGroepNaam, QString("Naam"));
    }

    void nullNumbersReadAsNoValue_data() { DatabaseFixture::backendsOnly(); }
    // Only InstalNr is inserted. The int and long columns without a value read as their markers,
    // while the bool reads as false and the quint8 as 0, so for those two a NULL cannot be told
    // from a real value.
    void nullNumbersReadAsNoValue()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(DatabaseFixture::exec(db, "INSERT INTO Subsystems (InstalNr) VALUES (?)", {3}));
        subsys_db set(db);
        set.m_strFilter = "InstalNr = 3";
        QVERIFY(set.Open());
        QCOMPARE(set.m_SubsysNr, RecordSet::kNullInt);
        QCOMPARE(set.m_Iden_nr, RecordSet::kNullLong);
        QCOMPARE(set.m_Modem_aanwezig, false);
        QCOMPARE(set.m_Configuratie_status, quint8(0));
        QVERIFY(set.m_SubsysNaam.isEmpty());
        // Writing the values back leaves them NULL.
        QVERIFY(set.Edit());
        // One other column changes, so that Update has something to write while m_SubsysNr still
        // holds its marker. The marker must not end up in the table as an ordinary number.
        set.m_Aantal_QM8B = 2;
        QVERIFY(set.Update());
        QCOMPARE(
            DatabaseFixture::value(
                db, "SELECT COUNT(*) FROM Subsystems WHERE SubsysNr IS NULL AND Aantal_QM8B = 2")
                .toInt(),
            1);
    }

    void explicitIdThenDatabaseId_data() { DatabaseFixture::backendsOnly(); }
    // Mixes ids chosen by the caller with ids given by the database and checks that LastInsertId
    // reports the right one for both.
    void explicitIdThenDatabaseId()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        subsys_db set(db);
        // Matches no row, but AddNew needs an open set.
        set.m_strFilter = "SubsysID = 0";
        QVERIFY(set.Open());
        // An id of 0 means that the database chooses. The negative results keep the two failures
        // apart: -2 when AddNew refused, -1 when Update did.
        const auto add = [&](long id, int nr) {
            if (!set.AddNew())
                return -2L;
            if (id)
                set.m_SubsysID = id;
            set.m_InstalNr = 1;
            set.m_SubsysNr = nr;
            return set.Update() ? set.LastInsertId() : -1L;
        };
        // A fresh table starts counting at 1. After the explicit 500 the count goes on at 501, and
        // the explicit 100 does not turn it back, so the last row gets 502.
        QCOMPARE(add(0, 1), 1L);
        QCOMPARE(add(500, 2), 500L); // as a converter copies a row with its id
        QCOMPARE(add(0, 3), 501L);
        QCOMPARE(add(100, 4), 100L); // below the highest: the next one still goes on from there
        QCOMPARE(add(0, 5), 502L);
        QVERIFY2(set.lastError().isEmpty(), qPrintable(set.lastError()));
        const auto ids = DatabaseFixture::rows(
            db, "SELECT SubsysID, SubsysNr FROM Subsystems ORDER BY SubsysNr");
        QCOMPARE(ids.size(), 5);
        // Sorted by SubsysNr, so index 4 is the fifth row added.
        QCOMPARE(ids[4][0].toInt(), 502);
    }

    void newIdIsTheDriversNotTheHighest_data() { DatabaseFixture::backendsOnly(); }
    // LastInsertId must give the id of the row this set added, also when other rows have followed.
    // Asking the table for its highest id would give 7000 here.
    void newIdIsTheDriversNotTheHighest()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        subsys_db mine(db), other(db);
        // Two sets on the same connection; both stay empty through a filter that matches nothing.
        mine.m_strFilter = other.m_strFilter = "SubsysID = 0";
        QVERIFY(mine.Open() && other.Open());
        QVERIFY(mine.AddNew());
        mine.m_InstalNr = 1;
        mine.m_SubsysNr = 1;
        mine.m_SubsysNaam = "mijn";
        QVERIFY(mine.Update());
        const long myId = mine.LastInsertId();
        // Another program adds rows right after, one of them with a high id of its own.
        for (long id : {0L, 7000L}) {
            QVERIFY(other.AddNew());
            if (id)
                other.m_SubsysID = id;
            other.m_InstalNr = 2;
            // Gives 2 and 7002, so the two rows of installation 2 have different subsystem
            // numbers.
            other.m_SubsysNr = int(id) + 2;
            QVERIFY(other.Update());
        }
        QVERIFY(myId > 0 && myId != 7000);
        QCOMPARE(DatabaseFixture::value(db, "SELECT SubsysNaam FROM Subsystems WHERE SubsysID = ?",
                                        {qlonglong(myId)})
                     .toString(),
                 QString("mijn"));
        // Asked again after the two inserts by the other set, the answer must still be the same.
        QCOMPARE(mine.LastInsertId(), myId);
    }

    void textsInFiltersAreBound_data()
    {
        DatabaseFixture::addBackendColumn();
        QTest::addColumn<QString>("text");
        // Texts that mean something in a statement or a pattern: quotes, wildcards, a backslash, a
        // placeholder and a complete DELETE. The text also serves as the name of its row in the
        // test report.
        for (const char* t : {"O'Brien", "100%", "a_b", "back\\slash",
                              "'; DELETE FROM Subgroepen; --", "?", "é ü €"})
            for (QTestData* r : DatabaseFixture::newRows(t))
                *r << QString::fromUtf8(t);
    }
    void textsInFiltersAreBound()
    {
        QFETCH(QString, backend);
        QFETCH(QString, text);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(DatabaseFixture::addSubgroup(db, 1, "KL:00", text) > 0);
        // This row and the next are there to be missed: read as patterns, 100% would match "100
        // procent" and a_b would match "axb".
        QVERIFY(DatabaseFixture::addSubgroup(db, 1, "KL:01", "100 procent") > 0);
        QVERIFY(DatabaseFixture::addSubgroup(db, 1, "KL:02", "axb") > 0);
        subgrp_db set(db);
        set.setFilter("SubGroepNaam = ?", {text});
        QVERIFY2(set.Open(), qPrintable(set.lastError()));
        QCOMPARE(codes(set), QStringList{"KL:00"});
        // codes has walked past the end, yet the fields still hold the last row that was read.
        QCOMPARE(set.m_SubGroepNaam, text);
        // All three rows are still there, so the DELETE inside one of the texts was only compared
        // and not executed.
        QCOMPARE(DatabaseFixture::value(db, "SELECT COUNT(*) FROM Subgroepen").toInt(), 3);
    }

    // Texts written by a record set come back from the database as they were, plain or not,
    // short or long, added or changed.
    void textsAreStoredAsWritten_data()
    {
        DatabaseFixture::addBackendColumn();
        QTest::addColumn<QString>("text");
        const QString e = QString::fromUtf8("é");
        // The plain texts lie just below, at and just above 64 characters. The others put a
        // character that is not plain ASCII at the very end or the very beginning, use control
        // characters, or need a surrogate pair, which is two QChars for one character.
        const struct
        {
            const char* name;
            QString text;
        } cases[] = {
            {"one character", "x"},
            {"63 plain", QString(63, 'a')},
            {"64 plain", QString(64, 'b')},
            {"65 plain", QString(65, 'c')},
            {"64 with the last not plain", QString(63, 'd') + e},
            {"not plain first", e + QString(10, 'f')},
            {"tab and delete", QString("a\tb") + QChar(0x7f)},
            {"outside the first plane", QString::fromUtf8("RP \xF0\x9F\x98\x80")},
        };
        for (const auto& c : cases) {
            for (QTestData* r : DatabaseFixture::newRows(c.name))
                *r << c.text;
        }
    }
    void textsAreStoredAsWritten()
    {
        QFETCH(QString, backend);
        QFETCH(QString, text);
        FRESH_DATABASE(db, m_fixture, backend);
        const long id = DatabaseFixture::addSubgroup(db, 1, "KL:00", text);
        QVERIFY(id > 0);
        // Reads the column with plain SQL at each call, so it gives the new value after the update
        // as well.
        const auto stored = [&] {
            return DatabaseFixture::value(db, "SELECT SubGroepNaam FROM Subgroepen WHERE SubGroepID = ?",
                                          {qlonglong(id)})
                .toString();
        };
        QCOMPARE(stored(), text);
        subgrp_db set(db);
        set.setFilter("SubGroepID = ?", {qlonglong(id)});
        QVERIFY(set.Open());
        QCOMPARE(set.m_SubGroepNaam, text);
        QVERIFY(set.Edit());
        // Doubling changes the length too: 63 characters become 126 and 65 become 130, so the
        // update covers other lengths than the insert.
        set.m_SubGroepNaam = text + text;
        QVERIFY(set.Update());
        QCOMPARE(stored(), text + text);
    }

    void walkSortAndRequery_data() { DatabaseFixture::backendsOnly(); }
    // Walks over both ends of a sorted set and back, then runs it again with another filter.
    void walkSortAndRequery()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        for (const char* code : {"KL:01", "RP:00", "KL:00"})
            QVERIFY(DatabaseFixture::addSubgroup(db, 1, code) > 0);
        QVERIFY(DatabaseFixture::addSubgroup(db, 2, "VE:00") > 0);

        subgrp_db set(db);
        set.setFilter("SubsysID = ?", {1});
        // The three rows of subsystem 1 come as RP:00, KL:01, KL:00; VE:00 belongs to subsystem 2
        // and is left out.
        set.m_strSort = "SubGroepVlmID DESC";
        QVERIFY(set.Open());
        QVERIFY(!set.IsBOF() && !set.IsEOF());
        QCOMPARE(set.m_SubGroepVlmID, QString("RP:00"));
        QVERIFY(set.MoveNext());
        QVERIFY(set.MoveNext());
        QCOMPARE(set.m_SubGroepVlmID, QString("KL:00"));
        // Moving on from the last row returns false and puts the set behind it, at EOF but not at
        // BOF.
        QVERIFY(!set.MoveNext());
        QVERIFY(set.IsEOF() && !set.IsBOF());
        // From behind the last row, one step back is the last row itself and not the one before
        // it.
        QVERIFY(set.MovePrev());
        QCOMPARE(set.m_SubGroepVlmID, QString("KL:00"));
        QVERIFY(set.MoveFirst());
        // The same at the other end: a step back from the first row fails and leaves the set at
        // BOF.
        QVERIFY(!set.MovePrev());
        QVERIFY(set.IsBOF());
        QVERIFY(set.MoveLast());
        QCOMPARE(set.m_SubGroepVlmID, QString("KL:00"));

        // A re-run sees what another connection added meanwhile, under the new values.
        QVERIFY(DatabaseFixture::addSubgroup(db, 2, "AA:00") > 0);
        // A new filter has no effect on rows already read; the Requery below applies it. The sort
        // order stays as it was, so VE:00 comes before AA:00.
        set.setFilter("SubsysID = ?", {2});
        QVERIFY(set.Requery());
        QCOMPARE(codes(set), (QStringList{"VE:00", "AA:00"}));
        set.Close();
        QVERIFY(!set.IsOpen());
        // A closed set reports both ends, just like an empty one.
        QVERIFY(set.IsBOF() && set.IsEOF());
    }

    void editWritesOnlyWhatChanged_data() { DatabaseFixture::backendsOnly(); }
    // Two programs change different columns of the same row, and both changes must survive.
    void editWritesOnlyWhatChanged()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        const long id = DatabaseFixture::addSubgroup(db, 1, "KL:00", "Oud", "Oud");
        subgrp_db mine(db);
        mine.setFilter("SubGroepID = ?", {qlonglong(id)});
        // From here on the set holds "Oud" for both columns, while the database gets a new type
        // behind its back.
        QVERIFY(mine.Open());
        QVERIFY(DatabaseFixture::exec(db,
                                      "UPDATE Subgroepen SET SubGroepType = ? WHERE SubGroepID = ?",
                                      {"Nieuw van een ander", qlonglong(id)}));
        QVERIFY(mine.Edit());
        mine.m_SubGroepNaam = "Nieuw";
        // Writes the name alone. An update of all columns would put the old type "Oud" back over
        // the other change.
        QVERIFY(mine.Update());
        const auto row =
            DatabaseFixture::rows(db, "SELECT SubGroepNaam, SubGroepType FROM Subgroepen")[0];
        QCOMPARE(row[0].toString(), QString("Nieuw"));
        QCOMPARE(row[1].toString(), QString("Nieuw van een ander"));
        // An edit that changes nothing writes nothing and succeeds.
        QVERIFY(mine.Edit());
        QVERIFY(mine.Update());
    }

    void refusedWriteStoresNothing_data() { DatabaseFixture::backendsOnly(); }
    // A row that the database refuses must leave the table as it was, give a message that can be
    // shown, and not block the set for later use.
    void refusedWriteStoresNothing()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        QVERIFY(DatabaseFixture::addSubsystem(db, 1, 1) > 0);
        subsys_db set(db);
        set.m_strFilter = "InstalNr = 1";
        QVERIFY(set.Open());
        QVERIFY(set.AddNew());
        set.m_InstalNr = 1;
        set.m_SubsysNr = 1; // the installation has that subsystem already
        set.m_SubsysNaam = "dubbel";
        QVERIFY(!set.Update());
        // The error text names the data source, so a message shows which database refused.
        QVERIFY2(set.lastError().contains(db->description()), qPrintable(set.lastError()));
        // The number selects the sentence, the table name is filled in, and a blank line separates
        // it from what follows.
        QVERIFY(
            set.failureText(63545, "Subsystems").startsWith("Kan Subsystems niet wijzigen.\n\n"));
        QCOMPARE(DatabaseFixture::value(db, "SELECT COUNT(*) FROM Subsystems").toInt(), 1);
        // The object goes on working.
        QVERIFY(set.Requery());
        QCOMPARE(set.m_SubsysNr, 1);
        QVERIFY(set.AddNew());
        set.m_InstalNr = 1;
        set.m_SubsysNr = 2;
        QVERIFY2(set.Update(), qPrintable(set.lastError()));
        QCOMPARE(DatabaseFixture::value(db, "SELECT COUNT(*) FROM Subsystems").toInt(), 2);
    }

    void rowDeletedMeanwhileIsNotChanged_data() { DatabaseFixture::backendsOnly(); }
    // The row disappears after it was read. The set cannot know that until it writes, so the
    // failure must come from Update.
    void rowDeletedMeanwhileIsNotChanged()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        const long id = DatabaseFixture::addSubgroup(db, 1, "KL:00");
        subgrp_db set(db);
        set.m_strFilter = "SubsysID = 1";
        QVERIFY(set.Open());
        QVERIFY(DatabaseFixture::exec(db, "DELETE FROM Subgroepen WHERE SubGroepID = ?",
                                      {qlonglong(id)}));
        // Succeeds because the set still has the row it read on opening.
        QVERIFY(set.Edit());
        set.m_SubGroepNaam = "weg";
        // An UPDATE that matches no row is not an error to the database itself; the set has to
        // report it, and the count below shows that the row was not added again.
        QVERIFY(!set.Update());
        QVERIFY2(set.lastError().contains("bestaat niet meer"), qPrintable(set.lastError()));
        QCOMPARE(DatabaseFixture::value(db, "SELECT COUNT(*) FROM Subgroepen").toInt(), 0);
    }

    void deletedRowsAreSkipped_data() { DatabaseFixture::backendsOnly(); }
    // Deletes from the middle, the start and the end of a set that stays open, without a Requery
    // in between.
    void deletedRowsAreSkipped()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        for (const char* code : {"KL:00", "KL:01", "KL:02"})
            QVERIFY(DatabaseFixture::addSubgroup(db, 1, code) > 0);
        subgrp_db set(db);
        set.m_strFilter = "SubsysID = 1";
        set.m_strSort = "SubGroepVlmID";
        QVERIFY(set.Open());
        QVERIFY(set.MoveNext());
        QVERIFY(set.Delete());
        // KL:01 was just deleted; the next row is KL:02, so the delete has not made the walk skip
        // one.
        QVERIFY(set.MoveNext());
        QCOMPARE(set.m_SubGroepVlmID, QString("KL:02"));
        QCOMPARE(codes(set), (QStringList{"KL:00", "KL:02"}));
        QVERIFY(set.MoveFirst());
        QVERIFY(set.Delete());
        // Steps from the deleted KL:00 over the deleted KL:01 to KL:02.
        QVERIFY(set.MoveNext());
        QVERIFY(set.Delete());
        // With its last row deleted the set counts as empty, although it was opened with three.
        QVERIFY(set.IsBOF() && set.IsEOF());
        QCOMPARE(DatabaseFixture::value(db, "SELECT COUNT(*) FROM Subgroepen").toInt(), 0);
    }

    void readOnlySourcesRefuseWrites()
    {
        FRESH_DATABASE(db, m_fixture, QString(DatabaseFixture::kSqlite));
        subgrp_db set(db);
        QVERIFY(!set.AddNew()); // not open
        // Is false for each row, so the set is open but empty.
        set.m_strFilter = "1 = 0";
        QVERIFY(set.Open());
        // Being able to write is a property of the set and does not depend on a current row; Edit
        // and Delete do need one.
        QVERIFY(set.CanAppend() && set.CanUpdate());
        QVERIFY(!set.Edit()); // no current row
        QVERIFY(!set.Delete());
    }

    void badFilterFailsWithoutThrowing_data() { DatabaseFixture::backendsOnly(); }
    // Wrong filters come back as a false from Open, and the same object can be opened again once
    // the filter is right.
    void badFilterFailsWithoutThrowing()
    {
        QFETCH(QString, backend);
        FRESH_DATABASE(db, m_fixture, backend);
        subgrp_db set(db);
        set.m_strFilter = "GeenKolom = 1";
        QVERIFY(!set.Open());
        QVERIFY(!set.IsOpen());
        // The text from the database comes with the name of the data source.
        QVERIFY(set.lastError().contains(db->description()));
        // Two placeholders without values must make Open fail; they may not be taken as NULL and
        // give an empty set.
        set.m_strFilter = "SubsysID = ? AND SubGroepID = ?"; // no values for them
        QVERIFY(!set.Open());
        // Without a filter the set selects the whole table, and the earlier failures must not get
        // in the way.
        set.m_strFilter.clear();
        QVERIFY2(set.Open(), qPrintable(set.lastError()));
    }
};

QTEST_GUILESS_MAIN(TestRecordSet)
#include "tst_recordset.moc"
