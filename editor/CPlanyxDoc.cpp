/*
 * Creates, loads, saves and replaces the drawing that a document shows. The drawing lives in a
 * control made inside the document's first view, so a view has to exist before a new or opened
 * document can be set up. File and picture commands meet in loadIntoDrawing, which picks the kind
 * of load by a mode number and reports a failure itself; saving runs from DoSave, which settles
 * the name, to OnSaveDocument, which settles the format. Path, title and modified flag are changed
 * after the load or save has succeeded.
 */
#include "editor/CPlanyxDoc.h"

#include "drawing/DrawingControl.h"
#include "drawing/PageFile.h"
#include "editor/CJpgDlg.h"
#include "editor/CMainFrame.h"
#include "editor/CNetDlg.h"
#include "editor/CPageSetup.h"
#include "editor/CPlanyxApp.h"
#include "editor/CPlanyxView.h"
#include "editor/DrawingFileTypes.h"
#include "editor/PictureDownload.h"
#include "platform/CMDIChildWnd.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QScreen>

namespace vexdraw {

namespace {

// String table ids. The ones with placeholders go through FormatString, whose list must keep the
// order used at the calls, such as path first and reason second in showFailure.
constexpr unsigned IDS_CANNOT_OPEN = 40101;
constexpr unsigned IDS_CANNOT_SAVE = 40102;
constexpr unsigned IDS_CANNOT_SAVE_AS = 40103;
constexpr unsigned IDS_REPLACE = 40104;
constexpr unsigned IDS_ASK_TO_SAVE = 40105;
constexpr unsigned IDS_ONLY_HTTP = 40106;
constexpr unsigned IDS_CANNOT_FETCH = 40107;
constexpr unsigned IDS_NEW_DRAWING = 40112;
constexpr unsigned IDS_UNREADABLE = 40113;
constexpr unsigned IDS_APP_TITLE = 57344;

// Load modes of the editor: the drawing itself, a picture into it, a drawing merged into it.
constexpr int kLoadDrawing = 0;
constexpr int kLoadPicture = 1;
constexpr int kLoadMerge = 2;
constexpr int kLoadBackground = 4;
constexpr int kLoadPattern = 5;

// Logical units of a drawing per pixel of its original size, as new drawings have.
constexpr double kUnitsPerPixel = 10.0;

// Shows the wait cursor for the life of a scope, so an early exit restores it too. Qt keeps
// override cursors on a stack and needs one restore for each set; a copy would restore twice,
// hence the deleted copy operations.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// What a new drawing starts with: the grid on, 50 by 50, not aligned, a white page on grey.
void applyNewDrawingSettings(DrawingControl& control)
{
    // Reads the present settings and changes a few of them, so the fields not named here keep the
    // control's values.
    PageSettings settings = control.settings();
    settings.gridShown = true;
    settings.gridAlign = false;
    settings.gridWidth = 50;
    settings.gridHeight = 50;
    settings.pictureColour = QColor(0xFF, 0xFF, 0xFF);
    settings.backgroundColour = QColor(0xA0, 0xA0, 0xA0);
    control.setSettings(settings);
}

} // namespace

CPlanyxDoc::CPlanyxDoc()
{
    // The first view's frame stands for the whole document when closing. The handler looks the
    // view up when it runs, because no view is attached yet while the constructor runs.
    OnCommand(ID_FILE_CLOSE, [this] {
        const QList<platform::CView*> list = views();
        if (!list.isEmpty() && list.front()->GetParentFrame())
            list.front()->GetParentFrame()->close();
    });
    // An untitled document has no path to pass, so DoSave asks for a name and Save then acts like
    // Save As.
    OnCommand(ID_FILE_SAVE, [this] { DoSave(GetPathName(), true); });
    OnCommand(ID_FILE_SAVE_AS, [this] { DoSave(QString(), true); });
    OnCommand(ID_INSERT_PICTURE, [this] { OnInsertPicture(); });
    OnCommand(ID_FILE_MERGE, [this] { OnFileMerge(); });
    OnCommand(ID_INSERT_PICTURE_FILE, [this] { OnInsertPictureFromFile(); });
    OnCommand(ID_INSERT_PICTURE_WEB, [this] { OnInsertPictureFromWeb(); });
    addDrawingCommands();
    addDialogCommands();
}

CPlanyxDoc::~CPlanyxDoc() = default;

bool CPlanyxDoc::OnNewDocument()
{
    return NewDrawing();
}

ScreenFactors CPlanyxDoc::screenFactors() const
{
    ScreenFactors factors;
    CPlanyxApp* app = App();
    QScreen* screen = app && app->m_pMainFrame ? app->m_pMainFrame->screen() : nullptr;
    if (!screen)
        return factors;
    factors.pixelsPerInchX = screen->logicalDotsPerInchX();
    factors.pixelsPerInchY = screen->logicalDotsPerInchY();
    // A screen may report no physical size; the test avoids a division by zero and leaves the
    // factor at 1.0. A screen 1920 pixels and 480 mm wide gives 4 pixels per mm.
    const QSizeF millimetres = screen->physicalSize();
    if (millimetres.width() > 0)
        factors.pixelsPerMmX = screen->geometry().width() / millimetres.width();
    if (millimetres.height() > 0)
        factors.pixelsPerMmY = screen->geometry().height() / millimetres.height();
    return factors;
}

// Turns a size in the page dialog's unit into pixels; pixels and unknown units pass through
// unchanged. The result is not rounded.
QSizeF CPlanyxDoc::ConvertToPixels(int unit, int width, int height, const ScreenFactors& factors)
{
    // Single precision, as the control's sizes are.
    float w = float(width);
    float h = float(height);
    // One inch is 1440 twips, and this is 1/1440.
    constexpr float kInchPerTwip = 0.00069444446f;
    switch (unit) {
    // Points become twips, 20 to the point, and fall through to the twip case. At 96 pixels per
    // inch, 72 points are 1440 twips, which is 1 inch or 96 pixels.
    case CPageSetup::Points:
        w *= 20.0f;
        h *= 20.0f;
        [[fallthrough]];
    case CPageSetup::Twips:
        w = w * kInchPerTwip * float(factors.pixelsPerInchX);
        h = h * kInchPerTwip * float(factors.pixelsPerInchY);
        break;
    case CPageSetup::Inch:
        w *= float(factors.pixelsPerInchX);
        h *= float(factors.pixelsPerInchY);
        break;
    case CPageSetup::Millimetre:
        w *= float(factors.pixelsPerMmX);
        h *= float(factors.pixelsPerMmY);
        break;
    default:
        break;
    }
    return {double(w), double(h)};
}

// The first drawing of a run gets the default page without a question; later ones ask for the
// size. The dialog comes before the document is reset, so cancelling leaves the document as it
// was.
bool CPlanyxDoc::NewDrawing()
{
    CPlanyxApp* app = App();
    if (!app || app->IsFirstDocument()) {
        // The base class is named explicitly because an unqualified call would reach this class's
        // OnNewDocument and recurse back into NewDrawing.
        if (!platform::CDocument::OnNewDocument() || !CreateDrawingControl())
            return false;
        SetModifiedFlag(false);
        return true;
    }
    CPageSetup dialog(app->m_pMainFrame);
    dialog.m_nLeft = 0;
    dialog.m_nTop = 0;
    // The logical size is ten times the original size, the same ratio as kUnitsPerPixel and as the
    // page that CreateDrawingControl makes.
    dialog.m_nWidth = 10000;
    dialog.m_nHeight = 5900;
    dialog.m_nOrigWidth = 1000;
    dialog.m_nOrigHeight = 590;
    dialog.m_nUnit = CPageSetup::Pixels;
    if (dialog.DoModal() != platform::IDOK)
        return false;
    if (!platform::CDocument::OnNewDocument() || !CreateDrawingControl())
        return false;
    // Only the original size is converted by unit; the logical rectangle is taken over in drawing
    // units as entered. With the dialog's defaults, 1000 by 590 pixels show 10000 by 5900 units.
    const QSizeF size = ConvertToPixels(dialog.m_nUnit, dialog.m_nOrigWidth, dialog.m_nOrigHeight, screenFactors());
    m_MetaDraw->setPixelSize(size);
    m_MetaDraw->setLogicalRect(QRectF(dialog.m_nLeft, dialog.m_nTop, dialog.m_nWidth, dialog.m_nHeight));
    m_MetaDraw->setDisplaySize(size);
    m_MetaDraw->setTool(EditTool::Select);
    m_MetaDraw->setUndoEnabled(true);
    // Cleared last, since the size and tool calls above come after CreateDrawingControl has
    // already cleared the flag once.
    m_MetaDraw->setModified(false);
    SetModifiedFlag(false);
    return true;
}

// Replaces the document's control with a fresh one holding the default page. Without a suitable
// first view it returns false before the old control is deleted.
bool CPlanyxDoc::CreateDrawingControl()
{
    const QList<platform::CView*> list = views();
    auto* view = list.isEmpty() ? nullptr : qobject_cast<CPlanyxView*>(list.front());
    if (!view)
        return false;
    // Deleting null is harmless, so the first call needs no test, and the QPointer clears itself
    // when the control goes. The new control is a child of the view, which as its Qt parent also
    // destroys it.
    delete m_MetaDraw.data();
    auto* control = new DrawingControl(view);
    control->setObjectName(QStringLiteral("400"));
    control->setFrameShape(QFrame::NoFrame);
    // Set before the main frame is called with this document further down, so that control()
    // already gives the new control there.
    m_MetaDraw = control;
    control->newPage(QRectF(0, 0, 10000, 5900), QSizeF(1000, 590));
    control->setDisplaySize(QSizeF(1000, 590));
    control->setSizeMode(SizeMode::Display);
    applyNewDrawingSettings(*control);
    view->attachControl(control);
    view->placeControl();
    control->setTool(EditTool::Select);
    ExportSettings exportSettings = control->exportSettings();
    exportSettings.jpegQuality = 25;
    control->setExportSettings(exportSettings);
    // Remembers the shapes a new control starts with at both ends. restoreConnectorShapes and
    // OnCreateLink write them back later.
    m_nConnectorStyle = {qint16(control->targetConnector(ObjectTarget::NewObjects, 0).shape),
                         qint16(control->targetConnector(ObjectTarget::NewObjects, 1).shape)};
    if (CPlanyxApp* app = App(); app && app->m_pMainFrame) {
        app->m_pMainFrame->ApplyStyleToDrawing(255, this);
        app->m_pMainFrame->UpdateZoomBar(this);
    }
    // Undo is switched on after the set-up, followed by clearing the modified flag, so that a new
    // drawing starts unmodified.
    control->setUndoEnabled(true);
    control->setModified(false);
    // Also runs when a file is being opened; setPath then replaces this title with the file's
    // name.
    setDocumentTitle(platform::LoadString(IDS_NEW_DRAWING));
    return true;
}

// Needs an existing control; the callers check that or create one first. Merge, picture,
// background and pattern loads leave tool, undo and modified state alone here, while a whole
// drawing resets them. The result is false after a message has been shown, so callers need not
// show another.
bool CPlanyxDoc::loadIntoDrawing(const QString& path, int mode)
{
    QString error;
    bool loaded = false;
    {
        // The inner scope ends before showFailure, so the message box appears with the normal
        // cursor.
        WaitCursor wait;
        // Catches missing paths and directories before any loader sees them.
        if (!QFileInfo(path).isFile()) {
            error = platform::LoadString(IDS_UNREADABLE);
        } else if (mode == kLoadMerge) {
            loaded = m_MetaDraw->load(path, LoadMode::Merge, &error);
        } else if (mode == kLoadPicture) {
            loaded = m_MetaDraw->load(path, LoadMode::Picture, &error);
        } else if (mode == kLoadBackground) {
            loaded = m_MetaDraw->loadBackground(path, &error);
        } else if (mode == kLoadPattern) {
            loaded = m_MetaDraw->loadFillPattern(ObjectTarget::SelectionOrDefaults, path, &error);
        } else {
            // The first 64 bytes decide, not the file extension: a page file replaces the drawing,
            // and anything else is tried as a picture. A file that cannot be opened gives no bytes
            // and goes the picture way, where the reader supplies the error.
            QFile file(path);
            const QByteArray head = file.open(QIODevice::ReadOnly) ? file.peek(64) : QByteArray();
            if (PageFile::LooksLikePage(head)) {
                loaded = m_MetaDraw->load(path, LoadMode::Replace, &error);
            } else {
                // A picture becomes a drawing of its own size that holds it.
                QImageReader reader(path);
                // Makes Qt look at the data, so a picture with the wrong extension still loads.
                reader.setDecideFormatFromContent(true);
                const QImage picture = reader.read();
                // Tested before newPage, so an unreadable picture does not wipe the drawing
                // already in the control.
                if (picture.isNull()) {
                    error = reader.errorString();
                } else {
                    const QSize size = picture.size();
                    // An 800 by 600 picture gets a page of 8000 by 6000 units and an original size
                    // of 800 by 600 pixels.
                    m_MetaDraw->newPage(QRectF(0, 0, size.width() * kUnitsPerPixel, size.height() * kUnitsPerPixel),
                                        QSizeF(size));
                    applyNewDrawingSettings(*m_MetaDraw);
                    loaded = m_MetaDraw->addPicture(picture);
                }
            }
            if (loaded) {
                m_MetaDraw->setTool(EditTool::Select);
                m_MetaDraw->setUndoEnabled(true);
                m_MetaDraw->setModified(false);
            }
        }
    }
    if (!loaded)
        showFailure(IDS_CANNOT_OPEN, path, error);
    return loaded;
}

void CPlanyxDoc::showFailure(unsigned id, const QString& path, const QString& reason) const
{
    CPlanyxApp* app = App();
    platform::MessageBox(platform::FormatString(id, {QDir::toNativeSeparators(path), reason}),
                         platform::MB_OK | platform::MB_ICONEXCLAMATION, platform::LoadString(IDS_APP_TITLE),
                         app ? app->m_pMainFrame : nullptr);
}

bool CPlanyxDoc::LoadBackgroundPicture(const QString& path)
{
    return m_MetaDraw && loadIntoDrawing(path, kLoadBackground);
}

bool CPlanyxDoc::LoadFillPattern(const QString& path)
{
    return m_MetaDraw && loadIntoDrawing(path, kLoadPattern);
}

// A fresh control is made first, so settings from an earlier drawing do not carry over. The path
// is set after a successful load, because CreateDrawingControl has just given the document the
// title of a new drawing.
bool CPlanyxDoc::OnOpenDocument(const QString& path)
{
    if (!platform::CDocument::OnNewDocument() || !CreateDrawingControl())
        return false;
    if (!loadIntoDrawing(path, kLoadDrawing))
        return false;
    if (auto* view = qobject_cast<CPlanyxView*>(views().value(0)))
        view->placeControl();
    if (CPlanyxApp* app = App(); app && app->m_pMainFrame)
        app->m_pMainFrame->UpdateZoomBar(this);
    setPath(path);
    SetModifiedFlag(false);
    return true;
}

void CPlanyxDoc::setDocumentTitle(const QString& title)
{
    m_title = title;
    restoreTitle();
}

// Writes the stored title again to the document, its frame and the main window's menu. An empty
// title means none was set yet, and nothing is overwritten.
void CPlanyxDoc::restoreTitle()
{
    if (m_title.isEmpty())
        return;
    SetTitle(m_title);
    const QList<platform::CView*> list = views();
    if (!list.isEmpty() && list.front()->GetParentFrame())
        list.front()->GetParentFrame()->setWindowTitle(m_title);
    if (CPlanyxApp* app = App(); app && app->m_pMainFrame)
        app->m_pMainFrame->updateMenu();
}

// The flag is false by default, so saving under the path ends the question about replacing a
// mapped name. The title is the name without its folder: "plans/house.mdp" gives "house.mdp".
void CPlanyxDoc::setPath(const QString& path, bool mappedFromGif)
{
    SetPathName(path);
    m_bMappedPath = mappedFromGif;
    setDocumentTitle(QFileInfo(path).fileName());
}

// Returns false when the operator backs out or writing fails, and path and title then stay as they
// were.
bool CPlanyxDoc::DoSave(const QString& path, bool replace)
{
    CPlanyxApp* app = App();
    QWidget* parent = app ? app->m_pMainFrame : nullptr;
    QString target = path;
    if (target.isEmpty()) {
        // The dialog asks before it takes an existing file.
        target = platform::GetSaveFileName(QString(), QString(), SaveFilter(), QStringLiteral("mdp"), parent);
        if (target.isEmpty())
            return false;
    } else if (m_bMappedPath && target == GetPathName() && QFileInfo::exists(target)) {
        // The name was made from the GIF's: the file there is another picture.
        const int answer = platform::MessageBox(platform::FormatString(IDS_REPLACE, {QDir::toNativeSeparators(target)}),
                                                platform::MB_YESNO | platform::MB_ICONEXCLAMATION,
                                                platform::LoadString(IDS_APP_TITLE), parent);
        if (answer != platform::IDYES)
            return false;
    }
    if (!OnSaveDocument(target))
        return false;
    // Without replace the file is written but the document keeps its old path and the recent list
    // is untouched.
    if (replace) {
        setPath(target);
        if (app)
            app->AddToRecentFileList(target);
    }
    return true;
}

// Chooses the writer by the path's format; kinds without a case of their own are saved as a
// drawing. The modified flags of control and document are cleared together, and only after a
// successful write.
bool CPlanyxDoc::OnSaveDocument(const QString& path)
{
    if (!m_MetaDraw)
        return false;
    CPlanyxApp* app = App();
    QWidget* parent = app ? app->m_pMainFrame : nullptr;
    const SaveFormat format = SaveFormatFor(path);
    if (format.kind == SaveKind::Refused) {
        platform::MessageBox(platform::FormatString(IDS_CANNOT_SAVE_AS, {QFileInfo(path).fileName()}),
                             platform::MB_OK | platform::MB_ICONEXCLAMATION, platform::LoadString(IDS_APP_TITLE),
                             parent);
        return false;
    }
    ExportSettings settings = m_MetaDraw->exportSettings();
    if (format.kind == SaveKind::Jpeg) {
        CJpgDlg dialog(parent);
        dialog.m_nQuality = settings.jpegQuality;
        // Cancelling the quality dialog does not cancel the save: the file is written with the
        // quality already in the settings.
        if (dialog.DoModal() == platform::IDOK)
            settings.jpegQuality = dialog.m_nQuality;
    }
    // Area and bitmap size left from an earlier export are reset. The settings go back into the
    // control, so the chosen JPEG quality is the dialog's starting value next time.
    settings.area = QRectF();
    if (format.kind == SaveKind::Bitmap)
        settings.size = QSize(0, 0);
    m_MetaDraw->setExportSettings(settings);

    QString error;
    bool saved = false;
    {
        WaitCursor wait;
        switch (format.kind) {
        case SaveKind::Bitmap:
            saved = m_MetaDraw->exportPicture(path, PictureFormat::Bmp, &error);
            break;
        case SaveKind::Icon:
            saved = m_MetaDraw->exportPicture(path, PictureFormat::Icon, &error);
            break;
        case SaveKind::Jpeg:
            saved = m_MetaDraw->exportPicture(path, PictureFormat::Jpeg, &error);
            break;
        case SaveKind::Png:
            saved = m_MetaDraw->exportPicture(path, PictureFormat::Png, &error);
            break;
        case SaveKind::Svg:
            saved = m_MetaDraw->exportPicture(path, PictureFormat::Svg, &error);
            break;
        default:
            saved = m_MetaDraw->save(path, &error);
            break;
        }
    }
    if (!saved) {
        showFailure(IDS_CANNOT_SAVE, path, error);
        return false;
    }
    m_MetaDraw->setModified(false);
    SetModifiedFlag(false);
    return true;
}

// True means the caller may go on and discard the drawing: it was unmodified, the operator
// declined to save, or the save succeeded. Backing out of the file dialog counts as a failed save
// and gives false.
bool CPlanyxDoc::SaveModified()
{
    if (!IsModified())
        return true;
    CPlanyxApp* app = App();
    const QString name = GetPathName().isEmpty() ? GetTitle() : QFileInfo(GetPathName()).fileName();
    const int answer = platform::MessageBox(platform::FormatString(IDS_ASK_TO_SAVE, {name}),
                                            platform::MB_YESNOCANCEL | platform::MB_ICONEXCLAMATION,
                                            platform::LoadString(IDS_APP_TITLE), app ? app->m_pMainFrame : nullptr);
    if (answer == platform::IDCANCEL)
        return false;
    if (answer == platform::IDNO)
        return true;
    return DoSave(GetPathName(), true);
}

// Despite its name this replaces the whole drawing, so unsaved changes are asked about before the
// file dialog opens. The existing control is reused, not created anew as in OnOpenDocument.
void CPlanyxDoc::OnInsertPicture()
{
    if (!m_MetaDraw || !SaveModified())
        return;
    CPlanyxApp* app = App();
    const QString path = platform::GetOpenFileName(QString(), QString(), OpenFilter(false), app ? app->m_pMainFrame : nullptr);
    if (path.isEmpty() || !loadIntoDrawing(path, kLoadDrawing))
        return;
    if (auto* view = qobject_cast<CPlanyxView*>(views().value(0)))
        view->placeControl();
    // When MapGifName changes the name, the document's path is not the file that was read; the
    // flag makes the next Save ask before it overwrites a file there.
    const QString mapped = MapGifName(path);
    setPath(mapped, mapped != path);
    SetModifiedFlag(false);
    if (app) {
        app->AddToRecentFileList(mapped);
        if (app->m_pMainFrame)
            app->m_pMainFrame->UpdateZoomBar(this);
    }
}

// The present drawing stays and gains content, so there is no question about saving, and path and
// title are unchanged.
void CPlanyxDoc::OnFileMerge()
{
    if (!m_MetaDraw)
        return;
    CPlanyxApp* app = App();
    const QString path = platform::GetOpenFileName(QString(), QString(), OpenFilter(false), app ? app->m_pMainFrame : nullptr);
    if (!path.isEmpty())
        loadIntoDrawing(path, kLoadMerge);
}

void CPlanyxDoc::OnInsertPictureFromFile()
{
    if (!m_MetaDraw)
        return;
    CPlanyxApp* app = App();
    const QString path = platform::GetOpenFileName(QString(), QString(), PictureFilter(), app ? app->m_pMainFrame : nullptr);
    if (!path.isEmpty())
        loadIntoDrawing(path, kLoadPicture);
}

void CPlanyxDoc::OnInsertPictureFromWeb()
{
    if (!m_MetaDraw)
        return;
    CPlanyxApp* app = App();
    CNetDlg dialog(app ? app->m_pMainFrame : nullptr);
    if (dialog.DoModal() != platform::IDOK || dialog.m_strUrl.isEmpty())
        return;
    InsertPictureFromUrl(dialog.m_strUrl);
}

// Needs an existing control, which the menu command checks beforehand. The address is parsed
// strictly and tested before anything is fetched; a refused one gets its own message.
bool CPlanyxDoc::InsertPictureFromUrl(const QString& address)
{
    CPlanyxApp* app = App();
    QWidget* parent = app ? app->m_pMainFrame : nullptr;
    const QUrl url(address, QUrl::StrictMode);
    if (!PictureDownload::IsAllowed(url)) {
        platform::MessageBox(platform::FormatString(IDS_ONLY_HTTP, {address}), platform::MB_OK | platform::MB_ICONEXCLAMATION,
                             platform::LoadString(IDS_APP_TITLE), parent);
        return false;
    }
    QByteArray data;
    QString error;
    bool loaded = false;
    {
        WaitCursor wait;
        // One error string serves both steps: it holds the download's reason or, if the data
        // arrived but is no usable picture, the control's.
        if (PictureDownload::Fetch(url, data, error) == PictureDownload::Result::Ok)
            loaded = m_MetaDraw->loadPictureData(data, &error);
    }
    if (!loaded) {
        platform::MessageBox(platform::FormatString(IDS_CANNOT_FETCH, {address, error}),
                             platform::MB_OK | platform::MB_ICONEXCLAMATION, platform::LoadString(IDS_APP_TITLE), parent);
        return false;
    }
    return true;
}

} // namespace vexdraw
