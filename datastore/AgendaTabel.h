#pragma once

#include "datastore/RecordSet.h"

namespace datastore {

// The schedule of unattended work (table Vorozi), shared with the scheduler program, which uses
// an object also as the holder of one item's values. General message ids.
class AgendaTabel : public RecordSet
{
public:
    explicit AgendaTabel(std::shared_ptr<DataSource> source = {});

    enum
    {
        kChange = 1,
        kAdd = 2,
        kDelete = 3
    };

    // Mode 2 adds an item and returns its new id in AgendaID; mode 3 deletes item AgendaID
    // (none: nothing to do, true); any other mode changes item AgendaID (none: 63549). Fills in
    // the columns the user does not choose: Sleutel 10, DagVanDeMaand 1, Herhalingen 0,
    // WerkTijdstip the item's date; on add Tijdstip now, AfdrukkenActief and TijdGelijkZetten
    // FALSE, FunctieOphalen and FunctieWegschrijven NULL.
    bool WriteAgendaItem(int mode, long& AgendaID, int InstalNr, const QDateTime& Datum,
                         int Periode, int SoortPeriode, const QString& RamplottersOphalen,
                         const QString& VrijeFunctiePaginaOphalen, bool Actief,
                         const QString& RedenInactief, int& msgId);

    // The scheduler's operations on one item. Each works on this object's own set and closes
    // it again. No item AgendaID: 63549, the target unchanged.
    bool ReadAgendaItem(long AgendaID, AgendaTabel& target, int& msgId);
    // Writes every column of source but AgendaID into item AgendaID; a row that cannot be
    // changed, or that the database refuses or no longer holds: 63548.
    bool StoreNextRun(long AgendaID, const AgendaTabel& source, int& msgId);
    // Actief off and RedenInactief the reason (NULL when empty); failures as StoreNextRun.
    bool DeactivateAgendaItem(long AgendaID, const QString& reason, int& msgId);

    // Columns, in binding order.
    long m_AgendaID = 0;
    int m_InstalNr = 0;
    QDateTime m_Datum;
    QDateTime m_Tijdstip;
    QDateTime m_WerkTijdstip;
    long m_Sleutel = 0;
    int m_Herhalingen = 0;
    int m_SoortPeriode = 0;
    int m_Periode = 0;
    int m_DagVanDeMaand = 0;
    bool m_AfdrukkenActief = false;
    bool m_TijdGelijkZetten = false;
    QString m_RamplottersOphalen;
    QString m_FunctieOphalen;
    QString m_FunctieWegschrijven;
    QString m_VrijeFunctiePaginaOphalen;
    bool m_Actief = false;
    QString m_RedenInactief;

    // Parameters, in the order of the placeholders.
    long m_AgendaIDParam = 0;
};

} // namespace datastore
