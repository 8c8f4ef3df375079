#pragma once

#include "datastore/DataSource.h"

#include <QMap>
#include <QString>
#include <memory>

// Rows in every table that names an installation: a subsystem with a subgroup, its functions
// and user descriptions, a received alarm, a historical alarm, a trend value, an agenda item
// and an overview with one function.
struct DependantRows
{
    // Adds one row of each kind for installation number (its subsystem numbered subsysNr).
    static bool add(const std::shared_ptr<datastore::DataSource>& db, int number, int subsysNr = 1);
    // Table -> rows that belong to installation number, through its subsystems and overviews
    // where the table names it that way.
    static QMap<QString, int> count(const std::shared_ptr<datastore::DataSource>& db, int number);
    // The same with every count 0 or every count 1.
    static QMap<QString, int> all(int n);
};
