/*
 * Shows installations, their subsystems and their subgroups as a three-level tree and keeps it in
 * step with the form by hints. The tree is filled once from a query; after that a new selection is
 * sent out as the texts of its entries, and renames, additions, deletions and session changes come
 * back through OnUpdate. Entries carry no record key, so an entry is known by its place and its
 * text. The connected entry is held as a plain pointer shared by the whole program, which has to
 * be cleared before that entry is destroyed.
 */
#include "installations/Inst_kz.h"

#include "datastore/DataSource.h"
#include "datastore/InstTree.h"
#include "datastore/Orvelix_db.h"
#include "platform/CMDIChildWnd.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/Update_param.h"
#include "shell/database.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace platform;

QPointer<database> theTreeDocument;
QPointer<QTreeWidget> theInstallationTree;
// A tree item is not a QObject, so unlike the two pointers above this one does not turn null by
// itself. It is reset when its entry is deleted, when the session ends and when the pane goes.
QTreeWidgetItem* theConnectedItem = nullptr;

namespace {

constexpr unsigned kAppTitle = 57344;
constexpr unsigned kConnectedWith = 63343;
constexpr unsigned kCannotOpenDatabase = 63576;
constexpr unsigned kCannotOpen = 63544;

constexpr unsigned kAdd = 32797;
constexpr unsigned kDelete = 32798;
constexpr unsigned kInstallationPage = 32864;
constexpr unsigned kShadowPage = 32863;
constexpr unsigned kPrint = 32869;
constexpr unsigned kExport = 32916;

// Texts are cut to the same length whether an entry is made or renamed, so both ways give the same
// result.
QString entryText(const QString& text)
{
    return text.left(Inst_kz::kMaxEntryText);
}

// The item has no owner yet; the caller has to add it to the tree or to a parent.
QTreeWidgetItem* newEntry(const QString& text)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, entryText(text));
    return item;
}

void setBold(QTreeWidgetItem* item, bool bold = true)
{
    QFont font = item->font(0);
    font.setBold(bold);
    item->setFont(0, font);
}

// 1 for an installation entry, 2 for a subsystem, 3 for a subgroup.
int level(const QTreeWidgetItem* item)
{
    // Counts the entry itself and its parents, so a null entry gives 0 and matches none of the
    // levels.
    int n = 0;
    for (; item; item = item->parent())
        ++n;
    return n;
}

// Accepts 0 to 999; a row with another number gets no subsystem entry.
bool validSubsystem(int number)
{
    return number >= 0 && number < 1000;
}

} // namespace

Inst_kz::Inst_kz()
{
    setObjectName(QStringLiteral("280"));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QString::number(kTreeId));
    m_tree->setColumnCount(1);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setItemsExpandable(true);
    m_tree->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setContextMenuPolicy(Qt::NoContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);

    WatchActivity();
    // Connected before the tree is filled, so selecting the first entry in OnInitialUpdate already
    // reaches the form.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &Inst_kz::OnSelChanged);
    RegisterCommands();
}

Inst_kz::~Inst_kz() = default;

database* Inst_kz::document() const
{
    return static_cast<database*>(GetDocument());
}

// The number is padded to two places after two spaces: Hal with number 5 gives "Hal   5", and with
// number 12 "Hal  12".
QString Inst_kz::SubsystemText(const QString& name, int number)
{
    return entryText(QStringLiteral("%1  %2").arg(name).arg(number, 2));
}

QString Inst_kz::SubgroupText(const QString& code, const QString& name)
{
    return entryText(QStringLiteral("%1 %2").arg(code, name));
}

// Climbs to the top-level entry from any depth; null gives null.
QTreeWidgetItem* Inst_kz::InstallationEntry(QTreeWidgetItem* item)
{
    while (item && item->parent())
        item = item->parent();
    return item;
}

QTreeWidgetItem* Inst_kz::InsertSorted(QTreeWidgetItem* parent, const QString& text)
{
    QTreeWidgetItem* item = newEntry(text);
    int at = 0;
    // Moves past entries that are equal, so a duplicate lands behind the one already there: B put
    // into A, B, C goes to index 2.
    while (at < parent->childCount() && !(*item < *parent->child(at)))
        ++at;
    parent->insertChild(at, item);
    return item;
}

// A subgroup leads to its parent. An installation entry gives null, since it does not say which of
// its subsystems is meant.
QTreeWidgetItem* Inst_kz::SubsystemEntry(QTreeWidgetItem* item)
{
    switch (level(item)) {
    case 2:
        return item;
    case 3:
        return item->parent();
    default:
        return nullptr;
    }
}

// Each command is passed on as a hint and the form does the work. Print has no enabling rule here,
// as the form itself says when there is nothing to print.
void Inst_kz::RegisterCommands()
{
    const auto sends = [this](unsigned id, long hint) {
        OnCommand(id, [this, hint] { SendToForm(hint); });
    };
    sends(kAdd, Hint::AddInstallation);
    sends(kDelete, Hint::DeleteInstallation);
    sends(kInstallationPage, Hint::ShowInstallationPage);
    sends(kShadowPage, Hint::ShowShadowPage);
    sends(kPrint, Hint::PrintPane);
    sends(kExport, Hint::ExportFunctions);

    // These read the state when the menu is updated, not when the commands are registered. The
    // handlers below hold copies of them, because the local ones are gone once this function
    // returns.
    const auto page = [this] { return *m_state.installationPage; };
    const auto count = [this] { return *m_state.installationCount; };
    OnUpdateCommand(kAdd,
                    [=, this](CCmdUI& ui) { ui.Enable(page() == 0 && !m_state.connected()); });
    // Adding and deleting are possible only on the installation page and without a connection;
    // deleting also needs an installation to delete.
    OnUpdateCommand(kDelete, [=, this](CCmdUI& ui) {
        ui.Enable(page() == 0 && !m_state.connected() && count() > 0);
    });
    OnUpdateCommand(kShadowPage, [=](CCmdUI& ui) { ui.Enable(page() == 0 && count() > 0); });
    OnUpdateCommand(kInstallationPage, [=](CCmdUI& ui) { ui.Enable(page() == 1 && count() > 0); });
    OnUpdateCommand(kExport, [=](CCmdUI& ui) { ui.Enable(page() == 1 && count() > 0); });
}

void Inst_kz::SendToForm(long hint)
{
    // The pane sends, so only the form reacts.
    Update_param param;
    SendHint(hint, param);
}

// The title is kept in two places, the document and the frame window, and either may be absent.
void Inst_kz::SetTitle(const QString& title)
{
    if (GetDocument())
        GetDocument()->SetTitle(title);
    if (CMDIChildWnd* frame = GetParentFrame())
        frame->setWindowTitle(title);
}

// Publishes the document and the tree first, then opens the database and fills the tree. When
// either cannot be opened the pane stays empty but usable for later hints.
void Inst_kz::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    m_state.RestartIdleCountdown();
    theTreeDocument = document();
    theInstallationTree = m_tree;
    SetTitle(LoadString(kAppTitle));

    database* doc = document();
    if (!doc || !doc->OpenDatabase()) {
        // The document has shown the driver's reason; the hint on the ODBC link helps only there.
        if (datastore::DataSource::current()->isOdbc())
            MessageBox(LoadString(kCannotOpenDatabase), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    datastore::InstTree& query = doc->m_Tree;
    if (!query.IsOpen() && !query.Open()) {
        MessageBox(query.failureText(kCannotOpen, query.sourceName()), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    BuildTree(query);
    query.Close();
    // Setting the current entry fires OnSelChanged, and that is what makes the form show the first
    // installation.
    if (QTreeWidgetItem* first = m_tree->topLevelItem(0))
        m_tree->setCurrentItem(first);
}

// Three nested loops share one cursor: the outer makes an installation, the middle a subsystem and
// the inner its subgroups. Rows of one installation, and within it of one subsystem, must follow
// each other, or the same entry would be made twice. An empty name in the first row leaves the
// tree empty.
void Inst_kz::BuildTree(datastore::InstTree& q)
{
    bool onRow = q.MoveFirst();
    if (!onRow || q.m_Naam.isEmpty())
        return;
    while (onRow) {
        const int number = q.m_InstalNr;
        QTreeWidgetItem* installation = newEntry(q.m_Naam);
        m_tree->addTopLevelItem(installation);
        ++*m_state.installationCount;
        if (number == m_state.installation->m_InstalNr)
            setBold(installation);
        // Starts empty for each installation, so a subgroup can never land under a subsystem of
        // the one before.
        QTreeWidgetItem* subsystem = nullptr;
        while (onRow && q.m_InstalNr == number) {
            const int subsysNr = q.m_SubsysNr;
            // In row order, as the configuration fetch adds them: the same tree after a
            // restart as before it.
            if (validSubsystem(subsysNr)) {
                subsystem = newEntry(SubsystemText(q.m_SubsysNaam, subsysNr));
                installation->addChild(subsystem);
            }
            while (onRow && q.m_InstalNr == number && q.m_SubsysNr == subsysNr) {
                // For subsystems 1 to 999 a subgroup without a name still gets an entry showing
                // its code. For subsystem 0 a nameless row adds none.
                const bool named =
                    !q.m_SubGroepNaam.isEmpty() || (subsysNr >= 1 && subsysNr <= 999);
                if (named && subsystem)
                    subsystem->addChild(
                        newEntry(SubgroupText(q.m_SubGroepVlmID, q.m_SubGroepNaam)));
                // The only place that moves the cursor. Each loop tests onRow before it reads a
                // column, so nothing is read past the last row.
                onRow = q.MoveNext();
            }
        }
    }
}

// The index is persistent, so it follows its entry when others are inserted or removed, and turns
// invalid when the entry itself goes.
QTreeWidgetItem* Inst_kz::previousSelection() const
{
    return m_previous.isValid() ? m_tree->itemFromIndex(m_previous) : nullptr;
}

// Sends the texts of the selected path to the other views: installation in a, subsystem in b,
// subgroup in c, with the deeper ones left empty when a higher entry is selected.
void Inst_kz::OnSelChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    m_state.RestartIdleCountdown();
    // Stored before the hint goes out, because a save of the entry just left answers with an
    // implicit rename, and Rename then looks up that entry here.
    m_previous =
        previous ? QPersistentModelIndex(m_tree->indexFromItem(previous)) : QPersistentModelIndex();
    if (!current)
        return;
    QTreeWidgetItem* installation = InstallationEntry(current);
    Update_param param;
    param.a = installation->text(0);
    const int depth = level(current);
    if (depth >= 2)
        param.b = SubsystemEntry(current) ? SubsystemEntry(current)->text(0) : QString();
    if ((depth == 3 && current->childCount() == 0) || depth > 3)
        param.c = current->text(0);
    // Tells the receivers with 1 that the selection moved within the same installation, and with 0
    // that another one was chosen or that there was no previous entry.
    param.flag = previous && installation == InstallationEntry(previous) ? 1 : 0;
    *m_state.selectedName = param.a;
    if (GetDocument())
        GetDocument()->UpdateAllViews(this, Hint::InstallationSelected, &param);
}

void Inst_kz::OnUpdate(CView*, long hint, CObject* hintObject)
{
    m_state.RestartIdleCountdown();
    // Null when the hint carries no object or one of another type, so the cases below test it
    // before use.
    const auto* param = dynamic_cast<const Update_param*>(hintObject);
    switch (hint) {
    // These ask the form to save and change nothing in the tree; without this case they would
    // reach the default and refresh the connection display.
    case Hint::SaveInstallation:
    case Hint::SaveSubsystem:
    case Hint::SaveSubgroup:
        return;
    case Hint::InstallationRenamedImplicitly:
    case Hint::InstallationSaved:
    case Hint::SubsystemRenamedImplicitly:
    case Hint::SubsystemSaved:
    case Hint::SubgroupRenamedImplicitly:
    case Hint::SubgroupSaved:
        Rename(hint, param);
        return;
    case Hint::ConfigurationRead:
        // The name read from the installation goes to the connected entry, which need not be the
        // selected one.
        if (param && !param->a.isEmpty() && theConnectedItem)
            theConnectedItem->setText(0, entryText(param->a));
        return;
    case Hint::InstallationAdded:
        if (param && !param->a.isEmpty()) {
            QTreeWidgetItem* item = newEntry(param->a);
            m_tree->addTopLevelItem(item);
            // Selecting the new entry runs OnSelChanged, so the form moves to it at once.
            m_tree->setCurrentItem(item);
        }
        return;
    case Hint::InstallationDeleted:
        if (param && !param->a.isEmpty())
            DeleteInstallationEntry();
        return;
    case Hint::SessionEnded:
        // The pointer is shared, so only an entry of this pane's own tree is reset here.
        if (theConnectedItem && theConnectedItem->treeWidget() == m_tree) {
            setBold(theConnectedItem, false);
            theConnectedItem = nullptr;
        }
        ShowConnection();
        return;
    default:
        ShowConnection();
        return;
    }
}

void Inst_kz::Rename(long hint, const Update_param* param)
{
    if (!param)
        return;
    // The form sends the new text where the entry's text travels: the installation's in the
    // first text, the subsystem's in the second, the subgroup's in the third.
    const bool installation =
        hint == Hint::InstallationRenamedImplicitly || hint == Hint::InstallationSaved;
    const bool subsystem = hint == Hint::SubsystemRenamedImplicitly || hint == Hint::SubsystemSaved;
    const QString& text = installation ? param->a : subsystem ? param->b : param->c;
    if (text.isEmpty())
        return;
    const bool saved = hint == Hint::InstallationSaved || hint == Hint::SubsystemSaved ||
                       hint == Hint::SubgroupSaved;
    // After an explicit save the changed entry is still the current one. After an implicit save
    // the selection has already moved, so the entry that was left gets the new text.
    QTreeWidgetItem* item = saved ? m_tree->currentItem() : previousSelection();
    if (saved)
        m_previous = QPersistentModelIndex();
    // The entry may lie deeper than the renamed part: with a subgroup selected, a new installation
    // name goes to its top-level entry.
    if (installation)
        item = InstallationEntry(item);
    else if (subsystem)
        item = SubsystemEntry(item);
    if (item)
        item->setText(0, entryText(text));
}

// Order is what keeps this right: drop the connection pointer, move the selection, forget the
// previous entry, and only then destroy the item.
void Inst_kz::DeleteInstallationEntry()
{
    QTreeWidgetItem* entry = InstallationEntry(m_tree->currentItem());
    if (!entry)
        return;
    if (theConnectedItem && InstallationEntry(theConnectedItem) == entry)
        theConnectedItem = nullptr;
    // The selection moves on to the next installation (or the one before) while the entry still
    // exists, so the form shows that one.
    const int index = m_tree->indexOfTopLevelItem(entry);
    QTreeWidgetItem* next = m_tree->topLevelItem(index + 1);
    // An index outside the list gives null, so deleting the only installation leaves no next entry
    // and the selection is not moved here.
    if (!next)
        next = m_tree->topLevelItem(index - 1);
    if (next)
        m_tree->setCurrentItem(next);
    // Moving the selection has just made the doomed entry, or one below it, the previous one, so
    // it is forgotten before a rename can look for it.
    if (m_previous.isValid() && InstallationEntry(previousSelection()) == entry)
        m_previous = QPersistentModelIndex();
    // Taking the item out hands it to the caller, so it is deleted here, its subsystems and
    // subgroups with it.
    delete m_tree->takeTopLevelItem(index);
}

// With a connection the current installation is taken as the connected one, so it has to be called
// while that one is selected. Without a connection, a name or a selection, the title goes back to
// the application's.
void Inst_kz::ShowConnection()
{
    QTreeWidgetItem* entry = InstallationEntry(m_tree->currentItem());
    if (!m_state.installation->m_Naam.isEmpty() && m_state.connected() && entry) {
        theConnectedItem = entry;
        setBold(entry);
        SetTitle(LoadString(kConnectedWith) + QLatin1Char(' ') + entry->text(0));
    } else if (GetDocument() && !GetDocument()->GetTitle().isEmpty()) {
        SetTitle(LoadString(kAppTitle));
    }
}

// The shared pointers are cleared only if they belong to this pane's tree, so those set by another
// pane stay valid.
void Inst_kz::OnDestroy()
{
    if (theConnectedItem && theConnectedItem->treeWidget() == m_tree)
        theConnectedItem = nullptr;
    if (theInstallationTree == m_tree)
        theInstallationTree = nullptr;
}
