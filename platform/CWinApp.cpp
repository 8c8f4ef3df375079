/*
 * Holds the application object: it owns the document templates, answers the file commands and
 * keeps the recent file list. Menu commands, the command line and recent-file entries end in
 * OnFileNew or OpenDocumentFile, which both pick the first template with a file-new name, so the
 * order of AddDocTemplate calls decides. The recent list lives in memory between
 * LoadStdProfileSettings, which also sets its limit, and SaveStdProfileSettings.
 */
#include "platform/CWinApp.h"

#include "platform/CMDIFrameWnd.h"
#include "platform/CMultiDocTemplate.h"
#include "platform/FileDialog.h"
#include "platform/PrivateProfile.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrinter>

namespace platform {
namespace {
CWinApp* g_app = nullptr;
const QString kRecentSection = QStringLiteral("Recent File List");
} // namespace

CWinApp* AfxGetApp()
{
    return g_app;
}

CWinApp::CWinApp(QString appName) : m_appName(std::move(appName))
{
    g_app = this;
    // The program's picture on its windows, the child windows included (they take it from
    // the program where they have none of their own).
    const QString icon = QStringLiteral(":/images/program-%1.svg").arg(m_appName.toLower());
    // The cast gives null without a GUI application object, for instance in a console program, and
    // the icon is then left alone.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QFile::exists(icon))
        QGuiApplication::setWindowIcon(QIcon(icon));
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
    for (int i = 0; i < 16; ++i) {
        OnCommand(ID_FILE_MRU_FILE1 + i, [this, i] {
            // The entry is looked up when the command runs, so it follows the current order of the
            // list; a slot past its end does nothing.
            if (i < m_recentFiles.size())
                OpenDocumentFile(m_recentFiles[i]);
        });
    }
}

CWinApp::~CWinApp()
{
    // A later application object may have taken over the pointer, which then has to stay.
    if (g_app == this)
        g_app = nullptr;
}

CMultiDocTemplate* CWinApp::AddDocTemplate(std::unique_ptr<CMultiDocTemplate> docTemplate)
{
    m_templates.push_back(std::move(docTemplate));
    return m_templates.back().get();
}

QString CWinApp::profilePath() const
{
    // Resolved against the working directory at each call, not fixed at start-up.
    return QDir::current().filePath(m_appName + QStringLiteral(".ini"));
}

void CWinApp::LoadStdProfileSettings(int maxRecentFiles)
{
    m_maxRecentFiles = maxRecentFiles;
    m_recentFiles.clear();
    const PrivateProfile profile(profilePath());
    for (int i = 1; i <= maxRecentFiles; ++i) {
        const QString path = profile.readString(kRecentSection, QStringLiteral("File%1").arg(i), QString());
        if (!path.isEmpty())
            m_recentFiles.append(path);
    }
}

void CWinApp::SaveStdProfileSettings() const
{
    // The limit is 0 or less when no recent list is kept; the stored section is then left
    // untouched.
    if (m_maxRecentFiles <= 0)
        return;
    const PrivateProfile profile(profilePath());
    // Nothing to store and no file yet: leave without creating one.
    if (m_recentFiles.isEmpty() && !profile.exists())
        return;
    // Old entries go first: when five files shrink to three, File4 and File5 would otherwise
    // remain.
    profile.removeSection(kRecentSection);
    for (int i = 0; i < m_recentFiles.size(); ++i)
        profile.writeString(kRecentSection, QStringLiteral("File%1").arg(i + 1), m_recentFiles[i]);
}

void CWinApp::AddToRecentFileList(const QString& path)
{
    if (m_maxRecentFiles <= 0 || path.isEmpty())
        return;
    // The path may refer to an entry of this very list (a recent-file command passes one), so the
    // absolute copy is taken before the list changes.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Removing before prepending moves a known file to the front instead of listing it twice.
    m_recentFiles.removeAll(absolute);
    m_recentFiles.prepend(absolute);
    while (m_recentFiles.size() > m_maxRecentFiles)
        m_recentFiles.removeLast();
}

void CWinApp::RegisterShellFileTypes(bool)
{
    // The first template with a file type id wins; its id and name are only remembered here.
    for (const auto& docTemplate : m_templates) {
        const QString id = docTemplate->GetDocString(CMultiDocTemplate::regFileTypeId);
        if (!id.isEmpty()) {
            m_fileTypeId = id;
            m_fileTypeName = docTemplate->GetDocString(CMultiDocTemplate::regFileTypeName);
            return;
        }
    }
}

bool CWinApp::ProcessShellCommand(const QStringList& arguments)
{
    if (arguments.isEmpty()) {
        OnFileNew();
        return true;
    }
    return OpenDocumentFile(arguments.first()) != nullptr;
}

void CWinApp::OnFileNew()
{
    // The templates that can make a new document; with one there is nothing to choose.
    for (const auto& docTemplate : m_templates) {
        if (!docTemplate->GetDocString(CMultiDocTemplate::fileNewName).isEmpty()) {
            docTemplate->OpenDocumentFile();
            return;
        }
    }
}

CDocument* CWinApp::OpenDocumentFile(const QString& path)
{
    for (const auto& docTemplate : m_templates) {
        if (docTemplate->GetDocString(CMultiDocTemplate::fileNewName).isEmpty())
            continue;
        CDocument* document = docTemplate->OpenDocumentFile(path);
        if (document)
            AddToRecentFileList(path);
        // The first suitable template has the last word: if it fails, null is returned and no
        // other is tried.
        return document;
    }
    return nullptr;
}

void CWinApp::OnFileOpen()
{
    const QString path = GetOpenFileName(QString(), QString(), QString(), m_pMainWnd);
    if (!path.isEmpty())
        OpenDocumentFile(path);
}

QPrinter* CWinApp::printer()
{
    // Made on first use and then kept, so page settings last from one dialog to the next.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    return m_printer.get();
}

void CWinApp::OnFilePrintSetup()
{
    QPageSetupDialog dialog(printer(), m_pMainWnd);
    dialog.exec();
}

} // namespace platform
