/*
 * Fills the available list for the selected scope and moves entries between it and the chosen
 * list, whose rows are always single subgroups. SelectScope empties both lists and refills the
 * first; Add expands the selected entry into subgroups, and Remove takes one out and puts its
 * scope entry back when it is absent. The subsystem walks go through eachSubsystem, and the
 * write-back filters what it offers by what the shadow file holds. After a change Recount brings
 * the total text and the bar's range in line with the chosen rows. Database errors go to the
 * m_report handler and end the operation.
 */
#include "installations/shadow/ShadowScope.h"

#include "common/CGridCtrl.h"
#include "datastore/Orvelix_db.h"
#include "datastore/RecordSet.h"
#include "datastore/subgrp_db.h"
#include "datastore/subsys_db.h"
#include "installations/shadow/ShadowAddressing.h"
#include "installations/shadow/ShadowForm.h"
#include "installations/shadow/ShadowGroupNames.h"
#include "installations/shadow/ShadowSubgroupRows.h"
#include "installations/shadow/ShadowWaitCursor.h"
#include "link/GroupTable.h"
#include "link/ModelFamily.h"
#include "platform/StringTable.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QProgressBar>
#include <QStyle>
#include <memory>

using platform::LoadString;

namespace {

constexpr int kIdRequery = 63543;
constexpr int kIdOpen = 63544;
const QString kSubsystems = QStringLiteral("Subsystems");
const QString kSubgroups = QStringLiteral("Subgroepen");

// Header texts of the lists, columns 0 and 1, by scope.
constexpr unsigned kIdHeaders[4][2] = {
    {63383, 63384}, {63385, 63386}, {63387, 63388}, {63389, 63390}};

// The write-back's group codes: 23 for the large and QM5 models, 30 for the others.
constexpr unsigned kIdFirstCode = 63255;
// Ids 63255 to 63277 for the large models and 63255 to 63284 for the others.
constexpr int kLargeCodes = 23;
constexpr int kOtherCodes = 30;

// The id is set before the attempt, so on failure it tells the caller whether opening or
// requerying went wrong. This also lets one set serve a loop: the first round opens it and the
// later ones requery it with a new filter.
bool openOrRequery(datastore::RecordSet& set, int* messageId)
{
    if (set.IsOpen()) {
        *messageId = kIdRequery;
        return set.Requery();
    }
    *messageId = kIdOpen;
    return set.Open();
}

} // namespace

ShadowScope::ShadowScope(Kind kind, ShadowForm& form, const datastore::Orvelix_db& installation,
                         const int& seraloMode)
    : m_kind(kind), m_form(form), m_installation(installation), m_seraloMode(seraloMode)
{
}

bool ShadowScope::largeModel() const
{
    return IsLargeOrQM5(m_installation.m_Brix_type);
}

// Must give the same text as ShadowAddressing::key for the same subgroup: subsystem 1 and "KL:00"
// become "01KL:00" with a prefix and "KL:00" without.
QString ShadowScope::keyOf(int subsysNr, const Subgroup& subgroup) const
{
    if (keysHavePrefix())
        return (QString::asprintf("%02d", subsysNr) + subgroup.code).left(7);
    return subgroup.code.left(5);
}

// ---- lists ----------------------------------------------------------------------------------

void ShadowScope::setHeaderTexts(CGridCtrl* list, const QString& first, const QString& second)
{
    list->SetItemText(0, 0, first);
    list->SetItemText(0, 1, second);
}

void ShadowScope::setHeader(CGridCtrl* list, int scope) const
{
    setHeaderTexts(list, LoadString(kIdHeaders[scope][0]), LoadString(kIdHeaders[scope][1]));
}

void ShadowScope::appendRow(CGridCtrl* list, const QStringList& cells)
{
    // Columns for which no cell is given are not written, so an installation or group row has
    // nothing in columns 2 and 3.
    const int row = list->InsertRow(cells.value(0));
    for (int column = 1; column < cells.size(); ++column)
        list->SetItemText(row, column, cells.at(column));
}

// Takes the zero-width columns along, so a row moved between the lists keeps its last function
// number and its subgroup id.
QStringList ShadowScope::rowCells(CGridCtrl* list, int row)
{
    QStringList cells;
    for (int column = 0; column < 4; ++column)
        cells << list->GetItemText(row, column);
    return cells;
}

void ShadowScope::selectRow(CGridCtrl* list, int row)
{
    // Row 0 is the header and anything below it means no row, so callers may pass the result of a
    // subtraction without checking for an emptied list.
    if (row >= 1 && list->GetCell(row, 0))
        list->SetSelectedRange(row, 0, row, 1);
}

void ShadowScope::SelectFirstRow(CGridCtrl* list)
{
    selectRow(list, 1);
}

// The cell order is fixed: key, name, last function number, subgroup id. Recount reads the third
// cell back as a number.
void ShadowScope::appendSubgroup(CGridCtrl* list, int subsysNr, const Subgroup& subgroup) const
{
    appendRow(list, {keyOf(subsysNr, subgroup), subgroup.name, subgroup.last,
                     QString::number(subgroup.id)});
}

void ShadowScope::appendInstallation()
{
    appendRow(m_form.available(),
              {QString::number(m_installation.m_InstalNr), m_installation.m_Naam});
}

void ShadowScope::appendGroup(const QString& code)
{
    appendRow(m_form.available(),
              {code, ShadowGroupNames::nameFor(m_installation.m_Brix_type, code)});
}

// A row is pending while its key cell still has the default text colour, so a chosen row that has
// been given another colour is not returned again. The result is -1 when no such row is left.
int ShadowScope::FirstPendingRow() const
{
    CGridCtrl* chosen = m_form.chosen();
    for (int row = 1; row < chosen->GetRowCount(); ++row) {
        if (chosen->GetItemFgColour(row, 0) == CLR_DEFAULT)
            return row;
    }
    return -1;
}

// ---- the database ---------------------------------------------------------------------------

void ShadowScope::failed(int messageId, const QString& table, const QString& detail)
{
    // Without a handler the message is dropped; callers still learn of the failure from the false
    // they get.
    if (m_report)
        m_report(messageId, table, detail);
}

// The return value tells only whether the query worked. A subsystem that does not exist gives true
// with *found false, so both must be checked.
bool ShadowScope::findSubsystem(datastore::subsys_db& set, int n, bool* found)
{
    set.setFilter(QStringLiteral("InstalNr = ? And SubsysNr = ?"), {m_installation.m_InstalNr, n});
    int messageId = 0;
    if (!openOrRequery(set, &messageId)) {
        failed(messageId, kSubsystems, set.lastError());
        return false;
    }
    *found = !set.IsEOF() && set.m_InstalNr == m_installation.m_InstalNr && set.m_SubsysNr == n;
    return true;
}

bool ShadowScope::readSubgroups(long subsysId, std::vector<Subgroup>* out)
{
    // Emptied before the query, so after a failure the caller holds no subgroups of a former
    // subsystem.
    out->clear();
    auto set = std::make_unique<datastore::subgrp_db>();
    set->setFilter(QStringLiteral("SubsysID = ?"), {qlonglong(subsysId)});
    // The table's own order.
    set->m_strSort = QStringLiteral("SubGroepID ASC");
    int messageId = 0;
    if (!openOrRequery(*set, &messageId)) {
        failed(messageId, kSubgroups, set->lastError());
        return false;
    }
    for (bool on = !set->IsEOF(); on; on = set->MoveNext()) {
        Subgroup s;
        s.id = set->m_SubGroepID;
        s.code = set->m_SubGroepVlmID;
        s.name = set->m_SubGroepNaam;
        // A null number leaves s.last as Subgroup sets it up, so the null marker never reaches the
        // list as a number.
        if (set->m_SubGroepLaatsteFunctie != datastore::RecordSet::kNullInt)
            s.last = QString::number(set->m_SubGroepLaatsteFunctie);
        out->push_back(s);
    }
    return true;
}

bool ShadowScope::offers(const Subgroup& subgroup, bool* offered)
{
    *offered = true;
    // The fetch can read any subgroup, so it needs no query.
    if (m_kind == Fetch)
        return true;
    int messageId = 0;
    // The -1 stands in place of a function number; ListSeraloSubgroups passes 0 to ask for
    // function 00 instead.
    if (ShadowSubgroupRows::holds(subgroup.id, -1, offered, messageId))
        return true;
    failed(messageId, ShadowSubgroupRows::kTable, QString());
    return false;
}

// Stops at the first subgroup that is offered, which saves queries. An empty prefix matches every
// code, and without a match *offered stays false while the call still succeeds.
bool ShadowScope::offersAny(const std::vector<Subgroup>& subgroups, const QString& prefix,
                            bool* offered)
{
    *offered = false;
    for (const Subgroup& subgroup : subgroups) {
        if (!subgroup.code.startsWith(prefix))
            continue;
        if (!offers(subgroup, offered))
            return false;
        if (*offered)
            return true;
    }
    return true;
}

// ---- scope operations -----------------------------------------------------------------------

void ShadowScope::SelectScope(int scope)
{
    // Selecting the current scope again does nothing, so the chosen rows are not lost.
    if (m_scope == scope)
        return;
    ShadowWaitCursor wait(m_kind == WriteBack);
    m_scope = scope;
    setHeader(m_form.available(), scope);
    m_form.available()->DeleteNonFixedRows();
    m_form.chosen()->DeleteNonFixedRows();
    // A blank header marks the chosen list as empty; Add tests it to see whether it has to set the
    // headings.
    setHeaderTexts(m_form.chosen(), QString(), QString());
    m_totalText.clear();
    fillAvailable(scope);
    SelectFirstRow(m_form.available());
}

void ShadowScope::Rebuild()
{
    const int former = m_scope;
    // Without this reset SelectScope would see the same scope and return at once.
    m_scope = AnyScope;
    // When no scope was selected before, the rebuild starts with the installation.
    SelectScope(former < 0 ? int(Installation) : former);
}

void ShadowScope::fillAvailable(int scope)
{
    switch (scope) {
    case Installation:
        appendInstallation();
        break;
    case Subsystems:
        listSubsystems();
        break;
    case Groups:
        listGroups();
        break;
    default:
        listSubgroups();
        break;
    }
}

// Gaps in the numbering are skipped, not treated as errors. A database error or a visit that
// returns false ends the walk with false, and rows added up to then stay in the list. The same
// record set is used for each number.
bool ShadowScope::eachSubsystem(int first, int last, const SubsystemVisit& visit)
{
    datastore::subsys_db set;
    for (int n = first; n <= last; ++n) {
        bool found = false;
        if (!findSubsystem(set, n, &found))
            return false;
        if (!found)
            continue;
        std::vector<Subgroup> subgroups;
        if (!readSubgroups(set.m_SubsysID, &subgroups) || !visit(n, set, subgroups))
            return false;
    }
    return true;
}

bool ShadowScope::listSubsystems()
{
    return eachSubsystem(1, m_installation.m_Hoogste_lan_adress,
                         [this](int n, const datastore::subsys_db& subsystem,
                                const std::vector<Subgroup>& subgroups) {
                             // Stays true for the fetch, which lists a subsystem even when it has
                             // no subgroups.
                             bool offered = true;
                             if (m_kind == WriteBack && !offersAny(subgroups, QString(), &offered))
                                 return false;
                             // Two digits, so that subsystem 3 is listed as "03"; Add reads the
                             // number back from this text and Remove searches for it.
                             if (offered)
                                 appendRow(m_form.available(),
                                           {QString::asprintf("%02d", n), subsystem.m_SubsysNaam});
                             return true;
                         });
}

QStringList ShadowScope::groupCodes() const
{
    QStringList codes;
    const bool large = largeModel();
    const int count = large ? kLargeCodes : kOtherCodes;
    for (int i = 0; i < count; ++i) {
        const QString code = IsQM5Family(m_installation.m_Brix_type)
                                 ? GroupTable::GroupCode(m_installation.m_Brix_type, i)
                                 : LoadString(kIdFirstCode + unsigned(i));
        // An empty code must not get through: as a prefix it would match every subgroup in
        // offersAny.
        if (!code.isEmpty())
            codes << code;
    }
    return codes;
}

bool ShadowScope::listGroups()
{
    CGridCtrl* available = m_form.available();
    // Read once before the walk, because the same codes are tested for each subsystem.
    const QStringList codes = m_kind == WriteBack ? groupCodes() : QStringList();
    return eachSubsystem(
        1, m_installation.m_Hoogste_lan_adress,
        [&](int, const datastore::subsys_db&, const std::vector<Subgroup>& subgroups) {
            // The fetch takes its groups from the subgroups themselves, in the order in which they
            // are first met.
            if (m_kind == Fetch) {
                for (const Subgroup& subgroup : subgroups) {
                    const QString code = subgroup.code.left(2);
                    if (!available->FindInColumn(0, code))
                        appendGroup(code);
                }
                return true;
            }
            for (const QString& code : codes) {
                // A group found in an earlier subsystem is not looked up again, which avoids both
                // a second row and more queries.
                if (available->FindInColumn(0, code))
                    continue;
                bool offered = false;
                if (!offersAny(subgroups, code, &offered))
                    return false;
                if (offered)
                    appendGroup(code);
            }
            return true;
        });
}

bool ShadowScope::listSubgroups()
{
    // Seralo mode keeps its subgroups under subsystem 0, so the walk visits that number alone.
    const int first = seraloMode() ? 0 : 1;
    const int last = seraloMode() ? 0 : m_installation.m_Hoogste_lan_adress;
    return eachSubsystem(
        first, last,
        [this](int n, const datastore::subsys_db&, const std::vector<Subgroup>& subgroups) {
            for (const Subgroup& subgroup : subgroups) {
                bool offered = true;
                if (!offers(subgroup, &offered))
                    return false;
                if (offered)
                    appendSubgroup(m_form.available(), n, subgroup);
            }
            return true;
        });
}

// ---- opening --------------------------------------------------------------------------------

void ShadowScope::ListInstallation()
{
    // Adds to the list without emptying it and leaves m_scope as it is, unlike SelectScope.
    appendInstallation();
    setHeader(m_form.available(), Installation);
}

bool ShadowScope::ListSeraloSubgroups()
{
    datastore::subsys_db set;
    bool found = false;
    // A missing subsystem 0 returns false without a message; only a failed query is reported.
    if (!findSubsystem(set, 0, &found) || !found)
        return false;
    std::vector<Subgroup> subgroups;
    if (!readSubgroups(set.m_SubsysID, &subgroups))
        return false;
    for (const Subgroup& subgroup : subgroups) {
        bool offered = true;
        if (m_kind == WriteBack) {
            // A Seralo subgroup counts when its function 00 was fetched.
            int messageId = 0;
            if (!ShadowSubgroupRows::holds(subgroup.id, 0, &offered, messageId)) {
                failed(messageId, ShadowSubgroupRows::kTable, QString());
                return false;
            }
        }
        if (offered)
            appendSubgroup(m_form.available(), 0, subgroup);
    }
    // Set after the rows, so a failure above leaves the header texts as they were. The list holds
    // subgroups but uses the headings of the groups scope.
    setHeader(m_form.available(), Groups);
    return true;
}

// Takes the widest key heading over the four scopes, so the width does not depend on the scope
// that is shown. Room for the header margins and the sort mark is added to each heading.
int ShadowScope::KeyColumnNeed(const CGridCtrl* list)
{
    const QStyle* style = list->style();
    const QHeaderView* header = list->horizontalHeader();
    const int headerMargin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int sortMark = style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    const QFontMetrics headerFont(header->font());
    int need = 0;
    for (const auto& ids : kIdHeaders)
        need = std::max(need, headerFont.horizontalAdvance(LoadString(ids[0])) + 3 * headerMargin + sortMark);
    // A subgroup key: subsystem, group and subgroup, "01KL:00".
    const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    // The sample uses M for the group letters because it is a wide letter, so real codes normally
    // need less.
    return std::max(need, QFontMetrics(list->font()).horizontalAdvance(QStringLiteral("00MM:00")) + cellMargin);
}

void ShadowScope::SetColumnWidths()
{
    const int availableWidth = m_form.available()->viewport()->width();
    // Taken from the available list and used for both, so the two lists reserve the same strip.
    const int s = availableWidth > 260 ? 18 : 14;
    for (CGridCtrl* list : {m_form.available(), m_form.chosen()}) {
        const int w = list->viewport()->width() - s;
        // The key column holds its headings and the longest key at the list's font; the name
        // column takes what is left.
        const int first = std::max(w / 4 + 5, KeyColumnNeed(list));
        list->SetColumnWidth(0, first);
        // In a narrow list the key column may take more than there is, so the rest is kept from
        // going below 0.
        list->SetColumnWidth(1, std::max(w - first - 3, 0));
        list->SetColumnWidth(2, 0);
        list->SetColumnWidth(3, 0);
    }
}

// ---- add and remove -------------------------------------------------------------------------

bool ShadowScope::chooseFrom(int subsysNr, const std::vector<Subgroup>& subgroups,
                             const QString& prefix)
{
    CGridCtrl* chosen = m_form.chosen();
    for (const Subgroup& subgroup : subgroups) {
        // The check by key prevents duplicates, for instance when a group is added twice or an
        // earlier attempt stopped halfway.
        if (!subgroup.code.startsWith(prefix) || chosen->FindInColumn(0, keyOf(subsysNr, subgroup)))
            continue;
        bool offered = true;
        if (!offers(subgroup, &offered))
            return false;
        if (offered)
            appendSubgroup(chosen, subsysNr, subgroup);
    }
    return true;
}

int ShadowScope::selectedRow(CGridCtrl* list)
{
    const int row = list->GetSelectedCellRange().GetMaxRow();
    // Row 0 is the header, so a selection there counts as no selection.
    return row > 0 ? row : -1;
}

void ShadowScope::Add()
{
    CGridCtrl* available = m_form.available();
    CGridCtrl* chosen = m_form.chosen();
    const int r = selectedRow(available);
    if (r < 0)
        return;
    const QString v = available->GetItemText(r, 0);

    switch (m_scope) {
    case Subsystems: {
        const int n = ShadowAddressing::leadingNumber(v);
        datastore::subsys_db set;
        bool found = false;
        if (!findSubsystem(set, n, &found))
            return;
        if (!found) {
            // The write-back lets a subsystem that has gone leave the list.
            if (m_kind == WriteBack)
                available->DeleteRow(r);
            return;
        }
        std::vector<Subgroup> subgroups;
        if (!readSubgroups(set.m_SubsysID, &subgroups))
            return;
        // There is nothing to choose from such a subsystem, so its entry goes without a recount.
        if (subgroups.empty()) {
            available->DeleteRow(r);
            return;
        }
        if (!chooseFrom(n, subgroups, QString()))
            return;
        available->DeleteRow(r);
        break;
    }
    case Installation:
    case Groups: {
        // The installation uses an empty prefix, which lets every subgroup code through.
        const QString prefix = m_scope == Groups ? v.left(2) : QString();
        // The walk returns early on failure, before the row is deleted, so the entry stays
        // available for another try.
        if (!eachSubsystem(
                1, m_installation.m_Hoogste_lan_adress,
                [&](int n, const datastore::subsys_db&, const std::vector<Subgroup>& subgroups) {
                    return chooseFrom(n, subgroups, prefix);
                }))
            return;
        available->DeleteRow(r);
        break;
    }
    default:
        // A subgroup row is already in its final form, so it moves as it stands, without a query.
        appendRow(chosen, rowCells(available, r));
        available->DeleteRow(r);
        break;
    }

    // True on the first addition after the list was emptied; later additions leave the user's
    // selection alone.
    if (chosen->GetItemText(0, 0).isEmpty()) {
        SelectFirstRow(chosen);
        setHeader(chosen, Subgroups);
    }
    Recount();
    // The row that moved up is selected next. If row 3 was the last one, three rows remain with
    // the header and row 2 is taken; an emptied list gives 0, which selectRow ignores.
    selectRow(available, qMin(r, available->GetRowCount() - 1));
}

void ShadowScope::Remove()
{
    CGridCtrl* available = m_form.available();
    CGridCtrl* chosen = m_form.chosen();
    const int r = selectedRow(chosen);
    if (r < 0)
        return;
    const QString v = chosen->GetItemText(r, 0);

    switch (m_scope) {
    case Installation:
        // The installation comes back with the first subgroup removed, since choosing it again
        // adds only the subgroups that are not there.
        if (available->GetRowCount() <= 1) {
            appendInstallation();
            setHeader(available, Installation);
            SelectFirstRow(available);
        }
        break;
    case Subsystems: {
        // The subsystem number is the prefix of the key: "01KL:00" gives "01".
        const QString s = v.left(2);
        if (!available->FindInColumn(0, s)) {
            datastore::subsys_db set;
            bool found = false;
            // A failed query returns before the chosen row is deleted, so the subgroup does not
            // vanish from both lists. A subsystem that is no longer found comes back with an empty
            // name.
            if (!findSubsystem(set, ShadowAddressing::leadingNumber(v), &found))
                return;
            appendRow(available, {s, found ? set.m_SubsysNaam : QString()});
            setHeader(available, Subsystems);
            SelectFirstRow(available);
        }
        break;
    }
    case Groups: {
        // The group code follows the two prefix digits in a large model's key: "01KL:00" and
        // "KL:00" both give "KL".
        const QString g = largeModel() ? v.mid(2, 2) : v.left(2);
        if (!available->FindInColumn(0, g)) {
            appendGroup(g);
            setHeader(available, Groups);
            SelectFirstRow(available);
        }
        break;
    }
    default:
        appendRow(available, rowCells(chosen, r));
        break;
    }

    chosen->DeleteRow(r);
    // Only the header is left, so its texts are blanked again for the test in Add.
    if (chosen->GetRowCount() <= 1) {
        setHeaderTexts(chosen, QString(), QString());
        m_totalText.clear();
    } else {
        Recount();
    }
    selectRow(chosen, qMin(r, chosen->GetRowCount() - 1));
}

void ShadowScope::Recount()
{
    CGridCtrl* chosen = m_form.chosen();
    if (chosen->GetRowCount() <= 1) {
        m_totalText.clear();
        return;
    }
    m_total = 0;
    // Functions are numbered from 00, so a last number of 12 means 13 functions. Last numbers 12,
    // 5 and an empty cell add up to 13 + 6 + 1 = 20.
    for (int row = 1; row < chosen->GetRowCount(); ++row)
        m_total += ShadowAddressing::leadingNumber(chosen->GetItemText(row, ColLast)) + 1;
    // Here the bar counts functions, which agrees with ShadowAddressing::countsFunctions: a total
    // of 20 gives the range 0 to 21 for the fetch and 0 to 20 for the write-back.
    if (seraloMode() || largeModel()) {
        // The fetch's bar has room for one step more than there are functions.
        m_form.progress()->setRange(0, m_kind == Fetch ? m_total + 1 : m_total);
        m_totalText = QString::number(m_total);
    } else {
        // For the other models the bar goes by subgroups and no total is shown. The row count
        // includes the header, so three subgroups give the range 0 to 4.
        m_totalText.clear();
        m_form.progress()->setRange(0, chosen->GetRowCount());
    }
}
