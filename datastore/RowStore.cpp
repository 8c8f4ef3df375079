#include "datastore/RowStore.h"

#include "datastore/RecordSet.h"
#include "datastore/RowCursor.h"

namespace datastore {
namespace {

// The value of a column as the member of type T holds it.
template <class T> T read(RowCursor& c, int i);
template <> QString read<QString>(RowCursor& c, int i)
{
    return c.text(i); // NULL reads as the null text
}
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
    m_keys.push_back(keyColumn >= 0 ? cursor.value(keyColumn) : QVariant());
    m_deleted.push_back(false);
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
