/*
 * Walks forward over query rows, puts each into the members and remembers just the latest keys.
 * start() takes over rows read earlier; next() delivers those and then reads on, straight from the
 * cursor without a tie order, otherwise a group at a time through readGroup(), which sorts row
 * numbers into m_order. In the buffer m_held the group fills rows 0 to m_count - 1, and the row
 * that ended it waits right behind. handOver() gives undelivered rows back to stores, and stop()
 * clears the state.
 */
#include "datastore/RowStream.h"

#include "datastore/RowCursor.h"

#include <algorithm>
#include <utility>

namespace datastore {

void RowStream::holdRows(qsizetype rows, const QList<FieldMember>& members)
{
    if (m_columns != members.size()) {
        m_columns = members.size();
        m_held.clear();
    }
    // Rows once made stay, with their types: the next groups only assign values.
    while (qsizetype(m_held.size()) < rows * m_columns) {
        // Adds one whole row of default values, each of its member's type, because later reads
        // with std::get_if rely on the type in each slot.
        for (const FieldMember& m : members) {
            std::visit([this](auto* p) { m_held.emplace_back(std::in_place_type<std::remove_pointer_t<decltype(p)>>); },
                       m);
        }
    }
    if (qsizetype(m_heldKeys.size()) < rows)
        m_heldKeys.resize(size_t(rows));
}

void RowStream::start(const QList<FieldMember>& members, RowStore& rows, RowStore& ahead, TieOrder tie,
                      int keyColumn)
{
    m_active = true;
    m_onRow = false;
    m_ended = false;
    m_tie = tie;
    m_keyColumn = keyColumn;
    m_count = rows.size();
    // With 3 rows and 1 ahead, held rows 0 to 2 are the group and row 3 waits at m_count. ahead
    // may hold one row at most: just its row 0 is taken.
    m_heldRows = rows.size() + ahead.size();
    holdRows(m_heldRows, members);
    for (qsizetype i = 0; i < m_count; ++i) {
        rows.takeValues(i, held(i));
        m_heldKeys[size_t(i)] = rows.key(i).toLongLong();
    }
    if (ahead.size() > 0) {
        ahead.takeValues(0, held(m_count));
        m_heldKeys[size_t(m_count)] = ahead.key(0).toLongLong();
    }
    rows.reset(members);
    ahead.reset(members);
    // The rows read already are in their order.
    m_order.resize(size_t(m_count));
    for (qsizetype i = 0; i < m_count; ++i)
        m_order[size_t(i)] = i;
    m_next = 0;
    m_keys.clear();
}

// At 8192 keys the older 4096 go, so the erase comes once in 4096 rows and not at each one.
void RowStream::keepKey(qint64 key)
{
    if (qsizetype(m_keys.size()) >= 2 * kKeys)
        m_keys.erase(m_keys.begin(), m_keys.end() - kKeys);
    m_keys.push_back(key);
}

void RowStream::deliver(const QList<FieldMember>& members)
{
    const qsizetype row = m_order[m_next++];
    const std::span<FieldValue> values = held(row);
    // Delivered once: a hand-over takes only the rows after it.
    for (qsizetype i = 0; i < members.size(); ++i) {
        std::visit(
            [&](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                *p = std::move(*std::get_if<T>(&values[size_t(i)]));
            },
            members[i]);
    }
    keepKey(m_heldKeys[size_t(row)]);
    m_onRow = true;
}

namespace {

// The value of type T a held value holds.
template <class T> const T& heldValue(const FieldValue& value)
{
    return *std::get_if<T>(&value);
}

} // namespace

bool RowStream::readGroup(RowCursor& cursor, const std::function<bool(RowCursor&)>& keep,
                          const QList<FieldMember>& members, bool& cursorEnded)
{
    // The row that ended the last group starts this one, so it moves to slot 0. With m_count 0 it
    // is there already.
    const qsizetype waiting = m_heldRows - m_count;
    if (waiting > 0 && m_count > 0) {
        std::move(held(m_count).begin(), held(m_count).end(), held(0).begin());
        m_heldKeys[0] = m_heldKeys[size_t(m_count)];
    }
    m_heldRows = waiting;
    m_count = -1;
    // The types of the two fields are looked up once a group, not once a row.
    std::visit(
        [&](auto* same) {
            using T = std::remove_pointer_t<decltype(same)>;
            const size_t column = size_t(m_tie.same);
            while (cursor.next()) {
                if (keep && !keep(cursor))
                    continue;
                const qsizetype row = m_heldRows++;
                // holdRows() may reallocate m_held, so spans into it are taken after this point.
                if (m_heldRows * m_columns > qsizetype(m_held.size()))
                    holdRows(m_heldRows, members);
                RowStore::readValues(cursor, held(row));
                // The key as a number beside the row: no variant a row.
                m_heldKeys[size_t(row)] = m_keyColumn >= 0 ? cursor.integer(m_keyColumn) : 0;
                // Compares with row 0 of the group. For the values A, A, B the third row ends it:
                // m_count is 2, m_heldRows is 3, and B waits in slot 2.
                if (row > 0 && !(heldValue<T>(held(row)[column]) == heldValue<T>(held(0)[column]))) {
                    m_count = row;
                    return;
                }
            }
        },
        members[m_tie.same]);
    // No row ended the group, so all held rows belong to it and none waits. The cursor's next() is
    // false on a failure too; its error() tells the difference.
    if (m_count < 0) {
        cursorEnded = true;
        m_count = m_heldRows;
    }
    std::visit(
        [&](auto* by) {
            using T = std::remove_pointer_t<decltype(by)>;
            const size_t column = size_t(m_tie.by);
            const auto value = [&](qsizetype row) -> const T& { return heldValue<T>(held(row)[column]); };
            OrderRowNumbers(0, m_count, m_order, [&](qsizetype a, qsizetype b) {
                return m_tie.order == Qt::AscendingOrder ? value(a) < value(b) : value(b) < value(a);
            });
        },
        members[m_tie.by]);
    m_next = 0;
    return !m_order.empty();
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
    // In the database's own order nothing has to be read ahead, so the row skips the buffer.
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
    if (!readGroup(*cursor, keep, members, cursorEnded)) {
        m_ended = true;
        return false;
    }
    deliver(members);
    return true;
}

// The rest of the group goes out in delivery order, without the rows already delivered, whose
// values were moved away. Both stores need a column for each member, as start() leaves them.
void RowStream::handOver(RowStore& rows, RowStore& ahead)
{
    const auto handRow = [this](RowStore& to, qsizetype row) {
        to.appendValues(held(row), QVariant(qlonglong(m_heldKeys[size_t(row)])));
    };
    for (; m_next < m_order.size(); ++m_next)
        handRow(rows, m_order[m_next]);
    if (m_heldRows > m_count)
        handRow(ahead, m_count);
    stop();
}

// m_held and m_heldKeys keep their memory for the next start().
void RowStream::stop()
{
    m_active = false;
    m_onRow = false;
    m_ended = false;
    m_order.clear();
    m_next = 0;
    m_count = 0;
    m_heldRows = 0;
    m_keys.clear();
}

} // namespace datastore
