/*
 * Paints the plates and decorations into new pixmaps, so the panel needs no picture files for
 * them. PlateFor picks a picture number, and Plate turns that number back into the model text that
 * PlateWith draws.
 */
#include "panels/DispQM7BArt.h"

#include <QFont>
#include <QPainter>

namespace {
constexpr int kPlateWidth = 145;
constexpr int kPlateHeight = 30;

QString plateModel(int picture)
{
    switch (picture) {
    case 265:
        return QStringLiteral("QM7B");
    case 1317:
        return QStringLiteral("QM7C");
    case 1318:
        return QStringLiteral("QM7E");
    case 1319:
        return QStringLiteral("QM7D");
    default:
        return QStringLiteral("QM7A");
    }
}
} // namespace

// Form 273 decides alone; on the other form an empty or unlisted model falls to 266, so there is a
// plate before the installation is known.
int DispQM7BArt::PlateFor(int formId, const QString& model)
{
    if (formId == 273)
        return 265;
    if (model == QLatin1String("QM7C"))
        return 1317;
    if (model == QLatin1String("QM7D"))
        return 1319;
    if (model == QLatin1String("QM7E"))
        return 1318;
    return 266;
}

QPixmap DispQM7BArt::Plate(int picture)
{
    return PlateWith(plateModel(picture));
}

QPixmap DispQM7BArt::PlateWith(const QString& model)
{
    QPixmap pixmap(kPlateWidth, kPlateHeight);
    pixmap.fill(QColor(40, 40, 48));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 200, 200), 1));
    // drawRect covers one pixel more than the size given, so the minus 1 keeps the right and
    // bottom edges inside.
    p.drawRect(0, 0, kPlateWidth - 1, kPlateHeight - 1);
    QFont font(QStringLiteral("Sans Serif"), 11, QFont::Bold);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(6, 0, 80, kPlateHeight), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("BRIXOR"));
    p.setPen(QColor(230, 60, 40));
    // From 70, a width of 145 - 76 = 69 ends at 139, which leaves the same 6 pixel margin as on
    // the left.
    p.drawText(QRect(70, 0, kPlateWidth - 76, kPlateHeight), Qt::AlignVCenter | Qt::AlignRight,
               model);
    return pixmap;
}

QPixmap DispQM7BArt::Decoration(int picture, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset of 2 is half the ring's pen of 4, so its stroke is not cut at the edge.
    const QRectF r = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(2, 2, -2, -2);
    switch (picture) {
    case 161: // the ring around the arrow keys
        p.setPen(QPen(QColor(30, 30, 30), 4));
        p.drawEllipse(r);
        break;
    case 278: // the red field behind the alarm keys
    case 279: // the red bar behind the group keys
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(170, 30, 30));
        p.drawRoundedRect(r, 6, 6);
        break;
    default: // 281, 282: the bracket bars beside the digits
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 60, 60));
        p.drawRoundedRect(r, 4, 4);
        break;
    }
    return pixmap;
}
