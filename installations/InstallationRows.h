#pragma once

#include <QString>

namespace datastore {
class Connection;
}

// Hand-written changes that span an installation's row and the rows that name it: its
// subsystems with their subgroups, functions and received alarms, its historical alarms, trend
// values, agenda items and overviews. Each change runs in one transaction on the given
// connection, so either all of it is stored or nothing is, and no row is left behind that a
// later installation with the same number would take for its own.
class InstallationRows
{
public:
    // True when another installation than `exceptNumber` has this name. False also when the
    // question cannot be asked (error set).
    static bool NameTaken(datastore::Connection& db, const QString& name, int exceptNumber,
                          QString* error = nullptr);

    // True when an installation has this number.
    static bool NumberTaken(datastore::Connection& db, int number, QString* error = nullptr);

    // Gives installation oldNumber the number newNumber, and every row that names it along.
    // Rows left at newNumber by an installation deleted long ago are removed first. False, with
    // nothing changed, when newNumber is taken or the database refuses.
    static bool Renumber(datastore::Connection& db, int oldNumber, int newNumber,
                         QString* error = nullptr);

    // Deletes the installation and every row that names it.
    static bool Delete(datastore::Connection& db, int number, QString* error = nullptr);

    // Removes rows that name `number` while no installation has that number.
    static bool RemoveOrphans(datastore::Connection& db, int number, QString* error = nullptr);
};
