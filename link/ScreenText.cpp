/*
 * Cuts the function line of a console screen into record fields by column position, using one of
 * two layouts chosen by model. Fields outside the mask keep their old contents.
 */
#include "link/ScreenText.h"

#include "link/Blanks.h"
#include "link/ControllerCommand.h"
#include "link/DegreeSign.h"
#include "link/FieldMask.h"
#include "link/ModelFamily.h"

#include <array>

namespace {

struct Column
{
    qsizetype start;
    qsizetype length;
};

// Start and length of fields 0 to 7. The two layouts differ in fields 1 to 3: field 1 is 20 wide
// here and 10 in the small one, which puts fields 2 and 3 ten columns further left there.
constexpr std::array<Column, 8> kLargeLayout = {
    {{2, 8}, {12, 20}, {32, 10}, {42, 10}, {57, 10}, {67, 8}, {75, 10}, {85, 10}}};
constexpr std::array<Column, 8> kSmallLayout = {
    {{2, 8}, {12, 10}, {22, 10}, {32, 10}, {57, 10}, {67, 8}, {75, 10}, {85, 10}}};

constexpr qsizetype kDegreeLimit = 240;

} // namespace

int ScreenText::ParseScreenText(quint8 command, quint8 mask, QString* line,
                                FunctionRecord& record, const QString& model)
{
    if (command != OUTP_M_RET)
        return 1;
    DegreeSign::fromControllerText(*line, kDegreeLimit);
    const auto& layout = HasLargeScreenLayout(model) ? kLargeLayout : kSmallLayout;
    for (int field = 0; field < 8; ++field) {
        if (!FieldMask::has(mask, field))
            continue;
        const Column column = layout[static_cast<std::size_t>(field)];
        record.field(field) = Blanks::trimmedRight(line->mid(column.start, column.length));
    }
    return 1;
}
