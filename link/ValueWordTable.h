#pragma once

#include <QString>

#include <optional>

// The symbolic value words of each controller family and the code written in their place.
// A word whose code is "#" is shown by the controller but cannot be written.
class ValueWordTable
{
public:
    enum class Table { Small, Large, Seralo };

    // "Seralo" uses its own words, the large and QM5 models theirs, every other model the
    // small family's.
    static Table forModel(const QString& model);
    // The code of the first row whose word equals the value, ignoring ASCII case; nothing when
    // no row matches. Rows are searched in order, so a later duplicate never applies.
    static std::optional<QString> codeOf(Table table, const QString& value);
    static bool isUnwritable(const QString& code) { return code == QLatin1String("#"); }
    static int rowCount(Table table);
};
