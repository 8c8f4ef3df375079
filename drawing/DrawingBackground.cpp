// The drawing control's pictures that are no objects: the background and the fill patterns.
#include "drawing/DrawingControl.h"
#include "drawing/PictureFile.h"

#include <QPainter>

// Reads the picture first, so a failed read changes nothing. A target with defaults stores the
// pattern for objects made later and leaves the page as it is; otherwise each target object gets
// it and the page is marked changed once.
bool DrawingControl::loadFillPattern(ObjectTarget target, const QString& path, QString* error)
{
    const QImage pattern = PictureFile::Read(path, error).image;
    if (pattern.isNull())
        return false;
    if (DrawingObject* defaults = defaultsFor(target)) {
        defaults->setPattern(pattern);
        defaults->setProperty(ObjectProperty::FillStyle, kFillPattern, Write::Saved);
        return true;
    }
    const QList<DrawingObject*> objects = targetObjects(target);
    for (DrawingObject* object : objects) {
        object->setPattern(pattern);
        object->setProperty(ObjectProperty::FillStyle, kFillPattern, Write::Saved);
        refreshObject(object->id());
    }
    if (!objects.isEmpty())
        markChanged();
    viewport()->update();
    return true;
}

bool DrawingControl::loadBackground(const QString& path, QString* error)
{
    const PictureFile picture = PictureFile::Read(path, error);
    if (picture.image.isNull())
        return false;
    // A copy of the settings is edited and handed back whole, with the image and its data replaced
    // together.
    PageSettings settings = m_page.settings();
    settings.backgroundPicture = picture.image;
    settings.backgroundPictureData = picture.data;
    setSettings(settings);
    return true;
}

void DrawingControl::clearBackground()
{
    PageSettings settings = m_page.settings();
    settings.backgroundPicture = QImage();
    settings.backgroundPictureData.clear();
    setSettings(settings);
}

// Paints in drawing units, so the painter must already map those to its device, as print and
// exportPicture arrange.
void DrawingControl::paintBackgroundPicture(QPainter& painter) const
{
    const PageSettings& settings = m_page.settings();
    const QImage& picture = settings.backgroundPicture;
    if (picture.isNull())
        return;
    const QRectF& area = m_page.logicalRect();
    const QSizeF size(picture.width() * m_page.unitsPerPixelX(), picture.height() * m_page.unitsPerPixelY());
    // Placements: left top, middle, bottom; right top, middle, bottom; middle top, centre,
    // bottom; the whole area; tiled.
    const int placement = settings.backgroundPlacement;
    if (placement == 9) {
        painter.drawImage(area, picture);
        return;
    }
    if (placement == 10) {
        // A brush tiles in picture pixels from the origin; the transform starts the tiles at the
        // page's corner and scales a pixel to its size in drawing units.
        QBrush tiles(picture);
        QTransform place = QTransform::fromTranslate(area.left(), area.top());
        place.scale(m_page.unitsPerPixelX(), m_page.unitsPerPixelY());
        tiles.setTransform(place);
        painter.fillRect(area, tiles);
        return;
    }
    if (placement < 0 || placement > 8)
        return;
    const double xs[] = {area.left(), area.right() - size.width(), area.center().x() - size.width() / 2};
    const double ys[] = {area.top(), area.center().y() - size.height() / 2, area.bottom() - size.height()};
    painter.save();
    // A picture larger than the page is cut off at its edge.
    painter.setClipRect(area, Qt::IntersectClip);
    // Placement 5 gives 5 / 3 = 1, right, and 5 % 3 = 2, bottom.
    painter.drawImage(QRectF(QPointF(xs[placement / 3], ys[placement % 3]), size), picture);
    painter.restore();
}
