#pragma once

#include <QIcon>

// The pictures of the edit-mode bar: each mode shows the shape it draws. Zooming takes the
// desktop theme's magnifier where there is one; every other picture is drawn here.
class ModeBarPictures
{
public:
    // Null for an id that is not on the bar.
    static QIcon icon(unsigned commandId);
};
