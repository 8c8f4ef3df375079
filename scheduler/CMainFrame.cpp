/*
 * Runs the scheduler's main window: menus, tool bar and status bar around one agenda view, a clock
 * that ticks each second, and the decision whether the window may close. Commands are kept as
 * actions by id, made for the menus and used again by the tool bar. The window lends the view
 * pointers to its settings, document, status bar and running-item value, which the view works with
 * from OnInitialUpdate on. An accepted close stops the timers and then calls the view's OnDestroy;
 * the destructor does so for a window that goes without one.
 */
#include "scheduler/CMainFrame.h"

#include "platform/CStatusBar.h"
#include "platform/Clock.h"
#include "platform/EndRequest.h"
#include "platform/StringTable.h"
#include "scheduler/AgdMessageBox.h"
#include "scheduler/CAboutDlg.h"
#include "shell/Logfile.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>

using platform::LoadString;

namespace scheduler {
namespace {
constexpr unsigned kIdTitle = 63583;
constexpr unsigned kIdItemRunning = 63604;
constexpr unsigned kIdConfirmClose = 63613;
constexpr int kCloseSeconds = 30;
constexpr int kClockMs = 1000;
const QString kLogName = QStringLiteral("Vorozi.log");
} // namespace

CMainFrame::CMainFrame(CAgendaView::LinkPorts ports, QWidget* parent)
    : QMainWindow(parent),
      m_StatusBar(new platform::CStatusBar(this)),
      m_View(nullptr),
      m_timers([this](unsigned id) { OnTimer(id); })
{
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowTitle(LoadString(kIdTitle));

    // The menus come first because the tool bar is filled with the actions that BuildMenus
    // registers.
    BuildMenus();
    BuildToolBar();
    m_StatusBar->setObjectName(QStringLiteral("59393"));
    m_StatusBar->SetIndicators({63432, 63430, 63052});
    setStatusBar(m_StatusBar);

    // The view gets the address of m_ItemRunning, not its value, so closeEvent can see the state
    // at the moment of closing.
    m_View = new CAgendaView(&m_Setup, &m_Document, m_StatusBar, &m_ItemRunning, ports, this);
    setCentralWidget(m_View);
    m_View->OnInitialUpdate();
    // The view's document has no title of its own, so the window is " - Vorozi".
    m_Document.SetTitle(QString());
    UpdateTitle();

    // The first timer message comes only after a full second, so the pane is filled once by hand.
    OnUpdateClock();
    m_timers.SetTimer(kClockTimer, kClockMs);
}

CMainFrame::~CMainFrame()
{
    m_timers.KillAll();
    // m_closing means closeEvent has already called OnDestroy; the test keeps it from running a
    // second time.
    if (!m_closing && m_View)
        m_View->OnDestroy();
    // The view points at the settings and the document, which go before the window's children.
    delete m_View;
    m_View = nullptr;
}

void CMainFrame::UpdateTitle()
{
    setWindowTitle(m_Document.GetTitle() + QStringLiteral(" - ") + LoadString(kIdTitle));
}

// The window is the parent of the action and so deletes it. The id serves both as key in m_actions
// and, written as a decimal number, as object name.
QAction* CMainFrame::AddCommand(unsigned id, const QString& text)
{
    auto* action = new QAction(text, this);
    action->setObjectName(QString::number(id));
    m_actions.insert(id, action);
    return action;
}

void CMainFrame::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Bestand"));
    QAction* print = AddCommand(ID_FILE_PRINT, QStringLiteral("&Afdrukken venster"));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    print->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    file->addAction(print);
    file->addAction(AddCommand(ID_FILE_PRINT_SETUP, QStringLiteral("P&rinter instellingen.")));
    file->addSeparator();
    file->addAction(AddCommand(ID_APP_EXIT, QStringLiteral("A&fsluiten Vorozi")));

    QMenu* setupMenu = menuBar()->addMenu(QStringLiteral("&Setup"));
    QAction* settings = AddCommand(ID_AGENDA_SETUP, QStringLiteral("&Setup"));
    settings->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView));
    setupMenu->addAction(settings);
    QAction* log = AddCommand(ID_VIEW_LOG, QStringLiteral("&Logbestand"));
    log->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileIcon));
    setupMenu->addAction(log);

    QMenu* options = menuBar()->addMenu(QStringLiteral("&Opties"));
    QAction* toolBar = AddCommand(ID_VIEW_TOOLBAR, QStringLiteral("&Toolbar"));
    QAction* statusBarAction = AddCommand(ID_VIEW_STATUS_BAR, QStringLiteral("&Status Bar"));
    for (QAction* toggle : {toolBar, statusBarAction}) {
        toggle->setCheckable(true);
        // Set before the toggled signals are connected below: the handler for the tool bar uses
        // m_ToolBar, which BuildToolBar makes only later.
        toggle->setChecked(true);
        options->addAction(toggle);
    }

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* about = AddCommand(ID_APP_ABOUT, QStringLiteral("&Info Vorozi..."));
    about->setIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation));
    help->addAction(about);

    // The view does not exist yet when the menus are built. The lambdas capture the window and
    // read m_View when the command is chosen, so connecting to the view directly would not work
    // here.
    connect(print, &QAction::triggered, this, [this] { m_View->OnFilePrint(); });
    connect(action(ID_FILE_PRINT_SETUP), &QAction::triggered, this, &CMainFrame::OnFilePrintSetup);
    // Leaving by the menu goes through close() and so gets the same question from closeEvent as
    // the window's own close button.
    connect(action(ID_APP_EXIT), &QAction::triggered, this, &QWidget::close);
    connect(settings, &QAction::triggered, this, [this] { m_View->OnAgendaSetup(); });
    connect(log, &QAction::triggered, this, &CMainFrame::OnViewLog);
    connect(toolBar, &QAction::toggled, this, [this](bool on) { m_ToolBar->setVisible(on); });
    connect(statusBarAction, &QAction::toggled, this, [this](bool on) { m_StatusBar->setVisible(on); });
    connect(about, &QAction::triggered, this, &CMainFrame::OnAppAbout);
}

void CMainFrame::BuildToolBar()
{
    m_ToolBar = addToolBar(QStringLiteral("Toolbar"));
    m_ToolBar->setObjectName(QStringLiteral("59392"));
    m_ToolBar->setIconSize(QSize(17, 17));
    m_ToolBar->addAction(action(ID_FILE_PRINT));
    m_ToolBar->addSeparator();
    m_ToolBar->addAction(action(ID_AGENDA_SETUP));
    m_ToolBar->addAction(action(ID_VIEW_LOG));
    m_ToolBar->addSeparator();
    m_ToolBar->addAction(action(ID_APP_ABOUT));
}

void CMainFrame::OnTimer(unsigned id)
{
    if (id == kClockTimer)
        OnUpdateClock();
}

void CMainFrame::OnUpdateClock()
{
    m_StatusBar->SetPaneText(kClockPane, platform::Clock::now().toString(QStringLiteral("HH:mm:ss")));
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Wherever the operator put it, the window comes back to its place.
    setGeometry(kPlacement);
    raise();
}

// Passes on to the view whether the window is active. Change events can arrive while the
// constructor has not made the view yet, hence the test on m_View.
void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && m_View)
        m_View->OnActivateView(isActiveWindow());
}

// The flag must be set before the close is requested, since closeEvent reads it to skip the
// question.
void CMainFrame::EndWithoutQuestions()
{
    m_endNow = true;
    platform::EndRequest::closeLater(this);
}

// Takes one of three ways: a window already closing is accepted at once, a requested end shuts
// down without asking, and otherwise the operator decides. Both shutdown paths set m_closing
// first, so that a repeated close event and the destructor leave the view alone.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    if (m_endNow) {
        m_closing = true;
        m_timers.KillAll();
        m_View->OnDestroy();
        event->accept();
        return;
    }
    AgdMessageBox box;
    // The question depends on the engine's state: with m_ItemRunning at 1 it is text 63604, with
    // any other value, such as 0, text 63613. The box also gets the limit of 30 seconds.
    box.SetMessage(int(m_ItemRunning == 1 ? kIdItemRunning : kIdConfirmClose), AgdMessageBox::kYesNo,
                   kCloseSeconds);
    // Every result other than kResultOk keeps the window open, with the clock and the view still
    // running.
    if (box.exec() != AgdMessageBox::kResultOk) {
        event->ignore();
        return;
    }
    m_closing = true;
    m_timers.KillAll();
    m_View->OnDestroy();
    event->accept();
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg about;
    about.exec();
}

void CMainFrame::OnViewLog()
{
    Logfile viewer;
    viewer.setWindowTitle(QStringLiteral("Vorozi logbestand"));
    // The viewer gets pointers to two settings of the window, so a change it makes through them
    // lands in m_Setup. They outlive the viewer, which is gone when this method returns.
    viewer.SetLogFile(kLogName, &m_Setup.m_LogFullMode, &m_Setup.m_MaxLogKB);
    viewer.exec();
}

void CMainFrame::OnFilePrintSetup()
{
    // Made at first use and then kept, so that the page settings chosen in the dialog are there
    // again the next time it is opened, as long as the window lives.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    QPageSetupDialog dialog(m_printer.get(), this);
    dialog.exec();
}

} // namespace scheduler
