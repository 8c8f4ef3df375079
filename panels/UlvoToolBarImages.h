#pragma once

#include <QList>
#include <QString>

class CMainFrame;

// The pictures of the terminal's tool bar (resource 292): icons of the desktop's theme by their
// freedesktop names.
class UlvoToolBarImages
{
public:
    static QString themeName(unsigned id);
    // Gives the commands' actions of the main window their pictures.
    static void Apply(CMainFrame& frame, const QList<unsigned>& ids);
};
