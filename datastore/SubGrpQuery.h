#pragma once

#include "datastore/RecordSet.h"

namespace datastore {

// Each subgroup with its subsystem and installation, read only: the lookups that the link, the
// views and the scheduler make. Failures carry the function-family ids (63460 re-run, 63461
// open, 63462 not found, 63547 after the last row of a walk).
class SubGrpQuery : public RecordSet
{
public:
    explicit SubGrpQuery(std::shared_ptr<DataSource> source = {});

    // The lowest subsystem number above 0 of the installation that has the subgroup code.
    bool FindSubsystemOfGroup(int InstalNr, int& SubsysNr, const QString& group, int& msgId);
    // The id of the subgroup with that code in that subsystem.
    bool GetSubGroupID(int InstalNr, int SubsysNr, const QString& group, long& SubGroepID,
                       int& msgId);
    // The id of the subsystem and the installation's name; a subsystem without subgroups is
    // not found.
    bool GetSubsystemID(int InstalNr, int SubsysNr, long& SubsysID, QString& Naam, int& msgId);
    // The highest function number of the subgroup; a subsystem number below 1 means the first
    // subsystem from 1 upwards that has the code.
    bool GetLastFunctionNr(int InstalNr, int SubsysNr, const QString& group, int& last, int& msgId);
    // Starts a walk over the installation's subgroups (subsystems from 1 upwards) whose code
    // begins with the first two characters of groupOrId, or with "RP" when it is empty, in
    // subsystem and code order. Delivers the first as "%02d%s" (01RP:00) in groupOrId and leaves
    // the set open; the walk goes on with NextSubgroup and ends with CloseSet.
    bool FirstSubgroupLike(int InstalNr, QString& groupOrId, QString& name, QString& type,
                           int& msgId);
    bool NextSubgroup(QString& id, QString& name, QString& type, int& msgId);

    // Columns, in binding order.
    int m_InstalNr = 0;
    int m_SubsysNr = 0;
    QString m_SubGroepVlmID;
    QString m_Brix_type;
    QString m_Versie;
    int m_Hoogste_lan_adress = 0;
    QString m_Naam;
    int m_SubGroepLaatsteFunctie = 0;
    QString m_SubGroepNaam;
    QString m_SubGroepType;
    QString m_SubGroepVersie;
    long m_SubGroepID = 0;
    long m_SubsysID = 0;

    // Parameters, in the order of the placeholders.
    int m_InstalNrParam = 0;
    int m_SubsysNrParam = 0;
    QString m_SubGroepVlmIDParam;
    QString m_SubGroepTypeParam;

private:
    bool lookup(const QString& filter, int& msgId);
    void deliver(QString& id, QString& name, QString& type) const;
};

} // namespace datastore
