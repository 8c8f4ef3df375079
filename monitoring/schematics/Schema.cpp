/*
 * Shows an installation's schematic page in a child window and refreshes its objects one timer
 * tick at a time. OnInitialUpdate takes its pointers from the main frame, then opens the connected
 * installation's start page or one chosen by the user. Pages go through LoadPage, which keeps the
 * file name, the control and the refresher in step. Each tick either refreshes and sets the timer
 * again or closes the window, and OnDestroy saves changes and lowers the count of open views.
 * m_LinkStateAtOpen decides which way to open and whether ticks run at all.
 */
#include "monitoring/schematics/Schema.h"

#include "datastore/Orvelix_db.h"
#include "datastore/SubGrpQuery.h"
#include "drawing/DrawingControl.h"
#include "installations/SchemaFolder.h"
#include "link/ControllerCommand.h"
#include "link/TheLinks.h"
#include "monitoring/schematics/PageGeneration.h"
#include "monitoring/schematics/SchemaInstallKz.h"
#include "monitoring/schematics/SchemaPages.h"
#include "monitoring/schematics/VersionStamp.h"
#include "platform/CDocument.h"
#include "platform/CMDIChildWnd.h"
#include "platform/CToolBar.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/Logfile.h"
#include "shell/setup.h"

#include <QFileInfo>
#include <QResizeEvent>

using namespace platform;

namespace {

constexpr unsigned kIdTitle = 63446;
constexpr unsigned kIdNotFound = 63451;
constexpr unsigned kIdModemLostLog = 63358;
constexpr unsigned kIdModemLostBox = 63357;

QDir& DataFolderSetting()
{
    // One folder shared by all views; until SetDataFolder is called it is the directory that was
    // current at first use.
    static QDir folder = QDir::current();
    return folder;
}

} // namespace

Schema::Schema() : m_Timers([this](unsigned id) { OnTimer(id); }, this)
{
    // The control is a Qt child of the view and m_Refresh a member. Members are destroyed before
    // the base class deletes its children, so the refresher goes before the control it refers to.
    m_Control = new DrawingControl(this);
    m_Control->setObjectName(QStringLiteral("control%1").arg(kControlId));
    m_Refresh = std::make_unique<SchemaRefresh>(*m_Control);
    ConnectCommands();
    connect(m_Control, &DrawingControl::objectClicked, this, &Schema::OnObjectClick);
    connect(m_Control, &DrawingControl::activity, this, [this](int, int) { OnObjectActivity(); });
    RegisterEditCommands();
}

Schema::~Schema() = default;

void Schema::SetDataFolder(const QDir& folder)
{
    DataFolderSetting() = folder;
}

QDir Schema::DataFolder()
{
    return DataFolderSetting();
}

QString Schema::pagePath() const
{
    return SchemaPages::Resolve(DataFolder(), QStringLiteral("InstallSchema/") + m_PageFolder +
                                                  QLatin1Char('/') + m_PageFile);
}

void Schema::OnInitialUpdate()
{
    COrvelixApp* app = GetApp();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    CMDIChildWnd* child = GetParentFrame();
    if (!frame) {
        // The window is not closed from inside its own opening; the first tick sees m_OpenFailed
        // and closes it.
        m_OpenFailed = true;
        m_Timers.SetTimer(kTimerId, kTickMs);
        return;
    }
    m_pSetup = frame->GetSetup();
    m_pLogfile = frame->GetLogfile();
    m_pInstallation = frame->GetInstallation();
    m_pLinkState = frame->GetLinkState();
    m_pSchemaCount = frame->GetSchemaCount();
    m_LinkStateAtOpen = *m_pLinkState;
    m_pSetup->RestartIdleCountdown(frame->GetIdleCountdown());
    // Must be set before OpenConnected, which hands the stamp to the page generation.
    m_VersionStamp = VersionStamp::FromApplication();

    if (m_LinkStateAtOpen == 2) {
        m_OpenFailed = !OpenConnected();
    } else {
        m_OpenFailed = !OpenChosen();
    }

    if (!m_OpenFailed) {
        if (GetDocument())
            GetDocument()->SetTitle(LoadString(kIdTitle));
        if (child)
            child->setWindowTitle(LoadString(kIdTitle));
        m_Control->setMode(DrawingMode::Run);
        // With state 0 no timer is started, so the page simply stays on screen; a tick in that
        // state would close the window.
        if (m_LinkStateAtOpen != 0)
            m_Timers.SetTimer(kTimerId, kTickMs);
    }
    if (child) {
        const int count = m_pSchemaCount ? *m_pSchemaCount : 0;
        // Each step of the count moves the window 25 pixels down: count 2 puts it at y = 51.
        child->setGeometry(1, 1 + 25 * count, kWidth, kHeight);
        if (m_OpenFailed)
            child->hide();
        else
            child->raise();
    }
    if (m_OpenFailed)
        m_Timers.SetTimer(kTimerId, kTickMs);
}

bool Schema::OpenConnected()
{
    const datastore::Orvelix_db& installation = *m_pInstallation;
    m_PageFolder = SchemaFolder::LeafName(installation.m_Naam, installation.m_InstalNr);
    m_PageFile = SchemaPages::StartPage(installation.m_InstalNr);
    // pagePath() is built from m_PageFolder and m_PageFile, so both have to be set by now.
    if (!QFileInfo::exists(pagePath())) {
        const QString folder = SchemaPages::Resolve(DataFolder(), QStringLiteral("InstallSchema/") +
                                                                      m_PageFolder);
        datastore::SubGrpQuery query;
        PageGeneration generation(*m_Control, DataFolder(), m_VersionStamp);
        // The result is not needed, because LoadPage shows whether there is a page to open.
        generation.Run(installation, folder, query);
    }
    if (!LoadPage(m_PageFile, -1, -1)) {
        MessageBox(FormatString(kIdNotFound, {m_PageFile}), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool Schema::OpenChosen()
{
    SchemaInstallKz chooser(DataFolder(), this);
    if (chooser.DoModal() != QDialog::Accepted)
        return false;
    m_InstalNr = chooser.m_InstalNr;
    // Only the connected installation refreshes; another one is shown without live values.
    if (m_LinkStateAtOpen == 1 && m_InstalNr != m_pInstallation->m_InstalNr)
        m_LinkStateAtOpen = 0;
    m_PageFolder = SchemaFolder::LeafName(chooser.m_Naam, chooser.m_InstalNr);
    m_PageFile = SchemaPages::StartPage(chooser.m_InstalNr);
    if (!LoadPage(m_PageFile, -1, -1)) {
        MessageBox(FormatString(kIdNotFound, {m_PageFile}), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool Schema::LoadPage(const QString& file, int subsystem, int subgroup)
{
    const QString previous = m_PageFile;
    // Set before loading because pagePath() reads it; a failed load puts the old name back, so
    // that a later save does not go to the wrong file.
    m_PageFile = file;
    if (!m_Control->load(pagePath())) {
        m_PageFile = previous;
        return false;
    }
    m_PageLoaded = true;
    m_Control->setModified(false);
    m_Refresh->SetPageParameters(subsystem, subgroup);
    m_Refresh->Restart();
    return true;
}

void Schema::SavePageIfChanged()
{
    // Without a loaded page nothing is written, even if the control was changed. When saving
    // fails, the page stays marked as modified.
    if (m_PageLoaded && m_Control->isModified() && m_Control->save(pagePath()))
        m_Control->setModified(false);
}

void Schema::OnTimer(unsigned id)
{
    if (id == kTimerId)
        RefreshNextObject();
}

void Schema::RefreshNextObject()
{
    // The timer is stopped for the length of a step and set again at the end, so a slow
    // transaction or an open message box cannot let a second tick start in between.
    m_Timers.KillTimer(kTimerId);
    // m_OpenFailed is tested before the pointers are used, since they are not filled when the main
    // frame was not found.
    if (m_LinkStateAtOpen == 0 || m_OpenFailed || !m_pLinkState || *m_pLinkState == 0) {
        CloseWindow();
        return;
    }
    if (!m_CarrierCheck.Present(*m_pInstallation, *m_pLogfile)) {
        QString text;
        m_pLogfile->WriteLog(-1, -1, QString(), QString(), &text, QString(), kIdModemLostLog);
        MessageBox(LoadString(kIdModemLostBox), MB_OK);
        CloseWindow();
        return;
    }
    const datastore::Orvelix_db& installation = *m_pInstallation;
    const int retries = m_pSetup ? m_pSetup->m_Retries : 3;
    // Step supplies the record and the field mask; the callback performs the exchange and reports
    // success as true when the result is not 0.
    m_Refresh->Step(installation.m_Brix_type, [&](FunctionRecord& record, quint8 mask) {
        unsigned messageId = 0;
        return theLink.TransactOnSubsystem(OUTP_M_RET, mask, &record, installation.m_Versie,
                                           installation.m_Brix_type, 0, retries, false,
                                           &messageId) != 0;
    });
    // The window may have begun to close during the step, and then no further tick may be set.
    if (!m_Closing)
        m_Timers.SetTimer(kTimerId, kTickMs);
}

void Schema::CloseWindow()
{
    m_Timers.KillTimer(kTimerId);
    if (m_Closing)
        return;
    // Set before DestroyWindow, so that a call coming back in during the destruction returns at
    // once.
    m_Closing = true;
    if (CMDIChildWnd* child = GetParentFrame())
        child->DestroyWindow();
}

void Schema::OnDestroy()
{
    m_Timers.KillAll();
    m_Closing = true;
    // Has to come while the control and the page path still exist.
    SavePageIfChanged();
    DestroyEditToolBar();
    COrvelixApp* app = GetApp();
    // The counter was obtained from the main frame, so it is touched only while that frame is
    // still there. Clearing the pointer afterwards keeps a second call from lowering the count
    // twice.
    if (app && app->GetMainFrame() && m_pSchemaCount && *m_pSchemaCount > 0)
        --*m_pSchemaCount;
    m_pSchemaCount = nullptr;
}

void Schema::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    m_Control->setGeometry(0, 0, event->size().width(), event->size().height());
}
