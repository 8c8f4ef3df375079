/*
 * Builds a page in memory that depends on nothing but the count: the loop derives each object's
 * kind, place and id from its index, and the finished list goes to the page in one call.
 */
#include "LargePage.h"

#include "drawing/DrawingObject.h"

DrawingPage LargePage(int count)
{
    const ObjectKind kinds[] = {ObjectKind::Text,     ObjectKind::Rectangle, ObjectKind::Ellipse,
                                ObjectKind::Polyline, ObjectKind::Pie,       ObjectKind::Link,
                                ObjectKind::Star,     ObjectKind::RoundRectangle};
    // Made apart and added at once: adding one by one looks for a free id each time.
    std::vector<std::unique_ptr<DrawingObject>> objects;
    // A negative count would turn into a huge size here.
    objects.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        // Boxes of 180 by 120 spaced 195 by 140 do not overlap; object 51 starts at (295, 240).
        const double x = 100 + (i % 50) * 195;
        const double y = 100 + (i / 50) * 140;
        const ObjectKind kind = kinds[i % 8];
        // Consecutive ids are unique without a search.
        auto object = std::make_unique<DrawingObject>(kFirstObjectId + i, kind);
        if (object->usesPoints())
            object->setPoints({{x, y}, {x + 180, y + 120}});
        else
            object->setRect(QRectF(QPointF(x, y), QPointF(x + 180, y + 120)));
        // One object in eight is a text, 250 of 2,000.
        if (kind == ObjectKind::Text) {
            object->setTag(QStringLiteral("00:  V02.30.00\r\n04: Aanvoer\r\n06: ??ZO:??:01\r\n"));
            object->setText(QStringLiteral("Aanvoer %1").arg(i), Write::Saved);
            object->setField(QStringLiteral("Waarde"), QStringLiteral("21.5"), Write::Saved);
        } else {
            object->setProperty(ObjectProperty::FillStyle, kFillSolid, Write::Saved);
            object->setProperty(ObjectProperty::FillColor, QColor(40, 120, 200), Write::Saved);
        }
        objects.push_back(std::move(object));
    }
    DrawingPage page;
    page.addAll(std::move(objects));
    return page;
}
