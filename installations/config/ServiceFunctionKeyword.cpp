/*
 * Recognises a function by searching its joined texts for keywords from the string table. Match()
 * walks the table from the top and stops at the first hit, so the row order settles texts that
 * hold two keywords. Name() works on the same joined text and gives the subsystem name.
 */
#include "installations/config/ServiceFunctionKeyword.h"

#include "link/Blanks.h"
#include "link/FirmwareVersion.h"
#include "platform/StringTable.h"

#include <array>

namespace {

struct Entry
{
    ServiceFunctionKeyword::Keyword keyword;
    unsigned text;
};

constexpr std::array<Entry, 9> kKeywords = {{
    {ServiceFunctionKeyword::ControlCycles, 63014},
    {ServiceFunctionKeyword::Service, 63050},
    {ServiceFunctionKeyword::Identification, 63009},
    {ServiceFunctionKeyword::HayesModem, 63010},
    {ServiceFunctionKeyword::QM8BCount, 63013},
    {ServiceFunctionKeyword::StartUps, 63015},
    {ServiceFunctionKeyword::FreeMemory, 63016},
    {ServiceFunctionKeyword::Language, 63017},
    {ServiceFunctionKeyword::Controller, 63051},
}};

// From "5.00" (and always in the QM5 family) function 01 of the list carries the
// identification number and the subsystem's name, whatever its text says.
constexpr int kIdentificationFunction = 1;

} // namespace

QString ServiceFunctionKeyword::JoinedText(const QString& description, const QString& leftHeader)
{
    // No separator is put between the two, so a keyword split over description and header is still
    // found.
    return description + leftHeader;
}

ServiceFunctionKeyword::Keyword ServiceFunctionKeyword::Match(const QString& joinedText,
                                                              int functionNumber,
                                                              const QString& firmware, bool qm5)
{
    const bool numbered = functionNumber == kIdentificationFunction &&
                          (qm5 || FirmwareVersion::from(firmware, QStringLiteral("5.00")));
    for (const Entry& entry : kKeywords) {
        // The function number counts only when the loop reaches the Identification row. Function
        // 01 with the control cycles or service keyword in its text is therefore still reported as
        // that, while the keywords further down cannot win from it.
        if (joinedText.contains(platform::LoadString(entry.text)) ||
            (entry.keyword == Identification && numbered))
            return entry.keyword;
    }
    return None;
}

QString ServiceFunctionKeyword::Name(const QString& joinedText)
{
    const QString name = Blanks::trimmedRight(joinedText);
    // "KANTOOR  " becomes "Kantoor"; an empty text stays empty.
    return name.left(1) + name.mid(1).toLower();
}
