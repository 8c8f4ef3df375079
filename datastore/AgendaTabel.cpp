/*
 * Reads and writes single items of the table Vorozi through members bound to its columns. The
 * methods share one pattern: set m_AgendaIDParam, select the row, change the members between
 * Edit() and write(), then close the set. Adding differs, as it starts from an empty selection and
 * AddNew(). Because the members are both the record buffer and the values a caller reads, each
 * selection on an object replaces what it held.
 */
#include "datastore/AgendaTabel.h"

#include "platform/Clock.h"

namespace datastore {

AgendaTabel::AgendaTabel(std::shared_ptr<DataSource> source)
    : RecordSet(QStringLiteral("Vorozi"), MessageFamily::general(), std::move(source))
{
    bindColumn("AgendaID", m_AgendaID);
    bindColumn("InstalNr", m_InstalNr);
    bindColumn("Datum", m_Datum);
    bindColumn("Tijdstip", m_Tijdstip);
    bindColumn("WerkTijdstip", m_WerkTijdstip);
    bindColumn("Sleutel", m_Sleutel);
    bindColumn("Herhalingen", m_Herhalingen);
    bindColumn("SoortPeriode", m_SoortPeriode);
    bindColumn("Periode", m_Periode);
    bindColumn("DagVanDeMaand", m_DagVanDeMaand);
    bindColumn("AfdrukkenActief", m_AfdrukkenActief);
    bindColumn("TijdGelijkZetten", m_TijdGelijkZetten);
    bindColumn("RamplottersOphalen", m_RamplottersOphalen);
    bindColumn("FunctieOphalen", m_FunctieOphalen);
    bindColumn("FunctieWegschrijven", m_FunctieWegschrijven);
    bindColumn("VrijeFunctiePaginaOphalen", m_VrijeFunctiePaginaOphalen);
    bindColumn("Actief", m_Actief);
    bindColumn("RedenInactief", m_RedenInactief);
    // Supplies the single placeholder of "AgendaID = ?"; each method sets it before it selects.
    bindParam(m_AgendaIDParam);
}

bool AgendaTabel::WriteAgendaItem(int mode, long& AgendaID, int InstalNr, const QDateTime& Datum,
                                  int Periode, int SoortPeriode, const QString& RamplottersOphalen,
                                  const QString& VrijeFunctiePaginaOphalen, bool Actief,
                                  const QString& RedenInactief, int& msgId)
{
    // Shared by add and change, and called only after AddNew() or Edit() has succeeded. A change
    // leaves alone the columns not named here, such as Tijdstip and FunctieOphalen, while Sleutel,
    // DagVanDeMaand and Herhalingen go back to 10, 1 and 0 each time.
    const auto assign = [&] {
        m_InstalNr = InstalNr;
        m_Datum = Datum;
        m_WerkTijdstip = Datum;
        m_SoortPeriode = SoortPeriode;
        m_Periode = Periode;
        m_Sleutel = 10;
        m_DagVanDeMaand = 1;
        m_Herhalingen = 0;
        m_RamplottersOphalen = RamplottersOphalen;
        m_VrijeFunctiePaginaOphalen = VrijeFunctiePaginaOphalen;
        m_Actief = Actief;
        m_RedenInactief = RedenInactief;
    };

    if (mode == kAdd) {
        m_strSort = QStringLiteral("AgendaID DESC");
        // Adding needs an open set but no existing row. The incoming AgendaID plays no part here.
        if (!selectNone(msgId))
            return false;
        if (!AddNew())
            return fail(messages().noAppend, msgId);
        assign();
        m_Tijdstip = platform::Clock::now();
        m_AfdrukkenActief = false;
        m_TijdGelijkZetten = false;
        if (!write(messages().noAppend, msgId))
            return false;
        // The id is read while the set is still open, and AgendaID is written only once the row is
        // stored.
        AgendaID = LastInsertId();
        Close();
        return true;
    }

    m_AgendaIDParam = AgendaID;
    // select() also succeeds when no row matches, which lets the code below treat a missing item
    // differently for a delete and a change.
    if (!select(QStringLiteral("AgendaID = ?"), msgId))
        return false;
    if (!hasRows()) {
        // Nothing to delete is no failure; a change that finds no item stored nothing.
        Close();
        if (mode == kDelete)
            return true;
        msgId = messages().noRow;
        return false;
    }
    if (mode == kDelete) {
        if (!CanUpdate() || !Delete())
            return fail(messages().noDelete, msgId);
        // Steps off the deleted row before the set is closed.
        MoveNext();
        Close();
        return true;
    }
    if (!CanUpdate() || !Edit())
        return fail(messages().noChange, msgId);
    assign();
    if (!write(messages().noChange, msgId))
        return false;
    Close();
    return true;
}

bool AgendaTabel::ReadAgendaItem(long AgendaID, AgendaTabel& target, int& msgId)
{
    m_AgendaIDParam = AgendaID;
    if (!selectRows(QStringLiteral("AgendaID = ?"), msgId))
        return false;
    // The values are copied before Close(), and the early return above leaves target as it was
    // when nothing is found.
    copyFieldsTo(target);
    Close();
    return true;
}

// Takes the row from AgendaID and ignores source.m_AgendaID: with AgendaID 7 and a source holding
// id 0, row 7 is written. The source must be another object, because selectRows() loads the stored
// row into this object's members and would overwrite the new values. A column added to the table
// needs a line here too.
bool AgendaTabel::StoreNextRun(long AgendaID, const AgendaTabel& source, int& msgId)
{
    m_AgendaIDParam = AgendaID;
    if (!selectRows(QStringLiteral("AgendaID = ?"), msgId))
        return false;
    if (!CanUpdate() || !Edit())
        return fail(messages().noChange, msgId);
    m_InstalNr = source.m_InstalNr;
    m_Datum = source.m_Datum;
    m_Tijdstip = source.m_Tijdstip;
    m_WerkTijdstip = source.m_WerkTijdstip;
    m_Sleutel = source.m_Sleutel;
    m_Herhalingen = source.m_Herhalingen;
    m_SoortPeriode = source.m_SoortPeriode;
    m_Periode = source.m_Periode;
    m_DagVanDeMaand = source.m_DagVanDeMaand;
    m_AfdrukkenActief = source.m_AfdrukkenActief;
    m_TijdGelijkZetten = source.m_TijdGelijkZetten;
    // An empty list is stored as NULL, as every empty text is.
    m_RamplottersOphalen = source.m_RamplottersOphalen;
    m_FunctieOphalen = source.m_FunctieOphalen;
    m_FunctieWegschrijven = source.m_FunctieWegschrijven;
    m_VrijeFunctiePaginaOphalen = source.m_VrijeFunctiePaginaOphalen;
    m_Actief = source.m_Actief;
    m_RedenInactief = source.m_RedenInactief;
    if (!write(messages().noChange, msgId))
        return false;
    Close();
    return true;
}

bool AgendaTabel::DeactivateAgendaItem(long AgendaID, const QString& reason, int& msgId)
{
    m_AgendaIDParam = AgendaID;
    if (!selectRows(QStringLiteral("AgendaID = ?"), msgId))
        return false;
    if (!CanUpdate() || !Edit())
        return fail(messages().noChange, msgId);
    // Only these two members change, so the schedule itself stays in the row and the item can be
    // made active again later.
    m_Actief = false;
    m_RedenInactief = reason;
    if (!write(messages().noChange, msgId))
        return false;
    Close();
    return true;
}

} // namespace datastore
