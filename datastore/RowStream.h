#pragma once

#include "datastore/RowStore.h"

#include <functional>
#include <vector>

namespace datastore {

// A walk forward over a selection that keeps none of the rows it has delivered: a row goes
// from the cursor straight into the members; with a tie order a group of equal rows waits as
// plain values in a buffer the walk reuses, is put in order there and moved into the members.
// The keys of the rows delivered last stay, for a delete of what was delivered.
class RowStream
{
public:
    struct TieOrder
    {
        int same = -1; // -1: the database's order
        int by = -1;
        Qt::SortOrder order = Qt::AscendingOrder;
    };
    // Keys kept at least; twice as many at most.
    static constexpr qsizetype kKeys = 4096;

    // Starts with the rows read already: rows (in their order) and the first row of the next
    // group, ahead. Both are left empty.
    void start(const QList<FieldMember>& members, RowStore& rows, RowStore& ahead, TieOrder tie, int keyColumn);
    bool active() const { return m_active; }
    bool onRow() const { return m_active && m_onRow; }
    bool ended() const { return m_active && m_ended; }
    // Passes the end: no more rows.
    void end()
    {
        m_onRow = false;
        m_ended = true;
    }
    void stop();

    // The next row into the members; cursor null when it has no rows left. cursorEnded tells
    // that the cursor ran out on the way. False at the end.
    bool next(RowCursor* cursor, const std::function<bool(RowCursor&)>& keep, const QList<FieldMember>& members,
              bool& cursorEnded);
    // The keys of the rows delivered, the latest last (the current one while on a row). Keys
    // are whole numbers.
    const std::vector<qint64>& keys() const { return m_keys; }
    // Hands the rows not delivered yet to rows (the rest of the group under way) and ahead, and
    // stops.
    void handOver(RowStore& rows, RowStore& ahead);

private:
    void deliver(const QList<FieldMember>& members);
    void keepKey(qint64 key);
    // Held row row: its values, in the members' order.
    std::span<FieldValue> held(qsizetype row)
    {
        return {m_held.data() + row * m_columns, size_t(m_columns)};
    }
    // Room for rows held rows, a value of each member's type in each.
    void holdRows(qsizetype rows, const QList<FieldMember>& members);
    // Reads the next group of equal rows (the row that waited, and what follows it up to a row
    // of another value) and puts it in order; false when it has no rows.
    bool readGroup(RowCursor& cursor, const std::function<bool(RowCursor&)>& keep, const QList<FieldMember>& members,
                   bool& cursorEnded);

    bool m_active = false;
    bool m_onRow = false;
    bool m_ended = false;
    TieOrder m_tie;
    int m_keyColumn = -1;
    qsizetype m_columns = 0;
    std::vector<FieldValue> m_held;  // the group under way, then the first row of the next one
    std::vector<qint64> m_heldKeys;  // the keys of the held rows
    qsizetype m_heldRows = 0;        // held rows in use
    qsizetype m_count = 0;           // rows of the group under way
    std::vector<qsizetype> m_order;  // the group's rows in the order they are delivered
    size_t m_next = 0;               // in m_order
    std::vector<qint64> m_keys;
};

} // namespace datastore
