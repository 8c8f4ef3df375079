#pragma once

#include "common/ColorRef.h"

#include <QString>
#include <utility>

// One cell of a CGridCtrl as the grid keeps it. The text is implicitly shared, so the same text
// in many rows is stored once; CLR_DEFAULT is a colour never set. The tool tip, which few cells
// have, is kept beside the row.
struct GridCell
{
    GridCell() = default;
    explicit GridCell(QString cellText) : text(std::move(cellText)) {}

    QString text;
    COLORREF fgColour = CLR_DEFAULT;
    COLORREF bkColour = CLR_DEFAULT;
    qintptr data = 0;
    bool modified = false;
    bool checkable = false;
    bool checked = false;
};
