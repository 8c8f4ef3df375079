#pragma once

#include "installations/InstallationPane.h"

#include <QPersistentModelIndex>
#include <QPointer>

class database;
class QTreeWidget;
class QTreeWidgetItem;
class Update_param;
namespace datastore {
class InstTree;
}

// The document hints for the installation window are sent to, from any window (an overview's
// tree pane puts its own document here while it is open); the tree of the installation window;
// and the entry of the connected installation in it. The connect, disconnect and
// configuration-fetch procedures change the tree through these.
extern QPointer<database> theTreeDocument;
extern QPointer<QTreeWidget> theInstallationTree;
extern QTreeWidgetItem* theConnectedItem;

// The left pane of the installation window: every installation of the database with its
// subsystems and subgroups. Selecting an entry selects the installation the connect command
// connects to and makes the installation form show it; the form's hints rename, add and delete
// entries.
class Inst_kz : public InstallationPane
{
    Q_OBJECT

public:
    static constexpr int kTreeId = 1141;
    static constexpr int kMaxEntryText = 255;

    Inst_kz();
    ~Inst_kz() override;

    void OnInitialUpdate() override;
    void OnUpdate(platform::CView* sender, long hint, platform::CObject* hintObject) override;
    void OnDestroy() override;

    QTreeWidget* tree() const { return m_tree; }

    // "%s  %2d" and "%s %s", the texts of a subsystem and a subgroup entry.
    static QString SubsystemText(const QString& name, int number);
    static QString SubgroupText(const QString& code, const QString& name);
    // The installation entry of an item (the item itself at the top level, else its top-level
    // ancestor) and its subsystem entry (the item at the second level, or its parent at the
    // third); null when there is none.
    static QTreeWidgetItem* InstallationEntry(QTreeWidgetItem* item);
    static QTreeWidgetItem* SubsystemEntry(QTreeWidgetItem* item);
    // A new child entry of `parent` where sorting the children would put it.
    static QTreeWidgetItem* InsertSorted(QTreeWidgetItem* parent, const QString& text);

private:
    database* document() const;
    void RegisterCommands();
    void BuildTree(datastore::InstTree& query);
    void OnSelChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void Rename(long hint, const Update_param* param);
    void ShowConnection();
    void DeleteInstallationEntry();
    void SetTitle(const QString& title);
    void SendToForm(long hint);
    QTreeWidgetItem* previousSelection() const;

    QTreeWidget* m_tree = nullptr;
    QPersistentModelIndex m_previous;
};
