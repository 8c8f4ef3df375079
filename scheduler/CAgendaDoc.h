#pragma once

#include "scheduler/CInstallatieSet.h"

#include <QString>

namespace scheduler {

// The scheduler's document: the record set of its view, on a connection of its own, and the
// title the main window shows before " - Vorozi".
class CAgendaDoc
{
public:
    CAgendaDoc() = default;
    CAgendaDoc(const CAgendaDoc&) = delete;
    CAgendaDoc& operator=(const CAgendaDoc&) = delete;

    CInstallatieSet& GetRecordset() { return m_Set; }
    QString GetTitle() const { return m_Title; }
    void SetTitle(const QString& title) { m_Title = title; }

private:
    CInstallatieSet m_Set;
    QString m_Title;
};

} // namespace scheduler
