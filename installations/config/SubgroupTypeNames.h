#pragma once

#include <QString>

// The name a subgroup gets from the module code and version its function 00 reports.
class SubgroupTypeNames
{
public:
    // The first rule that matches the code names it; a code no rule knows is its own name.
    static QString Name(const QString& moduleCode, const QString& moduleVersion);
};
