/*
 * Runs one query at a time on a connection made at first use, giving null when connecting or
 * executing fails.
 */
#include "shell/AgendaSnapshot.h"

#include "platform/MessageBox.h"

bool AgendaSnapshot::connect()
{
    if (m_connection.isOpen())
        return true;
    if (m_tried)
        return false;
    m_tried = true;
    if (datastore::OpenDatabase(m_connection))
        return true;
    platform::MessageBox(m_connection.errorText(), platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return false;
}

QSqlQuery* AgendaSnapshot::open(const QString& sql, const QVariantList& values)
{
    // Done first, so the pointer from the previous open is invalid even when this one fails.
    m_query.reset();
    if (!connect())
        return nullptr;
    m_query = std::make_unique<QSqlQuery>(m_connection.query());
    m_query->setForwardOnly(true);
    if (!m_connection.exec(*m_query, sql, values)) {
        m_query.reset();
        return nullptr;
    }
    return m_query.get();
}
