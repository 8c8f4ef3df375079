#pragma once

#include "platform/CView.h"

#include <QSizeF>

class DrawingControl;
class QGraphicsView;
class QLabel;
class QPrinter;

namespace vexdraw {

class CPlanyxDoc;

// The window of one drawing: it keeps the document's drawing control over its whole area,
// passes the control's change and progress reports on, and prints.
class CPlanyxView : public platform::CView
{
    Q_OBJECT
public:
    static constexpr unsigned ID_FILE_PRINT = 57607;
    static constexpr unsigned ID_FILE_PRINT_PREVIEW = 57609;
    static constexpr unsigned ID_EDIT_COPY = 57634;
    static constexpr unsigned ID_EDIT_CUT = 57635;
    static constexpr unsigned ID_EDIT_PASTE = 57637;
    static constexpr unsigned ID_ZOOM_IN = 32773;
    static constexpr unsigned ID_ZOOM_OUT = 32774;
    // Zooming keeps the display size between these fractions of the original size.
    static constexpr double kMinZoom = 0.0005;
    static constexpr double kMaxZoom = 10000.0;

    CPlanyxView();

    CPlanyxDoc* document() const;
    DrawingControl* control() const;
    void OnInitialUpdate() override;
    // Puts the control over the view's whole area.
    void placeControl();
    // Connects the control's reports; the document calls this when it made the control.
    void attachControl(DrawingControl* control);
    // Whether the control is this view's; another window of the drawing shows a picture of it.
    bool hostsControl() const;
    // The window that held the control goes: this view takes it.
    void takeOverControl(DrawingControl* control);
    void OnDestroy() override;

    void OnFilePrint();
    void OnFilePrintPreview();
    // One page: the drawing at its original size, scaled by the printer's resolution over the
    // screen's.
    bool OnPrint(QPrinter& printer);

    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnZoomIn();
    void OnZoomOut();
    // The display size times the factor, each side kept within kMinZoom..kMaxZoom of the original.
    static QSizeF ZoomedSize(const QSizeF& original, const QSizeF& display, double factor);

    void OnControlChange(int code);
    void OnControlProgress(int value, short phase);
    void OnControlMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void OnControlMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void OnControlMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void OnControlKeyDown(int key, Qt::KeyboardModifiers shift);
    void OnControlDragEnd();
    void OnControlHoverText(int x, int y, int action);
    void OnHitObject(int x, int y);
    void OnHitObjectDouble(int x, int y);
    // What a mouse move at the page pixel puts into the status bar; empty for none.
    QString PositionText(int x, int y) const;

    QLabel* hoverLabel() const { return m_HoverText; }
    bool noPositionText() const { return m_bNoPositionText; }
    bool rightClickPending() const { return m_bRightClick; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void zoom(double factor);
    // The status text again at the last mouse place, once the command that changed the
    // drawing has ended: a key command changes the object the text tells of.
    void refreshPositionText();
    // Whether the drawing can be printed; says why not when it cannot.
    bool canPrint();
    void showCannotPrint(const QString& reason);

    QLabel* m_HoverText;
    // The drawing as the view that holds the control shows it.
    QGraphicsView* m_mirror = nullptr;
    bool m_bNoPositionText = false;
    bool m_bRightClick = false;
    QPoint m_lastMouse;
    bool m_positionRefreshDue = false;
};

} // namespace vexdraw
