// Edit mode of a schematic page: the edit tool bar, the object settings, a dropped function or
// file and the object commands.
#include "monitoring/schematics/Schema.h"

#include "datastore/Orvelix_db.h"
#include "drawing/DrawingControl.h"
#include "link/TextNumber.h"
#include "monitoring/schematics/FunctionDrop.h"
#include "monitoring/schematics/MakeSetpoint.h"
#include "monitoring/schematics/SchemaBib.h"
#include "monitoring/schematics/SchemaPages.h"
#include "platform/CToolBar.h"
#include "platform/FileDialog.h"
#include "platform/IconTheme.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"

#include <QAction>
#include <QDir>

using namespace platform;

namespace {

constexpr unsigned kIdConfirmDelete = 63657;
// Must equal the id of the same name among the menu commands, since the tool bar fetches the
// frame's action by this number.
constexpr unsigned kChooseInstallation = 32901;
constexpr unsigned kIdSaveFailedEditMode = 64650;
constexpr unsigned kIdSaveFailed = 64651;

// The buttons' texts where the menus gave their commands none.
QString ButtonText(unsigned id)
{
    switch (id) {
    case Schema::kEditMode:
        return QStringLiteral("Wijzig-mode");
    case Schema::kObjectSettings:
        return QStringLiteral("Instellingen");
    case Schema::kAddSymbol:
        return QStringLiteral("Toevoegen symbool");
    case Schema::kAddFigure:
        return QStringLiteral("Toevoegen figuur");
    case Schema::kBringToFront:
        return QStringLiteral("Zet op voorgrond");
    case Schema::kSendToBack:
        return QStringLiteral("Zet naar achtergrond");
    case Schema::kDeleteObject:
        return QStringLiteral("Verwijderen");
    case Schema::kCopyObject:
        return QStringLiteral("Kopïeren");
    case Schema::kPasteObject:
        return QStringLiteral("Plakken");
    case kChooseInstallation:
        return QStringLiteral("Kies installatie");
    default:
        return QString();
    }
}

// The buttons' pictures, from the desktop's theme.
QString ButtonIcon(unsigned id)
{
    // An id without a picture gives an empty name, which OnEditMode tests before it asks the theme
    // for an icon.
    switch (id) {
    case Schema::kEditMode:
        return QStringLiteral("document-edit");
    case Schema::kObjectSettings:
        return QStringLiteral("document-properties");
    case Schema::kAddSymbol:
        return QStringLiteral("insert-object");
    case Schema::kAddFigure:
        return QStringLiteral("insert-image");
    case Schema::kBringToFront:
        return QStringLiteral("go-top");
    case Schema::kSendToBack:
        return QStringLiteral("go-bottom");
    case Schema::kDeleteObject:
        return QStringLiteral("edit-delete");
    case Schema::kCopyObject:
        return QStringLiteral("edit-copy");
    case Schema::kPasteObject:
        return QStringLiteral("edit-paste");
    case kChooseInstallation:
        return QStringLiteral("document-open");
    default:
        return QString();
    }
}

// Line 01 of a tag that fits the object: 0 text, 1 line, 3 group, 2 any object.
QString KindLine(std::optional<ObjectKind> kind)
{
    // An empty optional equals none of the kinds, so with no known kind the result is "02", which
    // fits any object.
    if (kind == ObjectKind::Text)
        return QStringLiteral("00");
    if (kind == ObjectKind::Line)
        return QStringLiteral("01");
    if (kind == ObjectKind::Group)
        return QStringLiteral("03");
    return QStringLiteral("02");
}

} // namespace

// A 0 is no command but a gap between groups; OnEditMode skips it when it fills in texts and
// icons.
const QList<unsigned>& Schema::EditToolBarButtons()
{
    static const QList<unsigned> buttons{kEditMode,    kChooseInstallation, 0,  kObjectSettings,
                                         kAddSymbol,   kAddFigure,   kBringToFront, kSendToBack,
                                         kDeleteObject, 0,           kCopyObject, kPasteObject};
    return buttons;
}

// Registering these handlers is what makes HasCommand true and so lets UpdateCommand enable the
// commands in edit mode. A double click may arrive in either mode; EditObjectSettings does the
// check itself.
void Schema::RegisterEditCommands()
{
    OnCommand(kEditMode, [this] { OnEditMode(); });
    OnCommand(kObjectSettings, [this] { EditObjectSettings(); });
    OnCommand(kAddSymbol, [this] { OnAddSymbol(); });
    OnCommand(kAddFigure, [this] { OnAddFigure(); });
    OnCommand(kBringToFront, [this] { OnBringToFront(); });
    OnCommand(kSendToBack, [this] { OnSendToBack(); });
    OnCommand(kDeleteObject, [this] { OnDeleteObject(); });
    OnCommand(kCopyObject, [this] { OnCopyObject(); });
    OnCommand(kPasteObject, [this] { OnPasteObject(); });
    connect(m_Control, &DrawingControl::doubleClicked, this, [this] { EditObjectSettings(); });
    // The dropped bytes are ignored: OnFunctionDropped reads the function from the record the main
    // frame shares.
    connect(m_Control, &DrawingControl::functionDropped, this,
            [this](const QByteArray&, int x, int y) { OnFunctionDropped(x, y); });
    connect(m_Control, &DrawingControl::fileDropped, this, &Schema::OnFileDropped);
}

// A page that was never loaded counts as a failed save, and the control is not asked to write it.
// The modified flag is cleared only after a successful write, so a failed save leaves the page
// marked as changed.
bool Schema::SavePage()
{
    QString error;
    if (!m_PageLoaded || !m_Control->save(pagePath(), &error)) {
        MessageBox(FormatString(EditMode() ? kIdSaveFailedEditMode : kIdSaveFailed, {pagePath(), error}),
                   MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    m_Control->setModified(false);
    return true;
}

// Switches edit mode on or off and returns true only if the switch took place. Entering needs a
// main frame and a page that opened properly, and reloads the page so that live values do not end
// up in the file at the next save. Leaving depends on SavePage: if that fails, the tool bar, the
// mode and the stopped timer stay as they are.
bool Schema::OnEditMode()
{
    m_Timers.KillTimer(kTimerId);
    CMainFrame* frame = GetMainFrame();
    if (!EditMode()) {
        if (!frame || m_OpenFailed) {
            ResumeRefresh();
            return false;
        }
        // Removes a bar that may still be there, so that m_EditToolBar is the only one.
        DestroyEditToolBar();
        m_EditToolBar = frame->addCommandToolBar(QStringLiteral("toolbar%1").arg(kEditToolBarId),
                                                 EditToolBarButtons());
        m_EditToolBar->setIconSize(QSize(17, 17));
        for (unsigned id : EditToolBarButtons()) {
            if (id == 0)
                continue;
            // The action belongs to the frame and may already have a text or icon from elsewhere;
            // only what is missing is filled in.
            QAction* action = frame->commandAction(id);
            if (action->text().isEmpty())
                action->setText(ButtonText(id));
            if (action->icon().isNull() && !ButtonIcon(id).isEmpty())
                action->setIcon(IconTheme::icon(ButtonIcon(id)));
        }
        // The live values go: edit mode works on the page as its file holds it.
        LoadPage(m_PageFile, m_Refresh->subsystemParameter(), m_Refresh->subgroupParameter());
        m_Control->firstObject();
        m_Control->setMode(DrawingMode::Edit);
        // Has the frame update its commands now, so that menus and tool bar show the new mode.
        frame->RunUpdatePass();
        return true;
    }
    // Every change of edit mode is stored; a page that cannot be stored keeps edit mode.
    if (!SavePage())
        return false;
    DestroyEditToolBar();
    // The mode must be back to Run before ResumeRefresh, which does nothing while EditMode is
    // true.
    m_Control->setMode(DrawingMode::Run);
    m_Refresh->Restart();
    ResumeRefresh();
    if (frame)
        frame->RunUpdatePass();
    return true;
}

// Taking the bar out of the frame does not delete it, so that is done here. The pointer is then
// cleared, which makes a second call harmless; both OnEditMode and OnChooseInstallation call this
// without knowing whether a bar exists.
void Schema::DestroyEditToolBar()
{
    if (!m_EditToolBar)
        return;
    if (CMainFrame* frame = GetMainFrame())
        frame->removeToolBar(m_EditToolBar);
    delete m_EditToolBar;
    m_EditToolBar = nullptr;
}

// Opens the settings dialog on the current object's tag and, once accepted, writes the new tag
// back together with the pointer, text and colour that follow from it. On cancel this method
// leaves the object as it was, even if its old tag did not fit.
void Schema::EditObjectSettings()
{
    if (!EditMode() || m_Control->currentObject() < kFirstObjectId)
        return;
    const std::optional<ObjectKind> kind = m_Control->objectKind();
    QString tag = m_Control->tag();
    bool fits = false;
    if (!tag.isEmpty()) {
        ObjectTag::Slots lines;
        ObjectTag::ParseObjectTag(tag, lines);
        const int line01 = TextNumber::decimal(lines[ObjectTag::KindLine]);
        // The kind in the tag must match the object: 2 fits all, while 1 on a text object does
        // not.
        fits = line01 == 2 || (line01 == 0 && kind == ObjectKind::Text) ||
               (line01 == 1 && kind == ObjectKind::Line) || (line01 == 3 && kind == ObjectKind::Group);
    }
    // A missing or unfitting tag is replaced by a default one for this kind, so the dialog starts
    // from a tag that suits the object.
    if (!fits)
        tag = ObjectTag::FormatObjectTag(ObjectTag::DefaultSlots(m_VersionStamp, KindLine(kind)),
                                         ObjectTag::kWrittenLines);

    MakeSetpoint dialog(tag, m_VersionStamp, FolderPath(), m_PageFile, m_Control, this);
    if (dialog.DoModal() != QDialog::Accepted)
        return;
    ObjectTag::Slots lines;
    ObjectTag::ParseObjectTag(dialog.m_Tag, lines);
    const int fieldType = TextNumber::decimal(lines[ObjectTag::FieldTypeLine]);
    m_Control->setProperty(ObjectProperty::MousePointer,
                           fieldType == 0 ? int(MousePointer::Default) : int(MousePointer::Hand));
    m_Control->setTag(dialog.m_Tag);
    const bool isText = TextNumber::decimal(lines[ObjectTag::KindLine]) == 0;
    // The description becomes the visible text only for a text object of field type 2, or of type
    // 0 without an address. With type 0 and an address filled in, the text on the page is left
    // alone.
    if (isText && (fieldType == 2 || (fieldType == 0 && lines[ObjectTag::AddressLine].isEmpty()))) {
        m_Control->setText(lines[ObjectTag::DescriptionLine]);
        const QString& colour = lines[ObjectTag::NormalColourLine];
        bool ok = false;
        const int red = colour.left(3).toInt(&ok);
        // The colour is nine digits, three each for red, green and blue: "255128000" gives 255,
        // 128 and 0. The masks keep the low byte, so 300 would become 44. The sign test is needed
        // because toInt also accepts a text like "-12"; with another length or an unreadable red
        // part the colour stays unchanged.
        if (colour.size() == 9 && ok && red >= 0)
            m_Control->setProperty(ObjectProperty::TextColor,
                                   QColor(red & 0xFF, TextNumber::decimalAt(colour, 3, 3) & 0xFF,
                                          TextNumber::decimalAt(colour, 6, 3) & 0xFF));
    }
}

// Turns the function being dragged into a text object at the drop point, with its text, pointer
// and tag taken from FunctionDrop::Classify. On a live page the timer is stopped meanwhile, so no
// refresh meets a half-finished object.
void Schema::OnFunctionDropped(int x, int y)
{
    const bool live = m_LinkStateAtOpen != 0 && !EditMode();
    if (live)
        m_Timers.KillTimer(kTimerId);
    CMainFrame* frame = GetMainFrame();
    FunctionRecord* shared = frame ? frame->GetFunctionRecord() : nullptr;
    // An empty FUNCTIE means that no function is on its way. It is cleared after the drop, so the
    // same drag cannot create a second object.
    if (shared && !shared->FUNCTIE.isEmpty() && !m_OpenFailed) {
        const double left = m_Control->pixelToDrawingX(x);
        const double top = m_Control->pixelToDrawingY(y);
        // The settings that follow name no object and go to the current one, so they rely on
        // createObject leaving the new object current.
        m_Control->createObject(ObjectKind::Text, left, top, left + 10, top + 10);
        m_Control->setProperty(ObjectProperty::FontName, QStringLiteral("Arial"));
        m_Control->setProperty(ObjectProperty::FontSize, 9.0);
        m_Control->setProperty(ObjectProperty::Alignment, 0);
        m_Control->setProperty(ObjectProperty::TextLayout, kTextOneLine);
        for (ObjectProperty style : {ObjectProperty::Bold, ObjectProperty::Italic,
                                     ObjectProperty::Underline, ObjectProperty::Strikethrough})
            m_Control->setProperty(style, false);
        const QString model = m_pInstallation ? m_pInstallation->m_Brix_type : QString();
        const FunctionDrop::Result drop = FunctionDrop::Classify(*shared, model, m_VersionStamp);
        m_Control->setProperty(ObjectProperty::MousePointer, drop.pointer);
        m_Control->setText(drop.text);
        m_Control->setTag(ObjectTag::FormatObjectTag(drop.tag, ObjectTag::kWrittenLines));
        // A drop on a running page is stored at once; in edit mode leaving the mode stores it.
        if (!EditMode())
            SavePage();
        shared->FUNCTIE.clear();
    }
    if (live)
        ResumeRefresh();
}

void Schema::OnFileDropped(int x, int y, const QString& file)
{
    if (m_OpenFailed || !m_Control->load(file, LoadMode::Merge))
        return;
    // What was merged goes behind the existing objects, so it does not cover them.
    m_Control->toBack();
    m_Control->moveCurrentTo(QPointF(x, y));
}

void Schema::OnAddSymbol()
{
    if (!EditMode())
        return;
    // The symbol library puts the chosen symbol on the clipboard.
    SchemaBib library(DataFolder(), this);
    if (library.DoModal() == QDialog::Accepted)
        PasteSymbol();
}

// The pointer is set only after a successful paste; otherwise the change would hit whatever object
// was current before.
void Schema::PasteSymbol()
{
    if (m_Control->paste())
        m_Control->setProperty(ObjectProperty::MousePointer, int(MousePointer::Default));
}

void Schema::OnAddFigure()
{
    if (!EditMode())
        return;
    // The dialog starts in the root folder of the schematics. Cancelling gives an empty name, and
    // the page then stays unchanged.
    const QString file = GetOpenFileName(
        QString(), SchemaPages::RootPath(DataFolder()),
        QStringLiteral("MetaDraw picture (*.mdp);;Windows metafile (*.wmf);;Enhanced metafile (*.emf);;"
                       "Bitmap (*.bmp);;Icon (*.ico);;Autocad exchange (*.dxf);;JPEG format (*.jpg);;"
                       "GIF format (*.gif);;PNG format (*.png);;All Files (*.*)"),
        this);
    if (file.isEmpty() || !m_Control->load(file, LoadMode::Merge))
        return;
    // A figure serves as background here: the objects already on the page stay in front of it.
    m_Control->toBack();
}

void Schema::OnDeleteObject()
{
    if (!EditMode() || m_Control->currentObject() == kNoObject)
        return;
    if (MessageBox(LoadString(kIdConfirmDelete), MB_YESNO | MB_ICONQUESTION) == IDYES)
        m_Control->deleteCurrent();
}

// The update rule looks only at the mode and the registration, not at the selection. This handler
// and its neighbours therefore check for a current object themselves.
void Schema::OnSendToBack()
{
    if (EditMode() && m_Control->currentObject() != kNoObject)
        m_Control->toBack();
}

void Schema::OnBringToFront()
{
    if (EditMode() && m_Control->currentObject() != kNoObject)
        m_Control->toFront();
}

void Schema::OnCopyObject()
{
    if (EditMode() && m_Control->currentObject() != kNoObject)
        m_Control->copy(DrawingControl::CopySource::Current);
}

void Schema::OnPasteObject()
{
    if (EditMode() && m_Control->currentObject() != kNoObject)
        m_Control->paste();
}
