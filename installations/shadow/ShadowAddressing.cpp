/*
 * Turns a subgroup and a function number into the address the link sends, and decides which fields
 * a write carries and which functions it leaves alone. The constructor derives the link kind, the
 * model kind and the prefix rule from the installation once, and the methods only read them. A key
 * made by key() is the input of subgroupPart(), groupCode() and address(), which cut it at fixed
 * positions, so its layout must match the kind it was made for.
 */
#include "installations/shadow/ShadowAddressing.h"

#include "datastore/Orvelix_db.h"
#include "link/FieldMask.h"
#include "link/FirmwareVersion.h"
#include "link/FunctionRecord.h"
#include "link/GroupTable.h"
#include "link/ModelFamily.h"
#include "platform/StringTable.h"

#include <array>

namespace {

constexpr unsigned kIdAL = 63259;
constexpr unsigned kIdSE = 63265;
constexpr unsigned kIdKL = 63255;
constexpr unsigned kIdAI = 63267;

const QString kSubsystemFirmware = QStringLiteral("5.00");
// An input function field containing this text is left out of the write mask.
const QString kNoInputFunction = QStringLiteral("***");

// The controller's clock and key-level functions are never written back.
const std::array<const char*, 4> kSeraloPassedOver = {"MK:00:13", "MK:00:14", "MK:00:15",
                                                      "MK:00:07"};
const std::array<const char*, 3> kLargePassedOver = {"KL:00:00", "KL:00:01", "SE:00:03"};
const std::array<const char*, 3> kSmallPassedOver = {"KL:00:00", "KL:00:01", "I0:00:00"};

// Templated on the length because the Seralo list has four entries and the others three.
template <std::size_t N>
bool containsOneOf(const QString& text, const std::array<const char*, N>& parts)
{
    for (const char* part : parts) {
        if (text.contains(QLatin1String(part)))
            return true;
    }
    return false;
}

} // namespace

// Seralo mode replaces only m_kind; m_modelKind keeps the model's own class because writeMask
// still goes by it.
ShadowAddressing::ShadowAddressing(const datastore::Orvelix_db& installation, bool seraloMode)
    : m_kind(seraloMode ? Kind::Seralo : kindOf(installation.m_Brix_type)),
      m_modelKind(kindOf(installation.m_Brix_type)), m_qm5(IsQM5Family(installation.m_Brix_type)),
      m_keepsPrefix(FirmwareVersion::from(installation.m_Versie, kSubsystemFirmware) ||
                    IsQM5Family(installation.m_Brix_type)),
      m_connectedSubsystem(installation.m_Connect_to_sys_nr)
{
    // Subgroups every subsystem has of its own: below firmware "5.00" they are asked for on
    // their own subsystem, the others on the connected one.
    for (const unsigned id : {kIdAL, kIdSE, kIdKL, kIdAI})
        m_localSubgroups << platform::LoadString(id) + QStringLiteral(":00");
}

ShadowAddressing::Kind ShadowAddressing::kindOf(const QString& model)
{
    return IsLargeOrQM5(model) ? Kind::LargeOrQM5 : Kind::Small;
}

int ShadowAddressing::leadingNumber(const QString& text)
{
    int value = 0;
    for (const QChar c : text) {
        // The limit stops the value before it can overflow: 100000000 may still take one digit, so
        // the result is at most 1000000009. A text such as "12a" gives 12, and "-5" gives 0.
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || value > 100'000'000)
            break;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

QString ShadowAddressing::key(int subsysNr, const QString& subgroupId) const
{
    // Subsystem 1 with "KL:00" gives "01KL:00"; the cut to 7 or 5 characters drops whatever
    // follows the subgroup number.
    if (m_kind == Kind::LargeOrQM5)
        return (QString::asprintf("%02d", subsysNr) + subgroupId).left(7);
    return subgroupId.left(5);
}

QString ShadowAddressing::subgroupPart(const QString& key) const
{
    return m_kind == Kind::LargeOrQM5 ? key.mid(2, 5) : key.left(5);
}

QString ShadowAddressing::groupCode(const QString& key) const
{
    return subgroupPart(key).left(2);
}

int ShadowAddressing::lastNumber(int listed) const
{
    // The listed number is ignored for a small model, so a run there has to end on something other
    // than this limit. Elsewhere 120 becomes 99 and a negative number becomes 0.
    if (m_kind == Kind::Small)
        return kHighestNumber;
    return qBound(0, listed, kHighestNumber);
}

QString ShadowAddressing::address(const QString& key, int number) const
{
    const QString tail = QString::asprintf(":%02d", number);
    if (m_kind != Kind::LargeOrQM5)
        return key.left(5) + tail;
    if (m_keepsPrefix)
        return key + tail;
    // Below firmware "5.00" the connected subsystem is addressed without its prefix: connected to
    // 1, "01KL:00" with number 5 gives "KL:00:05".
    if (leadingNumber(key.left(2)) == m_connectedSubsystem)
        return key.mid(2) + tail;
    // For another subsystem only these subgroups keep the prefix: "02KL:00" gives "02KL:00:05",
    // but "02ZO:01" gives "ZO:01:05".
    for (const QString& local : m_localSubgroups) {
        if (key.contains(local))
            return key + tail;
    }
    return key.mid(2) + tail;
}

quint8 ShadowAddressing::writeMask(const QString& address, const FunctionRecord& record) const
{
    quint8 mask = FieldMask::Inv3 | FieldMask::Inv4;
    // Small models take the two values only, whatever the record holds.
    if (m_modelKind == Kind::Small)
        return mask;
    if (GroupTable::IsIoGroupAddress(address))
        mask |= FieldMask::Omsch;
    // The QM5 family is never sent input functions; the other large models get each one unless it
    // holds the "***" text.
    if (!m_qm5) {
        if (!record.ING_3.contains(kNoInputFunction))
            mask |= FieldMask::Ing3;
        if (!record.ING_4.contains(kNoInputFunction))
            mask |= FieldMask::Ing4;
    }
    return mask;
}

bool ShadowAddressing::isPassedOver(const QString& address) const
{
    // The entries are searched inside the address, not compared with it, so "KL:00:00" also
    // matches "01KL:00:00" with its subsystem prefix.
    switch (m_kind) {
    case Kind::Seralo:
        return containsOneOf(address, kSeraloPassedOver);
    case Kind::LargeOrQM5:
        return containsOneOf(address, kLargePassedOver);
    case Kind::Small:
        break;
    }
    return containsOneOf(address, kSmallPassedOver);
}
