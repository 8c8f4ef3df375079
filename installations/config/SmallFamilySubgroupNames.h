#pragma once

#include <QString>

// The names a small-family controller's subgroups get when their configuration is fetched, by
// group code and subgroup number, and the air groups that such a controller keeps under CR.
class SmallFamilySubgroupNames
{
public:
    // The name of subgroup `number` of the group the address starts with; empty (stored as
    // NULL) for a group without a name.
    static QString name(const QString& address, int number);

    // A CR subgroup from 1 up whose display line 3 reads an air text is an air group (LU).
    static bool isAirGroup(const QString& groupCode, int number, const QString& line3);
    // The address of function 00 of subgroup `number` of the air groups.
    static QString airGroupAddress(int number);
};
