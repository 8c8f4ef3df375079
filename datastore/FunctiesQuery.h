#pragma once

#include "datastore/RecordSet.h"

class FunctionRecord;

namespace datastore {

// Each function of the shadow file with its subgroup, subsystem and installation: the usual
// way to read or edit one function. The Functies columns are written through it. Failures carry
// the function-family ids 63460 to 63464 (63547 after the last row of the export walk).
//
// A function is named by installation, subsystem (negative: any, the lowest that has it),
// subgroup code ("KL:00") and function number.
class FunctiesQuery : public RecordSet
{
public:
    explicit FunctiesQuery(std::shared_ptr<DataSource> source = {});

    // The change-mask bits of Veranderd and the fields they stand for.
    enum : quint8
    {
        kOmschrijving = 0x02,
        kInvoer3 = 0x04,
        kInvoer4 = 0x08,
        kIngfun3 = 0x10,
        kIngfun4 = 0x20,
        kAllFields = 0x3E,
    };

    // Mode 1 reads the function into rec (OMSCH, INV_3, INV_4, ING_3, ING_4, KOP_L, KOP_R). Any
    // other mode reads it the same way (rec then holds the values before the write), writes
    // text (NULL when empty) into every field selected in fields, and sets (changed 1) or
    // clears the matching bits of Veranderd.
    bool GetSetShadowFunction(int mode, int InstalNr, int SubsysNr, const QString& group,
                              int FunctieNr, quint8 fields, const QString& text, int changed,
                              FunctionRecord& rec, int& msgId);
    // The condition that names one function by its four parameters (a negative subsystem:
    // any subsystem), and the order that makes "any subsystem" the lowest that has it.
    static QString lookupFilter(int SubsysNr);
    static inline const QString kLookupOrder = QStringLiteral("SubsysNr ASC");

    // Clears bits 0x02 to 0x20 of the function's Veranderd; the other bits stay.
    bool ClearChangedBits(int InstalNr, int SubsysNr, const QString& group, int FunctieNr,
                          int& msgId);
    // Starts the walk over every function of the installation, in subsystem, subgroup and
    // function order, and delivers the first; the set stays open. FUNCTIE of rec is the
    // address: "%02d%s:%02d" (02KL:00:05) for a large or QM5 installation with more than one
    // subsystem, "%s:%02d" (KL:00:05) otherwise.
    bool OpenExportSet(int InstalNr, FunctionRecord& rec, int& SubsysNr, QString& SubsysNaam,
                       QString& SubGroepNaam, int& msgId);
    // The next function of the walk; false with 63547 after the last (the set stays open until
    // CloseSet).
    bool NextExportRecord(FunctionRecord& rec, int& FunctieNr, int& SubsysNr, QString& SubsysNaam,
                          QString& SubGroepNaam, int& msgId);

    // Columns, in binding order.
    int m_InstalNr = 0;
    int m_SubsysNr = 0;
    QString m_SubGroepVlmID;
    int m_FunctieNr = 0;
    QString m_Koptekst_l;
    QString m_Koptekst_r;
    QString m_Omschrijving;
    QString m_Invoer_3;
    QString m_Invoer_4;
    QString m_Ingfun_3;
    QString m_Ingfun_4;
    QString m_Brix_type;
    QString m_Versie;
    int m_Hoogste_lan_adress = 0;
    quint8 m_Veranderd = 0;
    QString m_Naam;
    QString m_SubGroepNaam;
    QString m_SubsysNaam;

    // Parameters, in the order of the placeholders.
    int m_InstalNrParam = 0;
    int m_SubsysNrParam = 0;
    QString m_SubGroepVlmIDParam;
    int m_FunctieNrParam = 0;

private:
    bool lookup(int InstalNr, int SubsysNr, const QString& group, int FunctieNr, int& msgId);
    bool editCurrent(int& msgId);
    void copyTexts(FunctionRecord& rec) const;
    void deliver(FunctionRecord& rec, int& SubsysNr, QString& SubsysNaam,
                 QString& SubGroepNaam) const;
};

} // namespace datastore
