/*
 * Finds the [Functies] row of one subgroup and function number and writes it. A seek comes first:
 * it sets the filter and remembers the number, and hasRow, store and clearChangeMarks then work on
 * whatever row that query left current. Store chooses between changing that row and adding a new
 * one, and both paths share one column assignment before making their own corrections. Failures
 * return false with a message id, while the database's own words stay in the row set until it is
 * destroyed.
 */
#include "installations/shadow/ShadowSubgroupRows.h"

#include "datastore/FunctiesQuery.h"
#include "datastore/functies_db.h"
#include "link/Blanks.h"
#include "link/FunctionRecord.h"

namespace {

constexpr int kIdRequery = 63543;
constexpr int kIdOpen = 63544;
constexpr int kIdNoChange = 63545;
constexpr int kIdNoAppend = 63546;
constexpr int kIdNotChanged = 63548;

// Deliberately narrower than QChar's own letter test: an accented letter such as é does not count.
bool isAsciiLetterOrDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// The first seek opens the set. Later ones find it open and re-run the query, so a changed filter
// takes effect without closing it. messageId is written on failure only.
bool openOrRequery(datastore::RecordSet& set, int& messageId)
{
    if (set.IsOpen()) {
        if (set.Requery())
            return true;
        messageId = kIdRequery;
        return false;
    }
    if (set.Open())
        return true;
    messageId = kIdOpen;
    return false;
}

// The columns a fetch writes alike into a new row and an existing one; a fetch clears every
// change mark.
void assignTexts(datastore::functies_db& row, const FunctionRecord& record)
{
    row.m_Koptekst_l = record.KOP_L;
    row.m_Koptekst_r = record.KOP_R;
    row.m_Omschrijving = record.OMSCH;
    row.m_Invoer_3 = record.INV_3;
    row.m_Invoer_4 = record.INV_4;
    row.m_Ingfun_3 = record.ING_3;
    row.m_Ingfun_4 = record.ING_4;
    row.m_Veranderd = 0;
    row.m_Eeprom_omsch = false;
    row.m_Eeprom_inv_3 = false;
    row.m_Eeprom_inv_4 = false;
    row.m_Eeprom_blok_3 = false;
    row.m_Eeprom_blok_4 = false;
}

} // namespace

ShadowSubgroupRows::ShadowSubgroupRows(long subGroepId)
    : m_set(std::make_unique<datastore::functies_db>()), m_subGroepId(subGroepId)
{
}

ShadowSubgroupRows::~ShadowSubgroupRows() = default;

// The number is stored before the query runs because hasRow compares the row found against it.
// True means only that the query ran; a function without a row also gives true.
bool ShadowSubgroupRows::seek(int number, int& messageId)
{
    m_number = number;
    m_set->setFilter(QStringLiteral("SubGroepID = ? And FunctieNr = ?"),
                     {qlonglong(m_subGroepId), number});
    return openOrRequery(*m_set, messageId);
}

// The open and end tests come first, so the columns are compared only when there is a current row.
bool ShadowSubgroupRows::hasRow() const
{
    return m_set->IsOpen() && !m_set->IsEOF() && m_set->m_SubGroepID == m_subGroepId &&
           m_set->m_FunctieNr == m_number;
}

bool ShadowSubgroupRows::store(const FunctionRecord& record, bool seraloMode, int& messageId)
{
    return hasRow() ? update(record, seraloMode, messageId) : insert(record, messageId);
}

bool ShadowSubgroupRows::update(const FunctionRecord& record, bool seraloMode, int& messageId)
{
    datastore::functies_db& row = *m_set;
    if (!row.Edit()) {
        messageId = kIdNoChange;
        return false;
    }
    assignTexts(row, record);
    row.m_FunctieNr = m_number;
    // Must follow assignTexts, which has just put the untrimmed text into the same column.
    row.m_Invoer_3 = Blanks::trimmedRight(record.INV_3);
    if (seraloMode) {
        // A Seralo shows a function it lacks with a description that is no text.
        row.m_Omschrijving = Blanks::trimmedRight(record.OMSCH);
        // The empty test guards front(), which needs at least one character. A description such as
        // "?abc" clears both texts, while "1abc" keeps them.
        if (row.m_Omschrijving.isEmpty() || !isAsciiLetterOrDigit(row.m_Omschrijving.front())) {
            row.m_Omschrijving.clear();
            row.m_Invoer_3.clear();
        }
    }
    if (row.Update())
        return true;
    messageId = kIdNotChanged;
    return false;
}

bool ShadowSubgroupRows::insert(const FunctionRecord& record, int& messageId)
{
    datastore::functies_db& row = *m_set;
    if (!row.AddNew()) {
        messageId = kIdNoAppend;
        return false;
    }
    assignTexts(row, record);
    // The new row takes both key columns from this object, not from the record, so it belongs to
    // the function last sought.
    row.m_SubGroepID = m_subGroepId;
    row.m_FunctieNr = m_number;
    row.m_Omschrijving = Blanks::trimmedRight(record.OMSCH);
    if (row.Update())
        return true;
    messageId = kIdNoAppend;
    return false;
}

bool ShadowSubgroupRows::clearChangeMarks(int& messageId)
{
    datastore::functies_db& row = *m_set;
    if (!hasRow() || !row.Edit()) {
        messageId = kIdNoChange;
        return false;
    }
    // Removes just the kAllFields bits and keeps the others, unlike a store, which sets the whole
    // column to 0.
    row.m_Veranderd &= quint8(~datastore::FunctiesQuery::kAllFields);
    if (row.Update())
        return true;
    messageId = kIdNotChanged;
    return false;
}

QString ShadowSubgroupRows::lastError() const
{
    return m_set->lastError();
}

// Uses a row set of its own, so a seek in progress elsewhere keeps its position. On failure *found
// is left as it was, so callers must test the return value first.
bool ShadowSubgroupRows::holds(long subGroepId, int number, bool* found, int& messageId)
{
    datastore::functies_db set;
    if (number < 0)
        set.setFilter(QStringLiteral("SubGroepID = ?"), {qlonglong(subGroepId)});
    else
        set.setFilter(QStringLiteral("SubGroepID = ? And FunctieNr = ?"),
                      {qlonglong(subGroepId), number});
    if (!openOrRequery(set, messageId))
        return false;
    *found = !set.IsEOF() && set.m_SubGroepID == subGroepId;
    set.Close();
    return true;
}
