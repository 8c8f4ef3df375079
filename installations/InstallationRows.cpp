/*
 * Changes or removes an installation together with the rows that depend on it, using parameterised
 * SQL on the caller's connection. The public changes wrap their statements in inTransaction, and
 * deleteDependants is the part they share. The statements run in a fixed order, because some rows
 * can be found only through other rows that are themselves about to go. Errors travel back through
 * an optional string, which the helpers fill at the point of failure.
 */
#include "installations/InstallationRows.h"

#include "datastore/Connection.h"
#include "datastore/DataSource.h"
#include "datastore/WriteTransaction.h"
#include "platform/StringTable.h"

#include <QSqlQuery>
#include <QStringList>
#include <functional>

using datastore::Connection;

namespace {

const QString kSubsystemsOf =
    QStringLiteral("SELECT [SubsysID] FROM [Subsystems] WHERE [InstalNr] = ?");
// Built from kSubsystemsOf, so it has to stay below it: constants of one source file are
// initialised in the order they are written.
const QString kSubgroupsOf = QStringLiteral(
    "SELECT [SubGroepID] FROM [Subgroepen] WHERE [SubsysID] IN (%1)").arg(kSubsystemsOf);

// Rows that name an installation, children before their parents; each statement takes the
// installation number once.
QStringList dependantDeletes()
{
    // Functions are found through their subgroup, and subgroups through their subsystem. Were
    // [Subsystems] emptied first, the subqueries would find nothing and the functions would stay
    // behind. [VrijeFuncties] goes before [VrijeFunNaam] for the same reason.
    return {
        QStringLiteral("DELETE FROM [Functies] WHERE [SubGroepID] IN (%1)").arg(kSubgroupsOf),
        QStringLiteral("DELETE FROM [FunctiesGebruikersOmsch] WHERE [SubGroepID] IN (%1)")
            .arg(kSubgroupsOf),
        QStringLiteral("DELETE FROM [Subgroepen] WHERE [SubsysID] IN (%1)").arg(kSubsystemsOf),
        QStringLiteral("DELETE FROM [Alarmen] WHERE [SubsysID] IN (%1)").arg(kSubsystemsOf),
        QStringLiteral("DELETE FROM [Subsystems] WHERE [InstalNr] = ?"),
        QStringLiteral("DELETE FROM [Historische Alarmen] WHERE [InstalNr] = ?"),
        QStringLiteral("DELETE FROM [Plots] WHERE [InstalNr] = ?"),
        QStringLiteral("DELETE FROM [Vorozi] WHERE [InstalNr] = ?"),
        QStringLiteral("DELETE FROM [VrijeFuncties] WHERE [VrijeFunNaamID] IN "
                       "(SELECT [VrijeFunNaamID] FROM [VrijeFunNaam] WHERE [InstalNr] = ?)"),
        QStringLiteral("DELETE FROM [VrijeFunNaam] WHERE [InstalNr] = ?"),
    };
}

// The tables whose rows carry the installation number themselves; the others follow through
// the subsystem and overview ids.
const QStringList kNumberedTables = {
    QStringLiteral("Subsystems"), QStringLiteral("Historische Alarmen"), QStringLiteral("Plots"),
    QStringLiteral("Vorozi"), QStringLiteral("VrijeFunNaam"),
};

// Writes error only on failure and affected only on success, so a caller's initial values stand
// otherwise.
bool run(Connection& db, const QString& sql, const QVariantList& values, QString* error,
         int* affected = nullptr)
{
    QSqlQuery q = db.query();
    if (!db.exec(q, sql, values)) {
        if (error)
            *error = db.errorText();
        return false;
    }
    if (affected)
        *affected = q.numRowsAffected();
    return true;
}

// Stops at the first statement that fails and does not undo the earlier ones, so it has to run
// inside inTransaction.
bool deleteDependants(Connection& db, int number, QString* error)
{
    for (const QString& sql : dependantDeletes()) {
        if (!run(db, sql, {number}, error))
            return false;
    }
    return true;
}

bool count(Connection& db, const QString& sql, const QVariantList& values, qlonglong* n,
           QString* error)
{
    QSqlQuery q = db.query();
    if (!db.exec(q, sql, values) || !q.next()) {
        if (error)
            *error = db.errorText();
        return false;
    }
    *n = q.value(0).toLongLong();
    return true;
}

// Runs body in one transaction, committed when it succeeds.
bool inTransaction(Connection& db, QString* error, const std::function<bool()>& body)
{
    // The chain stops at the first false: body does not run without a started transaction, and
    // nothing is committed after a failed body. A message that body has set is kept, since it is
    // closer to the cause than the connection's last error.
    datastore::WriteTransaction t(db);
    const bool ok = t.started() && body() && t.commit();
    if (!ok && error && error->isEmpty())
        *error = db.errorText();
    return ok;
}

} // namespace

// Leaving out exceptNumber lets an installation keep its own name when it is saved again.
bool InstallationRows::NameTaken(Connection& db, const QString& name, int exceptNumber,
                                 QString* error)
{
    qlonglong n = 0;
    return count(db,
                 QStringLiteral("SELECT COUNT(*) FROM [Installaties] WHERE [Naam] = ? AND "
                                "[InstalNr] <> ?"),
                 {name, exceptNumber}, &n, error) &&
           n > 0;
}

// A failed query also gives false; only the error text tells it from a free number.
bool InstallationRows::NumberTaken(Connection& db, int number, QString* error)
{
    qlonglong n = 0;
    return count(db, QStringLiteral("SELECT COUNT(*) FROM [Installaties] WHERE [InstalNr] = ?"),
                 {number}, &n, error) &&
           n > 0;
}

bool InstallationRows::Renumber(Connection& db, int oldNumber, int newNumber, QString* error)
{
    // More than a shortcut: with equal numbers, say 7 and 7, the clean-up of the new number below
    // would delete the installation's own subsystems and values.
    if (oldNumber == newNumber)
        return true;
    return inTransaction(db, error, [&] {
        // The key refuses a number that is taken; only then are the rows at the new number
        // known to be left over.
        int moved = 0;
        if (!run(db, QStringLiteral("UPDATE [Installaties] SET [InstalNr] = ? WHERE [InstalNr] = ?"),
                 {newNumber, oldNumber}, error, &moved))
            return false;
        // No row had the old number, or the driver could not tell how many were changed (-1).
        if (moved != 1) {
            if (error)
                *error = platform::FormatString(datastore::DataSource::kRowGone,
                                                {QStringLiteral("Installaties")});
            return false;
        }
        // Has to come before the loop, since afterwards leftovers and moved rows would carry the
        // same number. Going from 7 to 12: row 7 becomes 12, leftovers at 12 are deleted, then the
        // rows at 7 are set to 12. Subgroups and functions keep their ids and so need no update.
        if (!deleteDependants(db, newNumber, error))
            return false;
        for (const QString& table : kNumberedTables) {
            if (!run(db, QStringLiteral("UPDATE [%1] SET [InstalNr] = ? WHERE [InstalNr] = ?").arg(table),
                     {newNumber, oldNumber}, error))
                return false;
        }
        return true;
    });
}

// The installation's row goes last, after the rows that refer to it. A number without an
// installation is no error: the statements then simply match nothing.
bool InstallationRows::Delete(Connection& db, int number, QString* error)
{
    return inTransaction(db, error, [&] {
        return deleteDependants(db, number, error) &&
               run(db, QStringLiteral("DELETE FROM [Installaties] WHERE [InstalNr] = ?"), {number},
                   error);
    });
}

bool InstallationRows::RemoveOrphans(Connection& db, int number, QString* error)
{
    return inTransaction(db, error, [&] {
        // A lookup string of its own separates a failed query from a free number. Without it a
        // failed query would read as "not taken", and the rows of an existing installation would
        // be deleted.
        QString lookup;
        const bool taken = NumberTaken(db, number, &lookup);
        if (!lookup.isEmpty()) {
            if (error)
                *error = lookup;
            return false;
        }
        return taken || deleteDependants(db, number, error);
    });
}
