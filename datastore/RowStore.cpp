/*
 * Keeps rows in parallel vectors, one typed vector per bound member, with a key and a deleted flag
 * at the same index. Rows come in from a cursor, the members, loose values or another store, and
 * go out by copy or by move; std::visit picks the element type each time. Whatever adds, drops or
 * sorts rows has to treat columns, keys and flags alike, because the row count is read from the
 * keys alone. reset() sets up the columns and must come before the first row.
 */
#include "datastore/RowStore.h"

#include "datastore/RecordSet.h"
#include "datastore/RowCursor.h"

#include <algorithm>

namespace datastore {
namespace {

// The value of a column as the member of type T holds it.
template <class T> T read(RowCursor& c, int i);
template <> QString read<QString>(RowCursor& c, int i)
{
    return c.text(i); // NULL reads as the null text
}
// NULL gives kNullInt rather than the 0 that v starts with.
template <> int read<int>(RowCursor& c, int i)
{
    qint64 v = 0;
    return c.integer(i, v) ? int(v) : RecordSet::kNullInt;
}
template <> long read<long>(RowCursor& c, int i)
{
    qint64 v = 0;
    return c.integer(i, v) ? long(v) : RecordSet::kNullLong;
}
template <> quint8 read<quint8>(RowCursor& c, int i)
{
    qint64 v = 0;
    // The cast keeps the low 8 bits: 255 stays 255, 256 becomes 0 and 300 becomes 44. NULL reads
    // as 0 too.
    return c.integer(i, v) ? quint8(uint(v)) : 0;
}
template <> bool read<bool>(RowCursor& c, int i)
{
    qint64 v = 0;
    return c.integer(i, v) && v != 0;
}
template <> float read<float>(RowCursor& c, int i)
{
    double v = 0;
    return c.real(i, v) ? float(v) : 0.0f;
}
template <> QDateTime read<QDateTime>(RowCursor& c, int i)
{
    return c.date(i); // NULL reads as the invalid date
}

} // namespace

void RowStore::reset(const QList<FieldMember>& members)
{
    m_columns.clear();
    for (const FieldMember& m : members) {
        std::visit([&](auto* p) { m_columns.emplace_back(std::vector<std::remove_pointer_t<decltype(p)>>()); }, m);
    }
    m_keys.clear();
    m_deleted.clear();
}

// Swapping with empty temporaries gives the memory back, which a vector's clear() need not do.
// m_columns keeps its typed, now empty columns, so rows can be appended again without reset().
void RowStore::clear()
{
    for (Column& c : m_columns)
        std::visit([](auto& v) { std::decay_t<decltype(v)>().swap(v); }, c);
    std::vector<QVariant>().swap(m_keys);
    std::vector<bool>().swap(m_deleted);
}

void RowStore::append(RowCursor& cursor, int keyColumn)
{
    for (int i = 0; i < int(m_columns.size()); ++i) {
        std::visit(
            [&](auto& v) {
                using T = typename std::decay_t<decltype(v)>::value_type;
                v.push_back(read<T>(cursor, i));
            },
            m_columns[size_t(i)]);
    }
    // Without a key column an invalid variant goes in, so that size() still counts the row.
    m_keys.push_back(keyColumn >= 0 ? cursor.value(keyColumn) : QVariant());
    m_deleted.push_back(false);
}

void RowStore::appendMembers(const QList<FieldMember>& members, const QVariant& key)
{
    for (qsizetype i = 0; i < members.size(); ++i) {
        std::visit(
            [&](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                // std::get throws when the column's type is not the member's, so the members must
                // come in the order and types given to reset().
                std::get<std::vector<T>>(m_columns[size_t(i)]).push_back(*p);
            },
            members[i]);
    }
    m_keys.push_back(key);
    m_deleted.push_back(false);
}

void RowStore::readRow(RowCursor& cursor, const QList<FieldMember>& members)
{
    for (qsizetype i = 0; i < members.size(); ++i) {
        std::visit(
            [&](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                *p = read<T>(cursor, int(i));
            },
            members[i]);
    }
}

void RowStore::appendValues(std::span<FieldValue> values, const QVariant& key)
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        std::visit(
            [&](auto& v) {
                using T = typename std::decay_t<decltype(v)>::value_type;
                v.push_back(std::move(std::get<T>(values[i])));
            },
            m_columns[i]);
    }
    m_keys.push_back(key);
    m_deleted.push_back(false);
}

void RowStore::readValues(RowCursor& cursor, std::span<FieldValue> values)
{
    for (size_t i = 0; i < values.size(); ++i) {
        std::visit(
            [&](auto& v) {
                using T = std::decay_t<decltype(v)>;
                v = read<T>(cursor, int(i));
            },
            values[i]);
    }
}

void RowStore::appendFrom(const RowStore& other, qsizetype row)
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        std::visit(
            [&](auto& v) {
                using V = std::decay_t<decltype(v)>;
                v.push_back(std::get<V>(other.m_columns[i])[size_t(row)]);
            },
            m_columns[i]);
    }
    m_keys.push_back(other.m_keys[size_t(row)]);
    m_deleted.push_back(other.m_deleted[size_t(row)]);
}

void RowStore::dropBefore(qsizetype row)
{
    // A row past the end drops them all: with 3 rows, 5 is taken as 3.
    const auto n = std::min(row, size());
    for (Column& c : m_columns)
        std::visit([n](auto& v) { v.erase(v.begin(), v.begin() + n); }, c);
    m_keys.erase(m_keys.begin(), m_keys.begin() + n);
    m_deleted.erase(m_deleted.begin(), m_deleted.begin() + n);
}

// Needs at least one row, since pop_back() on an empty vector is undefined.
void RowStore::removeLast()
{
    for (Column& c : m_columns)
        std::visit([](auto& v) { v.pop_back(); }, c);
    m_keys.pop_back();
    m_deleted.pop_back();
}

// Uses the type's own ==, so a null text (NULL) and an empty text count as the same value.
bool RowStore::equal(int column, qsizetype a, qsizetype b) const
{
    return std::visit([&](const auto& v) { return v[size_t(a)] == v[size_t(b)]; }, m_columns[size_t(column)]);
}

void RowStore::orderRows(qsizetype first, qsizetype last, int column, Qt::SortOrder order,
                         std::vector<qsizetype>& rows) const
{
    std::visit(
        [&](const auto& v) {
            OrderRowNumbers(first, last, rows, [&](qsizetype a, qsizetype b) {
                // Descending swaps the operands instead of negating the result: equal values still
                // compare false both ways, as a strict order needs, and keep their order.
                return order == Qt::AscendingOrder ? v[size_t(a)] < v[size_t(b)] : v[size_t(b)] < v[size_t(a)];
            });
        },
        m_columns[size_t(column)]);
}

void RowStore::sortRows(qsizetype first, qsizetype last, int column, Qt::SortOrder order)
{
    if (last - first < 2)
        return;
    std::vector<qsizetype> rows;
    orderRows(first, last, column, order, rows);
    // Gathers the values in their new order in a buffer, then writes them back from first on. With
    // first 4 and rows 6, 4, 5, the slots 4, 5, 6 get the old values of 6, 4, 5; writing in place
    // would overwrite values still to be read.
    const auto permute = [&](auto& v) {
        using T = typename std::decay_t<decltype(v)>::value_type;
        std::vector<T> sorted;
        sorted.reserve(rows.size());
        for (qsizetype row : rows)
            sorted.push_back(std::move(v[size_t(row)]));
        std::move(sorted.begin(), sorted.end(), v.begin() + first);
    };
    for (Column& c : m_columns)
        std::visit(permute, c);
    // Keys and flags follow the same row numbers, or a row would end up with the key of another.
    permute(m_keys);
    permute(m_deleted);
}

void RowStore::load(qsizetype row, const QList<FieldMember>& members) const
{
    for (qsizetype i = 0; i < members.size(); ++i) {
        std::visit(
            [&](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                *p = std::get<std::vector<T>>(m_columns[size_t(i)])[size_t(row)];
            },
            members[i]);
    }
}

void RowStore::take(qsizetype row, const QList<FieldMember>& members)
{
    for (qsizetype i = 0; i < members.size(); ++i) {
        std::visit(
            [&](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                *p = std::move(std::get<std::vector<T>>(m_columns[size_t(i)])[size_t(row)]);
            },
            members[i]);
    }
}

void RowStore::takeValues(qsizetype row, std::span<FieldValue> values)
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        std::visit(
            [&](auto& v) {
                using T = typename std::decay_t<decltype(v)>::value_type;
                // T(...) turns the proxy that a std::vector<bool> hands out into a plain bool the
                // variant can hold. The row's key stays in the store.
                values[i] = T(std::move(v[size_t(row)]));
            },
            m_columns[i]);
    }
}

void RowStore::store(qsizetype row, int field, const FieldMember& member)
{
    std::visit(
        [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            std::get<std::vector<T>>(m_columns[size_t(field)])[size_t(row)] = *p;
        },
        member);
}

} // namespace datastore
