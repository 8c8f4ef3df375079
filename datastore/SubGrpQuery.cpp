/*
 * Finds subgroups and their subsystems by installation, subsystem number and code. A lookup fills
 * the parameter members, runs its filter in one fixed order and copies the answer out of the
 * column members, which then hold the first row. The single-answer lookups close the set again;
 * the prefix walk leaves it open so that NextSubgroup can step on. All of them share one set and
 * its members, so a lookup made in the middle of a walk ends that walk.
 */
#include "datastore/SubGrpQuery.h"

namespace datastore {

SubGrpQuery::SubGrpQuery(std::shared_ptr<DataSource> source)
    : RecordSet(QStringLiteral("SubGrpQuery"), MessageFamily::function(), std::move(source))
{
    bindColumn("InstalNr", m_InstalNr);
    bindColumn("SubsysNr", m_SubsysNr);
    bindColumn("SubGroepVlmID", m_SubGroepVlmID);
    bindColumn("Brix_type", m_Brix_type);
    bindColumn("Versie", m_Versie);
    bindColumn("Hoogste_lan_adress", m_Hoogste_lan_adress);
    bindColumn("Naam", m_Naam);
    bindColumn("SubGroepLaatsteFunctie", m_SubGroepLaatsteFunctie);
    bindColumn("SubGroepNaam", m_SubGroepNaam);
    bindColumn("SubGroepType", m_SubGroepType);
    bindColumn("SubGroepVersie", m_SubGroepVersie);
    bindColumn("SubGroepID", m_SubGroepID);
    bindColumn("SubsysID", m_SubsysID);
    // Bound in placeholder order: installation, subsystem, code. The filters below have three
    // placeholders, so the type parameter fills none of them.
    bindParam(m_InstalNrParam);
    bindParam(m_SubsysNrParam);
    bindParam(m_SubGroepVlmIDParam);
    bindParam(m_SubGroepTypeParam);
}

namespace {
const QString kOrder = QStringLiteral("SubsysNr ASC, SubGroepVlmID ASC");
}

// Every lookup names its order, so that "the first row" is the same on every database.
bool SubGrpQuery::lookup(const QString& filter, int& msgId)
{
    return selectRows(filter, kOrder, msgId);
}

bool SubGrpQuery::FindSubsystemOfGroup(int InstalNr, int& SubsysNr, const QString& group,
                                       int& msgId)
{
    m_InstalNrParam = InstalNr;
    m_SubsysNrParam = 0;
    m_SubGroepVlmIDParam = group;
    // With 0 as the bound and the rows in subsystem order, the first row is the lowest match: a
    // code present in subsystems 2 and 5 gives 2.
    if (!lookup(QStringLiteral("Instalnr = ? AND SubsysNr > ? AND SubGroepVlmID = ?"), msgId))
        return false;
    SubsysNr = m_SubsysNr;
    Close();
    return true;
}

bool SubGrpQuery::GetSubGroupID(int InstalNr, int SubsysNr, const QString& group, long& SubGroepID,
                                int& msgId)
{
    m_InstalNrParam = InstalNr;
    m_SubsysNrParam = SubsysNr;
    m_SubGroepVlmIDParam = group;
    if (!lookup(QStringLiteral("Instalnr = ? AND SubsysNr = ? AND SubGroepVlmID = ?"), msgId))
        return false;
    SubGroepID = m_SubGroepID;
    Close();
    return true;
}

bool SubGrpQuery::GetSubsystemID(int InstalNr, int SubsysNr, long& SubsysID, QString& Naam,
                                 int& msgId)
{
    msgId = 0;
    m_InstalNrParam = InstalNr;
    m_SubsysNrParam = SubsysNr;
    // A value no subgroup code takes: the condition selects the subsystem's subgroups.
    m_SubGroepVlmIDParam = QStringLiteral("9999");
    // AND binds tighter than OR, so the last term stands by itself: a row qualifies by its
    // installation and subsystem together, or by the code 9999 alone.
    if (!lookup(QStringLiteral("Instalnr = ? AND SubsysNr = ? OR SubGroepVlmID = ?"), msgId))
        return false;
    SubsysID = m_SubsysID;
    Naam = m_Naam;
    Close();
    return true;
}

bool SubGrpQuery::GetLastFunctionNr(int InstalNr, int SubsysNr, const QString& group, int& last,
                                    int& msgId)
{
    m_InstalNrParam = InstalNr;
    m_SubGroepVlmIDParam = group;
    QString filter;
    if (SubsysNr >= 1) {
        m_SubsysNrParam = SubsysNr;
        filter = QStringLiteral("Instalnr = ? AND SubsysNr = ? AND SubGroepVlmID = ?");
    } else {
        // Equality becomes a lower bound here; with the code in subsystems 3 and 4, the row order
        // picks 3.
        m_SubsysNrParam = 1;
        filter = QStringLiteral("Instalnr = ? AND SubsysNr >= ? AND SubGroepVlmID = ?");
    }
    if (!lookup(filter, msgId))
        return false;
    last = m_SubGroepLaatsteFunctie;
    Close();
    return true;
}

void SubGrpQuery::deliver(QString& id, QString& name, QString& type) const
{
    // Width 2 is a minimum: subsystem 1 with code RP:00 gives 01RP:00, and 12 stays 12. The code
    // goes in last, so a % in it is not taken for a marker.
    id = QStringLiteral("%1%2").arg(m_SubsysNr, 2, 10, QLatin1Char('0')).arg(m_SubGroepVlmID);
    name = m_SubGroepNaam;
    type = m_SubGroepType;
}

bool SubGrpQuery::FirstSubgroupLike(int InstalNr, QString& groupOrId, QString& name, QString& type,
                                    int& msgId)
{
    m_InstalNrParam = InstalNr;
    m_SubsysNrParam = 1;
    // The prefix is matched literally: a % or _ in it is no wildcard.
    const QString prefix = groupOrId.isEmpty() ? QStringLiteral("RP") : groupOrId.left(2);
    m_SubGroepVlmIDParam = SqlDialect::escapeLike(prefix) + QLatin1Char('%');
    if (!lookup(QStringLiteral("Instalnr = ? AND SubsysNr >= ? AND SubGroepVlmID LIKE ?") +
                    SqlDialect::likeEscapeClause(),
                msgId))
        return false;
    // groupOrId changes from a code to a full id here. Passing 01RP:00 back in would search for
    // codes that begin with 01, so a new walk needs a code again.
    deliver(groupOrId, name, type);
    return true;
}

bool SubGrpQuery::NextSubgroup(QString& id, QString& name, QString& type, int& msgId)
{
    if (!moveNext(msgId))
        return false;
    deliver(id, name, type);
    return true;
}

} // namespace datastore
