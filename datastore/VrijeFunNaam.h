#pragma once

#include "datastore/RecordSet.h"

namespace datastore {

// The named user overviews ("pages") of the installations. General message ids. IDGevonden
// stays FALSE: a new row's id comes from the database.
class VrijeFunNaam : public RecordSet
{
public:
    explicit VrijeFunNaam(std::shared_ptr<DataSource> source = {});

    // Adds an overview and returns its id.
    bool AddName(int InstalNr, const QString& name, long& VrijeFunNaamID, int& msgId);
    // Unknown id: 63549.
    bool Rename(long VrijeFunNaamID, const QString& name, int& msgId);
    // Deletes the overview row of that name (the first, should there be more), not its functions.
    bool DeleteName(int InstalNr, const QString& name, int& msgId);
    // Deletes overview VrijeFunNaamID with its functions, in one transaction. None: 63549;
    // `error` gets the driver's text of a failure.
    bool DeleteById(long VrijeFunNaamID, int& msgId, QString* error = nullptr);
    // Walk the installation's overviews in the order they were added; ends with 63547 and
    // CloseSet. None: 63549.
    bool FirstName(int InstalNr, QString& name, long& VrijeFunNaamID, int& msgId);
    bool NextName(QString& name, long& VrijeFunNaamID, int& msgId);

    // The name of overview VrijeFunNaamID; none: an empty name and 63549.
    bool GetPageName(long VrijeFunNaamID, QString& pageName, int& msgId);

    // Columns, in binding order.
    long m_VrijeFunNaamID = 0;
    int m_InstalNr = 0;
    QString m_VrijeFunNaam;
    bool m_IDGevonden = false;

    // Parameters, in the order of the placeholders.
    int m_InstalNrParam = 0;
    QString m_VrijeFunNaamParam;
    bool m_IDGevondenParam = false;

private:
    static inline const QString kAddedOrder = QStringLiteral("VrijeFunNaamID ASC");
};

} // namespace datastore
