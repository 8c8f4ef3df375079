/*
 * Trims by moving an index inward from each end, with the bounds tested first, so an empty or
 * all-blank text gives an empty one.
 */
#include "link/Blanks.h"

bool Blanks::isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || (u >= '\t' && u <= '\r');
}

QString Blanks::trimmed(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && isBlank(text[start]))
        ++start;
    return trimmedRight(text.mid(start));
}

QString Blanks::trimmedRight(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && isBlank(text[end - 1]))
        --end;
    return text.left(end);
}
