/*
 * Shows a document's drawing in a view and turns what happens in the drawing control into status
 * text, hover text, messages and the document's modified flag. The document has one control,
 * shared by its views: the view that is its parent hosts it, and the others show the same scene
 * through a mirror that takes no input. When the hosting view is destroyed it passes the control
 * to another view, which connects itself to the signals. Mouse moves and changes both lead to
 * PositionText, which a selection drag silences until it ends. Printing and preview first ask the
 * control whether the page fits and then share OnPrint.
 */
#include "editor/CPlanyxView.h"

#include "drawing/DrawingControl.h"
#include "editor/CMainFrame.h"
#include "editor/CPlanyxApp.h"
#include "editor/CPlanyxDoc.h"

#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QFontMetrics>
#include <QGraphicsView>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QResizeEvent>

namespace vexdraw {

namespace {
// Clipboard formats of copy and paste: the drawing's own objects and the pictures of them.
constexpr int kCopyFormats = 311;
constexpr int kPasteFormats = 55;
// Moving the selection with the arrow keys: one pixel a key.
constexpr double kArrowStep = 1.0;
// The same bits that CPlanyxDoc::OnHotSpotInfo reads and writes. A click is reported only with the
// first bit and its own bit set: 0x6 for a click, 0x402 for a double click.
constexpr int kHotSpotBit = 0x2;
constexpr int kHotSpotClickBit = 0x4;
constexpr int kHotSpotDoubleClickBit = 0x400;
constexpr unsigned IDS_CANNOT_PRINT = 40118;
} // namespace

// The label is a child of the view, so Qt deletes it along with the view.
CPlanyxView::CPlanyxView() : m_HoverText(new QLabel(this))
{
    m_HoverText->setObjectName(QStringLiteral("65535"));
    // Only a starting place: OnControlHoverText gives the label its real position and size before
    // showing it.
    m_HoverText->setGeometry(QRect(QPoint(10, 10), QPoint(20, 20)));
    // Fills the label's background, so that the drawing beneath does not show through the text.
    m_HoverText->setAutoFillBackground(true);
    m_HoverText->hide();
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    OnCommand(ID_EDIT_CUT, [this] { OnEditCut(); });
    OnCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
    OnCommand(ID_EDIT_PASTE, [this] { OnEditPaste(); });
    OnCommand(ID_ZOOM_IN, [this] { OnZoomIn(); });
    OnCommand(ID_ZOOM_OUT, [this] { OnZoomOut(); });
}

// Null when the view has no document or one of another class, so callers have to test the result.
CPlanyxDoc* CPlanyxView::document() const
{
    return qobject_cast<CPlanyxDoc*>(GetDocument());
}

DrawingControl* CPlanyxView::control() const
{
    CPlanyxDoc* doc = document();
    return doc ? doc->control() : nullptr;
}

void CPlanyxView::OnInitialUpdate()
{
    // The framework titled the window after the document was made; the drawing's title holds.
    if (CPlanyxDoc* doc = document())
        doc->restoreTitle();
    // The document's control can be reached by now, so this is where it, or a mirror of it, first
    // gets its place.
    placeControl();
}

// Can be called at any time and repeatedly: it does nothing without a control, and the mirror is
// made once and then only moved. The view's parenthood of the control decides which of the two is
// shown.
void CPlanyxView::placeControl()
{
    DrawingControl* drawing = control();
    if (!drawing)
        return;
    if (hostsControl()) {
        drawing->setGeometry(rect());
        drawing->show();
        drawing->update();
        return;
    }
    if (!m_mirror) {
        // The mirror looks at the same scene, so it shows changes to the objects without any
        // copying. It is not interactive, so editing goes through the hosting view only.
        m_mirror = new QGraphicsView(drawing->scene(), this);
        m_mirror->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_mirror->setFrameShape(QFrame::NoFrame);
        m_mirror->setInteractive(false);
        m_mirror->setRenderHints(drawing->renderHints());
    }
    // The zoom is copied each time the mirror is placed, the render hints only when it is made.
    m_mirror->setTransform(drawing->transform());
    m_mirror->setGeometry(rect());
    m_mirror->show();
}

bool CPlanyxView::hostsControl() const
{
    DrawingControl* drawing = control();
    return drawing && drawing->parentWidget() == this;
}

// Makes this view the host. The parent must change before placeControl, which tests for it;
// otherwise the view would build a new mirror instead of showing the control.
void CPlanyxView::takeOverControl(DrawingControl* drawing)
{
    delete m_mirror;
    // Deleting a null mirror is harmless, but a pointer left to a deleted one would be deleted
    // again at a later take-over.
    m_mirror = nullptr;
    // Takes the control out of its former view, which would otherwise delete it as a child. Qt
    // hides a widget when its parent changes; placeControl shows it again.
    drawing->setParent(this);
    attachControl(drawing);
    placeControl();
}

void CPlanyxView::OnDestroy()
{
    CPlanyxDoc* doc = document();
    // A view with only a mirror has nothing to pass on.
    if (!doc || !hostsControl())
        return;
    // The first other drawing view gets the control and the search stops there, since a widget can
    // have only one parent.
    for (platform::CView* view : doc->views()) {
        auto* other = qobject_cast<CPlanyxView*>(view);
        if (other && other != this) {
            other->takeOverControl(control());
            return;
        }
    }
}

// Must run once for each view that becomes the host: a second call would connect the signals twice
// and handle each event twice. Qt drops a former host's connections when that view is destroyed.
void CPlanyxView::attachControl(DrawingControl* drawing)
{
    connect(drawing, &DrawingControl::changeNotified, this, &CPlanyxView::OnControlChange);
    connect(drawing, &DrawingControl::progress, this,
            [this](int value, int phase) { OnControlProgress(value, short(phase)); });
    connect(drawing, &DrawingControl::mousePressed, this, &CPlanyxView::OnControlMouseDown);
    connect(drawing, &DrawingControl::mouseMoved, this, &CPlanyxView::OnControlMouseMove);
    connect(drawing, &DrawingControl::mouseReleased, this, &CPlanyxView::OnControlMouseUp);
    connect(drawing, &DrawingControl::keyPressed, this, &CPlanyxView::OnControlKeyDown);
    connect(drawing, &DrawingControl::selectionDragEnded, this, &CPlanyxView::OnControlDragEnd);
    connect(drawing, &DrawingControl::hoverText, this, &CPlanyxView::OnControlHoverText);
    // The hot spot events: a click or double click on an object that is a hot spot for it.
    auto hotSpot = [drawing](int clickBit) {
        // Read when the click arrives, from the object that is current then, so a change made in
        // the hot spot dialog counts at once.
        const int flags = drawing->property(ObjectProperty::HotSpotFlags).toInt();
        return (flags & kHotSpotBit) && (flags & clickBit);
    };
    connect(drawing, &DrawingControl::objectClicked, this, [this, hotSpot](int x, int y) {
        if (hotSpot(kHotSpotClickBit))
            OnHitObject(x, y);
    });
    connect(drawing, &DrawingControl::objectDoubleHit, this, [this, hotSpot](int x, int y) {
        if (hotSpot(kHotSpotDoubleClickBit))
            OnHitObjectDouble(x, y);
    });
}

// Nothing is deleted when the copy fails.
void CPlanyxView::OnEditCut()
{
    // What is cut goes to the clipboard first, so that it can be pasted back.
    if (DrawingControl* drawing = control(); drawing && drawing->copyAs(kCopyFormats))
        drawing->deleteTarget(ObjectTarget::Selection);
}

void CPlanyxView::OnEditCopy()
{
    if (DrawingControl* drawing = control())
        drawing->copyAs(kCopyFormats);
}

void CPlanyxView::OnEditPaste()
{
    if (DrawingControl* drawing = control())
        drawing->pasteAs(kPasteFormats);
}

void CPlanyxView::OnZoomIn()
{
    zoom(2.0);
}

void CPlanyxView::OnZoomOut()
{
    zoom(0.5);
}

// Scales width and height separately and keeps each between kMinZoom and kMaxZoom times its
// original. With an original of 100 shown at 300, factor 2 asks for 600, which is then limited to
// at most 100 * kMaxZoom.
QSizeF CPlanyxView::ZoomedSize(const QSizeF& original, const QSizeF& display, double factor)
{
    auto side = [factor](double originalSide, double displaySide) {
        const double wanted = displaySide * factor;
        // Without a positive original there are no usable limits: zero would force the side to
        // zero, and a negative one would put the lower limit above the upper, which std::clamp
        // does not allow.
        if (originalSide <= 0)
            return wanted;
        return std::clamp(wanted, originalSide * kMinZoom, originalSide * kMaxZoom);
    };
    return {side(original.width(), display.width()), side(original.height(), display.height())};
}

void CPlanyxView::zoom(double factor)
{
    DrawingControl* drawing = control();
    if (!drawing)
        return;
    const QSizeF original = drawing->pixelSize();
    // An empty display size means that none is set, so the first zoom step starts from the
    // original size. Later steps build on the size shown: 800 doubled twice asks for 3200.
    const QSizeF display = drawing->displaySize().isEmpty() ? original : drawing->displaySize();
    drawing->setDisplaySize(ZoomedSize(original, display, factor));
    if (CPlanyxApp* app = App(); app && app->m_pMainFrame)
        app->m_pMainFrame->UpdateZoomBar(document());
}

// Gives the status text for the tool in use: the one selected object, the angle while rotating, or
// else the mouse position in drawing units. An empty result means there is nothing to say, and
// callers then leave the old text standing. Although const, it can change which object is current
// in the control.
QString CPlanyxView::PositionText(int x, int y) const
{
    DrawingControl* drawing = control();
    if (!drawing)
        return {};
    if (drawing->tool() == EditTool::Select && drawing->selectionCount() == 1) {
        drawing->currentFirstSelected();
        const QRectF bounds = drawing->objectBounds();
        // Cut to whole numbers before subtracting, so that the width and height agree with the
        // edges shown: 10.6 to 20.4 reads as 10 to 20 with a width of 10, not 9.
        const int left = int(bounds.left());
        const int top = int(bounds.top());
        const int right = int(bounds.right());
        const int bottom = int(bounds.bottom());
        return QString::asprintf("Object [%lX] %d - %d - %d - %d  Breedte = %d  Hoogte = %d Hoek = %f",
                                 static_cast<unsigned long>(drawing->currentObject()), left, top, right, bottom,
                                 right - left, bottom - top, drawing->property(ObjectProperty::Rotation).toDouble());
    }
    if (drawing->tool() == EditTool::Rotate) {
        if (drawing->currentObject() == kNoObject)
            return {};
        return QString::asprintf("Roteren %f", drawing->property(ObjectProperty::Rotation).toDouble());
    }
    return QString::asprintf("Positie : %d - %d", int(drawing->pixelToDrawingX(x)), int(drawing->pixelToDrawingY(y)));
}

void CPlanyxView::OnControlMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int, int)
{
    DrawingControl* drawing = control();
    if (!drawing || !App() || !App()->m_pMainFrame)
        return;
    // Remembered until the release. Any move in between clears it, so that only a right click in
    // one spot returns to the Select tool.
    if (button == Qt::RightButton)
        m_bRightClick = true;
    // Alt with the left button drags the selected objects out instead of moving them. Position
    // text is held back from here until OnControlDragEnd.
    if (button == Qt::LeftButton && drawing->tool() == EditTool::Select && drawing->selectionCount() >= 1 &&
        (shift & Qt::AltModifier)) {
        drawing->startSelectionDrag();
        m_bNoPositionText = true;
    }
}

void CPlanyxView::OnControlMouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y)
{
    // Cleared before the tests below, so a move cancels the right click even when no status text
    // can be shown.
    m_bRightClick = false;
    // Kept for refreshPositionText, which runs after a change and has no mouse event to take the
    // position from.
    m_lastMouse = QPoint(x, y);
    CPlanyxApp* app = App();
    if (!app || !app->m_pMainFrame || !control() || m_bNoPositionText)
        return;
    const QString text = PositionText(x, y);
    if (!text.isEmpty())
        app->m_pMainFrame->SetStatusText(text);
}

void CPlanyxView::OnControlMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int, int)
{
    DrawingControl* drawing = control();
    if (!drawing || !App() || !App()->m_pMainFrame)
        return;
    // A right click without a move between press and release goes back to editing.
    if (button == Qt::RightButton && m_bRightClick) {
        drawing->setTool(EditTool::Select);
        m_bRightClick = false;
    }
}

void CPlanyxView::OnControlKeyDown(int key, Qt::KeyboardModifiers)
{
    DrawingControl* drawing = control();
    if (!drawing || !App() || !App()->m_pMainFrame)
        return;
    // Y grows downward, so Up is negative. Escape and keys without a meaning here return from the
    // switch, so that no move of zero reaches the control.
    double dx = 0;
    double dy = 0;
    switch (key) {
    case Qt::Key_Escape:
        drawing->setTool(EditTool::Select);
        return;
    case Qt::Key_Left:
        dx = -kArrowStep;
        break;
    case Qt::Key_Up:
        dy = -kArrowStep;
        break;
    case Qt::Key_Right:
        dx = kArrowStep;
        break;
    case Qt::Key_Down:
        dy = kArrowStep;
        break;
    default:
        return;
    }
    drawing->moveTarget(ObjectTarget::Selection, dx, dy);
}

void CPlanyxView::OnControlDragEnd()
{
    m_bNoPositionText = false;
}

void CPlanyxView::OnControlHoverText(int x, int y, int action)
{
    DrawingControl* drawing = control();
    if (!drawing || !App() || !App()->m_pMainFrame)
        return;
    // The text is the tag of the control's current object.
    const QString text = drawing->tag();
    // The page pixel where the control is now showing it, in the view.
    const QPoint at = drawing->mapTo(this, drawing->mapFromScene(QPointF(drawing->pixelToDrawingX(x),
                                                                          drawing->pixelToDrawingY(y))));
    // Measured in the view's font, which the label inherits as its child; line breaks in the tag
    // count as lines. A text 40 by 15 at the point (100, 50) gets its top left corner at (100,
    // 35), so its lower edge meets the point.
    const QSize size = QFontMetrics(font()).size(0, text);
    // The text stands above and to the right of the point.
    const QRect place(QPoint(at.x(), at.y() - size.height()), size);
    // Action 0 shows the text, 1 hides it and 2 moves it. Moving does not set the text again, so
    // the label keeps what action 0 gave it.
    switch (action) {
    case 0:
        m_HoverText->setText(text);
        m_HoverText->setGeometry(place);
        m_HoverText->show();
        // The control is a child of the same view and covers its whole area; without raising, the
        // label could lie behind it.
        m_HoverText->raise();
        break;
    case 1:
        m_HoverText->hide();
        break;
    case 2:
        m_HoverText->setGeometry(place);
        break;
    default:
        break;
    }
}

void CPlanyxView::OnHitObject(int, int)
{
    if (control() && App() && App()->m_pMainFrame)
        platform::MessageBox(QStringLiteral("Hit object"), platform::MB_OK, QString(), this);
}

void CPlanyxView::OnHitObjectDouble(int, int)
{
    if (control() && App() && App()->m_pMainFrame)
        platform::MessageBox(QStringLiteral("Hit object double"), platform::MB_OK, QString(), this);
}

void CPlanyxView::resizeEvent(QResizeEvent* event)
{
    platform::CView::resizeEvent(event);
    // The control or mirror does not follow the view's size by itself. A resize that comes before
    // there is a drawing is harmless, as placeControl then returns at once.
    placeControl();
    if (CPlanyxApp* app = App(); app && app->m_pMainFrame)
        app->m_pMainFrame->UpdateZoomBar(nullptr);
}

void CPlanyxView::OnControlChange(int code)
{
    CPlanyxDoc* doc = document();
    // Codes 1 to 9 mark the document as modified. Other codes only refresh the position text.
    if (doc && code >= 1 && code <= 9)
        doc->SetModifiedFlag(true);
    // A burst of changes leads to one refresh: the first queues it, and the rest find the flag
    // set. It runs from the event loop, after the control has finished its change, which matters
    // because PositionText can switch the current object. If the view is destroyed first, Qt drops
    // the queued call.
    if (!m_positionRefreshDue) {
        m_positionRefreshDue = true;
        QMetaObject::invokeMethod(this, &CPlanyxView::refreshPositionText, Qt::QueuedConnection);
    }
}

void CPlanyxView::refreshPositionText()
{
    // Reset before the early return. Otherwise one refresh skipped during a drag would leave the
    // flag set, and no later change could queue another.
    m_positionRefreshDue = false;
    CPlanyxApp* app = App();
    if (!app || !app->m_pMainFrame || !control() || m_bNoPositionText)
        return;
    const QString text = PositionText(m_lastMouse.x(), m_lastMouse.y());
    if (!text.isEmpty())
        app->m_pMainFrame->SetStatusText(text);
}

void CPlanyxView::OnControlProgress(int value, short phase)
{
    if (CPlanyxApp* app = App(); app && app->m_pMainFrame && control())
        app->m_pMainFrame->ShowProgress(value, &phase);
}

void CPlanyxView::OnFilePrint()
{
    CPlanyxApp* app = App();
    if (!app || !control())
        return;
    // Asked before the dialog opens, so the operator does not choose a printer for a page that
    // cannot be printed.
    if (!canPrint())
        return;
    // The dialog stores its choices in the application's printer, which the preview uses as well.
    QPrintDialog dialog(app->printer(), this);
    if (dialog.exec() == QDialog::Accepted)
        OnPrint(*app->printer());
}

void CPlanyxView::OnFilePrintPreview()
{
    CPlanyxApp* app = App();
    if (!app || !control())
        return;
    // A page that cannot be printed gets no empty preview.
    if (!canPrint())
        return;
    QPrintPreviewDialog dialog(app->printer(), this);
    // The preview asks for the pages whenever it has to draw them anew, for instance after a
    // change of page layout, so OnPrint can run several times for one preview.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) { OnPrint(*printer); });
    dialog.exec();
}

// Tests the control and the main frame again, since the preview calls it from a signal. On failure
// the control's reason is shown to the operator and false is returned.
bool CPlanyxView::OnPrint(QPrinter& printer)
{
    DrawingControl* drawing = control();
    CPlanyxApp* app = App();
    if (!drawing || !app || !app->m_pMainFrame)
        return false;
    // The drawing keeps its size on paper as on the screen.
    QString reason;
    if (drawing->printAtScreenSize(printer, &reason))
        return true;
    showCannotPrint(reason);
    return false;
}

// Uses the control without testing it, so callers must have made sure there is one, as both print
// commands do. A refusal is shown here, and callers only need to stop.
bool CPlanyxView::canPrint()
{
    QString reason;
    if (control()->fitsPrint(&reason))
        return true;
    showCannotPrint(reason);
    return false;
}

void CPlanyxView::showCannotPrint(const QString& reason)
{
    platform::MessageBox(platform::FormatString(IDS_CANNOT_PRINT, {reason}), platform::MB_OK | platform::MB_ICONEXCLAMATION,
                         QString(), this);
}

} // namespace vexdraw
