#pragma once

#include "simulator/FunctionStore.h"
#include "simulator/ProtocolHandler.h"

#include <QList>
#include <QMutex>
#include <QString>

namespace sim {

// The controller's current alarm list: the functions in alarm now, stepped one entry per
// request 12 in frames or per "A:1" on the console. After the last alarm of a pass comes the
// entry of the controller's own alarm function AL:00:00 with priority 00, then the list starts
// again. Each entry shows the function as the store holds it now, its values with their status
// letters (a blocked value with its trailing "B"). Alarms come and go between the requests; a test changes the list from its own
// thread.
class CurrentAlarmList final : public ProtocolHandler
{
public:
    struct Alarm
    {
        QString address; // store address, "KL:00:01" or with its subsystem "02KL:00:01"
        int priority = 1;
    };

    QList<int> requestCodes() const override { return {12}; }
    FrameAnswer answerFrame(const QByteArray& payload, ControllerSim& controller) override;
    bool takesConsoleLine(const QByteArray& line) const override { return line == "A:1"; }
    QByteArray answerConsoleLine(const QByteArray& line, ControllerSim& controller) override;

    void add(const QString& address, int priority = 1);
    // The alarm went: the function leaves the list (the next pass goes without it).
    void remove(const QString& address);
    void clear();
    QList<Alarm> alarms() const;
    // The LAN address of the controller the line is on: the subsystem its own functions report.
    void setOwnSubsystem(int subsystem);

    // The entry text of a function: the large layout for the large and QM5 models, else the
    // small one, with the subsystem in columns 58-59.
    static QString entryText(const SimFunction& function, int priority, int subsystem,
                             const QString& model);

private:
    // The entry the list is at, and the step to the next one.
    QString next(ControllerSim& controller);

    mutable QMutex m_mutex;
    QList<Alarm> m_alarms;
    int m_position = 0; // m_alarms.size(): the end entry
    int m_ownSubsystem = 1;
};

} // namespace sim
