#pragma once

#include "datastore/RecordSet.h"

namespace datastore {

// Appends trend values: the trend fetch finds the newest stored time of a function of an
// installation and subsystem, adds each newer value and closes the set. Trend-family ids.
class PlotsToevoeg : public RecordSet
{
public:
    explicit PlotsToevoeg(std::shared_ptr<DataSource> source = {});

    // Replaces time by the newest stored time after it of that function of that installation
    // and subsystem, so that an input another logger has filled, or one added to a logger
    // later, still gets its own older values. None: 63511. The set stays open for AddPlot in
    // both cases.
    bool FindLastPlotTime(int InstalNr, long SubSysNr, const QString& Functie, QDateTime& time,
                          int& msgId);
    // Appends one value (an empty Functie is stored as NULL). Opens the set when it is not
    // open (failure: 63510); a refused write gives 63512 and stores nothing.
    bool AddPlot(int InstalNr, long SubSysNr, const QString& Functie, const QDateTime& Tijdstip,
                 float Waarde, int& msgId);

    struct Value
    {
        long SubSysNr;
        QString Functie;
        float Waarde;
    };
    // Appends the values of one trend record, all of one time, in one write, so that a record
    // of many inputs costs one commit. Every value is tried; the first refused one gives its id
    // and its Functie in *refused, the others are stored. A refused commit stores none: 63512.
    bool AddPlots(int InstalNr, const QDateTime& Tijdstip, const QList<Value>& values, int& msgId,
                  QString* refused);

    // Columns, in binding order.
    long m_PlotID = 0;
    int m_InstalNr = 0;
    QString m_Functie;
    QDateTime m_Tijdstip = QDateTime::currentDateTime();
    float m_Waarde = 0.0f;
    long m_SubSysNr = 0;

    // Parameters, in the order of the placeholders.
    int m_InstalNrParam = 0;
    long m_SubSysNrParam = 0;
    QString m_FunctieParam;
    QDateTime m_TijdstipParam;
};

} // namespace datastore
