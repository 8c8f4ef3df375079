/*
 * Builds the editor's main window and serves the documents and views that call it. Create makes
 * two sets of menus, the bars, the status panes and the command handlers; updateMenu then picks
 * the menu set and the title by the active document, again whenever another subwindow is
 * activated. Menus and tool bars share one action per command id, so a text, icon or shortcut set
 * in one place holds in the others. The style, zoom and progress calls use bars that are null
 * until Create has run.
 */
#include "editor/CMainFrame.h"

#include "drawing/DrawingControl.h"
#include "editor/CChildFrame.h"
#include "editor/CPlanyxApp.h"
#include "editor/CPlanyxDoc.h"
#include "editor/CStyleBar.h"
#include "editor/CZoomBar.h"
#include "editor/ModeBarPictures.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CView.h"
#include "platform/CMultiDocTemplate.h"
#include "platform/CProgressCtrl.h"
#include "platform/CStatusBar.h"
#include "platform/CToolBar.h"
#include "platform/IconTheme.h"
#include "platform/StringTable.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

namespace vexdraw {

namespace {

constexpr unsigned ID_WINDOW_NEW = 57648;
constexpr unsigned ID_WINDOW_ARRANGE = 57649;
constexpr unsigned ID_WINDOW_CASCADE = 57650;
constexpr unsigned ID_WINDOW_TILE_HORZ = 57651;
constexpr unsigned ID_EDIT_COPY = 57634;
constexpr unsigned ID_EDIT_CUT = 57635;
constexpr unsigned ID_EDIT_PASTE = 57637;
constexpr unsigned ID_FILE_PRINT = 57607;
constexpr unsigned ID_FILE_PRINT_PREVIEW = 57609;
constexpr unsigned ID_INDICATOR_CAPS = 59137;
constexpr unsigned ID_INDICATOR_NUM = 59138;
constexpr unsigned ID_INDICATOR_SCRL = 59139;
constexpr unsigned IDS_IDLE = 57345;
constexpr unsigned IDS_APP_TITLE = 57344;

} // namespace

CMainFrame::CMainFrame()
{
    if (CPlanyxApp* app = App())
        app->m_pMainFrame = this;
}

CMainFrame::~CMainFrame()
{
    // Going without asking: whoever ends the program asked to save already.
    if (CPlanyxApp* app = App()) {
        for (const auto& docTemplate : app->templates()) {
            for (platform::CDocument* document : docTemplate->documents())
                document->SetModifiedFlag(false);
        }
        // If another frame has registered itself since, its pointer must stay.
        if (app->m_pMainFrame == this)
            app->m_pMainFrame = nullptr;
    }
}

QAction* CMainFrame::item(QMenu* menu, unsigned id, const QString& text, const QKeySequence& key)
{
    QAction* action = commandAction(id);
    // Drops the key name after the tab, as the shortcut itself is set below: "&Nieuw ...\tCtrl+N"
    // gives "&Nieuw ...".
    action->setText(text.section(QLatin1Char('\t'), 0, 0));
    // Both file menus pass the same ids, so the second call finds the shortcut set and leaves it.
    // Adding the action to the window as well keeps the key working while its menu is off the menu
    // bar.
    if (!key.isEmpty() && action->shortcut().isEmpty()) {
        action->setShortcut(key);
        addAction(action);
    }
    menu->addAction(action);
    return action;
}

void CMainFrame::addRecentFiles(QMenu* menu)
{
    for (int i = 0; i < CPlanyxApp::kRecentFiles; ++i) {
        QAction* action = commandAction(CPlanyxApp::ID_FILE_MRU_FILE1 + unsigned(i));
        menu->addAction(action);
    }
    // The entries show the list as it stands whenever the menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        const QStringList files = App() ? App()->recentFiles() : QStringList();
        for (int i = 0; i < CPlanyxApp::kRecentFiles; ++i) {
            QAction* action = commandAction(CPlanyxApp::ID_FILE_MRU_FILE1 + unsigned(i));
            // The first entry stays visible with an empty list, to carry the placeholder text.
            // With two files, entries 0 and 1 show them as "&1" and "&2" and the rest are hidden.
            action->setVisible(i < files.size() || i == 0);
            action->setText(i < files.size() ? QStringLiteral("&%1 %2").arg(i + 1).arg(files[i])
                                             : QStringLiteral("Laatste gebruikte bestanden"));
        }
    });
}

QMenu* CMainFrame::fileMenu(bool withDrawing)
{
    auto* menu = new QMenu(QStringLiteral("&Bestand"), this);
    item(menu, platform::CWinApp::ID_FILE_NEW, QStringLiteral("&Nieuw ...\tCtrl+N"), QKeySequence(Qt::CTRL | Qt::Key_N));
    item(menu, platform::CWinApp::ID_FILE_OPEN, QStringLiteral("&Open...\tCtrl+O"), QKeySequence(Qt::CTRL | Qt::Key_O));
    if (withDrawing) {
        item(menu, CPlanyxDoc::ID_FILE_CLOSE, QStringLiteral("&Sluiten"));
        item(menu, CPlanyxDoc::ID_FILE_SAVE, QStringLiteral("&Bewaren\tCtrl+S"), QKeySequence(Qt::CTRL | Qt::Key_S));
        item(menu, CPlanyxDoc::ID_FILE_SAVE_AS, QStringLiteral("Bewaren &als..."));
        menu->addSeparator();
        item(menu, CPlanyxDoc::ID_INSERT_PICTURE, QStringLiteral("Voeg figuur in\tAlt+O"), QKeySequence(Qt::ALT | Qt::Key_O));
        item(menu, CPlanyxDoc::ID_FILE_MERGE, QStringLiteral("&Samenvoegen...\tCtrl+M"), QKeySequence(Qt::CTRL | Qt::Key_M));
        menu->addSeparator();
        item(menu, ID_FILE_PRINT, QStringLiteral("&Print...\tCtrl+P"), QKeySequence(Qt::CTRL | Qt::Key_P));
        item(menu, ID_FILE_PRINT_PREVIEW, QStringLiteral("Afdruk &voorbeeld"));
    }
    item(menu, platform::CWinApp::ID_FILE_PRINT_SETUP, QStringLiteral("P&rint instellingen..."));
    menu->addSeparator();
    addRecentFiles(menu);
    menu->addSeparator();
    item(menu, platform::CWinApp::ID_APP_EXIT, QStringLiteral("A&fsluiten"));
    watchMenu(menu);
    return menu;
}

// Finds a menu by its exact title, ampersand included, so a title already in menu 129, such as
// "&Toon", gives back that menu and not a second one. A new menu goes in three places from the
// end: with the five menus Create appends, that is index 2, right after "&Invoegen", and later
// ones follow in order of first use.
QMenu* CMainFrame::drawingMenu(const QString& title)
{
    for (QMenu* menu : std::as_const(m_menu129)) {
        if (menu->title() == title)
            return menu;
    }
    auto* menu = new QMenu(title, this);
    watchMenu(menu);
    // Before "Toon", "Venster" and "Help".
    m_menu129.insert(std::max<qsizetype>(1, m_menu129.size() - 3), menu);
    updateMenu();
    return menu;
}

bool CMainFrame::Create()
{
    setWindowTitle(platform::LoadString(IDS_APP_TITLE));

    // Menu 128, no drawing open.
    m_menu128.append(fileMenu(false));
    auto* view128 = new QMenu(QStringLiteral("&Toon"), this);
    item(view128, ID_VIEW_TOOLBAR, QStringLiteral("&Toolbar"));
    item(view128, ID_VIEW_STATUS_BAR, QStringLiteral("&Status Bar"));
    watchMenu(view128);
    m_menu128.append(view128);
    // One help menu object goes into both lists; updateMenu shows one list at a time.
    auto* help128 = new QMenu(QStringLiteral("&Help"), this);
    item(help128, CPlanyxApp::ID_APP_ABOUT, QStringLiteral("&Info deraze revivuduradi..."));
    m_menu128.append(help128);

    // Menu 129, a drawing active.
    m_menu129.append(fileMenu(true));
    auto* insert = new QMenu(QStringLiteral("&Invoegen"), this);
    item(insert, CPlanyxDoc::ID_INSERT_PICTURE_FILE, QStringLiteral("Figuur uit bestand ..."));
    item(insert, CPlanyxDoc::ID_INSERT_PICTURE_WEB, QStringLiteral("Figuur van Web ..."));
    watchMenu(insert);
    m_menu129.append(insert);
    auto* view129 = new QMenu(QStringLiteral("&Toon"), this);
    item(view129, ID_VIEW_TOOLBAR, QStringLiteral("&Toolbar"));
    item(view129, ID_VIEW_STATUS_BAR, QStringLiteral("&Status Bar"));
    item(view129, ID_TOGGLE_EDITMODEBAR, QStringLiteral("&Wijzig mode"));
    watchMenu(view129);
    m_menu129.append(view129);
    auto* window = new QMenu(QStringLiteral("&Venster"), this);
    item(window, ID_WINDOW_NEW, QStringLiteral("&Nieuw venster"));
    item(window, ID_WINDOW_CASCADE, QStringLiteral("&Achterelkaar"));
    item(window, ID_WINDOW_TILE_HORZ, QStringLiteral("&Tile"));
    item(window, ID_WINDOW_ARRANGE, QStringLiteral("&Arrange Icons"));
    watchMenu(window);
    setWindowMenu(window);
    m_menu129.append(window);
    m_menu129.append(help128);
    // Follows the appends above, since drawingMenu counts back from the end of the list to place a
    // new menu.
    addDrawingMenus();

    // The main tool bar and the edit-mode bar; the style and zoom bars after them.
    m_wndToolBar = addCommandToolBar(QStringLiteral("Tools"),
                                     {platform::CWinApp::ID_FILE_NEW, platform::CWinApp::ID_FILE_OPEN,
                                      CPlanyxDoc::ID_FILE_SAVE, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0,
                                      ID_FILE_PRINT});
    const std::pair<unsigned, const char*> pictures[] = {
        {platform::CWinApp::ID_FILE_NEW, "document-new"}, {platform::CWinApp::ID_FILE_OPEN, "document-open"},
        {CPlanyxDoc::ID_FILE_SAVE, "document-save"},      {ID_EDIT_CUT, "edit-cut"},
        {ID_EDIT_COPY, "edit-copy"},                      {ID_EDIT_PASTE, "edit-paste"},
        {ID_FILE_PRINT, "document-print"}};
    for (const auto& [id, name] : pictures) {
        commandAction(id)->setIcon(platform::IconTheme::icon(QString::fromLatin1(name)));
        // Texts given by the menus stay; an action without one takes the second line of its
        // string, after the first newline. The mode buttons below take the first line instead.
        if (commandAction(id)->text().isEmpty())
            commandAction(id)->setText(platform::LoadString(id).section(QLatin1Char('\n'), 1, 1));
    }

    const QList<unsigned> modes{850, 861, 863, 32773, 32774, 0,   851, 865, 852, 853, 854,
                                855, 856, 857, 858,   880,   859, 881, 860, 862, 0,   866};
    m_wndEditModeBar = addCommandToolBar(QStringLiteral("Modes"), modes);
    m_wndEditModeBar->setObjectName(QStringLiteral("107"));
    for (unsigned id : modes) {
        // 0 is no command, so it gets neither text nor icon.
        if (id == 0)
            continue;
        if (commandAction(id)->text().isEmpty())
            commandAction(id)->setText(platform::LoadString(id).section(QLatin1Char('\n'), 0, 0));
        commandAction(id)->setIcon(ModeBarPictures::icon(id));
    }
    m_wndStyleBar = new CStyleBar(this);
    addToolBar(Qt::TopToolBarArea, m_wndStyleBar);
    m_wndZoomBar = new CZoomBar(this);
    addToolBar(Qt::TopToolBarArea, m_wndZoomBar);

    statusPanes()->SetIndicators({ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL});
    SetMessageText(platform::LoadString(IDS_IDLE));
    // The bars are children of the status bar without a place in a layout; ShowProgress sizes them
    // when they are needed. Both get the same object name, so progressBar(index) is the way to
    // tell them apart.
    for (auto& bar : m_progress) {
        bar = new platform::CProgressCtrl(statusPanes());
        bar->setObjectName(QStringLiteral("741"));
        bar->setTextVisible(false);
        bar->setGeometry(QRect());
        bar->hide();
    }

    OnCommand(ID_VIEW_TOOLBAR, [this] { m_wndToolBar->setVisible(!m_wndToolBar->isVisible()); });
    OnUpdateCommand(ID_VIEW_TOOLBAR, [this](platform::CCmdUI& ui) { ui.SetCheck(m_wndToolBar->isVisible()); });
    OnCommand(ID_VIEW_STATUS_BAR, [this] { statusPanes()->setVisible(!statusPanes()->isVisible()); });
    OnUpdateCommand(ID_VIEW_STATUS_BAR, [this](platform::CCmdUI& ui) { ui.SetCheck(statusPanes()->isVisible()); });
    OnCommand(ID_TOGGLE_EDITMODEBAR, [this] { OnToggleEditModeBar(); });
    OnUpdateCommand(ID_TOGGLE_EDITMODEBAR, [this](platform::CCmdUI& ui) { ui.SetCheck(m_wndEditModeBar->isVisible()); });
    OnCommand(ID_WINDOW_NEW, [this] { OnWindowNew(); });
    OnCommand(ID_WINDOW_CASCADE, [this] { MDICascade(); });
    OnCommand(ID_WINDOW_TILE_HORZ, [this] { mdiArea()->tileSubWindows(); });
    OnCommand(platform::CWinApp::ID_APP_EXIT, [this] { close(); });
    for (int i = 0; i < CPlanyxApp::kRecentFiles; ++i) {
        const unsigned id = CPlanyxApp::ID_FILE_MRU_FILE1 + unsigned(i);
        // i is copied, as the loop is over when the handler runs. With an empty list the
        // placeholder entry is disabled, since 0 < 0 fails.
        OnUpdateCommand(id, [i](platform::CCmdUI& ui) {
            ui.Enable(App() && i < App()->recentFiles().size());
        });
    }

    // The signal also comes, with a null window, when no subwindow is active any more, which lets
    // menu 128 come back.
    connect(mdiArea(), &QMdiArea::subWindowActivated, this, [this] { updateMenu(); });
    updateMenu();
    RunUpdatePass();
    return true;
}

void CMainFrame::updateMenu()
{
    const bool drawing = activeDocument() != nullptr;
    m_showingDrawingMenu = drawing;
    // Clearing takes the menus off the bar without deleting them: the window is their parent, and
    // both lists keep their pointers for the next switch.
    menuBar()->clear();
    for (QMenu* menu : drawing ? m_menu129 : m_menu128)
        menuBar()->addMenu(menu);
    if (CPlanyxDoc* document = activeDocument())
        setWindowTitle(platform::LoadString(IDS_APP_TITLE) + QStringLiteral(" - ") + document->GetTitle());
    else
        setWindowTitle(platform::LoadString(IDS_APP_TITLE));
}

// Null without an active child window, and also when its document is of another class, as
// qobject_cast then fails.
CPlanyxDoc* CMainFrame::activeDocument() const
{
    platform::CMDIChildWnd* child = MDIGetActive();
    return child ? qobject_cast<CPlanyxDoc*>(child->GetActiveDocument()) : nullptr;
}

void CMainFrame::SetStatusText(const QString& text)
{
    if (text.isEmpty())
        return;
    SetMessageText(text);
    // Paints at once, so the message shows during long work that does not return to the event
    // loop.
    statusPanes()->repaint();
}

// What value means depends on the phase: the maximum of the upper bar in phase 1, a position in 2
// and 4. The lower bar has a fixed range, so its positions run from 0 to 30.
void CMainFrame::ShowProgress(int value, const short* phase)
{
    if (!phase)
        return;
    switch (*phase) {
    case 0:
        for (auto* bar : m_progress)
            bar->hide();
        break;
    case 1: {
        const QRect area = statusPanes()->rect();
        // The upper bar gets the first half, the lower one the second. The division rounds down,
        // so a height of 21 gives two bars of 10 and leaves one row free.
        const int half = area.height() / 2;
        m_progress[0]->setGeometry(area.left(), area.top(), area.width(), half);
        m_progress[1]->setGeometry(area.left(), area.top() + half, area.width(), half);
        for (auto* bar : m_progress) {
            bar->show();
            bar->raise();
        }
        m_progress[0]->SetRange(0, value);
        m_progress[1]->SetRange(0, 30);
        break;
    }
    case 2:
        m_progress[0]->SetPos(value);
        break;
    case 4:
        m_progress[1]->SetPos(value);
        break;
    default:
        break;
    }
}

// The mask chooses which properties to set and the style bar gives their values: mask 5 sets line
// and text colour and leaves the other properties alone. Each bit has its own test, so bits
// combine freely.
void CMainFrame::ApplyStyleToDrawing(unsigned mask, CPlanyxDoc* document)
{
    if (!document)
        document = activeDocument();
    if (!document || !document->control())
        return;
    DrawingControl* control = document->control();
    for (ObjectTarget target : {ObjectTarget::NewObjects, ObjectTarget::Selection}) {
        if (mask & 1)
            control->setTargetProperty(target, ObjectProperty::LineColor, m_wndStyleBar->GetLineColor());
        if (mask & 2)
            control->setTargetProperty(target, ObjectProperty::FillColor, m_wndStyleBar->GetFillColor());
        if (mask & 4)
            control->setTargetProperty(target, ObjectProperty::TextColor, m_wndStyleBar->GetTextColor());
        if (mask & 8)
            control->setTargetProperty(target, ObjectProperty::BackgroundColor, m_wndStyleBar->GetBackColor());
        if (mask & 16)
            control->setTargetProperty(target, ObjectProperty::BackgroundOpaque, m_wndStyleBar->backStyle() != 0);
    }
}

// Scales the drawing's own pixel size, not the size on display, so percentages do not pile up: 800
// by 600 at 50 becomes 400 by 300, and choosing 50 again gives the same.
void CMainFrame::OnZoomChosen(CPlanyxDoc* document)
{
    if (!document)
        document = activeDocument();
    if (!document || !document->control())
        return;
    DrawingControl* control = document->control();
    const float percent = float(m_wndZoomBar->GetZoomPercent());
    control->setSizeMode(SizeMode::Display);
    const QSizeF original = control->pixelSize();
    control->setDisplaySize(QSizeF(float(original.width()) * percent / 100.0f,
                                   float(original.height()) * percent / 100.0f));
    // Reads the size back from the control, so the bar shows the zoom that was really set.
    UpdateZoomBar(document);
}

void CMainFrame::UpdateZoomBar(CPlanyxDoc* document)
{
    if (!document)
        document = activeDocument();
    if (!document || !document->control())
        return;
    DrawingControl* control = document->control();
    const QSizeF original = control->pixelSize();
    // Without a display size the drawing counts as shown at its own size, which gives 100.
    const QSizeF display = control->displaySize().isEmpty() ? original : control->displaySize();
    m_wndZoomBar->SetZoomPercent(ZoomPercent(original, display));
}

// The height is worked out last and replaces the width's result: 800 by 600 shown at 400 by 450
// gives 50, then 75. The tests for above zero prevent a division by zero, and the fraction is cut,
// so 66.7 becomes 66.
int CMainFrame::ZoomPercent(const QSizeF& original, const QSizeF& display)
{
    double percent = 100;
    if (original.width() > 0)
        percent = display.width() * 100 / original.width();
    if (original.height() > 0)
        percent = display.height() * 100 / original.height();
    return int(percent);
}

void CMainFrame::OnWindowNew()
{
    CPlanyxDoc* document = activeDocument();
    platform::CMultiDocTemplate* docTemplate = document ? document->GetDocTemplate() : nullptr;
    if (!docTemplate)
        return;
    auto* frame = new CChildFrame;
    if (!frame->OnCreateClient(docTemplate, document)) {
        // The frame has no parent yet, so it must be deleted here when it fails; after
        // addSubWindow the area owns it.
        delete frame;
        return;
    }
    frame->setWindowTitle(document->GetTitle());
    mdiArea()->addSubWindow(frame);
    frame->OpenInArea(false, false);
    frame->show();
    // Runs for the views of the new frame alone, once it is shown; views in other windows on the
    // same drawing are not called.
    for (platform::CView* view : frame->views())
        view->OnInitialUpdate();
}

void CMainFrame::OnToggleEditModeBar()
{
    m_wndEditModeBar->setVisible(!m_wndEditModeBar->isVisible());
}

// Asks about the drawings in all subwindows before clearing a flag: one refusal returns false,
// with the remaining drawings not asked about.
bool CMainFrame::OnClose()
{
    for (QMdiSubWindow* window : mdiArea()->subWindowList()) {
        auto* child = dynamic_cast<platform::CMDIChildWnd*>(window);
        auto* document = child ? qobject_cast<CPlanyxDoc*>(child->GetActiveDocument()) : nullptr;
        if (document && !document->SaveModified())
            return false;
    }
    // Reached when no SaveModified call refused. Clearing the flags keeps changes the user chose
    // not to save from being asked about again as the windows go.
    for (QMdiSubWindow* window : mdiArea()->subWindowList()) {
        auto* child = dynamic_cast<platform::CMDIChildWnd*>(window);
        if (auto* document = child ? child->GetActiveDocument() : nullptr)
            document->SetModifiedFlag(false);
    }
    return true;
}

} // namespace vexdraw
