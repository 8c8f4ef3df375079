#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

// How every editor benchmark starts: offscreen unless QT_QPA_PLATFORM says otherwise (before
// the QApplication is made).
inline void PreferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// A fresh folder for the pages and pictures a benchmark writes, the current one while it lives,
// so that what Vexdraw writes beside them goes too.
class BenchFolder : public QTemporaryDir
{
public:
    BenchFolder() { QDir::setCurrent(path()); }
};
