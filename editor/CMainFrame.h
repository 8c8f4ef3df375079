#pragma once

#include "platform/CMDIFrameWnd.h"

#include <QSizeF>
#include <array>
#include <memory>

class QMenu;

namespace platform {
class CProgressCtrl;
class CToolBar;
} // namespace platform

namespace vexdraw {

class CPlanyxDoc;
class CStyleBar;
class CZoomBar;

// The editor's main window: menus 128 (no drawing) and 129 (a drawing active), the main and
// edit-mode tool bars, the style and zoom bars, the status bar with two progress bars, and the
// services the documents and views call.
class CMainFrame : public platform::CMDIFrameWnd
{
    Q_OBJECT
public:
    static constexpr unsigned ID_TOGGLE_EDITMODEBAR = 32788;
    static constexpr unsigned ID_VIEW_TOOLBAR = 59392;
    static constexpr unsigned ID_VIEW_STATUS_BAR = 59393;

    CMainFrame();
    ~CMainFrame() override;

    // Builds menus, bars and status bar; false when a part could not be made.
    bool Create();

    void SetStatusText(const QString& text);
    // Phase 0 hides both bars, 1 places and shows them with the range of bar 1, 2 and 4 set
    // the position of bar 1 and bar 2. Without a phase nothing happens.
    void ShowProgress(int value, const short* phase);
    // Mask bits 1 line colour, 2 fill colour, 4 text colour, 8 background colour, 16 back style:
    // first the defaults of new objects, then the selection. Without a document, the active one.
    void ApplyStyleToDrawing(unsigned mask, CPlanyxDoc* document);
    void OnZoomChosen(CPlanyxDoc* document);
    void UpdateZoomBar(CPlanyxDoc* document);
    // Display over original size in percent, the height deciding when both can; 100 when
    // neither original size is above zero.
    static int ZoomPercent(const QSizeF& original, const QSizeF& display);
    void OnToggleEditModeBar();
    // "Nieuw venster": another window on the active drawing.
    void OnWindowNew();

    CPlanyxDoc* activeDocument() const;

    platform::CToolBar* mainToolBar() const { return m_wndToolBar; }
    platform::CToolBar* editModeBar() const { return m_wndEditModeBar; }
    CStyleBar* styleBar() const { return m_wndStyleBar; }
    CZoomBar* zoomBar() const { return m_wndZoomBar; }
    platform::CProgressCtrl* progressBar(int index) const { return m_progress[std::size_t(index)]; }

    // The menu of that title in the drawing menu (129), made on first use: the drawing commands
    // add their items here.
    QMenu* drawingMenu(const QString& title);
    // The menu bar shows menu 129 while a drawing is active, else menu 128.
    bool showsDrawingMenu() const { return m_showingDrawingMenu; }
    void updateMenu();
    // Adds the command to the menu with its text (a tab and the key name after it) and key.
    QAction* item(QMenu* menu, unsigned id, const QString& text, const QKeySequence& key = {});

protected:
    bool OnClose() override;

private:
    QMenu* fileMenu(bool withDrawing);
    void addRecentFiles(QMenu* menu);
    // The drawing commands' menus (CMainFrameDrawingMenus.cpp).
    void addDrawingMenus();

    platform::CToolBar* m_wndToolBar = nullptr;
    CStyleBar* m_wndStyleBar = nullptr;
    CZoomBar* m_wndZoomBar = nullptr;
    platform::CToolBar* m_wndEditModeBar = nullptr;
    std::array<platform::CProgressCtrl*, 2> m_progress{};
    QList<QMenu*> m_menu128;
    QList<QMenu*> m_menu129;
    bool m_showingDrawingMenu = false;
};

} // namespace vexdraw
