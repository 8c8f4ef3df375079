#pragma once

#include "datastore/Connection.h"
#include "datastore/MessageFamily.h"
#include "datastore/RowStore.h"
#include "datastore/RowStream.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace datastore {

class DataSource;
struct Source;
class RowCursor;

// The base of every table class: a set of rows of one table or saved query, with the columns
// bound by name to data members of the derived class and the ? placeholders of the filter
// bound, in order, to its parameter members.
//
// Use:
//   - The derived constructor binds its columns (bindColumn, in the class's column order) and
//     its parameters (bindParam) and gives the members their initial values.
//   - Set m_strFilter (conditions with ? placeholders; names bare in any case, or in brackets
//     when they hold blanks) and m_strSort, set the parameter members, then Open() or, when the
//     set is open, Requery(). A filter may use fewer placeholders than there are parameters:
//     the first ones are bound. A filter on other columns takes its values from setFilter().
//     Values are always bound; a text never becomes part of the SQL.
//   - Open() reads every selected row and stands on the first; MoveNext(), MovePrev(),
//     MoveFirst(), MoveLast() walk them and copy the current row into the members.
//   - Change the current row: Edit(), assign members, Update() (only the changed columns are
//     written). Add a row: AddNew() (every member becomes NULL: texts empty, numbers their
//     NULL values, dates invalid), assign members, Update(); the id the database gave the new
//     row is LastInsertId(). An id member assigned before Update() is stored as given. Delete()
//     deletes the current row, which the walk then skips.
//   - Close() ends the set; the connection stays with the object until it is destroyed, and
//     then waits in the data source for the next table object.
//
// NULL: an empty text, an invalid date and an Int or Long member holding kNullInt or kNullLong
// are stored as NULL; NULL reads back as these (kNullInt and kNullLong lie outside every valid
// range of their columns). Flags, bytes and singles are stored as they are; NULL reads as
// FALSE or 0.
//
// A selection is one snapshot of the rows, so changes made during a walk (renumbering the rows
// walked, deleting each one read) never disturb it; re-run the set to see rows that others
// added since. On SQLite the rows come from the database as the walk reaches them, within the
// read of the open; the first change through the set, or a move to the end, reads the rest.
//
// Nothing throws. Every operation returns false on failure with lastError() holding the
// driver's text (naming the data source, never its password); the table operations turn that
// into the message ids of their family, and the caller shows failureText() and abandons its
// command.
class RecordSet
{
public:
    static constexpr int kNullInt = 32484;
    static constexpr long kNullLong = 0x4A4D4120L;

    RecordSet(const RecordSet&) = delete;
    RecordSet& operator=(const RecordSet&) = delete;
    virtual ~RecordSet();

    QString m_strFilter;
    QString m_strSort;

    bool Open();
    bool Requery();
    void Close();
    // Sets m_strFilter together with the values of its placeholders, for a filter on columns
    // that have no parameter member (or one built at run time). The values are bound only as
    // long as m_strFilter stays this filter; otherwise the parameter members are.
    void setFilter(const QString& filter, const QVariantList& values);

    bool IsOpen() const { return m_open; }
    bool IsBOF() const;
    bool IsEOF() const;

    // Each returns true when the set then stands on a row.
    bool MoveFirst();
    bool MoveNext();
    bool MovePrev();
    bool MoveLast();

    bool CanUpdate() const;
    bool CanAppend() const;
    bool AddNew();
    bool Edit();
    bool Update();
    void CancelUpdate();
    bool Delete();
    long LastInsertId() const { return m_lastInsertId; }

    // End a walk that a First operation left open: close the set; true.
    bool CloseSet();
    bool CloseIfOpen();

    QString lastError() const { return m_error; }
    // The text of msgId with %s := subject, followed by the driver's text when there is one.
    QString failureText(int msgId, const QString& subject) const;
    QString sourceName() const { return m_sourceName; }
    // The data source this object works on (the program's when it was given none).
    std::shared_ptr<DataSource> dataSource() const;

    // Copies every bound member into other, an object of the same class.
    void copyFieldsTo(RecordSet& other) const;

protected:
    RecordSet(const QString& source, const MessageFamily& family,
              std::shared_ptr<DataSource> dataSource);

    void bindColumn(const char* name, QString& member);
    void bindColumn(const char* name, int& member);
    void bindColumn(const char* name, long& member);
    void bindColumn(const char* name, quint8& member);
    void bindColumn(const char* name, bool& member);
    void bindColumn(const char* name, float& member);
    void bindColumn(const char* name, QDateTime& member);
    void bindParam(QString& member);
    void bindParam(int& member);
    void bindParam(long& member);
    void bindParam(bool& member);
    void bindParam(QDateTime& member);

    const MessageFamily& messages() const { return *m_family; }
    // The set's own connection, open while the set is, for a write of several rows at once.
    // The rows not read yet are read first: a write must not begin on a read still under way.
    Connection& connection();

    // The first steps of every operation: the filter (and the sort, when given) and then a
    // re-run of the open set or an open of the closed one. A failed re-run closes the set and
    // stores the re-run id, a failed open the open id.
    bool select(const QString& filter, int& msgId);
    bool select(const QString& filter, const QString& sort, int& msgId);
    // The same, reading only the first row of the result: for a lookup that wants one answer
    // from what may be many rows.
    bool selectFirst(const QString& filter, const QString& sort, int& msgId);
    // Opens (or re-runs) the set on no row at all, for an operation that only adds rows.
    bool selectNone(int& msgId) { return select(QStringLiteral("1 = 0"), msgId); }
    // select(), and when no row matches: close the set and store the no-row id.
    bool selectRows(const QString& filter, int& msgId);
    bool selectRows(const QString& filter, const QString& sort, int& msgId);
    bool hasRows() const { return !(IsBOF() && IsEOF()); }
    // The next row of a walk; at the end false with the Next id (the set stays open).
    bool moveNext(int& msgId);
    // Stands on the last row of the selection without reading the rows before it when they
    // have not been read yet; reversedSort is the set's sort the other way round. The rows
    // between are read only when the walk turns back or changes a row.
    bool moveToLast(const QString& reversedSort);
    // Rows the database selects that the set leaves out, for a condition SQL states slowly
    // (a list of thirty alternatives tested on every row); null keeps every row. Reads the
    // columns of the row in the order they are bound. Takes effect at the next open or re-run.
    void setRowFilter(std::function<bool(RowCursor&)> keep) { m_rowFilter = std::move(keep); }
    // Rows equal in field same come in the order of field by, sorted here: the database's sort
    // of every group of equal times by a second column cost more than reading the rows. The
    // set's sort orders by same only. -1 for same: the database's order. Takes effect at the
    // next open or re-run; a move to the last row finds it with the database's sort.
    void setTieOrder(int same, int by, Qt::SortOrder order)
    {
        m_tieSame = same;
        m_tieBy = by;
        m_tieOrder = order;
    }
    // From now on Delete() gathers the keys and deletes up to count rows in one statement:
    // when count have gathered, at the end of a walk, at a re-run, a close, before any other
    // write and at flushDeletes(). A deleted row is gone from the walk at once.
    void gatherDeletes(int count) { m_deleteGroup = count; }
    // Deletes the gathered rows; false when the database refused (lastError()).
    bool flushDeletes();
    // The next row of a walk that only goes forward, for a reader of every row of a long
    // selection: from the database straight into the members, the rows passed not kept. It
    // starts where the set stands before its first row; elsewhere it is MoveNext(). Any other
    // move, change or delete first reads the rest of the selection into the snapshot, from the
    // row the walk stands on; a move back before that row reads the selection again.
    bool moveOn();
    // Deletes the count rows delivered last before where the walk stands (on a row or past the
    // end), and stands there again. False when the database refused (lastError()).
    bool deleteDelivered(int count);
    // Closes the set, stores id; false.
    bool fail(int id, int& msgId);
    // Writes the added or changed row; a refusal closes the set and stores id.
    bool write(int id, int& msgId);

private:
    using Member = FieldMember;
    struct Field
    {
        QString name;
        Member member;
        int storage; // ColumnType of the column
    };
    enum class Mode
    {
        None,
        Adding,
        Editing
    };

    void bind(const char* name, Member member);
    bool connect();
    bool run();
    bool failed(const QString& driverText);
    void dropStatements();
    QString selectSql() const;
    bool onRow() const;
    void load();
    QVariantList boundValues() const;
    int keyColumn() const;
    // Reads the next row of the selection from the database, or with a tie order the next
    // group of rows; false at its end, when no row was added.
    bool fetch();
    // The selection is read: the last row found before takes its place.
    void endOfSelection();
    // Reads every row not read yet, so that the snapshot is whole before the set changes it.
    void fetchAll();
    void readRest();
    // The forward walk becomes the snapshot of the rest of the selection, from its current row.
    void settle();
    // Reads the selection again, standing on the row the walk stood on.
    void rewind();
    // Gathers a key of a row to delete; false when the flush of a full group failed.
    bool gather(const QVariant& key);
    bool isLastRow(const QVariant& key) const;
    // The key is a whole number (the forward walk keeps it as one).
    bool integerKey() const;
    QVariant storageValue(int field) const;
    static constexpr quint64 kInsert = quint64(1) << 63;
    static constexpr quint64 kUpdate = quint64(1) << 62;
    static constexpr quint64 kDelete = quint64(1) << 61;
    // The prepared write statement of a kind and a set of columns (a bit per field).
    RowCursor* statement(quint64 key, const std::function<QString()>& makeSql);
    bool insertRow();
    bool updateRow();

    QString m_sourceName;
    const Source* m_def = nullptr;
    const MessageFamily* m_family;
    std::shared_ptr<DataSource> m_dataSource;
    Connection m_connection; // before the statements: they must go first

    QList<Field> m_fields;
    QList<Member> m_params;
    QString m_valuesFilter;
    QVariantList m_filterValues;
    int m_keyField = -1; // the bound field that holds the key, or -1 (then read as extra column)
    int m_rowLimit = 0;
    std::function<bool(RowCursor&)> m_rowFilter;
    int m_tieSame = -1;
    int m_tieBy = -1;
    Qt::SortOrder m_tieOrder = Qt::AscendingOrder;

    bool m_open = false;
    QList<Member> m_members;
    RowStore m_rows;
    RowStore m_last; // the last row, found by moveToLast() before the rows up to it were read
    RowStore m_ahead; // read, the first row of the next group of equal rows (setTieOrder)
    RowStream m_stream; // the walk of moveOn()
    bool m_partial = false; // the snapshot begins where the forward walk stood
    bool m_onLast = false;
    bool m_fetching = false; // the cursor has rows not read yet
    QVariantList m_runValues;
    int m_deleteGroup = 0;
    QVariantList m_gathered;
    qsizetype m_pos = -1;
    qsizetype m_live = 0;
    Mode m_mode = Mode::None;
    QVariantList m_snapshot;
    long m_lastInsertId = 0;
    QString m_error;

    std::unique_ptr<RowCursor> m_select;
    QString m_selectSql;
    QHash<quint64, std::shared_ptr<RowCursor>> m_writes;
};

} // namespace datastore
