#pragma once

#include "drawing/DrawingPage.h"

#include <QDir>
#include <QString>
#include <QStringList>

// The library pages the schematics ship with: the start pages a new installation's page folder
// is made from, the subgroup pages, and the symbol library page.
class LibraryPages
{
public:
    static constexpr int kZoomFields = 16;

    // File names, as "BrixorQM8A.mdp".
    static QStringList Names();
    // Draws the named page; false for a name that is not a library page.
    static bool Build(const QString& fileName, const QString& versionStamp, DrawingPage& page);
    // Writes every page into the folder (made when missing).
    static bool WriteAll(const QDir& folder, const QString& versionStamp, QString* error);
};
