/*
 * Adds a subsystem row and its subgroup rows for a Seralo from what the identity read left in the
 * context. The subsystem row must come first, because its new id links the subgroups to it. A
 * failure is logged and Create() still returns true; a failed subsystem row also leaves out the
 * subgroups, while a failed subgroup does not stop the others.
 */
#include "link/ConnectSeraloRows.h"

#include "datastore/Orvelix_db.h"
#include "datastore/subgrp_db.h"
#include "datastore/subsys_db.h"
#include "link/ConnectContext.h"
#include "link/FirmwareVersion.h"
#include "platform/StringTable.h"

using platform::LoadString;

bool ConnectSeraloRows::Create(ConnectContext& c)
{
    const auto& inst = c.Installation();
    const QString what = QStringLiteral("subsysteem 0");
    datastore::subsys_db set(inst.dataSource());
    set.setFilter(QStringLiteral("InstalNr = ? AND SubsysNr = ?"), {inst.m_InstalNr, 0});
    if (!set.Open()) {
        c.Log(kNotStored, -1, -1, what);
        return true;
    }
    // A row already there is left as it is, and its subgroups are not touched either.
    if (!set.IsEOF() || !set.CanAppend()) {
        set.Close();
        return true;
    }
    if (!set.AddNew()) {
        c.Log(kNotStored, -1, -1, what);
        set.Close();
        return true;
    }
    set.m_InstalNr = inst.m_InstalNr;
    set.m_SubsysNr = 0;
    set.m_SubsysNaam = c.m_SeraloName.isEmpty() ? LoadString(kNoName) : c.m_SeraloName;
    set.m_Brix_type = QStringLiteral("Seralo");
    set.m_Subsys_versie = c.m_SeraloVersion;
    // Text that is no number becomes 0 here, so an empty identity field does not stop the row.
    set.m_Iden_nr = c.m_SeraloIdNumber.trimmed().toLong();
    set.m_Aantal_startups = c.m_SeraloStartups.trimmed().toLong();
    set.m_Aantal_QM8B = 0;
    set.m_Modem_aanwezig = false;
    set.m_Configuratie_status = 1;
    if (!set.Update()) {
        c.Log(kNotStored, -1, -1, what);
        set.Close();
        return true;
    }
    const long subsysId = set.LastInsertId();
    for (int i = 0; i < kSubgroups; ++i)
        subgroup(c, subsysId, i);
    set.Close();
    return true;
}

void ConnectSeraloRows::subgroup(ConnectContext& c, long subsysId, int index)
{
    const QString id = QString::asprintf("MK:%02d", index);
    datastore::subgrp_db set(c.Installation().dataSource());
    set.setFilter(QStringLiteral("SubsysID = ? AND SubGroepVlmID = ?"),
                  {static_cast<qlonglong>(subsysId), id});
    if (!set.Open()) {
        c.Log(kNotStored, -1, -1, id);
        return;
    }
    if (set.CanAppend() && set.AddNew()) {
        // Below 2.00 the last function is 95 for subgroup 0 and 15 for the others; from 2.00 it is
        // 99 and 20.
        const bool old = FirmwareVersion::below(c.m_SeraloVersion, QStringLiteral("2.00"));
        set.m_SubsysID = subsysId;
        set.m_SubGroepVlmID = id;
        set.m_SubGroepNaam = index == 0 ? LoadString(kGeneral)
                                        : LoadString(kInput) + QLatin1Char(' ') + QString::number(index);
        set.m_SubGroepLaatsteFunctie = index == 0 ? (old ? 95 : 99) : (old ? 15 : 20);
        if (!set.Update())
            c.Log(kNotStored, -1, -1, id);
    }
    set.Close();
}
