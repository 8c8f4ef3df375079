#pragma once

#include "platform/CView.h"
#include "platform/WindowTimers.h"

#include <QString>

class Logfile;
class QTreeWidget;
class QTreeWidgetItem;
namespace datastore {
class Orvelix_db;
}

// The left-hand pane of the "Overzichten" window: the installations with their overviews, where
// overviews are added, copied, renamed and deleted. Without a current connection it lists all
// installations and watches for one; with it only the connected installation. Choosing an
// overview tells the grid pane (hint 25).
class MonVrijeFunKz : public platform::CView
{
    Q_OBJECT

public:
    static constexpr int kTreeId = 1454;
    static constexpr unsigned kTimerId = 1;
    static constexpr int kWatchMs = 950;
    static constexpr unsigned kAdd = 32827;
    static constexpr unsigned kCopy = 32825;
    static constexpr unsigned kDelete = 32878;
    static constexpr unsigned kRename = 32879;

    MonVrijeFunKz();
    ~MonVrijeFunKz() override;

    void OnInitialUpdate() override;
    void OnUpdate(platform::CView* sender, long hint, platform::CObject* hintObject) override;
    void OnDestroy() override;

    QTreeWidget* tree() const { return m_Tree; }
    int fillState() const { return m_FillState; }
    platform::WindowTimers& timers() { return m_Timers; }

    void OnAddOverview();
    void OnCopyOverview();
    void OnDeleteOverview();
    void OnRenameOverview();
    // A label edit ended with `text` typed (not called when it was cancelled).
    void OnEndLabelEdit(QTreeWidgetItem* item, const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnTimer(unsigned id);
    void FillTree();
    void AddOverviews(QTreeWidgetItem* installation);
    void OnSelChanged();
    void SendChosen(const QString& text, int instalNr, long overview);
    QTreeWidgetItem* InstallationItem() const;
    QString FirstFunction(int instalNr);
    // A refused overview row: the message with "overzicht", logged and shown.
    void Failure(int msgId);
    void AddChild(QTreeWidgetItem* installation, const QString& name, long id);
    void Log(unsigned msgId, const QString& text1, const QString& text2);

    QTreeWidget* m_Tree = nullptr;
    platform::WindowTimers m_Timers;
    Logfile* m_pLog = nullptr;
    datastore::Orvelix_db* m_pConnected = nullptr;
    int* m_pLinkState = nullptr;
    QString m_LabelBefore;
    QString m_SelectedText;
    QString m_InstallationText;
    int m_SelectedInstallation = -1;
    long m_SelectedOverview = -1;
    int m_FillState = 0;
};
