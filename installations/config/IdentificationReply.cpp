/*
 * Cuts the reply into fields by position, once, in the constructor; the getters return what was
 * stored then. A single shift, worked out from the family and the firmware, is added to each
 * start, so the constants below describe the unshifted layout. The LAN role has its own firmware
 * limit and is stored as display text.
 */
#include "installations/config/IdentificationReply.h"

#include "link/Blanks.h"
#include "link/FirmwareVersion.h"
#include "link/TextNumber.h"
#include "link/TypeAndVersion.h"
#include "platform/StringTable.h"

namespace {

// Positions without the shift.
constexpr qsizetype kVersionLength = 4;
// Type and version together fill 4 to 23, or 5 to 24 with the shift.
constexpr qsizetype kTypeAt = 4;
constexpr qsizetype kTypeLength = 20;
constexpr qsizetype kRamAt = 24;
constexpr qsizetype kEepromAt = 31;
constexpr qsizetype kMemoryLength = 7;
constexpr qsizetype kIdentificationAt = 48;
constexpr qsizetype kIdentificationLength = 10;
constexpr qsizetype kStartUpsAt = 60;
constexpr qsizetype kStartUpsLength = 5;
constexpr qsizetype kQM8BAt = 66;
constexpr qsizetype kQM8BLength = 2;
constexpr qsizetype kLanRoleAt = 75;
constexpr qsizetype kLanRoleLength = 2;

constexpr unsigned kUnknown = 63402;
constexpr unsigned kSlave = 63403;
constexpr unsigned kMaster = 63404;

// Ten digits do not always fit an int: read them the way atol reads them, as a long.
long longAt(const QString& reply, qsizetype at, qsizetype length)
{
    const QString field = Blanks::trimmed(reply.mid(at, length));
    // Counting the digits first makes "123 X" give 123, where toLong() on the whole field would
    // give 0. An empty field or a lone sign still gives 0.
    qsizetype end =
        field.startsWith(QLatin1Char('-')) || field.startsWith(QLatin1Char('+')) ? 1 : 0;
    while (TextNumber::isDigit(field, end))
        ++end;
    return field.left(end).toLong();
}

} // namespace

IdentificationReply::IdentificationReply(const QString& reply, const QString& firmware, bool qm5)
{
    // The version text itself grows from four to five characters, which pushes the later fields on
    // by one.
    const qsizetype d = qm5 || FirmwareVersion::from(firmware, QStringLiteral("5.00")) ? 1 : 0;
    m_version = reply.left(kVersionLength + d);
    TypeAndVersion::SplitTypeAndVersion(reply.mid(kTypeAt + d, kTypeLength), &m_model,
                                        &m_projectNumber);
    m_freeRam = Blanks::trimmedRight(reply.mid(kRamAt + d, kMemoryLength));
    m_freeEeprom = Blanks::trimmedRight(reply.mid(kEepromAt + d, kMemoryLength));
    m_identificationNumber = longAt(reply, kIdentificationAt + d, kIdentificationLength);
    m_startUps = TextNumber::decimalAt(reply, kStartUpsAt + d, kStartUpsLength);
    m_qm8bCount = TextNumber::decimalAt(reply, kQM8BAt + d, kQM8BLength);

    // Older firmware does not report the role; a reply without the field does not either.
    const QString role = Blanks::trimmed(reply.mid(kLanRoleAt + d, kLanRoleLength));
    // The "5.11" limit does not hold for QM5, where an empty field alone means unknown. A role
    // that does not start with a capital S counts as master.
    if ((!qm5 && FirmwareVersion::below(firmware, QStringLiteral("5.11"))) || role.isEmpty())
        m_lanRole = platform::LoadString(kUnknown);
    else
        m_lanRole = platform::LoadString(role.startsWith(QLatin1Char('S')) ? kSlave : kMaster);
}
