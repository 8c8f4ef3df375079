/*
 * Runs a select over bound member variables, walks its rows and writes changes back by key.
 * connect() and run() start a selection, fetch() moves rows from the cursor into m_rows as the
 * walk needs them, and load() copies the row at m_pos into the members. A long forward walk
 * through moveOn() can go by m_stream instead; settle() turns it back into rows when another
 * operation needs them. Deleted rows are only marked in memory, while their keys gather until
 * flushDeletes() writes them, which has to happen before a re-run, a close or another write.
 */
#include "datastore/RecordSet.h"

#include "datastore/DataSource.h"
#include "datastore/RowCursor.h"
#include "datastore/Schema.h"
#include "platform/StringTable.h"

#include <QSqlError>
#include <algorithm>
#include <utility>

namespace datastore {
namespace {

// Joins several lambdas into one visitor; std::visit picks the one that takes the member's pointer
// type, and a type without a lambda does not compile.
template <class... Ts> struct Overloaded : Ts...
{
    using Ts::operator()...;
};
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

RecordSet::RecordSet(const QString& source, const MessageFamily& family,
                     std::shared_ptr<DataSource> dataSource)
    : m_sourceName(source), m_def(Schema::instance().source(source)), m_family(&family),
      m_dataSource(std::move(dataSource))
{
}

RecordSet::~RecordSet()
{
    // Close() may still have to write gathered deletes through a prepared statement, so the
    // statements are dropped after it.
    Close();
    dropStatements();
}

// The order of the calls fixes the field numbers: field i is column i of the select and bit i of a
// write mask. When the key itself is bound, its number becomes m_keyField and selectSql() adds no
// extra key column.
void RecordSet::bind(const char* name, Member member)
{
    const QString column = QString::fromLatin1(name);
    const Column* c = m_def ? m_def->column(column) : nullptr;
    Q_ASSERT_X(c, "RecordSet::bindColumn", name);
    Q_ASSERT(m_fields.size() < 60); // a bit per field names the columns of a write
    if (m_def && m_keyField < 0 && column.compare(m_def->key, Qt::CaseInsensitive) == 0)
        m_keyField = int(m_fields.size());
    // The schema's spelling and type win over the name passed in; a column the schema does not
    // know counts as text.
    m_fields.append({c ? c->name : column, member, int(c ? c->type : ColumnType::Text)});
    m_members.append(member);
}

void RecordSet::bindColumn(const char* name, QString& m)
{
    bind(name, &m);
}
void RecordSet::bindColumn(const char* name, int& m)
{
    bind(name, &m);
}
void RecordSet::bindColumn(const char* name, long& m)
{
    bind(name, &m);
}
void RecordSet::bindColumn(const char* name, quint8& m)
{
    bind(name, &m);
}
void RecordSet::bindColumn(const char* name, bool& m)
{
    bind(name, &m);
}
void RecordSet::bindColumn(const char* name, float& m)
{
    bind(name, &m);
}
void RecordSet::bindColumn(const char* name, QDateTime& m)
{
    bind(name, &m);
}
// Parameters are kept by address and read at each run, so a member set before select() takes
// effect without binding it again.
void RecordSet::bindParam(QString& m)
{
    m_params.append(&m);
}
void RecordSet::bindParam(int& m)
{
    m_params.append(&m);
}
void RecordSet::bindParam(long& m)
{
    m_params.append(&m);
}
void RecordSet::bindParam(bool& m)
{
    m_params.append(&m);
}
void RecordSet::bindParam(QDateTime& m)
{
    m_params.append(&m);
}

// ---- values between members and the database ------------------------------------------------

namespace {

// Gives the value to write. An empty text, kNullInt and kNullLong become NULL, and a whole number
// bound to a text column is written as its digits: 9600 goes in as the text 9600. The types
// quint8, bool and float have no null marker, so their 0 or false is written as such.
QVariant
memberValue(const std::variant<QString*, int*, long*, quint8*, bool*, float*, QDateTime*>& member,
            ColumnType storage)
{
    return std::visit(Overloaded{
                          [](QString* v) { return v->isEmpty() ? QVariant() : QVariant(*v); },
                          [storage](int* v) {
                              if (*v == RecordSet::kNullInt)
                                  return QVariant();
                              return storage == ColumnType::Text ? QVariant(QString::number(*v))
                                                                 : QVariant(*v);
                          },
                          [storage](long* v) {
                              if (*v == RecordSet::kNullLong)
                                  return QVariant();
                              return storage == ColumnType::Text ? QVariant(QString::number(*v))
                                                                 : QVariant(qlonglong(*v));
                          },
                          [](quint8* v) { return QVariant(int(*v)); },
                          [](bool* v) { return QVariant(*v); },
                          [](float* v) { return QVariant(double(*v)); },
                          [](QDateTime* v) { return SqlDialect::dateToStorage(*v); },
                      },
                      member);
}

// The way back from memberValue(). NULL gives int and long their null marker, but quint8 and float
// 0 and bool false, so for those three a NULL can no longer be told from a real zero.
void setMember(
    const std::variant<QString*, int*, long*, quint8*, bool*, float*, QDateTime*>& member,
    const QVariant& value)
{
    const bool null = value.isNull();
    std::visit(Overloaded{
                   [&](QString* v) { *v = null ? QString() : value.toString(); },
                   [&](int* v) { *v = null ? RecordSet::kNullInt : value.toInt(); },
                   [&](long* v) { *v = null ? RecordSet::kNullLong : long(value.toLongLong()); },
                   [&](quint8* v) { *v = null ? 0 : quint8(value.toUInt()); },
                   [&](bool* v) { *v = !null && value.toBool(); },
                   [&](float* v) { *v = null ? 0.0f : value.toFloat(); },
                   [&](QDateTime* v) { *v = SqlDialect::dateFromStorage(value); },
               },
               member);
}

void setNull(const std::variant<QString*, int*, long*, quint8*, bool*, float*, QDateTime*>& member)
{
    setMember(member, QVariant());
}

} // namespace

QVariant RecordSet::storageValue(int field) const
{
    return memberValue(m_fields[field].member, ColumnType(m_fields[field].storage));
}

// Copies by position, not by name, so both sets must bind the same columns in the same order. A
// field whose type differs in the other set is left as it was.
void RecordSet::copyFieldsTo(RecordSet& other) const
{
    Q_ASSERT(other.m_fields.size() == m_fields.size());
    for (qsizetype i = 0; i < m_fields.size() && i < other.m_fields.size(); ++i) {
        std::visit(
            [&](auto* from) {
                using P = decltype(from);
                if (auto* to = std::get_if<P>(&other.m_fields[i].member))
                    **to = *from;
            },
            m_fields[i].member);
    }
}

// ---- opening and reading --------------------------------------------------------------------

bool RecordSet::failed(const QString& driverText)
{
    m_connection.fail(driverText);
    m_error = m_connection.errorText();
    return false;
}

// Clearing m_selectSql together with the cursor makes the next run() prepare again, even for the
// same text.
void RecordSet::dropStatements()
{
    m_select.reset();
    m_selectSql.clear();
    m_writes.clear();
}

// Reads the selection to its end before handing out the connection, so the caller can start a
// transaction with no select of this set still open on it.
Connection& RecordSet::connection()
{
    fetchAll();
    return m_connection;
}

std::shared_ptr<DataSource> RecordSet::dataSource() const
{
    return m_dataSource ? m_dataSource : DataSource::current();
}

bool RecordSet::connect()
{
    if (m_connection.isOpen())
        return true;
    // Statements prepared on the former connection cannot run on the new one.
    dropStatements();
    if (!m_def) {
        m_error = platform::FormatString(DataSource::kMissingObject, {m_sourceName});
        return false;
    }
    // The current source is kept from the first connect on; a later change of the current one does
    // not move this set.
    if (!m_dataSource)
        m_dataSource = DataSource::current();
    if (!m_dataSource->connect(m_connection)) {
        m_error = m_connection.errorText();
        return false;
    }
    return true;
}

QString RecordSet::selectSql() const
{
    const SqlDialect& d = m_connection.dialect();
    QStringList cols;
    for (const Field& f : m_fields)
        cols << d.quote(f.name);
    // A key that is not bound comes after the bound columns, at the index keyColumn() gives.
    if (m_keyField < 0 && !m_def->key.isEmpty())
        cols << d.quote(m_def->key);
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(cols.join(QStringLiteral(", ")), d.quote(m_def->name));
    if (!m_strFilter.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + d.translate(m_strFilter);
    if (!m_strSort.trimmed().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + d.translate(m_strSort);
    // selectFirst() and moveToLast() set the limit for one statement and put it back to 0, which
    // means no limit.
    if (m_rowLimit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(m_rowLimit);
    return sql;
}

QVariantList RecordSet::boundValues() const
{
    // Parameters keep their own value: an empty text compares as the empty text.
    QVariantList values;
    // Values from setFilter() count only while the filter is still that text. Once select() has
    // set another filter, the bound parameters are used again.
    if (!m_valuesFilter.isNull() && m_valuesFilter == m_strFilter) {
        for (const QVariant& v : m_filterValues)
            values << Connection::toStorage(v);
        return values;
    }
    for (const Member& p : m_params) {
        values << std::visit(Overloaded{
                                 [](QString* v) { return Connection::toStorage(*v); },
                                 [](int* v) { return QVariant(*v); },
                                 [](long* v) { return QVariant(qlonglong(*v)); },
                                 [](quint8* v) { return QVariant(int(*v)); },
                                 [](bool* v) { return QVariant(*v); },
                                 [](float* v) { return QVariant(double(*v)); },
                                 [](QDateTime* v) { return SqlDialect::dateToStorage(*v); },
                             },
                             p);
    }
    return values;
}

// Index of the key in a result row, or -1 without one. With five bound columns (0 to 4) and an
// unbound key it is 5.
int RecordSet::keyColumn() const
{
    if (m_keyField >= 0)
        return m_keyField;
    return m_def->key.isEmpty() ? -1 : int(m_fields.size());
}

bool RecordSet::run()
{
    // The deletes go first, otherwise the new selection would bring back rows the caller has
    // already deleted.
    flushDeletes();
    m_stream.stop();
    m_partial = false;
    m_mode = Mode::None;
    // Ends the previous read, so that the statement can be run again.
    if (m_select)
        m_select->finish();
    m_rows.reset(m_members);
    m_last.reset(m_members);
    m_ahead.reset(m_members);
    m_onLast = false;
    m_fetching = false;
    m_pos = -1;
    m_live = 0;

    const QString sql = selectSql();
    // An unchanged text keeps its prepared statement, so a re-run with other parameter values
    // costs no new prepare.
    if (!m_select || sql != m_selectSql) {
        m_select = std::make_unique<RowCursor>(m_connection);
        m_selectSql.clear();
        if (!m_select->prepare(sql)) {
            const QString text = m_select->error();
            m_select.reset();
            return failed(text);
        }
        m_selectSql = sql;
    }
    const QVariantList values = boundValues();
    // The filter may use fewer parameters than are bound, as the surplus at the end is cut off:
    // with four bound and two placeholders the first two are sent. Too few values is an error
    // before anything is run.
    const int needed = SqlDialect::countPlaceholders(m_strFilter);
    if (needed > values.size())
        return failed(
            QStringLiteral("%1 waarden voor %2 parameters").arg(values.size()).arg(needed));
    // Kept for moveToLast(), which runs the same filter in another order.
    m_runValues = values.mid(0, needed);
    bool ok = m_select->exec(m_runValues);
    if (ok) {
        m_fetching = true;
        // The first row shows whether the selection has any; a driver that holds every row
        // already gives them all at once.
        if (m_select->streams() && m_rowLimit == 0)
            fetch();
        else
            fetchAll();
        // Reading can fail even after exec() succeeded, so the cursor is asked again once the
        // first rows are in.
        ok = m_select->error().isEmpty();
    }
    if (!ok) {
        // The text is copied before dropStatements() destroys the cursor that holds it.
        const QString text = m_select->error();
        // A lost server shows up here; the next open starts on a new connection.
        dropStatements();
        m_connection.fail(text);
        m_error = m_connection.errorText();
        m_connection.discard();
        m_rows.reset(m_members);
        m_fetching = false;
        m_live = 0;
        return false;
    }
    m_error.clear();
    // Loads the first row into the members. An empty selection loads nothing, and the members keep
    // what they held.
    MoveFirst();
    return true;
}

// Adds one row to m_rows or, with a tie order set, one whole group of rows that are equal in
// column m_tieSame. False means nothing was added and the selection is at its end.
bool RecordSet::fetch()
{
    if (!m_fetching)
        return false;
    const int key = keyColumn();
    const qsizetype first = m_rows.size();
    // The row that ended the previous group opens this one. If moveToLast() has meanwhile picked
    // that same row, it is left out here, since endOfSelection() adds it.
    if (m_ahead.size() > 0) {
        if (!isLastRow(m_ahead.key(0))) {
            m_rows.appendFrom(m_ahead, 0);
            ++m_live;
        }
        m_ahead.reset(m_members);
    }
    while (m_select->next()) {
        // The filter looks at the cursor, so a refused row never takes up room in m_rows.
        if (m_rowFilter && !m_rowFilter(*m_select))
            continue;
        // The last row, when moveToLast() already holds it, takes its place at the end.
        if (m_last.size() > 0 && key >= 0 && isLastRow(m_select->value(key)))
            continue;
        m_rows.append(*m_select, key);
        ++m_live;
        if (m_tieSame < 0)
            return true;
        const qsizetype last = m_rows.size() - 1;
        // With times 10:00, 10:00 and 10:05 the third row differs from the first: it moves to
        // m_ahead, and the two equal rows are sorted and delivered.
        if (last > first && !m_rows.equal(m_tieSame, first, last)) {
            // The first row of the next group waits for it.
            m_ahead.appendFrom(m_rows, last);
            m_rows.removeLast();
            --m_live;
            m_rows.sortRows(first, last, m_tieBy, m_tieOrder);
            return true;
        }
    }
    // The last group has no following row to end it, so it is sorted here.
    if (m_tieSame >= 0)
        m_rows.sortRows(first, m_rows.size(), m_tieBy, m_tieOrder);
    // The last row found before comes now: the walk must get to stand on it.
    endOfSelection();
    return m_rows.size() > first;
}

// Finishes the cursor and gives the row held in m_last its place after the others. If the walk
// stands on it, m_pos becomes its real index: after 40 other rows that is 40. A read that broke
// off ends here too, with its text in m_error.
void RecordSet::endOfSelection()
{
    m_fetching = false;
    if (!m_select->error().isEmpty())
        m_error = m_select->error();
    m_select->finish();
    if (m_last.size() > 0) {
        m_rows.appendFrom(m_last, 0);
        ++m_live;
        m_last.reset(m_members);
        if (m_onLast)
            m_pos = m_rows.size() - 1;
        m_onLast = false;
    }
}

// The stream keeps its keys as 64-bit integers, so moveOn() can use it only for a key column of a
// whole-number type.
bool RecordSet::integerKey() const
{
    const Column* key = m_def && !m_def->key.isEmpty() ? m_def->column(m_def->key) : nullptr;
    return key && (key->type == ColumnType::Counter || key->type == ColumnType::Long || key->type == ColumnType::Int);
}

bool RecordSet::isLastRow(const QVariant& key) const
{
    return m_last.size() > 0 && keyColumn() >= 0 && key == m_last.key(0);
}

// settle() calls readRest() rather than this method, which would lead back into settle().
void RecordSet::fetchAll()
{
    settle();
    readRest();
}

void RecordSet::readRest()
{
    while (fetch()) {
    }
}

// A forward step that leaves m_rows alone: the stream fills the members directly and remembers the
// keys of the rows it delivered. Where the stream cannot be used, MoveNext() does the step.
bool RecordSet::moveOn()
{
    if (!m_stream.active()) {
        // Only from before the first row of a selection as it was opened.
        if (m_pos != -1 || m_onLast || m_last.size() > 0 || m_partial || m_live != m_rows.size()
            || !integerKey())
            return MoveNext();
        // run() has already read the first rows, so the stream takes over m_rows and m_ahead
        // before it reads from the cursor.
        m_stream.start(m_members, m_rows, m_ahead, {m_tieSame, m_tieBy, m_tieOrder}, keyColumn());
    }
    m_mode = Mode::None;
    if (m_onLast) {
        // Past the last row; the snapshot puts it in its place when it is needed.
        m_onLast = false;
        m_stream.end();
        return false;
    }
    bool cursorEnded = false;
    const bool on = m_stream.next(m_fetching ? m_select.get() : nullptr, m_rowFilter, m_members, cursorEnded);
    // The cursor belongs to this set, so the stream only reports its end and the closing is done
    // here.
    if (cursorEnded)
        endOfSelection();
    return on;
}

// Ends streaming and builds a snapshot: the current row first, then what the stream had read
// ahead, then the rest of the cursor. Rows already passed are missing from it, which m_partial
// records; rewind() fetches them when a step back needs them.
void RecordSet::settle()
{
    if (!m_stream.active())
        return;
    // Both states are noted now, because readRest() can reach endOfSelection(), which clears
    // m_onLast.
    const bool on = m_stream.onRow() && !m_onLast;
    const bool onLast = m_onLast;
    m_rows.reset(m_members);
    // The current row is rebuilt from the members, so these must still hold it as delivered.
    // Change them only after Edit() or AddNew(), which settle first.
    if (on)
        m_rows.appendMembers(m_members, QVariant(qlonglong(m_stream.keys().back())));
    m_stream.handOver(m_rows, m_ahead);
    m_live = m_rows.size();
    m_partial = true;
    m_pos = on ? 0 : -1;
    readRest();
    // No current row means the walk had run past its end, so it stands after the snapshot as well.
    if (!on && !onLast)
        m_pos = m_rows.size();
}

// Makes a partial snapshot complete by running the selection again and finding the old place by
// key. If the current row was deleted, the next one left is taken; if there is none, or it is gone
// from the database, the set stands past the end.
void RecordSet::rewind()
{
    qsizetype p = std::max<qsizetype>(m_pos, 0);
    while (p < m_rows.size() && m_rows.deleted(p))
        ++p;
    const QVariant key = p < m_rows.size() ? m_rows.key(p) : QVariant();
    if (!run())
        return;
    // run() may have read only the first row, while the search and the step back need them all.
    readRest();
    m_pos = m_rows.size();
    for (qsizetype i = 0; key.isValid() && i < m_rows.size(); ++i) {
        if (m_rows.key(i) == key) {
            m_pos = i;
            break;
        }
    }
    // run() has put the first row in the members; this loads the row found.
    load();
}

// Holds a key until a group is full, then writes the group in one statement. With a group of 64
// the first 63 calls return true without touching the database, and the 64th gives the result for
// all. A group size below 1 counts as 1.
bool RecordSet::gather(const QVariant& key)
{
    m_gathered << key;
    if (m_gathered.size() < std::max(m_deleteGroup, 1))
        return true;
    return flushDeletes();
}

// Two ways lead to the same result: while streaming, the remembered keys are enough; otherwise the
// walk steps back over the rows and deletes each.
bool RecordSet::deleteDelivered(int count)
{
    if (count <= 0)
        return true;
    if (m_stream.active() && !m_onLast) {
        const std::vector<qint64>& keys = m_stream.keys();
        // The current row is the last key and must stay. With 10 keys and the walk on a row,
        // before is 9, and a count of 3 takes the keys at 6, 7 and 8.
        const qsizetype before = qsizetype(keys.size()) - (m_stream.onRow() ? 1 : 0);
        if (count <= before) {
            // Copied, because settle() ends the stream the keys belong to.
            const std::vector<qint64> gone(keys.begin() + (before - count), keys.begin() + before);
            settle(); // the read ends before the database is written
            for (qint64 key : gone) {
                if (!gather(QVariant(qlonglong(key))))
                    return false;
            }
            return true;
        }
    }
    // MovePrev() runs the selection again when the rows wanted lie before a partial snapshot.
    for (int n = 0; n < count && MovePrev(); ++n) {
        if (!Delete())
            return false;
    }
    MoveNext(); // deleted rows are skipped: back where the walk stood
    return true;
}

// Finds the last row with a second select in reversed order, so the first one need not be read to
// its end. The row waits in m_last; fetch() recognises it by key and skips it, so it is not
// delivered twice.
bool RecordSet::moveToLast(const QString& reversedSort)
{
    m_mode = Mode::None;
    // With every row read, or no key to recognise the row by, the plain way serves.
    if (!m_fetching || keyColumn() < 0)
        return MoveLast();
    if (m_last.size() == 0) {
        // The sort is swapped only while the text is made; filter and values stay, so m_runValues
        // fits the second select too.
        const QString sort = m_strSort;
        m_strSort = reversedSort;
        // Filtered rows: the last one kept may lie a few rows before the end.
        m_rowLimit = m_rowFilter ? 0 : 1;
        const QString sql = selectSql();
        m_strSort = sort;
        m_rowLimit = 0;
        RowCursor last(m_connection);
        if (!last.prepare(sql) || !last.exec(m_runValues)) {
            m_error = last.error();
            return MoveLast();
        }
        while (last.next()) {
            if (m_rowFilter && !m_rowFilter(last))
                continue;
            m_last.append(last, keyColumn());
            break;
        }
        last.finish();
        if (m_last.size() == 0)
            return MoveLast();
    }
    m_onLast = true;
    // A provisional position: m_onLast decides until endOfSelection() gives the row its index.
    m_pos = m_rows.size();
    load();
    return true;
}

// Takes effect at the next Open() or Requery().
void RecordSet::setFilter(const QString& filter, const QVariantList& values)
{
    m_strFilter = filter;
    m_valuesFilter = filter;
    m_filterValues = values;
}

bool RecordSet::Open()
{
    if (m_open)
        return Requery();
    if (!connect() || !run())
        return false;
    m_open = true;
    return true;
}

// A failed re-run leaves the set marked open but without rows; select() closes it in that case.
bool RecordSet::Requery()
{
    if (!m_open)
        return Open();
    if (!connect() || !run())
        return false;
    return true;
}

void RecordSet::Close()
{
    // The result is not passed on, so a caller that must know whether the last deletes succeeded
    // calls flushDeletes() before closing. The connection and the prepared statements stay for the
    // next Open().
    flushDeletes();
    if (m_select)
        m_select->finish();
    m_open = false;
    m_mode = Mode::None;
    m_stream.stop();
    m_partial = false;
    m_rows.clear();
    m_last.reset(m_members);
    m_ahead.reset(m_members);
    m_onLast = false;
    m_fetching = false;
    m_pos = -1;
    m_live = 0;
}

bool RecordSet::CloseSet()
{
    Close();
    return true;
}

bool RecordSet::CloseIfOpen()
{
    if (IsOpen())
        Close();
    return true;
}

bool RecordSet::IsBOF() const
{
    if (m_stream.active())
        return false;
    // An empty selection is at both ends at once. m_live leaves out deleted rows, so a fully read
    // set whose rows have all been deleted counts as empty too.
    return (m_live == 0 && !m_fetching) || m_pos < 0;
}

bool RecordSet::IsEOF() const
{
    if (m_stream.active())
        return !m_onLast && m_stream.ended();
    // Standing past the rows read so far is not the end while the cursor may still give more.
    return (m_live == 0 && !m_fetching) || (m_pos >= m_rows.size() && !m_fetching && !m_onLast);
}

bool RecordSet::onRow() const
{
    // Tested first, since this row may have no index in m_rows yet.
    if (m_onLast)
        return true;
    if (m_stream.active())
        return m_stream.onRow();
    return m_pos >= 0 && m_pos < m_rows.size() && !m_rows.deleted(m_pos);
}

// Without a current row the members keep their old values. While streaming there is nothing to do,
// as the stream has filled them itself.
void RecordSet::load()
{
    if (m_onLast)
        m_last.load(0, m_members);
    else if (!m_stream.active() && onRow())
        m_rows.load(m_pos, m_members);
}

bool RecordSet::MoveNext()
{
    m_mode = Mode::None;
    settle();
    if (m_onLast)
        fetchAll(); // stands on the last row, now at its place
    if (m_pos >= m_rows.size() && !m_fetching)
        return false;
    // Skips deleted rows and fetches only when the rows already read run out. At the end m_pos
    // stays one past the last row, so MovePrev() leads back to it.
    do {
        ++m_pos;
        if (m_pos == m_rows.size() && !fetch()) {
            m_pos = m_rows.size();
            break;
        }
    } while (m_rows.deleted(m_pos));
    load();
    return onRow();
}

bool RecordSet::MovePrev()
{
    m_mode = Mode::None;
    settle();
    if (m_onLast)
        fetchAll();
    if (m_partial) {
        // The rows before the snapshot's first were delivered by the forward walk only.
        qsizetype p = std::min(m_pos, m_rows.size()) - 1;
        while (p >= 0 && m_rows.deleted(p))
            --p;
        // The snapshot holds no undeleted row before this place, so the earlier ones must come
        // from a re-run.
        if (p < 0)
            rewind();
    }
    if (m_pos < 0)
        return false;
    do
        --m_pos;
    while (m_pos >= 0 && m_rows.deleted(m_pos));
    load();
    return onRow();
}

bool RecordSet::MoveFirst()
{
    settle();
    if (m_partial)
        rewind();
    // Otherwise MoveNext() would go on from the last row instead of starting at the first. The row
    // in m_last itself is kept for its turn.
    m_onLast = false;
    m_pos = -1;
    return MoveNext();
}

bool RecordSet::MoveLast()
{
    fetchAll();
    // One past the end, so that MovePrev() also skips deleted rows at the tail.
    m_pos = m_rows.size();
    return MovePrev();
}

// ---- writing ---------------------------------------------------------------------------------

bool RecordSet::CanUpdate() const
{
    return m_open && m_def && !m_def->writeTable.isEmpty();
}

bool RecordSet::CanAppend() const
{
    return m_open && m_def && m_def->appendable;
}

bool RecordSet::AddNew()
{
    if (!CanAppend())
        return false;
    // The select is read out and older deletes are written before the insert, so the database sees
    // the writes in the order of the calls.
    fetchAll();
    if (!flushDeletes())
        return false;
    // An int, long or text column the caller does not fill is then stored as NULL rather than with
    // the value of the previous row.
    for (const Field& f : m_fields)
        setNull(f.member);
    m_mode = Mode::Adding;
    return true;
}

bool RecordSet::Edit()
{
    if (!CanUpdate() || !onRow())
        return false;
    fetchAll();
    if (!flushDeletes())
        return false;
    // Kept in the form in which values are written, so updateRow() can compare them directly and
    // send only the changed columns.
    m_snapshot.clear();
    for (int i = 0; i < m_fields.size(); ++i)
        m_snapshot << storageValue(i);
    m_mode = Mode::Editing;
    return true;
}

// Brings the current row back into the members, over the nulls of AddNew() or the changes made
// after Edit().
void RecordSet::CancelUpdate()
{
    m_mode = Mode::None;
    load();
}

// The key joins the kind of write with its column mask or, for deletes, the number of rows. Equal
// keys must stand for equal SQL, since makeSql is called only the first time. m_writes owns the
// cursor, so the pointer is good until dropStatements().
RowCursor* RecordSet::statement(quint64 key, const std::function<QString()>& makeSql)
{
    auto it = m_writes.find(key);
    if (it != m_writes.end())
        return it->get();
    // Written past Qt SQL on SQLite: its binding of a value by position cost more than the
    // database's own work on a row.
    auto q = std::make_shared<RowCursor>(m_connection);
    if (!q->prepare(makeSql())) {
        failed(q->error());
        return nullptr;
    }
    return m_writes.insert(key, q)->get();
}

bool RecordSet::insertRow()
{
    // One prepared statement per set of columns written, so a run of rows costs one prepare.
    quint64 mask = 0;
    QVariantList values;
    values.reserve(m_fields.size());
    QVariant explicitId;
    for (int i = 0; i < m_fields.size(); ++i) {
        const QVariant v = storageValue(i);
        if (i == m_keyField) {
            if (m_def->counterKey && v.isNull())
                continue; // the database gives the id
            explicitId = v;
        }
        // Bit i stands for field i: six fields with a counter key left out at field 0 give 2 + 4 +
        // 8 + 16 + 32 = 62.
        mask |= quint64(1) << i;
        values << v;
    }
    // PostgreSQL can return the new id as a row of the insert itself; otherwise it is asked for
    // afterwards.
    const bool returning = m_connection.dialect().kind() == Dialect::PostgreSQL &&
                           m_def->counterKey && explicitId.isNull();
    RowCursor* q = statement(kInsert | mask, [&] {
        const SqlDialect& d = m_connection.dialect();
        QStringList cols;
        for (int i = 0; i < m_fields.size(); ++i) {
            if (mask & (quint64(1) << i))
                cols << d.quote(m_fields[i].name);
        }
        QString sql =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(d.quote(m_def->writeTable), cols.join(QStringLiteral(", ")),
                     QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        if (returning)
            sql += QStringLiteral(" RETURNING ") + d.quote(m_def->key);
        return sql;
    });
    if (!q)
        return false;
    if (!q->run(values))
        return failed(q->error());

    QVariant id = explicitId;
    if (returning && q->next())
        id = q->value(0);
    else if (id.isNull() && m_def->counterKey) {
        id = q->lastInsertId();
        if (!id.isValid()) {
            // SQLite keeps this number per connection, so the question must go over the connection
            // that did the insert.
            QSqlQuery last = m_connection.query();
            if (last.exec(QStringLiteral("SELECT last_insert_rowid()")) && last.next())
                id = last.value(0);
        }
    }
    q->finish();
    m_lastInsertId = long(id.toLongLong());
    return true;
}

bool RecordSet::updateRow()
{
    quint64 mask = 0;
    QVariantList values;
    QList<int> changed;
    for (int i = 0; i < m_fields.size(); ++i) {
        const QVariant v = storageValue(i);
        // Null is compared separately, because a change between NULL and an empty value may not
        // show in the comparison of the values.
        if (v == m_snapshot[i] && v.isNull() == m_snapshot[i].isNull())
            continue;
        mask |= quint64(1) << i;
        values << v;
        changed << i;
    }
    // Nothing changed counts as success, without a statement.
    if (changed.isEmpty())
        return true;
    RowCursor* q = statement(kUpdate | mask, [&] {
        const SqlDialect& d = m_connection.dialect();
        QStringList sets;
        for (int i : changed)
            sets << d.quote(m_fields[i].name) + QStringLiteral(" = ?");
        return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
            .arg(d.quote(m_def->writeTable), sets.join(QStringLiteral(", ")), d.quote(m_def->key));
    });
    if (!q)
        return false;
    // The row is found by the key as it was read, so a change of the key column itself still
    // reaches the right row.
    if (!q->run(values + QVariantList{m_rows.key(m_pos)}))
        return failed(q->error());
    const qint64 affected = q->rowsAffected();
    q->finish();
    // The update ran but met no row with that key: it has gone since it was read.
    if (affected == 0)
        return failed(platform::FormatString(DataSource::kRowGone, {m_def->writeTable}));
    // The snapshot follows the database, so moving away and back shows the new values, and a later
    // write uses the new key.
    for (qsizetype k = 0; k < changed.size(); ++k) {
        m_rows.store(m_pos, changed[k], m_fields[changed[k]].member);
        if (changed[k] == m_keyField)
            m_rows.setKey(m_pos, values[k]);
    }
    return true;
}

bool RecordSet::Update()
{
    const Mode mode = m_mode;
    // Cleared before the write, so each AddNew() or Edit() allows one Update(), also when that one
    // fails.
    m_mode = Mode::None;
    bool ok = false;
    if (mode == Mode::Adding)
        ok = insertRow();
    else if (mode == Mode::Editing && onRow())
        ok = updateRow();
    else
        return failed(QStringLiteral("Opslaan zonder AddNew of Edit"));
    if (ok) {
        m_error.clear();
        if (mode == Mode::Adding)
            load(); // back to the row that was current before AddNew
    }
    return ok;
}

bool RecordSet::Delete()
{
    if (!CanUpdate() || !onRow())
        return false;
    m_mode = Mode::None;
    // After this m_pos is an index into m_rows even if the walk was streaming, and the select is
    // no longer open when the delete is written.
    fetchAll();
    // The row is marked, not removed, so the other positions do not shift. The members keep its
    // values until the next move.
    m_rows.setDeleted(m_pos);
    --m_live;
    // True can mean that the key is only waiting; a failure may concern rows deleted earlier in
    // the same group.
    return gather(m_rows.key(m_pos));
}

bool RecordSet::flushDeletes()
{
    if (m_gathered.isEmpty())
        return true;
    // The list is emptied before the statement runs, so a refused group is not sent again by the
    // next run or Close().
    const QVariantList keys = std::exchange(m_gathered, {});
    const auto n = quint64(keys.size());
    // The number of keys is part of the statement key: 100 deletes in groups of 64 need one
    // statement for 64 rows and one for the remaining 36.
    RowCursor* q = statement(kDelete | n, [&] {
        const SqlDialect& d = m_connection.dialect();
        if (n == 1)
            return QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(d.quote(m_def->writeTable), d.quote(m_def->key));
        return QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)")
            .arg(d.quote(m_def->writeTable), d.quote(m_def->key),
                 QStringList(qsizetype(n), QStringLiteral("?")).join(QStringLiteral(", ")));
    });
    if (!q)
        return false;
    // Keys whose row has already gone are no failure here, unlike in updateRow().
    if (!q->run(keys))
        return failed(q->error());
    q->finish();
    return true;
}

// ---- the operation pattern -------------------------------------------------------------------

bool RecordSet::select(const QString& filter, int& msgId)
{
    m_strFilter = filter;
    // The state before the call decides the id: a refused re-run gives the requery id and closes
    // the set, a refused first opening gives the open id.
    if (IsOpen()) {
        if (!Requery())
            return fail(m_family->requery, msgId);
        return true;
    }
    if (!Open()) {
        msgId = m_family->open;
        return false;
    }
    return true;
}

bool RecordSet::select(const QString& filter, const QString& sort, int& msgId)
{
    m_strSort = sort;
    return select(filter, msgId);
}

bool RecordSet::selectRows(const QString& filter, int& msgId)
{
    if (!select(filter, msgId))
        return false;
    // An empty selection is a failure here and closes the set, while select() alone accepts it.
    return hasRows() || fail(m_family->noRow, msgId);
}

bool RecordSet::selectRows(const QString& filter, const QString& sort, int& msgId)
{
    m_strSort = sort;
    return selectRows(filter, msgId);
}

// Reaching the end gives the id but leaves the set open.
bool RecordSet::moveNext(int& msgId)
{
    if (MoveNext())
        return true;
    msgId = m_family->next;
    return false;
}

bool RecordSet::selectFirst(const QString& filter, const QString& sort, int& msgId)
{
    // The limit holds for this one run; a later Requery() of the same filter gives all its rows.
    // With a limit set, run() also reads the cursor out at once.
    m_rowLimit = 1;
    const bool ok = select(filter, sort, msgId);
    m_rowLimit = 0;
    return ok;
}

bool RecordSet::fail(int id, int& msgId)
{
    // Closing does not clear m_error, so failureText() can still show the database's own text.
    Close();
    msgId = id;
    return false;
}

// A refused write ends the operation: the set is closed as well.
bool RecordSet::write(int id, int& msgId)
{
    if (Update())
        return true;
    return fail(id, msgId);
}

QString RecordSet::failureText(int msgId, const QString& subject) const
{
    QString text = platform::FormatString(unsigned(msgId), {subject});
    // A successful run or Update() clears m_error, so the extra text appears only after a failure
    // that came later.
    if (!m_error.isEmpty())
        text += QStringLiteral("\n\n") + m_error;
    return text;
}

} // namespace datastore
