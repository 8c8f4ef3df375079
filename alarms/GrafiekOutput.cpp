// The trend graph's output commands: picture files, clipboard, print and e-mail.
#include "alarms/Grafiek.h"

#include "alarms/GraphRequest.h"
#include "alarms/TrendGraph.h"
#include "datastore/Orvelix_db.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CWinPrinter.h"
#include "shell/InstallationMail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

using namespace platform;

namespace {

constexpr unsigned kIdCannotCreate = 63610;
constexpr unsigned kIdPrintFailed = 63701;
constexpr InstallationMail::Texts kMailTexts{63683, 63685, 63688};

// The program's folder, as it was when a command started, is where it is again at the end,
// whatever a dialog did to it.
class KeepCurrentDirectory
{
public:
    KeepCurrentDirectory() : m_folder(QDir::currentPath()) {}
    // As a destructor this runs on each way out of the command, including an early return after a
    // cancelled dialog.
    ~KeepCurrentDirectory() { QDir::setCurrent(m_folder); }
    // Not copyable, because a copy would set the folder once more when it goes, at a moment of its
    // own.
    KeepCurrentDirectory(const KeepCurrentDirectory&) = delete;
    KeepCurrentDirectory& operator=(const KeepCurrentDirectory&) = delete;

private:
    QString m_folder;
};

} // namespace

void Grafiek::ExportPicture(const QString& filter, const QString& suffix, bool svg)
{
    RestartIdleCountdown();
    // Made before the dialog opens, so it remembers the folder from before the operator browsed.
    KeepCurrentDirectory keep;
    const QString path = GetSaveFileName(QString(), QString(), filter, suffix, this);
    // An empty path means that no file was chosen; that is not an error and gives no message.
    if (path.isEmpty())
        return;
    const QSize size(kPictureWidth, kPictureHeight);
    QString error;
    const bool written = svg ? m_graph->WriteSvg(path, size, &error) : m_graph->WritePng(path, size, &error);
    if (!written)
        MessageBox(FormatString(kIdCannotCreate, {QFileInfo(path).fileName()}), MB_OK | MB_ICONEXCLAMATION);
}

void Grafiek::OnExportPng()
{
    ExportPicture(QStringLiteral("PNG bestand (*.png)"), QStringLiteral("png"), false);
}

void Grafiek::OnExportSvg()
{
    ExportPicture(QStringLiteral("SVG bestand (*.svg)"), QStringLiteral("svg"), true);
}

void Grafiek::OnCopyToClipboard()
{
    RestartIdleCountdown();
    m_graph->CopyToClipboard();
}

void Grafiek::OnPrint()
{
    RestartIdleCountdown();
    std::unique_ptr<QPrinter> printer = CWinPrinter::SitePrinter();
    QPainter painter;
    // The orientation has to be set before painting begins, or the first page would not follow it.
    if (printer)
        printer->setPageOrientation(QPageLayout::Landscape);
    if (!printer || !CWinPrinter::Begin(painter, *printer)) {
        MessageBox(LoadString(kIdPrintFailed), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const QRectF page = printer->pageRect(QPrinter::DevicePixel);
    // Just the size of the page rectangle is used: by default a painter on a QPrinter has its
    // origin at that rectangle's corner already, so adding the offset would shift the graph by the
    // margins twice.
    m_graph->Render(painter, QRectF(QPointF(0, 0), page.size()));
    painter.end();
}

void Grafiek::OnSendEmail()
{
    RestartIdleCountdown();
    // Both pointers are null until OnInitialUpdate has found the main window.
    if (!m_pGraphRequest || !m_pLogfile)
        return;
    datastore::Orvelix_db table;
    datastore::Orvelix_db installation;
    // An installation gone since the export was chosen has no address: named as the graph is.
    if (!table.GetInstallation(m_pGraphRequest->instalNr, installation))
        installation.m_Naam = m_pGraphRequest->name;
    KeepCurrentDirectory keep;
    InstallationMail::Send(*m_pLogfile, installation.m_Naam, installation.m_Email,
                           QString::fromLatin1(kMailAttachment), kMailTexts,
                           [this](const QString& path, QString* error) {
                               // Send supplies the path and this callback draws the picture there,
                               // at 900 by 530, so 30 pixels higher than the exported files.
                               return m_graph->WritePng(path, QSize(kPictureWidth, kMailPictureHeight), error);
                           });
}
