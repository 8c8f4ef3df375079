#pragma once

#include "drawing/DrawingPage.h"
#include "drawing/EditTypes.h"
#include "drawing/ObjectPainter.h"
#include "drawing/TextEditBox.h"

#include <QGraphicsView>
#include <QHash>
#include <QList>
#include <QPointer>
#include <memory>
#include <optional>

class DrawingItem;
struct PageState;
class QUndoStack;
class QGraphicsScene;
class QPainter;
class QPaintDevice;

// The drawing control: shows one page, lets the operator click objects (run mode) or select,
// move and resize them (edit mode), and offers the page's objects to the program through the
// current object. Positions of events are page pixels; object places are drawing units.
class DrawingControl : public QGraphicsView
{
    Q_OBJECT

public:
    enum class CopySource
    {
        Current,
        LastHit,
        Selection
    };

    explicit DrawingControl(QWidget* parent = nullptr);
    ~DrawingControl() override;

    // Page.
    void newPage(const QRectF& logical = DrawingPage::defaultLogicalRect(),
                 const QSizeF& pixels = DrawingPage::defaultPixelSize());
    // Replace: the page becomes the file's. Merge: the file (a page, or a picture Qt reads) is
    // added on top as one object, selected and current. A file that cannot be read changes
    // nothing; live writes are dropped by every load that succeeds.
    bool load(const QString& path, LoadMode mode = LoadMode::Replace, QString* error = nullptr);
    // Refused, with the old file kept, when the page would be larger than a page file may be.
    bool save(const QString& path, QString* error = nullptr);
    // A picture of the page at its pixel size; refused before anything is made when it would
    // take more than DrawingLimits::kMaxRenderMb.
    bool exportPicture(const QString& path, PictureFormat format, QString* error = nullptr) const;
    // Draws the page into target (device coordinates of the painter).
    void print(QPainter& painter, const QRectF& target) const;
    // The whole page on a printer (or another paint device) at the size it has on the screen:
    // the device's pixels per inch over the screen's. False when the device cannot be painted
    // or a picture of the page at its pixel size would take more than DrawingLimits::kMaxRenderMb.
    bool printAtScreenSize(QPaintDevice& device, QString* error = nullptr) const;
    // Whether printAtScreenSize would draw the page as far as its size goes; says why not.
    bool fitsPrint(QString* error = nullptr) const;

    const DrawingPage& page() const { return m_page; }
    QRectF logicalRect() const { return m_page.logicalRect(); }
    void setLogicalRect(const QRectF& rect);
    QSizeF pixelSize() const { return m_page.pixelSize(); }
    void setPixelSize(const QSizeF& size);

    double pixelToDrawingX(double x) const;
    double pixelToDrawingY(double y) const;
    double drawingToPixelX(double x) const;
    double drawingToPixelY(double y) const;

    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    DrawingMode mode() const { return m_mode; }
    void setMode(DrawingMode mode);
    // Hidden objects shown (and hit) while on.
    bool showHidden() const { return m_showHidden; }
    void setShowHidden(bool show);

    // Current object and the walk over the top-level objects, bottom to top.
    int currentObject() const { return m_current; }
    bool setCurrentObject(int id);
    int firstObject();
    int nextObject();
    int objectCount() const { return m_page.count(); }
    // The topmost object at a page pixel, 0 when none.
    int objectAt(const QPointF& pixel) const;

    QList<int> selection() const { return m_selection; }
    void selectCurrent();
    void setSelection(const QList<int>& ids);

    // Operations on objects; a new or added object becomes current.
    int createObject(ObjectKind kind, double x1, double y1, double x2, double y2);
    bool deleteCurrent();
    bool toBack();
    bool toFront();
    int groupSelection();
    QList<int> ungroupCurrent();
    // Moves the current object's top left corner to a page pixel.
    bool moveCurrentTo(const QPointF& pixel);

    bool copy(CopySource source);
    bool paste();

    // The current object. Without one, readers give empty values and writers do nothing.
    std::optional<ObjectKind> objectKind() const;
    QString tag() const;
    bool setTag(const QString& tag);
    QString text() const;
    bool setText(const QString& text, Write write = Write::Saved);
    QVariant property(ObjectProperty property) const;
    bool setProperty(ObjectProperty property, const QVariant& value, Write write = Write::Saved);
    QRectF objectBounds() const;
    bool setObjectBounds(const QRectF& bounds);
    bool setPoints(const QVector<QPointF>& points);
    bool setPicture(const QImage& picture);

    int fieldCount() const;
    QString fieldName(int index) const;
    FieldValue fieldValue(int index) const;
    bool setFieldCount(int count, Write write = Write::Saved);
    bool setField(const QString& name, const FieldValue& value, Write write = Write::Saved);

    // Repaints asked for since the control was made; unchanged writes ask for none.
    int repaintRequests() const { return m_repaintRequests; }

    // What the editor drives (DrawingEditing.cpp, DrawingTools.cpp).
    // Mode: Show is the run mode, Select the edit mode, the rest draw with the mouse.
    EditTool tool() const { return m_tool; }
    void setTool(EditTool tool);
    quint32 editFlags() const { return m_editFlags; }
    // Refresh mode: 0 fast, 1 full; kept for the caller, the control always repaints what changed.
    int refreshMode() const { return m_refreshMode; }
    void setRefreshMode(int mode) { m_refreshMode = mode; }
    void setEditFlags(quint32 flags) { m_editFlags = flags; }

    int selectionCount() const { return int(m_selection.size()); }
    // Makes the first selected object current; its id, 0 when nothing is selected.
    int currentFirstSelected();

    // Reads give the first object of the target (or the defaults); writes go to all of it.
    QVariant targetProperty(ObjectTarget target, ObjectProperty property) const;
    void setTargetProperty(ObjectTarget target, ObjectProperty property, const QVariant& value);
    Connector targetConnector(ObjectTarget target, int index) const;
    void setTargetConnector(ObjectTarget target, int index, const Connector& connector);
    // False when the target holds nothing the action can work on.
    bool apply(ObjectTarget target, ObjectAction action);
    bool deleteTarget(ObjectTarget target);
    // The bounds of all the target's objects together, drawing units.
    QRectF targetBounds(ObjectTarget target) const;
    // Moves the target's objects by page pixels.
    bool moveTarget(ObjectTarget target, double dx, double dy);
    // A link (straight or segmented) between two objects' centres, current and selected. Links
    // follow their objects whenever these move.
    int createLink(int from, int to, bool segmented);
    // The object at the start (0) or end (1) of the current link, 0 when none.
    int linkedObject(int end) const;
    // Where the current link's end meets its object: an offset from the object's centre in
    // drawing units, and flags kept for the caller.
    bool bindLinkEnd(int end, int offsetX, int offsetY, int flags);
    // Puts the target's objects (at least two) in rows inside the rectangle, at least the
    // distances apart: mode 0 scales the rows to fill it, 1 keeps the objects' sizes, -1
    // makes `parameter` columns. The number of objects placed, 0 when there are too few.
    int arrange(ObjectTarget target, const QRectF& rect, double minDx, double minDy, int mode, int parameter);
    // Copy and paste by clipboard format bits: 1 the drawing's own objects, 2 and 4 a picture of
    // them; the metafile bits (16, 32) have no format here and are left out. Copying the selection
    // with 256 added, as callers write it, is the same.
    bool copyAs(int formats);
    bool pasteAs(int formats);
    // Turns the whole drawing by quarter turns clockwise, the page with it.
    void rotateDrawing(int quarterTurns);
    // The next mouse moves drag the selection until the button comes up (the Alt drag).
    void startSelectionDrag();
    // Draws the figure buffer (what action 11 copied) at a page pixel.
    bool drawFigureBuffer(const QPointF& pixel);
    bool hasFigureBuffer() const { return !m_figureBuffer.isEmpty(); }

    // Display size in pixels over the original (pixel) size: the zoom.
    QSizeF displaySize() const { return m_displaySize; }
    void setDisplaySize(const QSizeF& size);
    SizeMode sizeMode() const { return m_sizeMode; }
    void setSizeMode(SizeMode mode);

    PageSettings settings() const { return m_page.settings(); }
    void setSettings(const PageSettings& settings);
    ExportSettings exportSettings() const { return m_export; }
    void setExportSettings(const ExportSettings& settings) { m_export = settings; }

    // A picture object of the picture's pixel size at the page's top left, selected and current;
    // data are the file bytes it came in, which the page keeps (empty: none).
    bool addPicture(const QImage& picture, const QByteArray& data = {});
    // A picture from memory (a download) added as Picture loads a file.
    bool loadPictureData(const QByteArray& data, QString* error = nullptr);
    // Makes the current object one of another kind over the same place: a curve becomes a
    // polyline or polygon of its Resolution points (36 when 0), a polyline a rectangle-based
    // object of its bounds. Groups and pictures are not converted, nor anything into them.
    bool setObjectKind(ObjectKind kind);
    // A picture file as the fill pattern (fill style 8) of the target's objects, or of new
    // objects when the target gives the defaults.
    bool loadFillPattern(ObjectTarget target, const QString& path, QString* error = nullptr);
    // A picture file behind the drawing, placed as the settings' backgroundPlacement says.
    bool loadBackground(const QString& path, QString* error = nullptr);
    void clearBackground();
    // Every picture read is held to this many megabytes of memory.
    static constexpr int kPictureAllocationLimitMb = 256;

    // Typing the text of a text object in place (edit mode): Enter or a click outside keeps
    // it, Ctrl+Enter starts a new line, Escape drops it. The edit is one undo step; a new
    // object (just drawn with the text tool) left empty goes again.
    bool editText(int id);
    bool isEditingText() const { return !m_textBox.isNull(); }
    TextEditBox* textEditBox() const { return m_textBox; }

    // Undo of saved changes; steps of a group undo together. At most DrawingLimits::kUndoSteps
    // steps are kept.
    void setUndoEnabled(bool enabled);
    bool undo(int steps = 1);
    bool redo(int steps = 1);
    void setUndoGrouping(bool grouping);
    bool undoGrouping() const { return m_undoGrouping; }
    QUndoStack* undoStack() const { return m_undo.get(); }

signals:
    void objectClicked(int x, int y);
    void activity(int x, int y);
    void fileDropped(int x, int y, const QString& file);
    void functionDropped(const QByteArray& data, int x, int y);
    void dragEnded();
    void objectDoubleHit(int x, int y);
    void doubleClicked();
    void keyReleased(int key, Qt::KeyboardModifiers modifiers);
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    // A saved change of the page (not a live write).
    void changed();
    // The same with its change code, 1 for a change of the drawing.
    void changeNotified(int code);
    // Phase 1 starts with the number of steps, 2 reports a step, 0 ends.
    void progress(int value, int phase);
    // The zoom tool changed the display size.
    void displaySizeChanged();
    // The mouse came over an object (action 0), moves over it (2) or left it (1); while editing
    // the object under the mouse becomes current.
    void hoverText(int x, int y, int action);
    // The drag started by startSelectionDrag ended.
    void selectionDragEnded();
    // Every mouse move and release and every key going down, after the control handled it;
    // positions are page pixels.
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;
    // The background picture over the drawing's area, painter in drawing units.
    void paintBackgroundPicture(QPainter& painter) const;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Drag
    {
        None,
        Move,
        Resize
    };

    DrawingObject* current() const;
    void handleMove(QMouseEvent* event);
    void handleRelease(QMouseEvent* event);
    void detachItems();
    void rebuild();
    void refreshObject(int id);
    void markChanged();
    void notifyChanged();
    void applyGeometry();
    void renderScene(QPainter& painter, const QRectF& target, const QRectF& source) const;
    bool mergePicture(const QString& path, QString* error);
    void adopt(const QList<int>& ids);
    QPoint eventPixel(const QPointF& scenePoint) const;
    double hitTolerance() const;
    QList<QRectF> handles(const QRectF& bounds) const;
    int handleAt(const QPointF& scenePoint) const;
    void updateCursor(const QPointF& scenePoint, const DrawingObject* hit);

    QList<DrawingObject*> targetObjects(ObjectTarget target) const;
    DrawingObject* defaultsFor(ObjectTarget target) const;
    void reorder();
    void takeUndoStep();
    // The undo step of the selection moved by a distance (drawing units), kept as the move.
    void takeMoveStep(std::vector<int> ids, const QPointF& by);
    // Moves the objects by the distance as the undo of a move does.
    void shiftObjects(const std::vector<int>& ids, const QPointF& by);
    std::shared_ptr<const PageState> captureState(const PageState* base) const;
    void restoreState(const std::shared_ptr<const PageState>& state);
    void resetUndo();
    void startTextEdit(int id, bool isNew);
    void finishTextEdit(bool keep);
    QPointF snapped(const QPointF& point) const;
    bool toolPress(QMouseEvent* event);
    bool toolMove(QMouseEvent* event);
    bool toolRelease(QMouseEvent* event);
    bool toolDoubleClick(QMouseEvent* event);
    void finishToolObject();
    void drawToolOutline(QPainter* painter) const;
    int addDrawn(ObjectKind kind, const QVector<QPointF>& points);
    // True when a link had to follow.
    bool followLinks();
    // Keeps what edits make within the coordinates a page file holds: the shift moved so the
    // objects stop at the edge, and an object moved (or, when larger, fitted) back inside.
    QPointF limitedShift(const QList<DrawingObject*>& objects, const QPointF& shift) const;
    // The same for objects of the area together.
    static QPointF limitedShift(const QRectF& area, const QPointF& shift);
    // True when the object had to be put back.
    bool keepInside(DrawingObject& object);
    // Repaints a top-level object (by its item) that only moved by the distance.
    void refreshMoved(DrawingItem* item, const QPointF& by);
    // Repaints after objects moved by the distance to the area (drawing units) they cover now.
    void repaintMoved(const QRectF& area, const QPointF& by);
    void hover(const QPointF& scenePoint, int hit);
    // The frames of the selected objects, made again only after the selection or an object
    // shown changed: a large selection takes a walk over the page to frame.
    const std::vector<QRectF>& selectionFrames();
    void setSelectionFrames(std::vector<QRectF> frames);

    DrawingPage m_page;
    QGraphicsScene* m_scene;
    ObjectPainter m_painter;
    QHash<int, DrawingItem*> m_items;
    DrawingMode m_mode = DrawingMode::Run;
    bool m_showHidden = false;
    bool m_modified = false;
    int m_current = kNoObject;
    // The place of the object the walk over the page came to.
    int m_walked = -1;
    int m_lastHit = kNoObject;
    QList<int> m_selection;
    std::vector<QRectF> m_frames;
    // The selection the frames are of; none when an object was shown anew since.
    std::optional<QList<int>> m_framesFor;
    int m_repaintRequests = 0;

    Drag m_drag = Drag::None;
    int m_handle = -1;
    QPointF m_dragLast;
    bool m_dragMoved = false;
    int m_pressHit = kNoObject;

    EditTool m_tool = EditTool::Show;
    quint32 m_editFlags = 0;
    int m_refreshMode = 0;
    std::unique_ptr<DrawingObject> m_defaults;
    QByteArray m_figureBuffer;
    QSizeF m_displaySize;
    SizeMode m_sizeMode = SizeMode::Display;
    ExportSettings m_export;
    std::unique_ptr<QUndoStack> m_undo;
    std::shared_ptr<const PageState> m_undoBase;
    // While a new text object is typed, its drawing and its text become one step.
    bool m_holdUndo = false;
    QPointer<TextEditBox> m_textBox;
    int m_textObject = kNoObject;
    bool m_textIsNew = false;
    bool m_undoGrouping = false;
    bool m_restoring = false;
    // The figure being drawn: its points so far, drawing units.
    QVector<QPointF> m_toolPoints;
    bool m_toolDragging = false;
    int m_linkFrom = kNoObject;
    int m_hovered = kNoObject;
    bool m_selectionDrag = false;
};
