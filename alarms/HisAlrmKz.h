#pragma once

#include "platform/CView.h"
#include "platform/WindowTimers.h"

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;
class setup;
namespace datastore {
class InstTree;
class Orvelix_db;
} // namespace datastore

// The left-hand pane of the historical alarm window: without a connection every installation of
// the large and QM5 families with its subsystems, with one the connected installation. Choosing
// an item tells the list which installation or subsystem to show (hint 15).
class HisAlrmKz : public platform::CView
{
    Q_OBJECT

public:
    static constexpr int kFormId = 335;
    static constexpr int kTreeId = 1280;
    static constexpr unsigned kTimerId = 1;
    static constexpr int kSelectMs = 10;
    static constexpr unsigned ID_PRINT = 32869;

    HisAlrmKz();
    ~HisAlrmKz() override;

    void OnInitialUpdate() override;
    void OnDestroy() override;

    QTreeWidget* tree() const { return m_Tree; }
    // The subsystem an item without children names: the number after its last blank, for a
    // subsystem item only; 0 for the whole installation.
    static int SubsystemOf(const QTreeWidgetItem* item);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildOffline(datastore::InstTree& query);
    void BuildConnected();
    void OnSelChanged(QTreeWidgetItem* item);
    void OnTimer(unsigned id);
    void RestartIdleCountdown();

    QTreeWidget* m_Tree = nullptr;
    platform::WindowTimers m_Timers;
    setup* m_pSetup = nullptr;
    datastore::Orvelix_db* m_pInstallation = nullptr;
    int* m_pLinkState = nullptr;
    int* m_pIdleCountdown = nullptr;
    QString* m_pSelectedName = nullptr;
    QTreeWidgetItem* m_ToSelect = nullptr;
};
