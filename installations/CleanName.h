#pragma once

#include <QString>

// An installation, subsystem or subgroup name as it may be stored: every character other than
// A-Z, a-z, 0-9, "(" and ")" becomes a blank, so the length stays the same. Letters with
// accents count as other characters. The result can name a folder: it holds no separator and
// no dot.
QString CleanName(const QString& name);
