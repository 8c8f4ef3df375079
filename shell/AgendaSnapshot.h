#pragma once

#include "datastore/Connection.h"

#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>

// A read-only snapshot of hand-written SQL for the agenda screens, on a connection of its own
// to the program's data source. When the data source cannot be reached the user is shown the
// reason once and every snapshot of the object stays empty.
class AgendaSnapshot
{
public:
    AgendaSnapshot() = default;
    AgendaSnapshot(const AgendaSnapshot&) = delete;
    AgendaSnapshot& operator=(const AgendaSnapshot&) = delete;

    // The rows of sql, before the first; null when the snapshot does not open. The query lives
    // until the next open or the end of the object.
    QSqlQuery* open(const QString& sql, const QVariantList& values = {});

private:
    bool connect();

    datastore::Connection m_connection;
    bool m_tried = false;
    std::unique_ptr<QSqlQuery> m_query; // after the connection: it must go first
};
