#pragma once

#include "datastore/RecordSet.h"
#include "datastore/TrendFunctionList.h"

namespace datastore {

// The stored trend values of a period, read one by one, optionally deleting each once read
// (the trend export and the graph). Trend-family ids 63509 to 63513 and 63607; the delete, the
// move after it and the re-run are guarded too.
class PlotsQuery : public RecordSet
{
public:
    explicit PlotsQuery(std::shared_ptr<DataSource> source = {});

    static constexpr int kMaxFunctions = TrendFunctionList::kMaxEntries;
    // Rows deleted by one statement; the last ones go when the walk ends or the set closes.
    static constexpr int kDeleteGroup = 64;
    enum
    {
        kInstallation = 1,
        kInstallationsAbove = 2,
        kFunctionList = 3
    };

    // Selects the values whose time lies from from to to (both included): of installation
    // InstalNr in time order (mode 1), of every installation above InstalNr in installation order (mode 2),
    // or, in any other mode, of the listed functions of installation InstalNr in time order
    // (equal times: function addresses descending). The list holds up to 30 addresses and ends
    // at the first empty one; an entry of 10 or 12 characters is the subsystem number followed
    // by the stored address (01RP:00:01, 0101AI:01:01), any other one matches in every
    // subsystem. An empty list selects nothing.
    // On success InstalNr is that of the first row and the set stands before it, so the first
    // ReadPlot delivers the first row (stepBack is kept for the callers; it changes nothing).
    // No value in the period: false, msgId unchanged.
    bool OpenForPeriod(int& InstalNr, const QDateTime& from, const QDateTime& to, int mode,
                       const QStringList& functions, bool stepBack, int& msgId);
    // The next row; without keep the row is deleted once delivered. After the last: 63511.
    bool ReadPlot(int& InstalNr, long& SubSysNr, QString& Functie, QDateTime& Tijdstip,
                  float& Waarde, bool keep, int& msgId);
    // The last row of the selection.
    bool ReadLastPlot(int& InstalNr, long& SubSysNr, QString& Functie, QDateTime& Tijdstip,
                      float& Waarde, int& msgId);
    // Deletes the count rows delivered last before where the walk stands (on the next row or
    // past the end), and stands there again.
    bool DeleteDelivered(int count, int& msgId);
    // Deletes the current row and moves on.
    bool DeleteAndMoveNext(int& msgId);

    // Columns, in binding order.
    QDateTime m_Tijdstip = QDateTime::currentDateTime();
    int m_InstalNr = 0;
    QString m_Functie;
    float m_Waarde = 0.0f;
    long m_SubSysNr = 0;

    // Parameters, in the order of the placeholders.
    QDateTime m_TijdstipFromParam;
    QDateTime m_TijdstipToParam;
    int m_InstalNrParam = 0;

private:
    // Columns in binding order.
    static constexpr int kTijdstipColumn = 0;
    static constexpr int kFunctieColumn = 2;
    static constexpr int kSubSysNrColumn = 4;

    QString m_reversedSort;
    TrendFunctionList m_functions;
    void copyRow(int& InstalNr, long& SubSysNr, QString& Functie, QDateTime& Tijdstip,
                 float& Waarde) const;
};

} // namespace datastore
