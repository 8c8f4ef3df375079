/*
 * Finds single functions of the shadow file to read or edit their texts and change mask, and walks
 * all functions of an installation for export. Single access runs from lookup through editCurrent
 * to write and Close, with the bound members as the row buffer. The export walk starts with
 * OpenExportSet, which leaves the set open and positioned, and goes on with NextExportRecord; both
 * hand out the current row through deliver. The object has one set and one group of parameters, so
 * a single lookup during a walk would replace the walk's selection.
 */
#include "datastore/FunctiesQuery.h"

#include "link/FunctionRecord.h"

namespace datastore {

FunctiesQuery::FunctiesQuery(std::shared_ptr<DataSource> source)
    : RecordSet(QStringLiteral("FunctiesQuery"), MessageFamily::function(), std::move(source))
{
    bindColumn("InstalNr", m_InstalNr);
    bindColumn("SubsysNr", m_SubsysNr);
    bindColumn("SubGroepVlmID", m_SubGroepVlmID);
    bindColumn("FunctieNr", m_FunctieNr);
    bindColumn("Koptekst_l", m_Koptekst_l);
    bindColumn("Koptekst_r", m_Koptekst_r);
    bindColumn("Omschrijving", m_Omschrijving);
    bindColumn("Invoer_3", m_Invoer_3);
    bindColumn("Invoer_4", m_Invoer_4);
    bindColumn("Ingfun_3", m_Ingfun_3);
    bindColumn("Ingfun_4", m_Ingfun_4);
    bindColumn("Brix_type", m_Brix_type);
    bindColumn("Versie", m_Versie);
    bindColumn("Hoogste_lan_adress", m_Hoogste_lan_adress);
    bindColumn("Veranderd", m_Veranderd);
    bindColumn("Naam", m_Naam);
    bindColumn("SubGroepNaam", m_SubGroepNaam);
    bindColumn("SubsysNaam", m_SubsysNaam);
    bindParam(m_InstalNrParam);
    bindParam(m_SubsysNrParam);
    bindParam(m_SubGroepVlmIDParam);
    bindParam(m_FunctieNrParam);
}

namespace {

// Returns a reference so that the caller can assign through it. The switch expects a single bit: a
// combined mask would fall through to m_Ingfun_4, just as kIngfun3's neighbour kIngfun4 does.
QString& fieldOf(FunctiesQuery& q, quint8 bit)
{
    switch (bit) {
    case FunctiesQuery::kOmschrijving:
        return q.m_Omschrijving;
    case FunctiesQuery::kInvoer3:
        return q.m_Invoer_3;
    case FunctiesQuery::kInvoer4:
        return q.m_Invoer_4;
    case FunctiesQuery::kIngfun3:
        return q.m_Ingfun_3;
    default:
        return q.m_Ingfun_4;
    }
}

} // namespace

bool FunctiesQuery::lookup(int InstalNr, int SubsysNr, const QString& group, int FunctieNr,
                           int& msgId)
{
    m_InstalNrParam = InstalNr;
    m_SubsysNrParam = SubsysNr;
    m_SubGroepVlmIDParam = group;
    m_FunctieNrParam = FunctieNr;
    return selectRows(lookupFilter(SubsysNr), kLookupOrder, msgId);
}

// Both forms take the same four parameters, so callers fill them alike. A subsystem of -1 gives
// SubsysNr > -1, which matches 0 and up, and kLookupOrder then puts the lowest one first.
QString FunctiesQuery::lookupFilter(int SubsysNr)
{
    return SubsysNr >= 0
               ? QStringLiteral(
                     "Instalnr = ? AND SubsysNr = ? AND SubGroepVlmID = ? AND FunctieNr = ?")
               : QStringLiteral(
                     "Instalnr = ? AND SubsysNr > ? AND SubGroepVlmID = ? AND FunctieNr = ?");
}

void FunctiesQuery::copyTexts(FunctionRecord& rec) const
{
    rec.OMSCH = m_Omschrijving;
    rec.INV_3 = m_Invoer_3;
    rec.INV_4 = m_Invoer_4;
    rec.ING_3 = m_Ingfun_3;
    rec.ING_4 = m_Ingfun_4;
    rec.KOP_L = m_Koptekst_l;
    rec.KOP_R = m_Koptekst_r;
}

// Expects the rows of a successful lookup. Both writers assign their columns only after this
// returns true and then call write.
bool FunctiesQuery::editCurrent(int& msgId)
{
    if (!MoveFirst())
        return fail(messages().noRow, msgId);
    if (!CanUpdate() || !Edit())
        return fail(messages().noChange, msgId);
    return true;
}

bool FunctiesQuery::GetSetShadowFunction(int mode, int InstalNr, int SubsysNr, const QString& group,
                                         int FunctieNr, quint8 fields, const QString& text,
                                         int changed, FunctionRecord& rec, int& msgId)
{
    if (!lookup(InstalNr, SubsysNr, group, FunctieNr, msgId))
        return false;
    copyTexts(rec);
    if (mode == 1) {
        Close();
        return true;
    }
    if (!editCurrent(msgId))
        return false;
    for (const quint8 bit : {kOmschrijving, kInvoer3, kInvoer4, kIngfun3, kIngfun4}) {
        if (!(fields & bit))
            continue;
        fieldOf(*this, bit) = text;
        // With fields 0x06, a Veranderd of 0x10 becomes 0x16 when changed is 1, and 0x16 becomes
        // 0x10 for any other value. The bit operators yield int, hence the casts.
        m_Veranderd = changed == 1 ? quint8(m_Veranderd | bit) : quint8(m_Veranderd & ~bit);
    }
    if (!write(messages().write, msgId))
        return false;
    Close();
    return true;
}

bool FunctiesQuery::ClearChangedBits(int InstalNr, int SubsysNr, const QString& group,
                                     int FunctieNr, int& msgId)
{
    if (!lookup(InstalNr, SubsysNr, group, FunctieNr, msgId) || !editCurrent(msgId))
        return false;
    // Only the five field bits are masked out: 0x47 becomes 0x41.
    m_Veranderd = quint8(m_Veranderd & ~kAllFields);
    if (!write(messages().write, msgId))
        return false;
    Close();
    return true;
}

void FunctiesQuery::deliver(FunctionRecord& rec, int& SubsysNr, QString& SubsysNaam,
                            QString& SubGroepNaam) const
{
    static const QStringList prefixed{"QM8A", "QM9A", "QM8C", "QM9B", "QM5A", "QM5B"};
    // The subsystem prefix needs both a listed type and a highest address of at least 2. kNullInt
    // stands for a NULL address and must not count as a high one. Subsystem 2, subgroup KL:00 and
    // function 5 give 02KL:00:05 with the prefix and KL:00:05 without.
    if (prefixed.contains(m_Brix_type) && m_Hoogste_lan_adress >= 2 &&
        m_Hoogste_lan_adress != kNullInt)
        rec.FUNCTIE = QStringLiteral("%1%2:%3")
                          .arg(m_SubsysNr, 2, 10, QLatin1Char('0'))
                          .arg(m_SubGroepVlmID)
                          .arg(m_FunctieNr, 2, 10, QLatin1Char('0'));
    else
        rec.FUNCTIE =
            QStringLiteral("%1:%2").arg(m_SubGroepVlmID).arg(m_FunctieNr, 2, 10, QLatin1Char('0'));
    copyTexts(rec);
    SubsysNr = m_SubsysNr;
    SubsysNaam = m_SubsysNaam;
    SubGroepNaam = m_SubGroepNaam;
}

bool FunctiesQuery::OpenExportSet(int InstalNr, FunctionRecord& rec, int& SubsysNr,
                                  QString& SubsysNaam, QString& SubGroepNaam, int& msgId)
{
    m_InstalNrParam = InstalNr;
    // These values serve as lower bounds in the condition below: subsystem and function from 0,
    // and subgroup codes that sort after "AA", so "AA" itself is left out.
    m_SubsysNrParam = 0;
    m_SubGroepVlmIDParam = QStringLiteral("AA");
    m_FunctieNrParam = 0;
    if (!selectRows(QStringLiteral(
                        "Instalnr = ? AND SubsysNr >= ? AND SubGroepVlmID > ? AND FunctieNr >= ?"),
                    QStringLiteral("SubsysNr ASC, SubGroepVlmID ASC, FunctieNr ASC"), msgId))
        return false;
    deliver(rec, SubsysNr, SubsysNaam, SubGroepNaam);
    return true;
}

bool FunctiesQuery::NextExportRecord(FunctionRecord& rec, int& FunctieNr, int& SubsysNr,
                                     QString& SubsysNaam, QString& SubGroepNaam, int& msgId)
{
    // After the last row the output arguments keep the values of the previous function.
    if (!moveNext(msgId))
        return false;
    deliver(rec, SubsysNr, SubsysNaam, SubGroepNaam);
    FunctieNr = m_FunctieNr;
    return true;
}

} // namespace datastore
