#pragma once

#include "simulator/SiteDescription.h"

#include <QDateTime>
#include <QString>

namespace sim {

// Reads a site description: the text format of tests/simulator/sites/README.md. Sections
// "[controller NAME]", "[subsystem N]" and "[subgroup GG:NN]" nest in that order; keys are
// "name = value"; a function is one line "NN | description | line 3 | line 4 | ...". A fault
// gives "file:line: what is wrong" and no description.
class SiteFile
{
public:
    // `start` is the moment moving values count from; their first values are taken at it.
    static bool read(const QString& path, SiteDescription* site, QString* error,
                     const QDateTime& start);
    static bool parse(const QString& text, const QString& fileName, SiteDescription* site,
                      QString* error, const QDateTime& start);
};

} // namespace sim
