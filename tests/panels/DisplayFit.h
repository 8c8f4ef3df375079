#pragma once

#include <QFontMetricsF>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QString>

// Whether each display field of a panel holds its number of the font's widest characters,
// measured with the font's own metrics, and whether the font gives every character one width.
// Empty when all fit; otherwise what does not.
inline QString displayMisfit(const QWidget* panel, const QList<QPair<int, int>>& fieldChars)
{
    for (const auto& [id, chars] : fieldChars) {
        const auto* label = panel->findChild<QLabel*>(QString::number(id));
        if (!label)
            return QStringLiteral("no field %1").arg(id);
        const QFontMetricsF metrics(label->font());
        const qreal narrow = metrics.horizontalAdvance(QString(chars, QLatin1Char('i')));
        for (const QChar widest : {QChar(u'W'), QChar(u'M'), QChar(u'0'), QChar(u'_'), QChar(0xB0)}) {
            const qreal need = metrics.horizontalAdvance(QString(chars, widest));
            if (need > label->contentsRect().width())
                return QStringLiteral("field %1: %2 x '%3' need %4 pixels, it has %5")
                    .arg(id).arg(chars).arg(widest).arg(need).arg(label->contentsRect().width());
            if (qAbs(need - narrow) > 0.5)
                return QStringLiteral("field %1: '%2' and 'i' differ in width").arg(id).arg(widest);
        }
    }
    return QString();
}
