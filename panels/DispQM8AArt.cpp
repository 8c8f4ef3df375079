/*
 * Chooses the name plate for a form and supplies plates and lamps as pixmaps, each selected by a
 * picture number. PlateFor gives the number that Plate turns into a pixmap; nothing is kept
 * between calls.
 */
#include "panels/DispQM8AArt.h"

#include "panels/DispQM7BArt.h"

#include <QPainter>

int DispQM8AArt::PlateFor(int formId, const QString& model)
{
    if (formId == 226)
        return 253;
    if (formId == 227)
        return 260;
    // The model counts on form 272 alone; one other than QM8C gets 231, which Plate handles as its
    // default.
    return model == QLatin1String("QM8C") ? 264 : 231;
}

QPixmap DispQM8AArt::Plate(int picture)
{
    switch (picture) {
    case 264:
        return DispQM7BArt::PlateWith(QStringLiteral("QM8C"));
    case 253:
        return DispQM7BArt::PlateWith(QStringLiteral("QM9A"));
    case 260:
        return DispQM7BArt::PlateWith(QStringLiteral("QM9B"));
    default:
        return DispQM7BArt::PlateWith(QStringLiteral("QM8A"));
    }
}

QPixmap DispQM8AArt::Lamp(int picture)
{
    QColor lit;
    QString word;
    switch (picture) {
    case 254:
    case 255:
        lit = QColor(230, 30, 30);
        word = QStringLiteral("ALARM");
        break;
    case 256:
    case 257:
        lit = QColor(40, 210, 60);
        word = QStringLiteral("RUN");
        break;
    default:
        lit = QColor(240, 220, 40);
        word = QStringLiteral("NET");
        break;
    }
    // Even numbers are lit, odd ones dark: 254 is a lit ALARM, 255 the same lamp with its colour
    // darkened to about a third.
    const bool on = picture % 2 == 0;
    QPixmap pixmap(75, 34);
    pixmap.fill(QColor(128, 128, 128));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 30, 30), 1.5));
    p.setBrush(on ? lit : lit.darker(320));
    p.drawEllipse(QRectF(6, 7, 20, 20));
    p.setPen(Qt::black);
    p.setFont(QFont(QStringLiteral("Sans Serif"), 8, QFont::Bold));
    p.drawText(QRect(30, 0, 45, 34), Qt::AlignVCenter | Qt::AlignLeft, word);
    return pixmap;
}
