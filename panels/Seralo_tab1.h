#pragma once

#include "platform/CView.h"

#include <array>

class Logfile;
class QTabWidget;
class Seralo_grp;
class setup;
namespace datastore {
class Orvelix_db;
}

// The Seralo panel window: nine tabs, one per Seralo function group MK:00 to MK:08, each
// carrying a page that reads its group. Only the page of the selected tab is shown, so only
// it polls the Seralo. Closing the window switches the link back from the Seralo console.
class Seralo_tab1 : public platform::CView
{
    Q_OBJECT

public:
    static constexpr int kTabId = 1180;
    static constexpr int kGroups = 9;

    Seralo_tab1();
    ~Seralo_tab1() override;

    void OnInitialUpdate() override;
    void OnDestroy() override;

    QTabWidget* Tabs() const { return m_Tab; }
    // The page of a tab; null before the pages exist.
    Seralo_grp* Page(int index) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void RestartIdleCountdown();
    bool FillTabs();
    void CreatePages();
    void OnSelChange(int index);
    void PlacePage(Seralo_grp* page, int width, int height);

    QTabWidget* m_Tab = nullptr;
    setup* m_pSetup = nullptr;
    Logfile* m_pLogfile = nullptr;
    datastore::Orvelix_db* m_pInstallation = nullptr;
    int* m_pSeraloMode = nullptr;
    int* m_pSeraloTableOpen = nullptr;
    int* m_pIdleCountdown = nullptr;
    int m_LastWidth = 0;
    int m_LastHeight = 0;
    int m_Selected = 0;
    std::array<Seralo_grp*, kGroups> m_Pages = {};
};
