/*
 * Reads, changes, creates or clears one user description of a function, found by installation,
 * subsystem, subgroup code and function number. An existing row is read or edited through this set
 * itself. Adding and removing rows goes through FunctiesGebruikersOmsch, with SubGrpQuery
 * supplying the subgroup id that a new row needs.
 */
#include "datastore/FunctiesGebruikersOmschQuery.h"

#include "datastore/FunctiesGebruikersOmsch.h"
#include "datastore/FunctiesQuery.h"
#include "datastore/SubGrpQuery.h"
#include "platform/Clock.h"

namespace datastore {

FunctiesGebruikersOmschQuery::FunctiesGebruikersOmschQuery(std::shared_ptr<DataSource> source)
    : RecordSet(QStringLiteral("FunctiesGebruikersOmschQuery"), MessageFamily::function(),
                std::move(source))
{
    bindColumn("InstalNr", m_InstalNr);
    bindColumn("SubsysNr", m_SubsysNr);
    bindColumn("SubGroepVlmID", m_SubGroepVlmID);
    bindColumn("FunctieNr", m_FunctieNr);
    bindColumn("SubsysNaam", m_SubsysNaam);
    bindColumn("SubGroepNaam", m_SubGroepNaam);
    bindColumn("GebruikersOmsch_3", m_GebruikersOmsch_3);
    bindColumn("GebruikersOmsch_4", m_GebruikersOmsch_4);
    bindColumn("SubGroepID", m_SubGroepID);
    // This order has to match the placeholders of FunctiesQuery::lookupFilter, which supplies the
    // condition for this set too.
    bindParam(m_InstalNrParam);
    bindParam(m_SubsysNrParam);
    bindParam(m_SubGroepVlmIDParam);
    bindParam(m_FunctieNrParam);
}

bool FunctiesGebruikersOmschQuery::GetUserDescription(int mode, int InstalNr, int SubsysNr,
                                                      const QString& group, int FunctieNr,
                                                      quint8 field, QString& text, int& msgId)
{
    m_InstalNrParam = InstalNr;
    m_SubsysNrParam = SubsysNr;
    m_SubGroepVlmIDParam = group;
    m_FunctieNrParam = FunctieNr;
    if (!select(FunctiesQuery::lookupFilter(SubsysNr), FunctiesQuery::kLookupOrder, msgId))
        return false;

    if (hasRows()) {
        if (mode == 1) {
            // Bit 4 wins when both bits are set, here and in the write below; with neither bit,
            // text keeps what the caller passed in.
            if (field & 4)
                text = m_GebruikersOmsch_3;
            else if (field & 8)
                text = m_GebruikersOmsch_4;
            Close();
            return true;
        }
        // Any mode but 1 edits an existing row, whereas only mode 2 adds a missing one.
        if (!MoveFirst())
            return fail(messages().noRow, msgId);
        if (!CanUpdate() || !Edit())
            return fail(messages().noChange, msgId);
        if (field & 4)
            m_GebruikersOmsch_3 = text;
        else if (field & 8)
            m_GebruikersOmsch_4 = text;
        if (!write(messages().write, msgId))
            return false;
        const long subgroup = m_SubGroepID;
        Close();
        if (text.isEmpty()) {
            // The row goes when both descriptions are empty. It names its own subgroup, so this
            // also works when the function was found in "any subsystem".
            platform::Clock::pause(550);
            int ignored = 0;
            // The outcome is dropped: the text is already written, so the call succeeds even when
            // the row could not be removed.
            FunctiesGebruikersOmsch(dataSource()).DeleteIfEmpty(subgroup, FunctieNr, ignored);
        }
        return true;
    }

    if (mode == 2 && (field == 4 || field == 8)) {
        long subgroup = 0;
        int ignored = 0;
        // The id must be found first, since the new row is keyed by it. If either step fails, the
        // caller gets noRow (63462) instead of that step's own id.
        if (SubGrpQuery(dataSource()).GetSubGroupID(InstalNr, SubsysNr, group, subgroup, ignored) &&
            FunctiesGebruikersOmsch(dataSource())
                .AddUserDescription(subgroup, FunctieNr, field, text, ignored)) {
            Close();
            return true;
        }
    }
    return fail(messages().noRow, msgId);
}

} // namespace datastore
