#pragma once

#include <QString>

// Line 00 of every tag the program writes: " V%02d.%02d.%02d" of the major number, the minor
// number times ten plus the build number, and the revision ("2.3.0.0" gives " V02.30.00").
class VersionStamp
{
public:
    // Empty when the version cannot be read.
    static QString FromVersion(const QString& version);
    static QString FromApplication();
};
