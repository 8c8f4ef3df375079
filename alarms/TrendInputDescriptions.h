#pragma once

#include <QString>
#include <memory>

namespace datastore {
class SubGrpQuery;
class functies_db;
} // namespace datastore

// Keeps the shadow file current with the descriptions a QM5 trend logger gives its inputs:
// the description of input n becomes the Omschrijving of function n of the logger's subgroup,
// in an existing row or a new one. The lookup of the subgroup and the shadow rows keep their
// connections for the life of the object.
class TrendInputDescriptions
{
public:
    TrendInputDescriptions();
    ~TrendInputDescriptions();
    TrendInputDescriptions(const TrendInputDescriptions&) = delete;
    TrendInputDescriptions& operator=(const TrendInputDescriptions&) = delete;

    // False when the tables cannot be read; a subgroup the installation does not have, or a
    // row that cannot be changed or added, changes nothing and is no failure.
    bool Store(int instalNr, int subsysNr, const QString& subgroupId, int number,
               const QString& description);

private:
    std::unique_ptr<datastore::SubGrpQuery> m_subgroups;
    std::unique_ptr<datastore::functies_db> m_functions;
};
