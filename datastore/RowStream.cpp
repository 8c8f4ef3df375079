#include "datastore/RowStream.h"

#include "datastore/RowCursor.h"

#include <algorithm>
#include <utility>

namespace datastore {

void RowStream::start(const QList<FieldMember>& members, RowStore& rows, RowStore& ahead, TieOrder tie,
                      int keyColumn)
{
    m_active = true;
    m_onRow = false;
    m_ended = false;
    m_tie = tie;
    m_keyColumn = keyColumn;
    std::swap(m_buffer, rows);
    rows.reset(members);
    m_count = m_buffer.size();
    if (ahead.size() > 0)
        m_buffer.appendFrom(ahead, 0);
    ahead.reset(members);
    m_bufferKeys.resize(size_t(m_buffer.size()));
    for (qsizetype i = 0; i < m_buffer.size(); ++i)
        m_bufferKeys[size_t(i)] = m_buffer.key(i).toLongLong();
    m_order.resize(size_t(m_count));
    for (qsizetype i = 0; i < m_count; ++i)
        m_order[size_t(i)] = i;
    m_next = 0;
    m_keys.clear();
}

void RowStream::keepKey(qint64 key)
{
    if (qsizetype(m_keys.size()) >= 2 * kKeys)
        m_keys.erase(m_keys.begin(), m_keys.end() - kKeys);
    m_keys.push_back(key);
}

void RowStream::deliver(const QList<FieldMember>& members)
{
    const qsizetype row = m_order[m_next++];
    m_buffer.take(row, members); // delivered once: a hand-over takes only the rows after it
    keepKey(m_bufferKeys[size_t(row)]);
    m_onRow = true;
}

bool RowStream::next(RowCursor* cursor, const std::function<bool(RowCursor&)>& keep,
                     const QList<FieldMember>& members, bool& cursorEnded)
{
    cursorEnded = false;
    if (!m_active || m_ended)
        return false;
    if (m_next < m_order.size()) {
        deliver(members);
        return true;
    }
    m_onRow = false;
    if (!cursor) {
        m_ended = true;
        return false;
    }
    if (m_tie.same < 0) {
        while (cursor->next()) {
            if (keep && !keep(*cursor))
                continue;
            RowStore::readRow(*cursor, members);
            keepKey(m_keyColumn >= 0 ? cursor->integer(m_keyColumn) : 0);
            m_onRow = true;
            return true;
        }
        cursorEnded = true;
        m_ended = true;
        return false;
    }
    // The next group: the row that waited, and what follows it up to a row of another value.
    m_buffer.dropBefore(m_count);
    m_bufferKeys.erase(m_bufferKeys.begin(), m_bufferKeys.begin() + std::min<qsizetype>(m_count, qsizetype(m_bufferKeys.size())));
    m_count = -1;
    while (cursor->next()) {
        if (keep && !keep(*cursor))
            continue;
        // The key as a number beside the row: no variant a row.
        m_buffer.append(*cursor, -1);
        m_bufferKeys.push_back(m_keyColumn >= 0 ? cursor->integer(m_keyColumn) : 0);
        const qsizetype last = m_buffer.size() - 1;
        if (last > 0 && !m_buffer.equal(m_tie.same, 0, last)) {
            m_count = last;
            break;
        }
    }
    if (m_count < 0) {
        cursorEnded = true;
        m_count = m_buffer.size();
    }
    m_buffer.orderRows(0, m_count, m_tie.by, m_tie.order, m_order);
    m_next = 0;
    if (m_order.empty()) {
        m_ended = true;
        return false;
    }
    deliver(members);
    return true;
}

void RowStream::handOver(RowStore& rows, RowStore& ahead)
{
    const auto handRow = [this](RowStore& to, qsizetype row) {
        to.appendFrom(m_buffer, row);
        to.setKey(to.size() - 1, QVariant(qlonglong(m_bufferKeys[size_t(row)])));
    };
    for (; m_next < m_order.size(); ++m_next)
        handRow(rows, m_order[m_next]);
    if (m_buffer.size() > m_count)
        handRow(ahead, m_count);
    stop();
}

void RowStream::stop()
{
    m_active = false;
    m_onRow = false;
    m_ended = false;
    m_order.clear();
    m_next = 0;
    m_count = 0;
    m_keys.clear();
    m_bufferKeys.clear();
}

} // namespace datastore
