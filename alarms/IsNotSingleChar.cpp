/*
 * Tells whether a text differs from one lone character, as empty text does.
 */
#include "alarms/IsNotSingleChar.h"

bool IsNotSingleChar(const QString& text, QChar character)
{
    return !(text.size() == 1 && text.front() == character);
}
