#pragma once

#include "platform/WindowTimers.h"
#include "scheduler/AgdSetup.h"
#include "scheduler/CAgendaDoc.h"
#include "scheduler/CAgendaView.h"

#include <QHash>
#include <QMainWindow>
#include <memory>

class QAction;
class QPrinter;
class QToolBar;

namespace platform {
class CStatusBar;
}

namespace scheduler {

// The scheduler's main window: menu and tool bar, the status bar with the running item's
// installation, the line in use and the clock, the settings record, and the view. It is placed
// at the same spot and size every time it is shown, and closes only after the operator has
// confirmed it.
class CMainFrame : public QMainWindow
{
    Q_OBJECT

public:
    // Commands of menu 128 and the tool bar.
    static constexpr unsigned ID_FILE_PRINT = 57607;
    static constexpr unsigned ID_FILE_PRINT_SETUP = 57606;
    static constexpr unsigned ID_APP_EXIT = 57665;
    static constexpr unsigned ID_AGENDA_SETUP = 32771;
    static constexpr unsigned ID_VIEW_LOG = 32772;
    static constexpr unsigned ID_VIEW_TOOLBAR = 59392;
    static constexpr unsigned ID_VIEW_STATUS_BAR = 59393;
    static constexpr unsigned ID_APP_ABOUT = 57664;
    static constexpr unsigned kClockTimer = 1234;
    static constexpr int kClockPane = 3;
    static constexpr QRect kPlacement{10, 5, 760, 565};

    explicit CMainFrame(CAgendaView::LinkPorts ports = {}, QWidget* parent = nullptr);
    ~CMainFrame() override;

    AgdSetup* GetAgdSetup() { return &m_Setup; }
    platform::CStatusBar* GetStatusBar() { return m_StatusBar; }
    int* GetItemRunning() { return &m_ItemRunning; }
    CAgendaView* GetView() { return m_View; }
    CAgendaDoc* GetDocument() { return &m_Document; }
    QAction* action(unsigned id) const { return m_actions.value(id); }

    // The desktop ends the program: the close path without its question; open dialogs are
    // closed first.
    void EndWithoutQuestions();

    // The commands of the application object.
    void OnAppAbout();
    void OnViewLog();
    void OnFilePrintSetup();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

    void OnUpdateClock();
    void OnTimer(unsigned id);

private:
    void BuildMenus();
    void BuildToolBar();
    void UpdateTitle();
    QAction* AddCommand(unsigned id, const QString& text);

    platform::CStatusBar* m_StatusBar;
    QToolBar* m_ToolBar = nullptr;
    AgdSetup m_Setup;
    int m_ItemRunning = 0;
    CAgendaDoc m_Document;
    CAgendaView* m_View;
    platform::WindowTimers m_timers;
    QHash<unsigned, QAction*> m_actions;
    std::unique_ptr<QPrinter> m_printer;
    bool m_closing = false;
    bool m_endNow = false;
};

} // namespace scheduler
