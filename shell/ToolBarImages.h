#pragma once

#include <QIcon>
#include <QString>

// The pictures of tool bar 129 and of bitmap 1320 (the terminal button after connect): icons
// of the desktop's theme by their freedesktop names, and a picture of our own where no name
// tells the command. Every command has a picture of its own.
class ToolBarImages
{
public:
    static QIcon image(unsigned id);
    // The freedesktop name of the command's picture; empty where it has only one of our own.
    static QString themeName(unsigned id);
    // The resource path of our own picture for it, used when no theme has the name; may be empty.
    static QString ownPicture(unsigned id);
};
