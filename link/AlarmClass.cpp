/*
 * Sorts a value's text into an alarm class, testing for words anywhere in it first and for its
 * last letters afterwards, so the order of the tests decides the result.
 */
#include "link/AlarmClass.h"

#include "link/Blanks.h"
#include "link/FieldMask.h"
#include "link/ModelFamily.h"

namespace {

bool containsAny(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* word : words) {
        if (text.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

bool isAnyOf(const QString& text, std::initializer_list<const char*> words)
{
    for (const char* word : words) {
        if (text == QLatin1String(word))
            return true;
    }
    return false;
}

// On line 3 of the large and QM5 models function 00 of a group is its header, never an alarm.
bool isHeaderFunction(const QString& address)
{
    // The last two digits start at 6 in "XX:YY:00" and at 8 in "NNXX:YY:00".
    if (address.size() == 8)
        return address.mid(6, 2) == QLatin1String("00");
    if (address.size() == 10)
        return address.mid(8, 2) == QLatin1String("00");
    return false;
}

} // namespace

int AlarmClass::ClassifyAlarm(QString* value, const QString& address, int mask,
                              const QString& model)
{
    *value = Blanks::trimmed(*value);
    const QString& v = *value;
    if (address.isEmpty() || v.isEmpty())
        return None;
    // These come first because "AlarmAB" also contains "Alarm" and would otherwise be classed A.
    if (containsAny(v, {"AlarmAB", "ALARMAB", "AlarmB", "ALARMB"}))
        return AB;
    if (containsAny(v, {"Alarm", "AlarmA", "ALARM", "ALARMA"}))
        return A;
    if (!address.contains(QLatin1String("AL")) && mask == FieldMask::Inv3 &&
        IsLargeOrQM5(model) && isHeaderFunction(address))
        return None;
    // "AB" also ends in B, so it must be tested before the single letter.
    if (v.endsWith(QLatin1String("AB")))
        return AB;
    // These words end in B without being alarms: "ORB" falls through to None.
    if (v.endsWith(QLatin1Char('B')) && !isAnyOf(v, {"ANDB", "ORB", "NANDB", "XORB"}))
        return B;
    if (v.endsWith(QLatin1Char('A')) && v != QLatin1String("DOUTA"))
        return A;
    return None;
}
