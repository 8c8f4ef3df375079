/*
 * Starts the program, owns the main window and takes it down again. InitInstance prepares the help
 * path and the templates, then creates the window, publishes it through m_pMainWnd and handles the
 * command line last. GetMainFrame answers from that pointer, so it gives null before this point
 * and again once ExitInstance has begun.
 */
#include "shell/COrvelixApp.h"

#include "platform/CMultiDocTemplate.h"
#include "platform/EndRequest.h"
#include "platform/MessageBox.h"
#include "shell/CAboutDlg.h"
#include "shell/CMainFrame.h"
#include "shell/TemplateTable.h"

#include <QCoreApplication>
#include <QFileInfo>

COrvelixApp* GetApp()
{
    return static_cast<COrvelixApp*>(platform::AfxGetApp());
}

CMainFrame* GetMainFrame()
{
    COrvelixApp* app = GetApp();
    return app ? app->GetMainFrame() : nullptr;
}

COrvelixApp::COrvelixApp() : CWinApp(QStringLiteral("Ovelt"))
{
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
}

COrvelixApp::~COrvelixApp()
{
    ExitInstance();
}

CMainFrame* COrvelixApp::GetMainFrame() const
{
    return static_cast<CMainFrame*>(m_pMainWnd);
}

QString COrvelixApp::HelpFilePathFor(const QString& path)
{
    // Cuts the four characters of the ending, so "Guide.HLP" becomes "Guide.html"; a path with
    // another ending comes back unchanged.
    if (path.endsWith(QLatin1String(".hlp"), Qt::CaseInsensitive))
        return path.left(path.size() - 4) + QStringLiteral(".html");
    return path;
}

QString COrvelixApp::HelpFileMissingText(const QString& path)
{
    return QStringLiteral("Help file not found:\r\n") + path;
}

void COrvelixApp::FixHelpPath()
{
    if (m_pszHelpFilePath.isEmpty())
        m_pszHelpFilePath = QCoreApplication::applicationFilePath() + QStringLiteral(".hlp");
    m_pszHelpFilePath = HelpFilePathFor(m_pszHelpFilePath);
    // A missing file is only reported; start-up goes on.
    if (!QFileInfo::exists(m_pszHelpFilePath))
        platform::MessageBox(HelpFileMissingText(m_pszHelpFilePath), platform::MB_OK);
}

void COrvelixApp::CreateTemplates()
{
    for (const TemplateRow& row : TemplateTable::rows()) {
        std::unique_ptr<platform::CMultiDocTemplate> docTemplate = TemplateTable::make(row);
        // Each row names the member that receives its template; where make returns nothing, that
        // member stays null.
        if (docTemplate)
            this->*row.member = AddDocTemplate(std::move(docTemplate));
    }
}

bool COrvelixApp::InitInstance()
{
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();

    LoadStdProfileSettings(4);
    FixHelpPath();
    CreateTemplates();
    RegisterShellFileTypes(false);

    auto frame = std::make_unique<CMainFrame>();
    // On failure the local pointer destroys the frame, and m_pMainWnd has not been set.
    if (!frame->LoadFrame())
        return false;
    frame->showMaximized();
    m_mainFrame = std::move(frame);
    m_pMainWnd = m_mainFrame.get();
    // Logout, shutdown and `kill` end the program as closing its window does.
    m_endRequest = std::make_unique<platform::EndRequest>();
    QObject::connect(m_endRequest.get(), &platform::EndRequest::endRequested, m_mainFrame.get(),
                     &CMainFrame::EndWithoutQuestions);

    // Must follow the setting of m_pMainWnd: a CChildFrame created earlier would find no main
    // window to take its size and open flag from.
    return ProcessShellCommand(arguments);
}

void COrvelixApp::ExitInstance()
{
    m_endRequest.reset();
    // Cleared before the window is destroyed, so a CChildFrame closed by its destructor finds no
    // main window and leaves the open flag alone.
    m_pMainWnd = nullptr;
    m_mainFrame.reset();
}

void COrvelixApp::OnAppAbout()
{
    CMainFrame* frame = GetMainFrame();
    CAboutDlg about(frame ? frame->GetSetup() : nullptr, frame ? frame->GetIdleCountdown() : nullptr, frame);
    about.exec();
}
