#pragma once

#include "simulator/ProtocolHandler.h"

#include <QList>
#include <QMutex>
#include <QString>

namespace sim {

// The controller's historical alarm list: the logged alarm edges, oldest first. Request 11 puts
// the list's pointer on its first record and answers it, request 10 steps to the next one; the
// field mask names the subsystem whose records count (0: all). Past the last record the list
// answers the end of the list (-2135). Records come and go between the requests; a test changes
// the list from its own thread.
class HistoricalAlarmList final : public ProtocolHandler
{
public:
    static constexpr int kEndOfList = -2135; // 60865

    struct Record
    {
        int subsystem = 1;
        QString address;           // eight characters, "KL:00:01"
        QString description;       // up to 20 characters
        QString time;              // "hh:mm:ss"
        QString date;              // "dd-mm-yyyy"
        bool rising = true;        // "+" for an alarm that came up, "-" for one that went
        QString priority = QStringLiteral("1"); // one character
    };

    QList<int> requestCodes() const override { return {10, 11}; }
    FrameAnswer answerFrame(const QByteArray& payload, ControllerSim& controller) override;

    void add(const Record& record);
    // A controller that answers every record whatever subsystem the mask names.
    void setMaskIgnored(bool ignored);
    void clear();
    QList<Record> records() const;

    // The reply text of a record, in the columns the program reads.
    static QString recordText(const Record& record);

private:
    mutable QMutex m_mutex;
    QList<Record> m_records;
    qsizetype m_position = -1; // the record answered last
    bool m_maskIgnored = false;
};

} // namespace sim
