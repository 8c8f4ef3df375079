#include "editor/CPlanyxApp.h"

#include "editor/CAboutDlg.h"
#include "editor/CChildFrame.h"
#include "editor/CMainFrame.h"
#include "editor/CPlanyxDoc.h"
#include "editor/CPlanyxView.h"
#include "editor/DrawingFileTypes.h"
#include "platform/CMultiDocTemplate.h"
#include "platform/FileDialog.h"
#include "platform/StringTable.h"

namespace vexdraw {

CPlanyxApp* App()
{
    return dynamic_cast<CPlanyxApp*>(platform::AfxGetApp());
}

CPlanyxApp::CPlanyxApp() : platform::CWinApp(QStringLiteral("Vexdraw"))
{
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
}

CPlanyxApp::~CPlanyxApp()
{
    // The windows go before the templates their documents point to.
    m_frame.reset();
}

bool CPlanyxApp::InitInstance()
{
    LoadStdProfileSettings(kRecentFiles);
    // No filter and no extension in the document string: opening and saving have their own.
    AddDocTemplate(std::make_unique<platform::CMultiDocTemplate>(
        IDR_DRAWINGTYPE, platform::LoadString(IDR_DRAWINGTYPE), [] { return new CPlanyxDoc; },
        [] { return new CChildFrame; }, [] { return new CPlanyxView; }));

    m_frame = std::make_unique<CMainFrame>();
    if (!m_frame->Create()) {
        m_frame.reset();
        return false;
    }
    m_pMainWnd = m_frame.get();

    if (!ProcessShellCommand(m_arguments)) {
        m_pMainWnd = nullptr;
        m_frame.reset();
        return false;
    }
    m_frame->updateMenu();
    m_frame->show();
    return true;
}

void CPlanyxApp::ExitInstance()
{
    SaveStdProfileSettings();
    // The windows go while the application object of Qt still exists.
    m_pMainWnd = nullptr;
    m_frame.reset();
}

bool CPlanyxApp::IsFirstDocument()
{
    const bool first = !m_bFirstDocument;
    m_bFirstDocument = true;
    return first;
}

void CPlanyxApp::OnFileOpen()
{
    const QString path = platform::GetOpenFileName(QString(), QString(), OpenFilter(true), m_pMainWnd);
    if (path.isEmpty())
        return;
    auto* document = qobject_cast<CPlanyxDoc*>(OpenDocumentFile(path));
    // An opened GIF is saved back as a bitmap of the same name.
    if (document)
        document->setPath(MapGifName(path), MapGifName(path) != path);
}

void CPlanyxApp::OnAppAbout()
{
    CAboutDlg dialog(m_pMainWnd);
    dialog.exec();
}

} // namespace vexdraw
