#pragma once

#include "platform/CWinApp.h"

#include <QStringList>

namespace vexdraw {

class CMainFrame;

// The application object of the schema editor: one template (129) of drawing windows, the
// main window, the command line, File Open and the about box.
class CPlanyxApp : public platform::CWinApp
{
public:
    static constexpr unsigned IDR_MAINFRAME = 128;
    static constexpr unsigned IDR_DRAWINGTYPE = 129;
    static constexpr unsigned ID_APP_ABOUT = 57664;
    static constexpr int kRecentFiles = 4;

    CPlanyxApp();
    ~CPlanyxApp() override;

    bool InitInstance() override;
    // The program's arguments after its name; set before InitInstance.
    void setArguments(const QStringList& arguments) { m_arguments = arguments; }
    // Writes the recent-file list and closes the main window.
    void ExitInstance();

    // True on its first call only: the first new drawing of a run asks nothing.
    bool IsFirstDocument();
    void OnFileOpen();
    void OnAppAbout();

    bool m_bFirstDocument = false;
    CMainFrame* m_pMainFrame = nullptr;

private:
    QStringList m_arguments;
    std::unique_ptr<CMainFrame> m_frame;
};

CPlanyxApp* App();

} // namespace vexdraw
