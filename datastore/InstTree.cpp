/*
 * Binds the columns of the tree_opbouw query and fixes its sort order. Callers that build a tree
 * in one pass rely on the rows of an installation, and of a subsystem within it, being adjacent.
 */
#include "datastore/InstTree.h"

namespace datastore {

InstTree::InstTree(std::shared_ptr<DataSource> source)
    : RecordSet(QStringLiteral("tree_opbouw"), MessageFamily::general(), std::move(source))
{
    bindColumn("Brix_type", m_Brix_type);
    bindColumn("InstalNr", m_InstalNr);
    bindColumn("Naam", m_Naam);
    bindColumn("SubGroepVlmID", m_SubGroepVlmID);
    bindColumn("SubGroepNaam", m_SubGroepNaam);
    bindColumn("SubsysNaam", m_SubsysNaam);
    bindColumn("SubsysNr", m_SubsysNr);
    bindColumn("Versie", m_Versie);
    bindColumn("SubGroepType", m_SubGroepType);
    m_strSort = QStringLiteral("InstalNr ASC, SubsysNr ASC, SubGroepVlmID ASC");
}

} // namespace datastore
