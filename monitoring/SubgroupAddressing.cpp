#include "monitoring/SubgroupAddressing.h"

#include "datastore/Orvelix_db.h"
#include "link/FirmwareVersion.h"
#include "link/ModelFamily.h"
#include "platform/StringTable.h"

namespace {
constexpr unsigned kSystemGroups[] = {63259, 63265, 63255, 63267}; // AL, SE, KL, AI
const QString kKeyLevelSubgroup = QStringLiteral("SE:00:");
const QString kSmallKeyLevel = QStringLiteral("I0:00:00");
} // namespace

SubgroupAddressing::SubgroupAddressing(const datastore::Orvelix_db& installation,
                                       const QString& code, int subsystem)
    : m_Installation(installation), m_Code(code), m_Subsystem(subsystem),
      m_LargeOrQM5(IsLargeOrQM5(installation.m_Brix_type)),
      m_OldFirmware(!IsQM5Installation(&installation) &&
                    FirmwareVersion::below(installation.m_Versie, QStringLiteral("5.00")))
{
}

const QStringList& SubgroupAddressing::SystemGroupPrefixes()
{
    static const QStringList prefixes = [] {
        QStringList out;
        for (unsigned id : kSystemGroups)
            out << platform::LoadString(id) + QStringLiteral(":00:");
        return out;
    }();
    return prefixes;
}

bool SubgroupAddressing::SystemSubgroupOfAnotherSubsystem() const
{
    if (m_Subsystem == m_Installation.m_Connect_to_sys_nr)
        return false;
    for (const QString& prefix : SystemGroupPrefixes()) {
        if (m_Code == prefix.chopped(1))
            return true;
    }
    return false;
}

bool SubgroupAddressing::HoldsSystemPrefixOfAnotherSubsystem(const QString& address) const
{
    if (m_Subsystem == m_Installation.m_Connect_to_sys_nr)
        return false;
    for (const QString& prefix : SystemGroupPrefixes()) {
        if (address.contains(prefix))
            return true;
    }
    return false;
}

QString SubgroupAddressing::Prefixed(const QString& address) const
{
    return QString::asprintf("%02d", m_Subsystem) + address;
}

QString SubgroupAddressing::FirstPassKeyLevel() const
{
    const int connected = m_Installation.m_Connect_to_sys_nr;
    if (!m_OldFirmware)
        return QString::asprintf("%02d", connected) + kKeyLevelSubgroup + QStringLiteral("03");
    if (m_LargeOrQM5 && SystemSubgroupOfAnotherSubsystem())
        return QString::asprintf("%02d", connected) + kKeyLevelSubgroup + QStringLiteral("03");
    return m_LargeOrQM5 ? kKeyLevelSubgroup + QStringLiteral("03") : kSmallKeyLevel;
}

QString SubgroupAddressing::FirstPassFunction(int number) const
{
    const QString plain = m_Code + QString::asprintf(":%02d", number);
    if (!m_OldFirmware || (m_LargeOrQM5 && SystemSubgroupOfAnotherSubsystem()))
        return Prefixed(plain);
    return plain;
}

QString SubgroupAddressing::ValuePassFunction(const QString& shownAddress) const
{
    if (m_OldFirmware && m_LargeOrQM5 && SystemSubgroupOfAnotherSubsystem())
        return Prefixed(shownAddress);
    return shownAddress;
}

QString SubgroupAddressing::WriteAddress(const QString& shownAddress) const
{
    if (m_OldFirmware && m_LargeOrQM5 && HoldsSystemPrefixOfAnotherSubsystem(shownAddress))
        return Prefixed(shownAddress);
    return shownAddress;
}

QString SubgroupAddressing::ShownAddress(const QString& returned) const
{
    if (!m_LargeOrQM5 || m_OldFirmware)
        return returned;
    if (m_Installation.m_Hoogste_lan_adress < 2)
        return returned.mid(2, 8);
    return returned.left(10);
}
