#pragma once

#include "monitoring/schematics/SchemaHistory.h"
#include "monitoring/schematics/SchemaRefresh.h"
#include "platform/CView.h"
#include "platform/WindowTimers.h"
#include "shell/ModemCarrierCheck.h"

#include <QDir>
#include <QString>
#include <functional>
#include <memory>

class DrawingControl;
class QAction;
class QMenu;
class QPrinter;
class Logfile;
class setup;
namespace datastore {
class Orvelix_db;
}

// The schematic view "Installatieschema": one page of an installation's schematics in the
// drawing control, its values kept up to date from the controller one object per tick while
// the view was opened connected. A connected installation whose start page is missing gets its
// first pages generated from the library.
class Schema : public platform::CView
{
    Q_OBJECT

public:
    static constexpr unsigned kTimerId = 1;
    static constexpr int kTickMs = 40;
    static constexpr int kControlId = 1410;
    static constexpr int kWidth = 1014;
    static constexpr int kHeight = 629;

    Schema();
    ~Schema() override;

    void OnInitialUpdate() override;
    void OnDestroy() override;

    // One tick of timer 1.
    void RefreshNextObject();

    DrawingControl* control() const { return m_Control; }
    SchemaRefresh& refresh() { return *m_Refresh; }
    QString pageFolder() const { return m_PageFolder; }
    QString pageFile() const { return m_PageFile; }
    QString pagePath() const;
    int linkStateAtOpen() const { return m_LinkStateAtOpen; }
    // The installation chosen when the view opened without a full connection.
    int installationNumber() const { return m_InstalNr; }
    bool openFailed() const { return m_OpenFailed; }
    bool refreshing() const { return m_Timers.IsActive(kTimerId); }
    // The data folder that holds "InstallSchema" (the working directory by default).
    static void SetDataFolder(const QDir& folder);
    static QDir DataFolder();

    // The commands of the view (SchemaCommands.cpp): its context menu, the same items under
    // "&Commando's" > "&Schema", and the keys the control reports.
    struct MenuItem
    {
        unsigned id; // 0: a separator
        const char* text;
        const char* submenu; // null: the menu itself
    };
    static const QList<MenuItem>& MenuItems();
    // Builds the items into menu; add makes the action of one item inside a (sub)menu.
    static void FillMenu(QMenu* menu,
                         const std::function<QAction*(QMenu* into, unsigned id, const QString& text)>& add);
    void UpdateCommand(platform::CCmdUI& ui) const;
    bool EditMode() const;
    // The one place that says which edit-mode commands are offered.
    bool EditCommandEnabled(unsigned id) const;
    void OnContextMenu(const QPoint& globalPos);
    std::unique_ptr<QMenu> ContextMenu() const;
    void OnControlKeyUp(int key, Qt::KeyboardModifiers modifiers);
    void OnControlMouseDown();
    void OnDragEnded();
    void OnPreviousPage();
    void OnChooseInstallation();
    void OnCloseView();
    void OnFilePrint();
    bool PrintPage(QPrinter& printer) const;
    void OnSendEmail();
    SchemaHistory& history() { return m_History; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ConnectCommands();
    // Timer 1 again after a command, for a view that refreshes.
    void ResumeRefresh();
    void OnTimer(unsigned id);
    bool OpenConnected();
    bool OpenChosen();
    // Replaces the shown page; false (nothing changed) when it cannot be read.
    bool LoadPage(const QString& file, int subsystem, int subgroup);
    // Only a page the program changed, never one that failed to load.
    void SavePageIfChanged();
    void CloseWindow();

    DrawingControl* m_Control = nullptr;
    std::unique_ptr<SchemaRefresh> m_Refresh;
    SchemaHistory m_History;
    platform::WindowTimers m_Timers;
    ModemCarrierCheck m_CarrierCheck;
    setup* m_pSetup = nullptr;
    Logfile* m_pLogfile = nullptr;
    datastore::Orvelix_db* m_pInstallation = nullptr;
    int* m_pLinkState = nullptr;
    int* m_pSchemaCount = nullptr;
    int m_LinkStateAtOpen = 0;
    int m_InstalNr = 0;
    QString m_VersionStamp;
    QString m_PageFolder;
    QString m_PageFile;
    bool m_PageLoaded = false;
    bool m_OpenFailed = false;
    bool m_Closing = false;
};
