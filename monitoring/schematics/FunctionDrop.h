#pragma once

#include "monitoring/schematics/ObjectTag.h"

#include <QString>

class FunctionRecord;

// What a controller function dropped onto a schematic page becomes: a text object whose tag
// is derived from the value and header text of its one display line (a setpoint for the
// values an operator may change, a value field otherwise), its text and its mouse pointer.
class FunctionDrop
{
public:
    struct Result
    {
        ObjectTag::Slots tag;
        QString text;
        int pointer = 0;
    };

    // model is the installation's controller type: the small family's clock values are
    // trimmed and named "Begin".
    static Result Classify(const FunctionRecord& record, const QString& model, const QString& versionStamp);
};
