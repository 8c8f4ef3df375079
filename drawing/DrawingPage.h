#pragma once

#include "drawing/DrawingObject.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <memory>
#include <vector>

// What a page keeps besides its objects: the grid, the picture options (bits kept as they
// are), the colour of the page and of the area around it.
struct PageSettings
{
    bool gridShown = false;
    bool gridAlign = false;
    double gridWidth = 50;
    double gridHeight = 50;
    double markerSize = 7;
    quint32 pictureOptions = 0;
    QColor pictureColour = Qt::white;
    QColor backgroundColour = QColor(0xa0, 0xa0, 0xa0);
    // A picture behind the drawing, placed by one of the BackgroundPlacement values; the
    // gradient number is kept for the caller.
    QImage backgroundPicture;
    // Its file bytes as they came (empty: none kept).
    QByteArray backgroundPictureData;
    int backgroundPlacement = 0;
    int gradient = 0;
    bool operator==(const PageSettings&) const = default;
};

// A page without any widget: its logical rectangle, its size in pixels and its objects,
// bottom to top. The control shows one; the page file and the library page generator fill one.
class DrawingPage
{
public:
    // New pages as the editor makes them: 10000 x 5900 units over 1000 x 590 pixels.
    static QRectF defaultLogicalRect() { return {0, 0, 10000, 5900}; }
    static QSizeF defaultPixelSize() { return {1000, 590}; }

    DrawingPage();

    const QRectF& logicalRect() const { return m_logical; }
    void setLogicalRect(const QRectF& rect) { m_logical = rect; }
    const QSizeF& pixelSize() const { return m_pixels; }
    void setPixelSize(const QSizeF& size) { m_pixels = size; }
    // Drawing units per pixel, horizontally and vertically.
    double unitsPerPixelX() const;
    double unitsPerPixelY() const;

    const std::vector<std::unique_ptr<DrawingObject>>& objects() const { return m_objects; }
    int count() const { return int(m_objects.size()); }
    // Index of a top-level object, -1 when it is none.
    int indexOf(int id) const;
    // Any object, also inside a group.
    DrawingObject* find(int id) const;
    // The top-level object that holds the object (the object itself when it is top-level).
    DrawingObject* topLevelOf(int id) const;

    // Adds on top. An id below 10 or one already in use (inside groups as well) is replaced by
    // the next free one; returns the object's id.
    int add(std::unique_ptr<DrawingObject> object);
    // Adds objects on top, renumbering clashing ids; returns the ids of the top-level ones.
    QList<int> addAll(std::vector<std::unique_ptr<DrawingObject>> objects);
    // Adds on top with new ids throughout.
    QList<int> addRenumbered(std::vector<std::unique_ptr<DrawingObject>> objects);
    // A new object of the kind over the two corners (a line between them); returns its id.
    int create(ObjectKind kind, const QPointF& from, const QPointF& to);

    std::unique_ptr<DrawingObject> take(int id);
    // All top-level objects at once, in their order; the ids are the caller's to keep unique.
    std::vector<std::unique_ptr<DrawingObject>> takeObjects();
    void setObjects(std::vector<std::unique_ptr<DrawingObject>> objects);
    bool toBack(int id);
    bool toFront(int id);
    // One place up (towards the front) or down among the top-level objects.
    bool oneUp(int id);
    bool oneDown(int id);
    // Groups top-level objects into a new group at the place of the topmost of them.
    int group(const QList<int>& ids);
    // Puts a group's children in its place; returns their ids.
    QList<int> ungroup(int id);

    void clear();
    int nextFreeId() const;
    void dropLive();
    bool hasLive() const;

    // The topmost top-level object at the point (drawing units), 0 when none.
    int objectAt(const QPointF& point, double tolerance, bool showHidden) const;

    const PageSettings& settings() const { return m_settings; }
    void setSettings(const PageSettings& settings) { m_settings = settings; }

    const QJsonObject& extra() const { return m_extra; }
    void setExtra(const QJsonObject& extra) { m_extra = extra; }
    const QJsonObject& pageExtra() const { return m_pageExtra; }
    void setPageExtra(const QJsonObject& extra) { m_pageExtra = extra; }

private:
    // Lookups by id go through indexes made on first use after a change of the objects, so
    // that a walk over a large page costs one pass and not one pass an object.
    void objectsChanged() const;
    void orderChanged() const;
    const QHash<int, DrawingObject*>& byId() const;
    const QHash<int, int>& places() const;

    QRectF m_logical;
    QSizeF m_pixels;
    std::vector<std::unique_ptr<DrawingObject>> m_objects;
    mutable QHash<int, DrawingObject*> m_byId;
    mutable bool m_byIdValid = false;
    mutable QHash<int, int> m_places;
    mutable bool m_placesValid = false;
    PageSettings m_settings;
    QJsonObject m_extra;
    QJsonObject m_pageExtra;
};
