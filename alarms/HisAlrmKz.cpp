/*
 * Fills the tree with installations and subsystems, and turns a selection into a hint for the
 * document's other views. The link state decides both the source and the content of the hint: at 0
 * the tree comes from the document's query and the hint carries an installation number looked up
 * by name, otherwise the tree comes from the connected installation and the hint carries its name.
 * A timer makes the first selection once the tree is built, through the same handler as a click.
 */
#include "alarms/HisAlrmKz.h"

#include "datastore/InstTree.h"
#include "datastore/Orvelix_db.h"
#include "datastore/subsys_db.h"
#include "installations/Inst_kz.h"
#include "link/ModelFamily.h"
#include "platform/CDocument.h"
#include "platform/MessageBox.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/Update_param.h"
#include "shell/database.h"
#include "shell/setup.h"


#include <QResizeEvent>
#include <QTreeWidget>

using namespace platform;

namespace {

constexpr int kLastSubsystem = 999;

// Running an open set again lets a filter set just before take effect, whether or not the set was
// left open.
bool openOrRequery(datastore::RecordSet& set)
{
    return set.IsOpen() ? set.Requery() : set.Open();
}

} // namespace

HisAlrmKz::HisAlrmKz() : m_Timers([this](unsigned id) { OnTimer(id); })
{
    setObjectName(QStringLiteral("HisAlrmKz"));
    m_Tree = new QTreeWidget(this);
    m_Tree->setObjectName(QStringLiteral("tree%1").arg(kTreeId));
    m_Tree->setHeaderHidden(true);
    m_Tree->setRootIsDecorated(true);
    m_Tree->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_Tree->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_Tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
        if (current)
            OnSelChanged(current);
    });
    OnCommand(ID_PRINT, [this] {
        RestartIdleCountdown();
        Update_param none;
        if (CDocument* document = GetDocument())
            document->UpdateAllViews(this, Hint::PrintPane, &none);
    });
}

HisAlrmKz::~HisAlrmKz() = default;

void HisAlrmKz::RestartIdleCountdown()
{
    if (m_pSetup)
        m_pSetup->RestartIdleCountdown(m_pIdleCountdown);
}

void HisAlrmKz::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    if (!m_Tree)
        return;
    RestartIdleCountdown();
    m_Tree->setGeometry(0, 0, event->size().width(), event->size().height());
}

void HisAlrmKz::OnDestroy()
{
    m_Timers.KillAll();
    // Taking the tree down can change its current item; once disconnected, that no longer reaches
    // OnSelChanged.
    m_Tree->disconnect(this);
}

void HisAlrmKz::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    COrvelixApp* app = GetApp();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    if (!frame)
        return;
    m_pSetup = frame->GetSetup();
    m_pInstallation = frame->GetInstallation();
    m_pLinkState = frame->GetLinkState();
    m_pIdleCountdown = frame->GetIdleCountdown();
    m_pSelectedName = frame->GetSelectedInstallationName();
    RestartIdleCountdown();

    const QSignalBlocker quiet(m_Tree); // building selects nothing yet
    if (*m_pLinkState == 0) {
        auto* doc = dynamic_cast<database*>(GetDocument());
        if (doc && doc->OpenDatabase()) {
            datastore::InstTree& query = doc->m_Tree;
            if (query.IsOpen() || query.Open())
                BuildOffline(query);
        }
    } else {
        BuildConnected();
    }
    // The tree's signals are still blocked here, so a selection made now would not reach
    // OnSelChanged; the timer makes it after the block has ended.
    m_Timers.SetTimer(kTimerId, kSelectMs);
}

// Rows are grouped by comparing neighbours only, so the query must deliver them by installation
// and then by subsystem. Rows (5,1), (5,1), (5,2), (7,1) give installation 5 with subsystems 1 and
// 2, then 7 with 1.
void HisAlrmKz::BuildOffline(datastore::InstTree& q)
{
    bool onRow = q.MoveFirst();
    if (!onRow || q.m_Naam.isEmpty()) {
        q.Close();
        return;
    }
    QTreeWidgetItem* root = m_Tree->invisibleRootItem();
    while (onRow) {
        const int number = q.m_InstalNr;
        const bool shown = IsLargeOrQM5(q.m_Brix_type);
        QTreeWidgetItem* installation = nullptr;
        if (shown) {
            installation = Inst_kz::InsertSorted(root, q.m_Naam);
            // The first shown installation is the fallback; one with the selected name replaces
            // it.
            if (!m_ToSelect || (m_pSelectedName && q.m_Naam == *m_pSelectedName))
                m_ToSelect = installation;
        }
        // The rows of an installation that is not shown are still stepped through, to reach the
        // next one.
        while (onRow && q.m_InstalNr == number) {
            const int subsysNr = q.m_SubsysNr;
            if (installation && subsysNr >= 1 && subsysNr <= kLastSubsystem)
                Inst_kz::InsertSorted(installation, Inst_kz::SubsystemText(q.m_SubsysNaam, subsysNr));
            while (onRow && q.m_InstalNr == number && q.m_SubsysNr == subsysNr)
                onRow = q.MoveNext();
        }
    }
    q.Close();
}

void HisAlrmKz::BuildConnected()
{
    if (!m_pInstallation)
        return;
    QTreeWidgetItem* installation = Inst_kz::InsertSorted(m_Tree->invisibleRootItem(), m_pInstallation->m_Naam);
    m_ToSelect = installation;
    datastore::subsys_db subsystems;
    // Subsystems are read by number until one has no record: with 4 as the highest and 3 absent,
    // only 1 and 2 appear.
    for (int n = 1; n <= m_pInstallation->m_Hoogste_lan_adress; ++n) {
        subsystems.setFilter(QStringLiteral("InstalNr = ? And SubsysNr = ?"), {m_pInstallation->m_InstalNr, n});
        if (!openOrRequery(subsystems) || subsystems.IsEOF())
            break;
        Inst_kz::InsertSorted(installation, Inst_kz::SubsystemText(subsystems.m_SubsysNaam, subsystems.m_SubsysNr));
        subsystems.Close();
    }
}

void HisAlrmKz::OnTimer(unsigned id)
{
    if (id != kTimerId)
        return;
    m_Timers.KillTimer(kTimerId);
    QTreeWidgetItem* item = m_ToSelect;
    m_ToSelect = nullptr;
    if (item)
        m_Tree->setCurrentItem(item);
}

int HisAlrmKz::SubsystemOf(const QTreeWidgetItem* item)
{
    // An installation named "Gebouw 2" is the whole installation, not subsystem 2.
    if (!item || item->childCount() > 0 || !item->parent())
        return 0;
    // "Ketelhuis 12 " is trimmed, has its last blank at 9 and gives 12; a text without a blank, or
    // with no number after it, gives 0 like the whole installation.
    const QString text = item->text(0).trimmed();
    const qsizetype blank = text.lastIndexOf(QLatin1Char(' '));
    return blank < 0 ? 0 : text.mid(blank + 1).toInt();
}

void HisAlrmKz::OnSelChanged(QTreeWidgetItem* item)
{
    RestartIdleCountdown();
    auto* doc = dynamic_cast<database*>(GetDocument());
    if (!doc)
        return;
    Update_param hint;
    hint.subsystem = 0;
    // The same test as in SubsystemOf, so a subsystem item gives its parent's name along with its
    // own number.
    const QString name = item->childCount() == 0 && item->parent() ? item->parent()->text(0) : item->text(0);
    if (m_pLinkState && *m_pLinkState == 0) {
        if (!doc->OpenDatabase())
            return;
        datastore::Orvelix_db& installations = doc->m_Installations;
        installations.setFilter(QStringLiteral("Naam = ?"), {name});
        if (!openOrRequery(installations)) {
            Beep();
            return;
        }
        if (installations.IsEOF()) {
            installations.Close();
            Beep();
            return;
        }
        hint.a = QString::number(installations.m_InstalNr);
        installations.Close();
    } else {
        hint.a = name;
    }
    hint.subsystem = SubsystemOf(item);
    // The hint is a local variable: a view must copy what it needs before this call returns.
    doc->UpdateAllViews(this, Hint::AlarmHistorySelection, &hint);
}
