#pragma once

#include "platform/CCmdTarget.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPrinter;

namespace platform {

class CDocument;
class CMDIFrameWnd;
class CMultiDocTemplate;

// The application object: the document templates, the main window, the help-file path, the
// recent-file list and the standard File New / Open / printer set-up commands.
class CWinApp : public CCmdTarget
{
public:
    // Command ids of the standard commands.
    static constexpr unsigned ID_FILE_NEW = 57600;
    static constexpr unsigned ID_FILE_OPEN = 57601;
    static constexpr unsigned ID_FILE_PRINT_SETUP = 57606;
    static constexpr unsigned ID_FILE_MRU_FILE1 = 57616;
    static constexpr unsigned ID_APP_EXIT = 57665;

    explicit CWinApp(QString appName);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual bool InitInstance() = 0;

    // The application owns the templates from here on; returns the template.
    CMultiDocTemplate* AddDocTemplate(std::unique_ptr<CMultiDocTemplate> docTemplate);
    const std::vector<std::unique_ptr<CMultiDocTemplate>>& templates() const { return m_templates; }

    CMDIFrameWnd* m_pMainWnd = nullptr;
    QString m_pszHelpFilePath;
    const QString& appName() const { return m_appName; }

    // The recent-file list lives, as for a program without a registry key, in the INI file
    // "<program>.ini" of the current directory, section "Recent File List", keys File1 ...
    void LoadStdProfileSettings(int maxRecentFiles);
    void SaveStdProfileSettings() const;
    void AddToRecentFileList(const QString& path);
    const QStringList& recentFiles() const { return m_recentFiles; }
    QString profilePath() const;

    // The type registered with the desktop; nothing is written on Linux, but the names stay.
    void RegisterShellFileTypes(bool compat);
    const QString& registeredFileTypeId() const { return m_fileTypeId; }
    const QString& registeredFileTypeName() const { return m_fileTypeName; }

    // Without a file name: File New; with one: open it. False when nothing could be opened.
    bool ProcessShellCommand(const QStringList& arguments);
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    CDocument* OpenDocumentFile(const QString& path);

    QPrinter* printer();

private:
    QString m_appName;
    std::vector<std::unique_ptr<CMultiDocTemplate>> m_templates;
    QStringList m_recentFiles;
    int m_maxRecentFiles = 0;
    QString m_fileTypeId;
    QString m_fileTypeName;
    std::unique_ptr<QPrinter> m_printer;
};

CWinApp* AfxGetApp();

} // namespace platform
