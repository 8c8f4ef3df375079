/*
 * Works on a copy, character by character, so the argument is unchanged: "Pump-2 (a)" gives "Pump
 * 2 (a)".
 */
#include "installations/CleanName.h"

QString CleanName(const QString& name)
{
    QString clean = name;
    for (QChar& c : clean) {
        const char16_t u = c.unicode();
        const bool keep = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
                          (u >= u'0' && u <= u'9') || u == u'(' || u == u')';
        if (!keep)
            c = QLatin1Char(' ');
    }
    return clean;
}
