/*
 * Turns the address shown in a row into the one to send, the log text and the shadow-file target.
 * The functions keep no state and work by character position, so the address format must stay
 * fixed.
 */
#include "alarms/AlarmBlocking.h"

#include "datastore/Orvelix_db.h"
#include "link/Blanks.h"
#include "link/FieldMask.h"
#include "link/FirmwareVersion.h"
#include "link/ModelFamily.h"
#include "link/TextNumber.h"

// "02KL:00:05" gives subsystem 2 and "KL:00:05"; "97KL:00:05" gives subsystem 0 with the same
// address.
AlarmBlocking::Shown AlarmBlocking::Split(const QString& shown)
{
    Shown s;
    if (shown.size() > 8) {
        s.subsystem = TextNumber::decimalAt(shown, 0, 2);
        s.address = shown.mid(2, 8);
    } else {
        s.address = shown;
    }
    if (s.subsystem < 1 || s.subsystem > 96)
        s.subsystem = 0;
    return s;
}

// The order of the tests decides. Bare "KL:00:05" goes out as "00KL:00:05" for the first group of
// controllers, but unchanged when the connected system number is 0 and that test is reached.
QString AlarmBlocking::AddressToSend(const QString& shown, const datastore::Orvelix_db& installation,
                                     const QString (&groupPrefixes)[4])
{
    const Shown s = Split(shown);
    const QString prefixed = QString::asprintf("%02d", s.subsystem) + s.address;
    if (FirmwareVersion::from(installation.m_Versie, QStringLiteral("5.00"))
        || IsQM5Family(installation.m_Brix_type))
        return prefixed;
    if (s.subsystem == installation.m_Connect_to_sys_nr)
        return shown;
    for (const QString& prefix : groupPrefixes) {
        if (shown.contains(prefix) && IsLargeFamily(installation.m_Brix_type))
            return prefixed;
    }
    return shown;
}

QString AlarmBlocking::LogNotation(const QString& address, int lineBit)
{
    QString text = address;
    // Counting from the end suits both lengths: "KL:00:05" becomes "KL:00-05" and "02KL:00:05"
    // becomes "02KL:00-05".
    if (lineBit == FieldMask::Inv4 && text.size() >= 3)
        text[text.size() - 3] = QLatin1Char('-');
    return text;
}

// Blocking "12" stores "12B"; unblocking "12B" gives "12" again.
QString AlarmBlocking::ShadowValue(const QString& oldValue, bool block)
{
    if (block)
        return oldValue + QLatin1Char('B');
    QString value = oldValue;
    if (value.endsWith(QLatin1Char('B')))
        value[value.size() - 1] = QLatin1Char(' ');
    return Blanks::trimmed(value);
}

// "02KL:00:05" gives 2, "KL:00" and 5.
AlarmBlocking::ShadowTarget AlarmBlocking::ShadowTargetOf(const QString& address)
{
    ShadowTarget t;
    if (address.size() >= 10) {
        t.subsystem = TextNumber::decimalAt(address, 0, 2);
        if (t.subsystem == 0)
            t.subsystem = -1;
        t.group = address.mid(2, 5);
        t.number = TextNumber::decimalAt(address, 8, 2);
    } else {
        t.group = address.mid(0, 5);
        t.number = TextNumber::decimalAt(address, 6, 2);
    }
    return t;
}
