#pragma once

#include <QByteArray>
#include <QString>

namespace sim {

// The controller's own reading of the four-byte wire form of a function address (subsystem,
// group index, subgroup, number), with the group numbering of its generation: one table for
// the QM5 family, another for every other model.
class SimAddress
{
public:
    // The group mnemonic at `index`, empty where the table has none.
    static QString group(const QString& model, int index);
    // The index of a group mnemonic in the model's table, -1 where it has none.
    static int index(const QString& model, const QString& group);
    // "%02d%s:%02d:%02d"; empty for a group the model does not have or fewer than 4 bytes.
    static QString text(const QByteArray& wire, const QString& model);
};

} // namespace sim
