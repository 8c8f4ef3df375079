#pragma once

#include "monitoring/schematics/ObjectTag.h"
#include "monitoring/schematics/SchemaHistory.h"
#include "monitoring/schematics/SchemaRefresh.h"
#include "platform/CView.h"
#include "platform/WindowTimers.h"
#include "shell/ModemCarrierCheck.h"

#include <QDir>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class DrawingControl;
class FunctionRecord;
class QAction;
class QMenu;
class QPrinter;
class Logfile;
class setup;
namespace datastore {
class Orvelix_db;
}
namespace platform {
class CToolBar;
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

    // A click in run mode on the current object (SchemaClick.cpp): a zoom field opens its page,
    // a setpoint field asks a new value and writes it to the controller.
    void OnObjectClick(int x, int y);
    void OnObjectActivity();

    // Edit mode (SchemaEditMode.cpp): the edit tool bar, the object settings, a dropped
    // function and the object commands.
    static constexpr unsigned kEditToolBarId = 359;
    enum EditCommand : unsigned {
        kEditMode = 32896,
        kObjectSettings = 32913,
        kAddSymbol = 32899,
        kDeleteObject = 32900,
        kAddFigure = 32902,
        kSendToBack = 32903,
        kBringToFront = 32904,
        kCopyObject = 32940,
        kPasteObject = 32941,
    };
    static const QList<unsigned>& EditToolBarButtons();
    // False when leaving edit mode could not save the page (edit mode stays).
    bool OnEditMode();
    void EditObjectSettings();
    void OnFunctionDropped(int x, int y);
    void OnFileDropped(int x, int y, const QString& file);
    void OnAddSymbol();
    // The symbol chosen in the library is on the clipboard: pasted, without a hand pointer.
    void PasteSymbol();
    void OnAddFigure();
    void OnDeleteObject();
    void OnSendToBack();
    void OnBringToFront();
    void OnCopyObject();
    void OnPasteObject();
    platform::CToolBar* editToolBar() const { return m_EditToolBar; }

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
    // Timer 1 again after a command, for a view that refreshes and is not being edited.
    void ResumeRefresh();
    void OnTimer(unsigned id);
    void RegisterEditCommands();
    void DestroyEditToolBar();
    void ZoomTo(const QString& target, int subgroup, int subsystem);
    void EnterSetpoint(const ObjectTag::Slots& tag, const FunctionRecord& record, int mask);
    // A setpoint whose function could not be read: the link's message, logged and shown.
    void ReportReadFailure(unsigned messageId, const QString& address);
    void WriteSetpointShadow(const QString& address, int mask, const QString& text);
    bool SavePage();
    QString FolderPath() const;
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
    platform::CToolBar* m_EditToolBar = nullptr;
};
