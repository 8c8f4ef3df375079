#pragma once

#include <QIcon>

// The images of tool bar 129 and bitmap 1320: a small badge with a short label per command,
// drawn once, so every button has a picture and its tool tip says what it does.
class ToolBarImages
{
public:
    static QIcon image(unsigned id);
    static QString label(unsigned id);
};
