#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// The pictures of the small-family panel that are not keys, painted here: the model plate and
// the decorations of the two forms, each by its picture number.
class DispQM7BArt
{
public:
    // Plates 265 (QM7B), 266 (QM7A), 1317 (QM7C), 1318 (QM7E), 1319 (QM7D).
    static int PlateFor(int formId, const QString& model);
    static QPixmap Plate(int picture);
    // A plate with the maker's name and a model text (the large family's plates too).
    static QPixmap PlateWith(const QString& model);
    // Ring 161, red field 278, red bar 279, bracket bars 281 and 282, at the given size.
    static QPixmap Decoration(int picture, QSize size);
};
