/*
 * Derives a function's texts from its address alone, so a test can call function() again to get
 * what fill() stored.
 */
#include "simulator/SubgroupFunctions.h"

namespace sim {

SimFunction SubgroupFunctions::function(const QString& address)
{
    const QString name = FunctionStore::key(address);
    SimFunction f;
    f.address = name;
    // For "01KL:03:05" the description ends in "KL:03:05", value3 is 15 and value4 is 25.
    f.description = QStringLiteral("Omschr ") + name.mid(2);
    f.value3 = QString::number(name.right(2).toInt() + 10);
    f.value4 = QString::number(name.right(2).toInt() + 20);
    f.input3 = QStringLiteral("AI:00:") + name.right(2);
    f.input4 = QStringLiteral("DI:00:") + name.right(2);
    f.headerLeft = QStringLiteral("Links ") + name.right(2);
    f.headerRight = QStringLiteral("Rechts ") + name.right(2);
    return f;
}

void SubgroupFunctions::fill(FunctionStore& store, const QString& subgroup, int last)
{
    // The last number is included: 2 stores 00, 01 and 02, and a negative one stores nothing.
    for (int n = 0; n <= last; ++n)
        store.set(function(subgroup + QString::asprintf(":%02d", n)));
}

void SubgroupFunctions::setKeyLevel(FunctionStore& store, const QString& address, int level)
{
    // The fields not set here keep their SimFunction defaults.
    SimFunction f;
    f.address = FunctionStore::key(address);
    f.description = QStringLiteral("Sleutelniveau");
    f.value4 = QString::number(level);
    store.set(f);
}

} // namespace sim
