#include "monitoring/MonVrijeFunKz.h"

#include "datastore/Orvelix_db.h"
#include "datastore/VrijeFunNaam.h"
#include "datastore/VrijeFuncties.h"
#include "link/FindTreeItem.h"
#include "link/ModelFamily.h"
#include "monitoring/MonVrijeFunFrm.h"
#include "monitoring/OverviewFailure.h"
#include "platform/CDocument.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/Logfile.h"
#include "shell/Update_param.h"
#include "shell/database.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QTreeWidget>

using namespace platform;

namespace {

constexpr unsigned kNewName = 63542;
constexpr unsigned kAskDelete = 63552;
constexpr unsigned kAdded = 63553;
constexpr unsigned kDeleted = 63554;
constexpr unsigned kCopyOf = 63555;
constexpr unsigned kCopied = 63556;
constexpr unsigned kRenamed = 63557;
constexpr unsigned kRenamedTail = 63558;

// Hands a finished label edit to the pane instead of writing it: the pane decides whether the
// label takes the new text. Escape never reaches setModelData.
class LabelDelegate : public QStyledItemDelegate
{
public:
    LabelDelegate(MonVrijeFunKz* pane, QTreeWidget* tree)
        : QStyledItemDelegate(tree), m_Pane(pane), m_Tree(tree)
    {
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        const auto* box = qobject_cast<QLineEdit*>(editor);
        if (QTreeWidgetItem* item = m_Tree->itemFromIndex(index); item && box)
            m_Pane->OnEndLabelEdit(item, box->text());
    }

private:
    MonVrijeFunKz* m_Pane;
    QTreeWidget* m_Tree;
};

} // namespace

MonVrijeFunKz::MonVrijeFunKz() : m_Timers([this](unsigned id) { OnTimer(id); })
{
    setObjectName(QStringLiteral("MonVrijeFunKz"));
    m_Tree = new QTreeWidget(this);
    m_Tree->setObjectName(QStringLiteral("tree%1").arg(kTreeId));
    m_Tree->setHeaderHidden(true);
    m_Tree->setRootIsDecorated(true);
    m_Tree->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_Tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_Tree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_Tree->setItemDelegate(new LabelDelegate(this, m_Tree));
    connect(m_Tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem*, QTreeWidgetItem*) { OnSelChanged(); });
    OnCommand(kAdd, [this] { OnAddOverview(); });
    OnCommand(kCopy, [this] { OnCopyOverview(); });
    OnCommand(kDelete, [this] { OnDeleteOverview(); });
    OnCommand(kRename, [this] { OnRenameOverview(); });
}

MonVrijeFunKz::~MonVrijeFunKz() = default;

void MonVrijeFunKz::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    m_Tree->setGeometry(0, 0, event->size().width(), event->size().height());
    m_Tree->raise();
    m_Tree->show();
}

void MonVrijeFunKz::OnDestroy()
{
    m_Timers.KillTimer(kTimerId);
    m_Tree->disconnect(this);
    if (auto* frame = qobject_cast<MonVrijeFunFrm*>(window()))
        frame->SetClosing();
}

void MonVrijeFunKz::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (COrvelixApp* app = GetApp(); app && app->GetMainFrame()) {
        CMainFrame* frame = app->GetMainFrame();
        m_pLog = frame->GetLogfile();
        m_pConnected = frame->GetInstallation();
        m_pLinkState = frame->GetLinkState();
    }
    if (m_pLinkState && *m_pLinkState != 0) {
        m_FillState = 2;
    } else {
        m_FillState = 0;
        m_Timers.SetTimer(kTimerId, kWatchMs);
    }
    FillTree();
}

void MonVrijeFunKz::OnUpdate(CView*, long hint, CObject*)
{
    if (hint != Hint::SessionEnded)
        return;
    m_FillState = 0;
    FillTree();
    OnSelChanged();
    m_Timers.SetTimer(kTimerId, kWatchMs);
}

void MonVrijeFunKz::OnTimer(unsigned id)
{
    if (id != kTimerId)
        return;
    m_Timers.KillTimer(kTimerId);
    if (m_pLinkState && *m_pLinkState == 2 && m_FillState == 0) {
        FillTree();
        OnSelChanged();
        m_FillState = 2;
        return;
    }
    m_Timers.SetTimer(kTimerId, kWatchMs);
}

// ---- filling --------------------------------------------------------------------------------

void MonVrijeFunKz::FillTree()
{
    const QSignalBlocker quiet(m_Tree); // the hint for the new selection is sent by the caller
    m_Tree->clear();
    const bool connected = m_pLinkState && *m_pLinkState != 0 && m_pConnected;
    if (connected) {
        auto* root = new QTreeWidgetItem(m_Tree, {m_pConnected->m_Naam});
        root->setData(0, Qt::UserRole, m_pConnected->m_InstalNr);
        AddOverviews(root);
        root->setExpanded(true);
        return;
    }
    auto* document = qobject_cast<database*>(GetDocument());
    if (!document)
        return;
    datastore::Orvelix_db& rows = document->m_Installations;
    rows.setFilter(QString(), {});
    rows.m_strSort.clear();
    if (!(rows.IsOpen() ? rows.Requery() : rows.Open()))
        return;
    for (; !rows.IsEOF(); rows.MoveNext()) {
        auto* root = new QTreeWidgetItem(m_Tree, {rows.m_Naam});
        root->setData(0, Qt::UserRole, rows.m_InstalNr);
        AddOverviews(root);
    }
}

void MonVrijeFunKz::AddOverviews(QTreeWidgetItem* installation)
{
    datastore::VrijeFunNaam names;
    QString name;
    long id = 0;
    int msgId = 0;
    const int instalNr = installation->data(0, Qt::UserRole).toInt();
    for (bool more = names.FirstName(instalNr, name, id, msgId); more;
         more = names.NextName(name, id, msgId))
        AddChild(installation, name, id);
}

void MonVrijeFunKz::AddChild(QTreeWidgetItem* installation, const QString& name, long id)
{
    auto* item = new QTreeWidgetItem(installation, {name});
    item->setData(0, Qt::UserRole, qlonglong(id));
    item->setFlags(item->flags() | Qt::ItemIsEditable); // installations keep their names
}

// ---- selection ------------------------------------------------------------------------------

void MonVrijeFunKz::SendChosen(const QString& text, int instalNr, long overview)
{
    Update_param param;
    param.a = text;
    param.subsystem = instalNr;
    param.id = int(overview);
    if (CDocument* document = GetDocument())
        document->UpdateAllViews(this, Hint::OverviewChosen, &param);
}

void MonVrijeFunKz::OnSelChanged()
{
    QTreeWidgetItem* item = m_Tree->currentItem();
    if (item) {
        m_SelectedText = item->text(0);
        m_SelectedOverview = item->data(0, Qt::UserRole).toLongLong();
    }
    if (!item || !item->parent()) {
        m_InstallationText.clear();
        m_SelectedInstallation = -1;
        m_SelectedOverview = -1;
        SendChosen(item ? m_SelectedText : QString(), -1, -1);
        m_SelectedText.clear();
        return;
    }
    m_SelectedInstallation = item->parent()->data(0, Qt::UserRole).toInt();
    m_InstallationText = item->parent()->text(0);
    SendChosen(QString(), m_SelectedInstallation, m_SelectedOverview);
}

QTreeWidgetItem* MonVrijeFunKz::InstallationItem() const
{
    return FindTreeItem(*m_Tree, m_InstallationText, nullptr);
}

// ---- commands -------------------------------------------------------------------------------

void MonVrijeFunKz::Log(unsigned msgId, const QString& text1, const QString& text2)
{
    QString out;
    if (m_pLog)
        m_pLog->WriteLog(-1, -1, text1, text2, &out, QString(), msgId);
}

void MonVrijeFunKz::Failure(int msgId)
{
    OverviewFailure::Report(m_pLog, msgId);
}

QString MonVrijeFunKz::FirstFunction(int instalNr)
{
    const QString plain = QStringLiteral("KL:00:00");
    if (instalNr <= 0)
        return plain;
    auto* document = qobject_cast<database*>(GetDocument());
    if (!document || !document->OpenDatabase())
        return QString();
    datastore::Orvelix_db& rows = document->m_Installations;
    rows.setFilter(QStringLiteral("InstalNr = ?"), {instalNr});
    if (!(rows.IsOpen() ? rows.Requery() : rows.Open()) || (rows.IsBOF() && rows.IsEOF()))
        return QString();
    if ((rows.m_Versie < QStringLiteral("5.00") && !IsQM5Installation(&rows)) ||
        rows.m_Hoogste_lan_adress == 1)
        return plain;
    return QString::asprintf("%02d", rows.m_Connect_to_sys_nr) + plain;
}

void MonVrijeFunKz::OnAddOverview()
{
    QTreeWidgetItem* installation = InstallationItem();
    if (!installation && m_InstallationText.isEmpty() && m_SelectedInstallation == -1)
        installation = m_Tree->currentItem();
    if (!installation)
        return;
    const QString name = LoadString(kNewName);
    const int instalNr = installation->data(0, Qt::UserRole).toInt();
    long id = 0;
    int msgId = 0;
    if (!datastore::VrijeFunNaam().AddName(instalNr, name, id, msgId)) {
        Failure(msgId);
        return;
    }
    datastore::VrijeFuncties().AddFunction(id, FirstFunction(instalNr), 1, msgId);
    Log(kAdded, name, installation->text(0));
    AddChild(installation, name, id);
    QTreeWidgetItem* item = installation->child(installation->childCount() - 1);
    installation->setExpanded(true);
    m_Tree->setCurrentItem(item);
    m_Tree->editItem(item);
}

void MonVrijeFunKz::OnCopyOverview()
{
    QTreeWidgetItem* installation = InstallationItem();
    if (!installation || m_InstallationText.isEmpty())
        return;
    const QString name = LoadString(kCopyOf) + QLatin1Char(' ') + m_SelectedText;
    long id = 0;
    int msgId = 0;
    if (!datastore::VrijeFunNaam().AddName(m_SelectedInstallation, name, id, msgId)) {
        Failure(msgId);
        return;
    }
    datastore::VrijeFuncties().CopyList(m_SelectedOverview, id, msgId);
    Log(kCopied, m_SelectedText, m_InstallationText);
    AddChild(installation, name, id);
    QTreeWidgetItem* item = installation->child(installation->childCount() - 1);
    m_Tree->setCurrentItem(item);
    m_Tree->editItem(item);
}

void MonVrijeFunKz::OnDeleteOverview()
{
    QTreeWidgetItem* installation = InstallationItem();
    QTreeWidgetItem* item = m_Tree->currentItem();
    if (!installation || m_InstallationText.isEmpty() || !item || !item->parent())
        return;
    if (MessageBox(FormatString(kAskDelete, {m_SelectedText}), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    int msgId = 0;
    QString error;
    if (!datastore::VrijeFunNaam().DeleteById(m_SelectedOverview, msgId, &error)) {
        Failure(msgId);
        return;
    }
    const QString name = m_SelectedText;
    const QString installationText = m_InstallationText;
    Log(kDeleted, name, installationText);
    delete item;
    m_Tree->setCurrentItem(installation);
    OnSelChanged(); // a deleted current item may have moved the selection already
}

void MonVrijeFunKz::OnRenameOverview()
{
    if (QTreeWidgetItem* item = m_Tree->currentItem(); item && item->parent())
        m_Tree->editItem(item);
}

void MonVrijeFunKz::OnEndLabelEdit(QTreeWidgetItem* item, const QString& text)
{
    if (!item || !item->parent())
        return;
    const QString before = item->text(0);
    if (text == before)
        return;
    int msgId = 0;
    const long id = item->data(0, Qt::UserRole).toLongLong();
    if (!datastore::VrijeFunNaam().Rename(id, text, msgId)) {
        Failure(msgId);
        return;
    }
    const QString installationText = item->parent()->text(0);
    Log(kRenamed, before, FormatString(kRenamedTail, {installationText, text}));
    const QSignalBlocker quiet(m_Tree);
    item->setText(0, text);
    if (item == m_Tree->currentItem())
        m_SelectedText = text;
}

void MonVrijeFunKz::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    QTreeWidgetItem* item = m_Tree->currentItem();
    if (!item || (!item->parent() && item->childCount() > 0))
        return;
    QMenu menu(tr("Overzichtnamen"), this);
    const auto add = [&](const char* text, unsigned id) {
        QAction* action = menu.addAction(QString::fromUtf8(text));
        connect(action, &QAction::triggered, this, [this, id] { OnCmdMsg(id); });
    };
    add("Toevoegen", kAdd);
    add("Verwijderen", kDelete);
    add("Kop\xc3\xaf" "eren", kCopy);
    add("Wijzig naam", kRename);
    menu.exec(event->globalPos());
}
