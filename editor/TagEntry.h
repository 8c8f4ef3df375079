#pragma once

#include "drawing/DrawingTypes.h"

#include <QString>

namespace vexdraw {

// One tag of an object in the tag dialog: the default tag (no name) holds the object's tag
// text, a named tag its field's value.
struct TagEntry
{
    QString m_strName;
    QString m_strText;
    FieldValue m_varValue;
};

} // namespace vexdraw
