#pragma once

#include <QString>

// The display names of the group codes in the shadow-file lists (the QM5 family has names of
// its own, GroupTable::GroupName).
class ShadowGroupNames
{
public:
    // The name of the code; empty when the code is not in the table. Always true.
    static bool ShowGroupName(const QString& code, QString& name);
    // The name of a group for the installation's model: the QM5 family's own names, else
    // ShowGroupName's.
    static QString nameFor(const QString& model, const QString& code);
};
