/*
 * Shows the subsystems and subgroups of the connected installation in a tree and turns a selection
 * into hints for the document's other views. OnInitialUpdate fetches the main frame's pointers,
 * which FillTree needs, and fills the tree once. After that a changed current item goes through
 * OnSelChanged, and a request to go to a subgroup makes its node current, so it takes the same
 * path as a click. Subsystem numbers and subgroup codes are read back from the node texts, so
 * SubsystemText and SubgroupText must stay in step with the code that parses them.
 */
#include "monitoring/MonSubgrpKz.h"

#include "datastore/Orvelix_db.h"
#include "datastore/SubGrpQuery.h"
#include "datastore/subgrp_db.h"
#include "datastore/subsys_db.h"
#include "installations/Inst_kz.h"
#include "link/FirmwareVersion.h"
#include "link/ModelFamily.h"
#include "link/TextNumber.h"
#include "platform/CDocument.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/Update_param.h"
#include "shell/setup.h"

#include <QContextMenuEvent>
#include <QResizeEvent>
#include <QTreeWidget>

using namespace platform;

namespace {

constexpr unsigned kIdNotFound = 63423;
constexpr int kMaxSubsystem = 96;
constexpr int kAnySubsystemFlag = 1000;

// The first call opens the set and later ones query it again with the new filter. False means that
// the read failed; a subsystem that does not exist gives true with an empty set, which hasRow
// tells apart.
bool readSubsystem(datastore::subsys_db& set, int instalNr, int subsysNr)
{
    set.setFilter(QStringLiteral("InstalNr = ? And SubsysNr = ?"), {instalNr, subsysNr});
    return set.IsOpen() ? set.Requery() : set.Open();
}

bool hasRow(const datastore::RecordSet& set)
{
    // An empty set stands before its first and after its last row at once.
    return !(set.IsBOF() && set.IsEOF());
}

} // namespace

MonSubgrpKz::MonSubgrpKz()
{
    setObjectName(QStringLiteral("MonSubgrpKz"));
    m_Tree = new QTreeWidget(this);
    m_Tree->setObjectName(QStringLiteral("tree%1").arg(kTreeId));
    m_Tree->setHeaderHidden(true);
    m_Tree->setRootIsDecorated(true);
    m_Tree->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_Tree->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_Tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
                // The current item is null when the tree loses its last selection, for instance
                // when it is emptied.
                if (current)
                    OnSelChanged(current);
            });
    // The tree prints nothing itself: the command goes on as a hint, on which the grid pane
    // prints.
    OnCommand(kPrint, [this] {
        Update_param none;
        if (CDocument* document = GetDocument())
            document->UpdateAllViews(this, Hint::PrintPane, &none);
    });
}

MonSubgrpKz::~MonSubgrpKz() = default;

QString MonSubgrpKz::SubsystemText(const QString& name, int number)
{
    // The number takes at least two places, 5 as " 5" and 12 as "12", because the go-to code reads
    // it back from the last two characters of the text.
    return (name + QString::asprintf("  %2d", number)).left(kMaxNodeText);
}

QString MonSubgrpKz::SubgroupText(const QString& code, const QString& name)
{
    // The code has to come first: the grid pane takes the first five characters of this text as
    // the subgroup.
    return (code + QStringLiteral("  ") + name).left(kMaxNodeText);
}

void MonSubgrpKz::RestartIdleCountdown()
{
    if (m_pSetup)
        m_pSetup->RestartIdleCountdown(m_pIdleCountdown);
}

void MonSubgrpKz::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    m_Tree->setGeometry(0, 0, event->size().width(), event->size().height());
    m_Tree->raise();
    m_Tree->show();
    RestartIdleCountdown();
}

void MonSubgrpKz::contextMenuEvent(QContextMenuEvent* event)
{
    RestartIdleCountdown();
    event->accept();
}

// Decides the shape of the tree. When false, the subgroups hang directly under the root, and
// choosing and searching must then do without a parent node.
bool MonSubgrpKz::HasSubsystemNodes() const
{
    return m_pInstallation && m_pInstallation->m_Hoogste_lan_adress >= 2 &&
           IsLargeOrQM5(m_pInstallation->m_Brix_type);
}

void MonSubgrpKz::OnDestroy()
{
    // Cut off before the tree is torn down, so that items going away cannot send selection hints.
    m_Tree->disconnect(this);
}

// ---- filling --------------------------------------------------------------------------------

void MonSubgrpKz::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    COrvelixApp* app = GetApp();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    // Without a main frame the pointers stay null and the tree stays empty.
    if (!frame)
        return;
    m_pSetup = frame->GetSetup();
    m_pLinkState = frame->GetLinkState();
    m_pInstallation = frame->GetInstallation();
    m_pIdleCountdown = frame->GetIdleCountdown();
    RestartIdleCountdown();
    FillTree();
}

void MonSubgrpKz::FillTree()
{
    const QSignalBlocker quiet(m_Tree); // filling selects nothing and sends no hint
    QTreeWidgetItem* lastSubsystem = nullptr;
    // Used where a database read fails: what was filled so far stays, with the last subsystem
    // opened. A complete fill leaves the nodes closed.
    const auto stop = [&] {
        if (lastSubsystem)
            lastSubsystem->setExpanded(true);
    };
    datastore::subsys_db subsystems;
    const int instalNr = m_pInstallation->m_InstalNr;
    for (int s = 1; s <= m_pInstallation->m_Hoogste_lan_adress; ++s) {
        if (!readSubsystem(subsystems, instalNr, s)) {
            stop();
            return;
        }
        // Addresses may have gaps, so a number without a row is passed over and is no error.
        if (!hasRow(subsystems)) {
            subsystems.Close();
            continue;
        }
        QTreeWidgetItem* parent = m_Tree->invisibleRootItem();
        if (HasSubsystemNodes()) {
            lastSubsystem = new QTreeWidgetItem(m_Tree);
            lastSubsystem->setText(0, SubsystemText(subsystems.m_SubsysNaam, s));
            parent = lastSubsystem;
        }
        // Copied before the set is closed, as the subgroup query below still needs it.
        const long subsysId = subsystems.m_SubsysID;
        subsystems.Close();

        datastore::subgrp_db subgroups;
        subgroups.setFilter(QStringLiteral("SubsysID = ?"), {qlonglong(subsysId)});
        if (!subgroups.Open()) {
            stop();
            return;
        }
        // MoveNext gives false after the last row, which ends the loop; an empty set never enters
        // it.
        for (bool row = hasRow(subgroups); row; row = subgroups.MoveNext())
            Inst_kz::InsertSorted(parent, SubgroupText(subgroups.m_SubGroepVlmID, subgroups.m_SubGroepNaam));
        subgroups.Close();
    }
}

// ---- choosing -------------------------------------------------------------------------------

void MonSubgrpKz::OnSelChanged(QTreeWidgetItem* item)
{
    RestartIdleCountdown();
    CDocument* document = GetDocument();
    if (!document)
        return;
    // A node with children is a subsystem, which has no functions of its own to poll.
    if (item->childCount() > 0) {
        Update_param none;
        document->UpdateAllViews(this, Hint::NoSubgroupChosen, &none);
        return;
    }
    m_SelectedItem = item;
    Update_param p;
    p.c = item->text(0);
    p.flag = kAnySubsystemFlag;
    // Stands for installations whose tree has no subsystem nodes; otherwise the parent's number
    // replaces it.
    p.subsystem = 1;
    if (HasSubsystemNodes() && item->parent()) {
        const QString parentText = item->parent()->text(0);
        // What follows the last blank is the number: "Boiler   5" gives 5 and "Boiler  12" gives
        // 12.
        p.subsystem = TextNumber::decimal(QStringView(parentText).mid(parentText.lastIndexOf(QLatin1Char(' ')) + 1));
    }
    document->UpdateAllViews(this, Hint::SubgroupChosen, &p);
}

// ---- go to a subgroup -----------------------------------------------------------------------

void MonSubgrpKz::OnUpdate(CView*, long hint, CObject* hintObject)
{
    if (hint != Hint::GoToSubgroup)
        return;
    // A hint object that is missing or of another type gives null, and the request is ignored.
    if (const auto* p = dynamic_cast<const Update_param*>(hintObject))
        GoToSubgroup(p->c);
}

void MonSubgrpKz::NotFound()
{
    MessageBox(LoadString(kIdNotFound), MB_ICONEXCLAMATION);
}

// Gives 0 when the query fails, which the caller reports as not found; the query's own message is
// dropped.
int MonSubgrpKz::FindSubsystemOfGroup(const QString& code) const
{
    datastore::SubGrpQuery query;
    int subsystem = 0;
    int messageId = 0;
    if (!query.FindSubsystemOfGroup(m_pInstallation->m_InstalNr, subsystem, code, messageId))
        return 0;
    return subsystem;
}

// Looks at the direct children only and takes the first match. Making the node current fires
// OnSelChanged, which starts the grid's poll; a node that is current already sends no new hint.
bool MonSubgrpKz::SelectChildWith(QTreeWidgetItem* parent, const QString& code)
{
    QTreeWidgetItem* under = parent ? parent : m_Tree->invisibleRootItem();
    for (int i = 0; i < under->childCount(); ++i) {
        if (under->child(i)->text(0).contains(code)) {
            m_Tree->setCurrentItem(under->child(i));
            return true;
        }
    }
    return false;
}

int MonSubgrpKz::SubsystemForGoTo(const QString& code, bool* done)
{
    *done = false;
    // Old firmware takes the subsystem from the database whatever the tree shows. Newer firmware
    // and QM5 start from the subgroup chosen last.
    const bool oldFirmware = !IsQM5Installation(m_pInstallation) &&
                             FirmwareVersion::below(m_pInstallation->m_Versie, QStringLiteral("5.00"));
    if (oldFirmware)
        return FindSubsystemOfGroup(code);

    // m_SelectedItem is set only by choosing a subgroup, so there is nothing to start from before
    // that.
    if (!m_SelectedItem)
        return 0;
    QTreeWidgetItem* parent = m_SelectedItem->parent();
    if (!parent) {
        // Subgroups at the root: the first with that code.
        *done = SelectChildWith(nullptr, code);
        // When the code was found, done tells the caller to stop; when it was not, the 0 leads to
        // the not-found message.
        return 0;
    }
    // The number is the two-place end of the parent's text. Outside 1 to 96 it is no subsystem.
    const int number = TextNumber::decimal(QStringView(parent->text(0)).right(2));
    if (number < 1 || number > kMaxSubsystem)
        return 0;
    datastore::subsys_db subsystem;
    if (!readSubsystem(subsystem, m_pInstallation->m_InstalNr, number))
        return 0;
    // A subsystem without a row gives an empty text, and the number from the tree is then kept.
    const QString cnf = hasRow(subsystem) ? subsystem.m_Subsys_cnf : QString();
    subsystem.Close();
    // The third and fourth characters are read as a decimal number and its bit of value 2 is
    // tested: 03 has it, so the database is asked; 01 has not, so the current subsystem stays.
    if (!cnf.isEmpty() && (TextNumber::decimalAt(cnf, 2, 2) & 2) != 0)
        return FindSubsystemOfGroup(code);
    return number;
}

void MonSubgrpKz::GoToSubgroup(const QString& address)
{
    if (!m_pInstallation || !IsLargeOrQM5(m_pInstallation->m_Brix_type))
        return;
    int subsystem = 0;
    QString code;
    // 02KL:00 has 7 characters and names subsystem 2 and code KL:00 itself, so the tree's
    // selection is not needed.
    if (address.size() == 7) {
        subsystem = TextNumber::decimal(QStringView(address).left(2));
        code = address.mid(2, 5);
    } else {
        code = address.left(5);
        bool done = false;
        subsystem = SubsystemForGoTo(code, &done);
        if (done)
            return;
        if (subsystem == 0) {
            NotFound();
            return;
        }
    }

    // An empty tree ends the request without a message.
    if (m_Tree->topLevelItemCount() == 0)
        return;
    if (!HasSubsystemNodes()) {
        // Subgroups at the root: searched by their code.
        if (!SelectChildWith(nullptr, code))
            NotFound();
        return;
    }
    for (int i = 0; i < m_Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = m_Tree->topLevelItem(i);
        // Compared by number, since nodes exist only for subsystems with a row and their position
        // is therefore not their number.
        if (TextNumber::decimal(QStringView(node->text(0)).right(2)) != subsystem)
            continue;
        if (!SelectChildWith(node, code))
            NotFound();
        // Only the named subsystem is searched; the same code under another one does not count.
        return;
    }
    NotFound();
}
