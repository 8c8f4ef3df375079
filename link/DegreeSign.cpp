#include "link/DegreeSign.h"

#include <algorithm>

QString DegreeSign::TabToDegree(const QString& text)
{
    QString copy = text;
    copy.replace(QLatin1Char('\t'), QChar(Byte));
    return copy;
}

void DegreeSign::fromControllerBytes(quint8* bytes, qsizetype count, qsizetype limit)
{
    // The smaller bound wins, so a limit beyond the data is harmless and a negative one changes
    // nothing.
    const qsizetype end = std::min(count, limit);
    for (qsizetype i = 0; i < end; ++i) {
        if (bytes[i] == ControllerByte)
            bytes[i] = Byte;
    }
}

void DegreeSign::fromControllerText(QString& text, qsizetype limit)
{
    const qsizetype end = std::min(text.size(), limit);
    for (qsizetype i = 0; i < end; ++i) {
        if (text[i] == QChar(ControllerByte))
            text[i] = QChar(Byte);
    }
}
