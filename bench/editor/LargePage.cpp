#include "LargePage.h"

#include "drawing/DrawingObject.h"

DrawingPage LargePage()
{
    const ObjectKind kinds[] = {ObjectKind::Text,     ObjectKind::Rectangle, ObjectKind::Ellipse,
                                ObjectKind::Polyline, ObjectKind::Pie,       ObjectKind::Link,
                                ObjectKind::Star,     ObjectKind::RoundRectangle};
    DrawingPage page;
    for (int i = 0; i < kObjects; ++i) {
        const double x = 100 + (i % 50) * 195;
        const double y = 100 + (i / 50) * 140;
        const ObjectKind kind = kinds[i % 8];
        const int id = page.create(kind, {x, y}, {x + 180, y + 120});
        DrawingObject* object = page.find(id);
        if (kind == ObjectKind::Text) {
            object->setTag(QStringLiteral("00:  V02.30.00\r\n04: Aanvoer\r\n06: ??ZO:??:01\r\n"));
            object->setText(QStringLiteral("Aanvoer %1").arg(i), Write::Saved);
            object->setField(QStringLiteral("Waarde"), QStringLiteral("21.5"), Write::Saved);
        } else {
            object->setProperty(ObjectProperty::FillStyle, kFillSolid, Write::Saved);
            object->setProperty(ObjectProperty::FillColor, QColor(40, 120, 200), Write::Saved);
        }
    }
    return page;
}
