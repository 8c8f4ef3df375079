#pragma once

#include <QString>
#include <memory>

class FunctionRecord;
namespace datastore {
class functies_db;
}

// The shadow rows of one subgroup while a run works on it: one [Functies] row set, re-run
// for each function number. Failures come with a message id of the table family, to be filled
// with kTable.
class ShadowSubgroupRows
{
public:
    static inline const QString kTable = QStringLiteral("Functies");

    explicit ShadowSubgroupRows(long subGroepId);
    ~ShadowSubgroupRows();
    ShadowSubgroupRows(const ShadowSubgroupRows&) = delete;
    ShadowSubgroupRows& operator=(const ShadowSubgroupRows&) = delete;

    // Stands on the row of function `number`; false when the set cannot be opened or re-run.
    bool seek(int number, int& messageId);
    // Whether the set stands on the row of that function.
    bool hasRow() const;
    const datastore::functies_db& row() const { return *m_set; }

    // Stores a function read from the controller: its row is updated, or added when there is
    // none; every change mark goes.
    bool store(const FunctionRecord& record, bool seraloMode, int& messageId);
    // Clears the change marks (bits 0x02 to 0x20 of Veranderd) of the row the set stands on.
    bool clearChangeMarks(int& messageId);

    // The database's own words on the last failure.
    QString lastError() const;

    // Whether the shadow file holds function `number` of the subgroup (any function when
    // `number` is negative); false when the table cannot be read.
    static bool holds(long subGroepId, int number, bool* found, int& messageId);

private:
    bool update(const FunctionRecord& record, bool seraloMode, int& messageId);
    bool insert(const FunctionRecord& record, int& messageId);

    std::unique_ptr<datastore::functies_db> m_set;
    long m_subGroepId;
    int m_number = -1;
};
