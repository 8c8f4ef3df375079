#pragma once

#include "datastore/RecordSet.h"

namespace datastore {

// The functions of an overview, at positions 1, 2, 3 ... without gaps (Renumber closes a gap
// after a delete and opens one before an insert). General message ids.
class VrijeFuncties : public RecordSet
{
public:
    explicit VrijeFuncties(std::shared_ptr<DataSource> source = {});

    enum
    {
        kCloseGap = 1,
        kMakeRoom = 2
    };

    // Adds a function at the position; the caller makes room first.
    bool AddFunction(long VrijeFunNaamID, const QString& function, int position, int& msgId);
    // Replaces the function at the position, or adds it there when the position is free.
    bool SetFunction(long VrijeFunNaamID, const QString& function, int position, int& msgId);
    // The positions after it keep their numbers until Renumber(kCloseGap). None there: 63549.
    bool DeleteFunction(long VrijeFunNaamID, int position, int& msgId);
    // kCloseGap: the functions from the position on get the positions position, position + 1
    // ...; any other mode raises each of them by one. None from there: 63549.
    bool Renumber(long VrijeFunNaamID, int position, int mode, int& msgId);
    // Copies every function of one overview into another, at the same positions. An empty
    // source: 63549.
    bool CopyList(long fromVrijeFunNaamID, long toVrijeFunNaamID, int& msgId);
    // Walk an overview in position order; ends with 63547 and CloseSet. Empty: 63549.
    bool FirstFunction(long VrijeFunNaamID, QString& function, int& position, int& msgId);
    bool NextFunction(QString& function, int& position, int& msgId);

    // Columns, in binding order.
    QString m_VrijeFunctie;
    long m_VrijeFunID = 0;
    long m_VrijeFunNaamID = 0;
    int m_VrijeFunVolgNr = 0;

    // Parameters, in the order of the placeholders.
    long m_VrijeFunNaamIDParam = 0;
    int m_VrijeFunVolgNrParam = 0;

private:
    bool add(long VrijeFunNaamID, const QString& function, int position, int& msgId);
};

} // namespace datastore
