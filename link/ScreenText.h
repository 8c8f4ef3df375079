#pragma once

#include "link/FunctionRecord.h"

#include <QString>

// The function line of a console screen, cut into the record's fields at fixed columns.
class ScreenText
{
public:
    // Only a read (command 2) is taken apart; any other command leaves the record. The
    // controller's degree sign in the first 240 characters of the line is changed in place.
    // A field beyond the end of a short line comes out shorter or empty. Always 1.
    static int ParseScreenText(quint8 command, quint8 mask, QString* line,
                               FunctionRecord& record, const QString& model);
};
