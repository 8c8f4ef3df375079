/*
 * Converts an object's tag between its text and an array of slots, and checks and normalises the
 * address kept in such a tag. Parsing counts lines and ignores their printed numbers, so
 * formatting writes empty lines too; leaving one out would shift the values after it. The
 * functions keep no state between calls.
 */
#include "monitoring/schematics/ObjectTag.h"

ObjectTag::Slots ObjectTag::DefaultSlots(const QString& versionStamp, const QString& kind)
{
    Slots tagLines;
    const char* const values[kWrittenLines] = {
        "",   "",   "00", "01", "",   "-25,105", "",   "",   "",    "0",  // 00-09
        "",   "01", "03", "",   "01", "1",       "1",  "",   "100", " ",  // 10-19
        " ",  "0",  "0",  "0",  " ",  " ",       "0",  "0",  " ",   "00", // 20-29
        "1",  "1",  "1",  " ",  "",   "1",       "1",  "00", "00",  "00", // 30-39
        "00", "00", "00", "",   "",   "",        "00", "0",  "0"};        // 40-48
    for (int line = 0; line < kWrittenLines; ++line)
        tagLines[std::size_t(line)] = QString::fromLatin1(values[line]);
    // These three follow the loop because it would overwrite them with the table's values.
    tagLines[VersionLine] = versionStamp;
    tagLines[KindLine] = kind;
    tagLines[13] = QStringLiteral("\u00b0C");
    return tagLines;
}

bool ObjectTag::ParseObjectTag(const QString& text, Slots& tagLines)
{
    qsizetype position = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        const qsizetype colon = text.indexOf(QLatin1Char(':'), position);
        // A line without a colon takes no slot, because the search runs on into the next line:
        // "00: A", "junk", "02: B" puts B in slot 1.
        if (colon < 0)
            break;
        const qsizetype cr = text.indexOf(QLatin1Char('\r'), colon);
        if (cr < 0) {
            // The last line may lack its CR; whatever follows the colon and one more character is
            // its value.
            if (colon + 2 < text.size())
                tagLines[std::size_t(slot)] = text.mid(colon + 2);
            break;
        }
        // The character after the colon is skipped whatever it is; a CR right after the
        // colon leaves the slot as it was.
        if (cr > colon + 1)
            tagLines[std::size_t(slot)] = text.mid(colon + 2, cr - colon - 2);
        position = cr + 1;
    }
    return true;
}

QString ObjectTag::CleanValue(const QString& value)
{
    QString clean = value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' '));
    clean.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return clean;
}

QString ObjectTag::FormatObjectTag(const Slots& tagLines, int lineCount)
{
    QString text;
    for (int line = 0; line < std::min(lineCount, kSlots); ++line) {
        // The value goes in with the last arg(), so a "%1" inside it is left alone.
        text += QStringLiteral("%1: %2\r\n")
                    .arg(line, 2, 10, QLatin1Char('0'))
                    .arg(CleanValue(tagLines[std::size_t(line)]));
    }
    return text;
}

bool ObjectTag::ResolveTagAddress(QString& address, int& fieldMask, int subsystemParam,
                                  int subgroupParam)
{
    if (address.size() != 8 && address.size() != 10)
        return false;
    const auto twoDigits = [](int number) {
        return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')).right(2);
    };
    int o = 0;
    if (address.size() == 10) {
        if (address[0] == QLatin1Char('?') && address[1] == QLatin1Char('?') && subsystemParam >= 1)
            address.replace(0, 2, twoDigits(subsystemParam));
        o = 2;
    }
    if (address[o + 3] == QLatin1Char('?') && address[o + 4] == QLatin1Char('?') &&
        subgroupParam >= 1)
        address.replace(o + 3, 2, twoDigits(subgroupParam));

    const QChar separator = address[o + 5];
    if (!address[o + 3].isDigit() || !address[o + 7].isDigit() ||
        address[o + 2] != QLatin1Char(':'))
        return false;
    if (separator == QLatin1Char(':'))
        fieldMask = 4;
    else if (separator == QLatin1Char('-'))
        fieldMask = 8;
    else if (separator == QLatin1Char('*'))
        fieldMask = 12;
    else
        return false;
    address[o + 5] = QLatin1Char(':');
    return true;
}
