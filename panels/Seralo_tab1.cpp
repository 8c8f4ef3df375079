/*
 * Builds a window with one tab per group and keeps one page for each, of which only the selected
 * one is visible. OnInitialUpdate fetches the shared state from the main window, then FillTabs
 * reads the tab titles from the database and CreatePages adds the pages; if a query fails, the
 * window stays without pages. From then on OnSelChange and resizeEvent both go through PlacePage,
 * which fits the page under the tab bar. OnDestroy hides the pages, switches the link back if
 * needed and clears the open flag that OnInitialUpdate set.
 */
#include "panels/Seralo_tab1.h"

#include "datastore/Orvelix_db.h"
#include "datastore/subgrp_db.h"
#include "datastore/subsys_db.h"
#include "link/TheLinks.h"
#include "panels/SeraloShared.h"
#include "panels/Seralo_grp.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/Logfile.h"
#include "shell/setup.h"

#include <QTabBar>
#include <QTabWidget>

using namespace platform;

namespace {
constexpr unsigned kTitle = 63339;
constexpr unsigned kSeraloWord = 63344;
constexpr unsigned kCarrierQueryFailed = 63317;
constexpr unsigned kCarrierLost = 63358;
constexpr int kRequeryFailed = 63543;
constexpr int kOpenFailed = 63544;
constexpr int kPageTop = 30;
constexpr unsigned kPrint = 32824;
constexpr unsigned kPrintList = 32869;
constexpr unsigned kClose = 32875;

// Opens the set or runs it again; on failure shows the table's failure text once and closes it.
bool select(datastore::RecordSet& set)
{
    // Read before the call, because the failure text depends on whether this was a first opening
    // or a repeat. FillTabs reuses one subgroup set this way: Open for the first tab, Requery for
    // the other eight.
    const bool wasOpen = set.IsOpen();
    if (wasOpen ? set.Requery() : set.Open())
        return true;
    MessageBox(set.failureText(wasOpen ? kRequeryFailed : kOpenFailed, set.sourceName()),
               MB_OK | MB_ICONEXCLAMATION);
    set.CloseIfOpen();
    return false;
}

bool hasRow(const datastore::RecordSet& set)
{
    // Only an empty set is at its beginning and its end at the same time.
    return !(set.IsBOF() && set.IsEOF());
}
} // namespace

// The commands look up the page when they run, as m_Pages is still empty here. Until CreatePages
// has run Page gives null and they do nothing.
Seralo_tab1::Seralo_tab1()
{
    m_Tab = new QTabWidget(this);
    m_Tab->setObjectName(QString::number(kTabId));
    m_Tab->setGeometry(0, 0, 705, 765);
    resize(750, 812); // 500 x 500 dialog units
    // The page's commands, also from the main window while this window is active.
    OnCommand(kPrint, [this] { if (Seralo_grp* p = Page(m_Selected)) p->OnPrint(); });
    OnCommand(kPrintList, [this] { if (Seralo_grp* p = Page(m_Selected)) p->OnPrint(); });
    OnCommand(kClose, [this] { if (Seralo_grp* p = Page(m_Selected)) p->OnClose(); });
}

Seralo_tab1::~Seralo_tab1() = default;

// Gives null for an index outside 0 to 8, such as the -1 of a tab widget without a current tab, so
// callers test the result instead of the index.
Seralo_grp* Seralo_tab1::Page(int index) const
{
    return index >= 0 && index < kGroups ? m_Pages[std::size_t(index)] : nullptr;
}

void Seralo_tab1::RestartIdleCountdown()
{
    if (m_pSetup)
        m_pSetup->RestartIdleCountdown(m_pIdleCountdown);
}

void Seralo_tab1::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    CMainFrame* frame = GetApp() ? GetApp()->GetMainFrame() : nullptr;
    if (!frame)
        return;
    // These pointers lead to values held by the main window, so a write through them is seen
    // there. OnDestroy takes a null m_pSeraloTableOpen as the sign that this point was never
    // reached.
    m_pSetup = frame->GetSetup();
    m_pLogfile = frame->GetLogfile();
    m_pInstallation = frame->GetInstallation();
    m_pSeraloMode = frame->GetSeraloMode();
    m_pSeraloTableOpen = frame->GetSeraloTableOpen();
    m_pIdleCountdown = frame->GetIdleCountdown();
    RestartIdleCountdown();
    *m_pSeraloTableOpen = 1;
    SeraloSelectedGroup = 0;
    m_Selected = 0;

    const QString title = LoadString(kTitle);
    if (GetDocument())
        GetDocument()->SetTitle(title);
    if (CMDIChildWnd* child = GetParentFrame()) {
        child->setWindowTitle(title);
        child->adjustSize();
    }

    if (!FillTabs())
        return;
    CreatePages();
    // Connected only now because adding the first tab already emits currentChanged, at a moment
    // when no page exists yet.
    connect(m_Tab, &QTabWidget::currentChanged, this, [this](int index) { OnSelChange(index); });
    if (Seralo_grp* first = Page(0)) {
        first->setGeometry(1, kPageTop, 687, 455);
        first->raise();
        first->show();
    }
}

bool Seralo_tab1::FillTabs()
{
    datastore::subsys_db subsystems;
    subsystems.setFilter(QStringLiteral("InstalNr = ? And SubsysNr = 0"), {m_pInstallation->m_InstalNr});
    if (!select(subsystems))
        return false;
    // Without a subsystem the loop still runs, with SubsysID 0 and empty titles, so the tab count
    // stays at nine and tab indexes keep matching m_Pages.
    const bool subsystemFound = hasRow(subsystems);
    datastore::subgrp_db subgroups;
    for (int i = 0; i < kGroups; ++i) {
        // The tab index forms the key: i = 3 looks for "MK:03".
        subgroups.setFilter(QStringLiteral("SubsysID = ? And SubGroepVlmID = ?"),
                            {qlonglong(subsystemFound ? subsystems.m_SubsysID : 0),
                             QString::asprintf("MK:%02d", i)});
        // select has already closed the subgroup set when it fails, so only the subsystem set is
        // left to close.
        if (!select(subgroups)) {
            subsystems.CloseIfOpen();
            return false;
        }
        // A missing subgroup gives a tab without a title; its page still reads the group.
        const QString name = subsystemFound && hasRow(subgroups) ? subgroups.m_SubGroepNaam : QString();
        m_Tab->addTab(new QWidget, name);
    }
    subgroups.CloseIfOpen();
    subsystems.CloseIfOpen();
    return true;
}

void Seralo_tab1::CreatePages()
{
    // Needs the tabs from FillTabs, since setTabData on a missing tab has no effect.
    for (int i = 0; i < kGroups; ++i) {
        auto* page = new Seralo_grp;
        m_Pages[std::size_t(i)] = page;
        m_Tab->tabBar()->setTabData(i, QVariant::fromValue<QObject*>(page));
        page->Create(m_Tab);
        page->move(0, kPageTop - 1);
        if (i == 0)
            page->show();
        else
            page->hide();
    }
}

void Seralo_tab1::PlacePage(Seralo_grp* page, int width, int height)
{
    if (!page)
        return;
    // The page lies over the tab widget, below the tab bar. A window of 705 by 765 gives a page of
    // 704 by 735; a height under 30 gives 0 instead of a negative size.
    page->setGeometry(1, kPageTop, std::max(width - 1, 0), std::max(height - kPageTop, 0));
    page->raise();
    page->show();
}

void Seralo_tab1::OnSelChange(int index)
{
    // The change is under way: the page shown so far stops polling first.
    RestartIdleCountdown();
    // Hides the old page while m_Selected still holds its index, so this must come before the
    // assignment below.
    if (Seralo_grp* old = Page(m_Selected); old && m_Selected != index)
        old->hide();
    RestartIdleCountdown();
    m_Selected = index;
    SeraloSelectedGroup = index;
    PlacePage(Page(index), m_LastWidth, m_LastHeight);
}

void Seralo_tab1::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    m_LastWidth = width();
    m_LastHeight = height();
    RestartIdleCountdown();
    // A resize can arrive before the tabs are filled; currentIndex is then -1 and no page is
    // placed.
    if (!m_Tab)
        return;
    m_Tab->setGeometry(1, 1, m_LastWidth, m_LastHeight);
    m_Tab->raise();
    m_Tab->show();
    if (m_Tab->currentIndex() >= 0)
        PlacePage(Page(m_Tab->currentIndex()), m_LastWidth, m_LastHeight);
}

void Seralo_tab1::showEvent(QShowEvent* event)
{
    CView::showEvent(event);
    RestartIdleCountdown();
}

void Seralo_tab1::moveEvent(QMoveEvent* event)
{
    CView::moveEvent(event);
    RestartIdleCountdown();
}

void Seralo_tab1::OnDestroy()
{
    if (!m_pSeraloTableOpen)
        return;
    // Pages are hidden before the link is used below, so that none of them is still polling when
    // the switch-back command goes out.
    for (Seralo_grp* page : m_Pages)
        if (page)
            page->hide();
    RestartIdleCountdown();
    bool carrier = false;
    unsigned error = 0;
    QString out;
    if (!theLink.IsCarrierPresent(&carrier, &error)) {
        m_pLogfile->WriteLog(-1, -1, QString(), QString(), &out, QString(), kCarrierQueryFailed);
        // Unknown counts as there, so the Seralo is still switched back.
        carrier = true;
    }
    if (carrier) {
        // The command is sent only when the mode is on and the installation's type text lacks the
        // loaded word. The mode is set to 0 before sending, so a failed exchange gives a beep but
        // leaves the mode off.
        if (*m_pSeraloMode != 0 && !m_pInstallation->m_Brix_type.contains(LoadString(kSeraloWord))) {
            *m_pSeraloMode = 0;
            unsigned id = 0;
            if (!theLink.SendAndExpect("VHY -991\r", QStringLiteral("COM1"), &id))
                Beep();
        }
    } else {
        m_pLogfile->WriteLog(-1, -1, QString(), QString(), &out, QString(), kCarrierLost);
    }
    *m_pSeraloTableOpen = 0;
}
