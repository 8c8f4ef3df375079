/*
 * Asks for confirmation before a window closes while the main window's line-open flag, looked up
 * at construction, is 1.
 */
#include "panels/UlvoDoc.h"

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"

using namespace platform;

namespace {
constexpr unsigned kStillConnected = 63531;
}

UlvoDoc::UlvoDoc()
{
    if (GetApp() && GetApp()->GetMainFrame())
        m_pTerminalLineOpen = GetApp()->GetMainFrame()->GetTerminalLineOpen();
}

bool UlvoDoc::CanCloseFrame(CMDIChildWnd* frame)
{
    // While the program ends the main window and its flags are going already.
    const bool frameAlive = GetApp() && GetApp()->GetMainFrame();
    // Tested left to right, so the flag is read only while the main window exists. Any answer but
    // Yes keeps the window open.
    if (frameAlive && m_pTerminalLineOpen && *m_pTerminalLineOpen == 1
        && MessageBox(LoadString(kStillConnected), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    return CDocument::CanCloseFrame(frame);
}
