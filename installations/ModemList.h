#pragma once

#include "common/CIniKeyValue.h"

#include <QString>
#include <vector>

// The modems an installation can use: section "Modems" of "Modem.ini" in the program's folder,
// one line "name=initialisation string" each, in file order. The program only reads the file.
class ModemList
{
public:
    static constexpr const char* kFileName = "Modem.ini";
    static constexpr const char* kSection = "Modems";

    // "Modem.ini" in the current directory.
    static QString DefaultFile();
    // No file, no section or an empty section: no entries.
    static std::vector<CIniKeyValue> Read(const QString& file = DefaultFile());
};
