/*
 * Adds and deletes the rows that hold a function's two user descriptions, keyed by subgroup id and
 * function number. Both operations open the inherited set, use the bound members as the row buffer
 * and close the set on success; a failure returns false with an id of the general message family.
 */
#include "datastore/FunctiesGebruikersOmsch.h"

namespace datastore {

FunctiesGebruikersOmsch::FunctiesGebruikersOmsch(std::shared_ptr<DataSource> source)
    : RecordSet(QStringLiteral("FunctiesGebruikersOmsch"), MessageFamily::general(),
                std::move(source))
{
    bindColumn("FunID", m_FunID);
    bindColumn("SubGroepID", m_SubGroepID);
    bindColumn("FunctieNr", m_FunctieNr);
    bindColumn("GebruikersOmsch_3", m_GebruikersOmsch_3);
    bindColumn("GebruikersOmsch_4", m_GebruikersOmsch_4);
    bindParam(m_SubGroepIDParam);
    bindParam(m_FunctieNrParam);
}

bool FunctiesGebruikersOmsch::AddUserDescription(long SubGroepID, int FunctieNr, quint8 field,
                                                 const QString& text, int& msgId)
{
    // Exactly one description per call: a combined mask such as 12 is refused before the set is
    // opened.
    if (field != 4 && field != 8) {
        msgId = messages().noAppend;
        return false;
    }
    if (!selectNone(msgId))
        return false;
    if (!AddNew())
        return fail(messages().noAppend, msgId);
    m_SubGroepID = SubGroepID;
    m_FunctieNr = FunctieNr;
    (field == 4 ? m_GebruikersOmsch_3 : m_GebruikersOmsch_4) = text;
    if (!write(messages().write, msgId))
        return false;
    Close();
    return true;
}

bool FunctiesGebruikersOmsch::DeleteIfEmpty(long SubGroepID, int FunctieNr, int& msgId)
{
    m_SubGroepIDParam = SubGroepID;
    m_FunctieNrParam = FunctieNr;
    // The lowest FunID comes first, so of several rows only that one is examined.
    if (!selectRows(QStringLiteral("SubGroepID = ? AND FunctieNr = ?"), QStringLiteral("FunID ASC"),
                    msgId))
        return false;
    // One remaining text is enough to keep the row, and keeping it counts as success.
    if (!m_GebruikersOmsch_3.isEmpty() || !m_GebruikersOmsch_4.isEmpty()) {
        Close();
        return true;
    }
    if (!CanUpdate() || !Delete())
        return fail(messages().noDelete, msgId);
    MoveNext();
    Close();
    return true;
}

} // namespace datastore
