#pragma once

#include <QString>

// Firmware versions ("2.00", "4.40", "5.00") are compared as text, character by character, as
// the controllers' own tools did: "10.00" is below "2.00".
class FirmwareVersion
{
public:
    static bool below(const QString& version, const QString& limit);
    static bool from(const QString& version, const QString& limit)
    {
        return !below(version, limit);
    }
};
