#pragma once

#include "platform/CView.h"

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class setup;
namespace datastore {
class Orvelix_db;
}

// The left-hand pane of the "Monitoren subgroepen" window: the subsystems and subgroups of the
// connected installation as the database holds them, filled once when the window opens.
// Choosing a subgroup tells the grid pane to poll it (hint 12), choosing a subsystem stops it
// (hint 13); the grid's request to go to the subgroup of an input function (hint 14) selects
// that subgroup here.
class MonSubgrpKz : public platform::CView
{
    Q_OBJECT

public:
    static constexpr int kTreeId = 1271;
    static constexpr int kMaxNodeText = 151;
    static constexpr unsigned kPrint = 32869;

    MonSubgrpKz();
    ~MonSubgrpKz() override;

    void OnInitialUpdate() override;
    void OnUpdate(platform::CView* sender, long hint, platform::CObject* hintObject) override;
    void OnDestroy() override;

    QTreeWidget* tree() const { return m_Tree; }
    // The texts of a subsystem and a subgroup node.
    static QString SubsystemText(const QString& name, int number);
    static QString SubgroupText(const QString& code, const QString& name);

    // Selects the subgroup that a function address names (7 characters: subsystem and
    // subgroup code; otherwise its first five characters are the code); 63423 when it cannot.
    void GoToSubgroup(const QString& address);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool HasSubsystemNodes() const;
    void FillTree();
    void OnSelChanged(QTreeWidgetItem* item);
    void RestartIdleCountdown();
    // The subsystem to search a subgroup code in, by firmware and the tree's selection; 0 when
    // none can be found (and the request may already be handled: `done`).
    int SubsystemForGoTo(const QString& code, bool* done);
    int FindSubsystemOfGroup(const QString& code) const;
    // Selects the first node under `parent` (the root when null) whose text contains the code.
    bool SelectChildWith(QTreeWidgetItem* parent, const QString& code);
    void NotFound();

    QTreeWidget* m_Tree = nullptr;
    setup* m_pSetup = nullptr;
    datastore::Orvelix_db* m_pInstallation = nullptr;
    int* m_pLinkState = nullptr;
    int* m_pIdleCountdown = nullptr;
    QTreeWidgetItem* m_SelectedItem = nullptr;
};
