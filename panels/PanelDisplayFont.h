#pragma once

#include <QFont>

// The font of a panel's display and the room its texts need: the desktop's fixed-pitch font at
// 9 points, measured, so a line of the controller's characters always fits whatever font the
// desktop chose.
class PanelDisplayFont
{
public:
    static QFont font();
    // Pixels that `characters` of the widest printable character take.
    static int fieldWidth(const QFont& font, int characters);
    static int lineHeight(const QFont& font);
};
