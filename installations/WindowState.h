#pragma once

#include <QString>
#include <memory>

class CMainFrame;
class Logfile;
class setup;
struct FunctionRecord;
namespace datastore {
class Orvelix_db;
}

// The main-window members the installation window's panes read and write, fetched once
// through the accessors of the main window. Without a main window (a pane made on its own)
// the pane works on state of its own, so it never follows a null pointer.
class WindowState
{
public:
    WindowState();
    ~WindowState();
    WindowState(const WindowState&) = delete;
    WindowState& operator=(const WindowState&) = delete;

    CMainFrame* frame = nullptr;
    int* linkState = nullptr;
    QString* selectedName = nullptr;
    datastore::Orvelix_db* installation = nullptr;
    int* installationCount = nullptr;
    setup* settings = nullptr;
    int* idleCountdown = nullptr;
    int* installationPage = nullptr;
    int* installationModified = nullptr;
    int* subsystemModified = nullptr;
    int* subgroupModified = nullptr;
    Logfile* log = nullptr;

    bool connected() const { return *linkState != 0; }
    // The countdown at the full configured time.
    void RestartIdleCountdown() const;

private:
    struct Own;
    std::unique_ptr<Own> m_own;
};
