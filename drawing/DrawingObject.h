#pragma once

#include "drawing/Connector.h"
#include "drawing/DrawingTypes.h"

#include <QImage>
#include <QJsonObject>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <QVariant>
#include <QVector>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// One object of a page: its id, kind, place, tag, text, named fields, properties and, for a
// group, its children. What a live write set lies over the saved state until the next saved
// write of the same thing; the page file only ever sees the saved state.
class DrawingObject
{
public:
    DrawingObject(int id, ObjectKind kind);

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    ObjectKind kind() const { return m_kind; }
    // Another kind over the same place: the caller gives the points or rectangle it needs.
    void setKind(ObjectKind kind) { m_kind = kind; }
    DrawingObject* parent() const { return m_parent; }

    // The place in drawing units: the rectangle, the points' bounds, or a group's children's.
    QRectF bounds() const;
    // Moves and scales the object (a group with its children) into the given rectangle.
    void setBounds(const QRectF& bounds);
    void applyTransform(const QTransform& transform);

    const QRectF& rect() const { return m_rect; }
    void setRect(const QRectF& rect) { m_rect = rect.normalized(); }
    const QVector<QPointF>& points() const { return m_points; }
    void setPoints(const QVector<QPointF>& points) { m_points = points; }
    bool usesPoints() const;

    QString tag() const { return m_tag; }
    bool setTag(const QString& tag);

    QString text() const { return m_liveText ? *m_liveText : m_text; }
    QString savedText() const { return m_text; }
    bool setText(const QString& text, Write write);

    const QVector<NamedField>& fields() const { return m_liveFields ? *m_liveFields : m_fields; }
    const QVector<NamedField>& savedFields() const { return m_fields; }
    void setSavedFields(const QVector<NamedField>& fields) { m_fields = fields; }
    // Keeps the first count fields (0 clears them); a larger count changes nothing.
    bool setFieldCount(int count, Write write);
    // Sets the field of that name, appending it when the object has none of that name.
    bool setField(const QString& name, const FieldValue& value, Write write);

    QVariant property(ObjectProperty property) const;
    QVariant savedProperty(ObjectProperty property) const;
    const std::map<ObjectProperty, QVariant>& savedProperties() const { return m_saved; }
    // True when the value the object shows changed.
    bool setProperty(ObjectProperty property, const QVariant& value, Write write);

    bool hasLive() const;
    void dropLive();

    const Connectors& connectors() const { return m_connectors; }
    // Index as ConnectorEnd; Both sets start and end. False for an unknown index.
    bool setConnector(int index, const Connector& connector);
    Connector connector(int index) const;

    const QImage& picture() const { return m_picture; }
    // The picture's file bytes as it came (empty: none kept; the page file then holds a PNG).
    const QByteArray& pictureData() const { return m_pictureData; }
    void setPicture(const QImage& picture, const QByteArray& data = {})
    {
        m_picture = picture;
        m_pictureData = data;
    }
    // The fill pattern of fill style 8, at one picture pixel per page pixel.
    const QImage& pattern() const { return m_pattern; }
    void setPattern(const QImage& pattern) { m_pattern = pattern; }

    // Keys of the page file this program does not know, written back as they were read.
    const QJsonObject& extra() const { return m_extra; }
    void setExtra(const QJsonObject& extra) { m_extra = extra; }

    const std::vector<std::unique_ptr<DrawingObject>>& children() const { return m_children; }
    void addChild(std::unique_ptr<DrawingObject> child);
    std::unique_ptr<DrawingObject> takeChild(int index);

    bool isVisible() const { return property(ObjectProperty::Visible).toBool(); }
    // Whether the point (drawing units) lies on the object; tolerance is in drawing units.
    bool hits(const QPointF& point, double tolerance, bool showHidden) const;
    // The rotation about the centre of the bounds.
    QTransform rotation() const;

    // A copy of the saved state (live writes left behind) under the same ids; pictures are
    // shared, not copied.
    std::unique_ptr<DrawingObject> clone() const;
    // Whether the saved states (children included) are the same.
    bool sameSavedState(const DrawingObject& other) const;
    // The same, but for other standing the distance away.
    bool sameMovedBy(const DrawingObject& other, const QPointF& by) const;
    // Whether moving by the distance and back again gives every coordinate exactly as it was.
    bool movesBackExactly(const QPointF& by) const;

    static QVariant defaultValue(ObjectProperty property);
    // The numbers a number property can hold; writes are kept inside them and page files
    // outside them are refused.
    struct Range
    {
        double lowest;
        double highest;
    };
    static std::optional<Range> valueRange(ObjectProperty property);

private:
    bool shapeHits(const QPointF& point, double tolerance) const;

    int m_id;
    ObjectKind m_kind;
    DrawingObject* m_parent = nullptr;
    QRectF m_rect;
    QVector<QPointF> m_points;
    QString m_tag;
    QString m_text;
    std::optional<QString> m_liveText;
    QVector<NamedField> m_fields;
    std::optional<QVector<NamedField>> m_liveFields;
    std::map<ObjectProperty, QVariant> m_saved;
    std::map<ObjectProperty, QVariant> m_live;
    QImage m_picture;
    QByteArray m_pictureData;
    QImage m_pattern;
    Connectors m_connectors;
    QJsonObject m_extra;
    std::vector<std::unique_ptr<DrawingObject>> m_children;
};
