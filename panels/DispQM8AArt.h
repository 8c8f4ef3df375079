#pragma once

#include <QPixmap>
#include <QString>

// The pictures of the large-family panel that are not keys, painted here by their numbers:
// the name plates and the lamps.
class DispQM8AArt
{
public:
    // 231 (QM8A), 264 (QM8C), 253 (QM9A), 260 (QM9B, QM5A, QM5B).
    static int PlateFor(int formId, const QString& model);
    static QPixmap Plate(int picture);
    // 254 alarm lit, 255 alarm unlit, 256 RUN lit, 257 RUN unlit, 258 network lit, 259
    // network unlit; 75 x 34 pixels.
    static QPixmap Lamp(int picture);
};
