#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <numeric>
#include <span>
#include <variant>
#include <vector>

namespace datastore {

class RowCursor;

// A data member bound to a column of a table class.
using FieldMember = std::variant<QString*, int*, long*, quint8*, bool*, float*, QDateTime*>;
// A value of a member's type, held apart from the members and from a store: a row on its way.
using FieldValue = std::variant<QString, int, long, quint8, bool, float, QDateTime>;

// Row numbers first to last - 1 into rows, in the order before (a strict order of two row
// numbers) gives them, keeping the order of equal ones.
template <class Before> void OrderRowNumbers(qsizetype first, qsizetype last, std::vector<qsizetype>& rows, Before before)
{
    rows.resize(size_t(std::max<qsizetype>(last - first, 0)));
    std::iota(rows.begin(), rows.end(), first);
    if (rows.size() < 2)
        return;
    // Rows mostly come in order or the other way round: no sort (and no allocation) then.
    if (std::is_sorted(rows.begin(), rows.end(), before))
        return;
    if (std::adjacent_find(rows.begin(), rows.end(), [&](qsizetype a, qsizetype b) { return !before(b, a); })
        == rows.end()) {
        std::reverse(rows.begin(), rows.end());
        return;
    }
    std::stable_sort(rows.begin(), rows.end(), before);
}

// The rows a record set has read, a typed column per bound member (a row costs what its
// values do), with the key of each row and whether it was deleted.
class RowStore
{
public:
    // No rows; a column for each member, of its type.
    void reset(const QList<FieldMember>& members);
    void clear();
    qsizetype size() const { return qsizetype(m_keys.size()); }

    // Appends the cursor's current row: member i from column i, the key from keyColumn (-1:
    // none). NULL reads as RecordSet documents it.
    void append(RowCursor& cursor, int keyColumn);
    // Appends what the members hold, with key.
    void appendMembers(const QList<FieldMember>& members, const QVariant& key);
    // Appends a row of values in the members' order, moved in, with key.
    void appendValues(std::span<FieldValue> values, const QVariant& key);
    // Appends a copy of row of other, a store of the same members.
    void appendFrom(const RowStore& other, qsizetype row);
    // Drops the last row.
    void removeLast();
    // Drops the rows before row, keeping the room the store has.
    void dropBefore(qsizetype row);
    // Whether rows a and b hold the same value in column.
    bool equal(int column, qsizetype a, qsizetype b) const;
    // Puts rows first to last - 1 in the order of their values in column, keeping the order of
    // equal ones.
    void sortRows(qsizetype first, qsizetype last, int column, Qt::SortOrder order);
    // The same order as row numbers in rows, the store left as it is.
    void orderRows(qsizetype first, qsizetype last, int column, Qt::SortOrder order,
                   std::vector<qsizetype>& rows) const;
    // Copies the cursor's current row into the members, as append() reads it.
    static void readRow(RowCursor& cursor, const QList<FieldMember>& members);
    // The same into values, which hold the members' types.
    static void readValues(RowCursor& cursor, std::span<FieldValue> values);
    // Copies a row into the members.
    void load(qsizetype row, const QList<FieldMember>& members) const;
    // Moves a row into the members, for a row that is delivered once and then dropped: its
    // values are left empty.
    void take(qsizetype row, const QList<FieldMember>& members);
    // The same into values, which hold the members' types.
    void takeValues(qsizetype row, std::span<FieldValue> values);
    // Row's value of field := the member's.
    void store(qsizetype row, int field, const FieldMember& member);

    const QVariant& key(qsizetype row) const { return m_keys[size_t(row)]; }
    void setKey(qsizetype row, const QVariant& key) { m_keys[size_t(row)] = key; }
    bool deleted(qsizetype row) const { return m_deleted[size_t(row)]; }
    void setDeleted(qsizetype row) { m_deleted[size_t(row)] = true; }

private:
    using Column = std::variant<std::vector<QString>, std::vector<int>, std::vector<long>, std::vector<quint8>,
                                std::vector<bool>, std::vector<float>, std::vector<QDateTime>>;
    std::vector<Column> m_columns;
    std::vector<QVariant> m_keys;
    std::vector<bool> m_deleted;
};

} // namespace datastore
