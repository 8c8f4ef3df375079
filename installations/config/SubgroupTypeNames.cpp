/*
 * Maps a module code to a string-table name by trying an ordered list of rules. A rule looks for a
 * fragment anywhere in the code or wants the exact code, and one rule lets the module version
 * choose the name. When the list runs out, the code itself is returned.
 */
#include "installations/config/SubgroupTypeNames.h"

#include "link/FirmwareVersion.h"
#include "platform/StringTable.h"

#include <array>

namespace {

// Contains accepts the text anywhere in the code, Equals only the whole code. Ramp compares like
// Equals but takes its name from rampName().
enum class Test { Contains, Equals, Ramp };

// One row of the table. The array size must follow the number of rows: a spare slot would be
// filled with zeros, which is a Contains test with a null text that matches whatever code reaches
// it.
struct Rule
{
    Test test;
    const char* code;
    const char* otherCode; // a second code for the same name, or null
    // The 0 in the Ramp row is never loaded, since Name() asks rampName() instead.
    unsigned name;
};

// The first rule that matches wins, so the order is part of the table.
constexpr std::array<Rule, 43> kRules = {{
    {Test::Contains, "ZAC", nullptr, 63168},
    {Test::Contains, "ZOW", nullptr, 63169},
    {Test::Equals, "VBVR", nullptr, 63203},
    {Test::Equals, "MAXB", nullptr, 63166},
    {Test::Equals, "KLOK", nullptr, 63138},
    {Test::Contains, "SKL", nullptr, 63139},
    {Test::Equals, "ALAL", nullptr, 63135},
    {Test::Contains, "TAP", nullptr, 63156},
    {Test::Contains, "KPI", nullptr, 63170},
    {Test::Contains, "KEA", nullptr, 63171},
    {Test::Contains, "KET", nullptr, 63172},
    {Test::Contains, "KEM", nullptr, 63193},
    {Test::Ramp, "RAMP", nullptr, 0},
    {Test::Equals, "UREN", nullptr, 63176},
    {Test::Equals, "PULS", nullptr, 63177},
    {Test::Equals, "PI4I", nullptr, 63178},
    {Test::Equals, "PI8I", nullptr, 63179},
    {Test::Equals, "GRDD", nullptr, 63180},
    {Test::Equals, "DI8I", nullptr, 63181},
    {Test::Equals, "DIFI", nullptr, 63182},
    {Test::Equals, "AITY", nullptr, 63131},
    {Test::Equals, "AI8I", nullptr, 63183},
    {Test::Equals, "AIFI", nullptr, 63184},
    {Test::Equals, "DO8O", nullptr, 63185},
    {Test::Equals, "DOFO", nullptr, 63186},
    {Test::Equals, "AO8O", nullptr, 63187},
    {Test::Equals, "AOFO", nullptr, 63188},
    {Test::Contains, "PLC", nullptr, 63189},
    {Test::Equals, "LOGF", nullptr, 63190},
    {Test::Equals, "VERL", nullptr, 63296},
    {Test::Equals, "LGAO", nullptr, 63297},
    {Test::Equals, "TMID", nullptr, 63291},
    {Test::Equals, "TMIN", nullptr, 63191},
    {Test::Equals, "GRBW", nullptr, 63192},
    {Test::Equals, "SERV", "SER4", 63167},
    {Test::Contains, "KOM", nullptr, 63196},
    {Test::Contains, "KOT", nullptr, 63195},
    {Test::Contains, "KOP", nullptr, 63194},
    {Test::Equals, "VIO8", "DIO8", 63197},
    {Test::Equals, "IVR", nullptr, 63198},
    {Test::Equals, "PIBL", nullptr, 63199},
    {Test::Equals, "CASC", nullptr, 63200},
    {Test::Equals, "EXFN", nullptr, 63292},
}};

bool matches(const Rule& rule, const QString& code)
{
    const QLatin1String text(rule.code);
    if (rule.test == Test::Contains)
        return code.contains(text);
    // Without the null test an empty module code would match the first Equals row, because a null
    // QLatin1String compares equal to an empty string.
    return code == text || (rule.otherCode && code == QLatin1String(rule.otherCode));
}

// The trend logger's capacity grew with its module version.
unsigned rampName(const QString& version)
{
    if (FirmwareVersion::below(version, QStringLiteral("2.00")))
        return 63173;
    // Versions below "2.00" have already returned, so this test covers the range in between:
    // "2.50" gives 63174.
    if (FirmwareVersion::below(version, QStringLiteral("3.00")))
        return 63174;
    return 63175;
}

} // namespace

QString SubgroupTypeNames::Name(const QString& moduleCode, const QString& moduleVersion)
{
    for (const Rule& rule : kRules) {
        // A code with two fragments gets the name of the upper row: one holding both "SKL" and
        // "TAP" gives 63139. The comparison is case-sensitive.
        if (!matches(rule, moduleCode))
            continue;
        return platform::LoadString(rule.test == Test::Ramp ? rampName(moduleVersion) : rule.name);
    }
    return moduleCode;
}
