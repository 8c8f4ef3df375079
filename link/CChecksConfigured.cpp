// The configuration check of CChecks has a file of its own: it is the one part of the class
// that reads the database.
#include "link/CChecks.h"

#include "datastore/Orvelix_db.h"
#include "datastore/SubGrpQuery.h"
#include "link/FirmwareVersion.h"
#include "link/ModelFamily.h"
#include "link/TextNumber.h"
#include "platform/StringTable.h"

namespace {

constexpr unsigned kGroupLU = 63280;
// Controllers below this firmware keep the subgroup counts in a summary text.
const QString kSummaryFirmware = QStringLiteral("5.00");

} // namespace

bool CChecks::IsAddressConfigured(const QString& address,
                                  const datastore::Orvelix_db* installation) const
{
    if (address.isEmpty())
        return true;
    if (!installation)
        return false;

    int subsystem = 1;
    QString group;
    int subgroup = 0;
    int function = 0;
    QString key; // "XX:YY", the subgroup code of the database
    if (TextNumber::isDigit(address, 0) && TextNumber::isDigit(address, 1)) {
        subsystem = TextNumber::decimalAt(address, 0, 2);
        group = address.mid(2, 2);
        subgroup = TextNumber::decimalAt(address, 5, 2);
        function = TextNumber::decimalAt(address, 8, 2);
        key = address.mid(2, 5);
    } else {
        group = address.left(2);
        subgroup = TextNumber::decimalAt(address, 3, 2);
        function = TextNumber::decimalAt(address, 6, 2);
        key = address.left(5);
    }
    if (subsystem < 1 || subsystem > installation->m_Hoogste_lan_adress)
        return false;

    datastore::SubGrpQuery query;
    int last = -1;
    int msgId = 0;
    if (FirmwareVersion::below(installation->m_Versie, kSummaryFirmware) &&
        !IsQM5Family(installation->m_Brix_type)) {
        // The summary lists each group with its number of subgroups in two digits; LU leads
        // with 15 unless the text names it earlier.
        const QString summary =
            platform::LoadString(kGroupLU) + QStringLiteral("15") + installation->m_Tot_cnf;
        const qsizetype at = group.isEmpty() ? -1 : summary.indexOf(group);
        if (at < 0)
            return false;
        const int count = TextNumber::decimalAt(summary, at + group.size(), 2);
        const bool upToCount =
            IsLargeOrQM5(installation->m_Brix_type) && !isMemberGroup(address);
        if (subgroup > count || (!upToCount && subgroup == count))
            return false;
        return query.GetLastFunctionNr(installation->m_InstalNr, 0, key, last, msgId);
    }
    if (!query.GetLastFunctionNr(installation->m_InstalNr, subsystem, key, last, msgId))
        last = -1;
    return function <= last;
}
