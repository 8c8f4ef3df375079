#pragma once

#include "simulator/ProtocolHandler.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <array>

namespace sim {

class FunctionStore;

// One record of a trend logger: the controller's seconds and its sixteen values.
struct SimTrendRecord
{
    quint32 seconds = 0;
    std::array<float, 16> values{};
};

// The trend loggers of the controller (subgroups of group RP): each keeps its records, oldest
// first, and a read pointer. Command 25 sets the pointer of the logger its mask names to the
// oldest record; command 13 delivers the record at the pointer and moves it on, and past the
// newest answers -2150 (the program's 60850). The logger number is the request's mask, as the
// program sends it: the subsystem number of the logger, 0 for a controller without one.
class TrendLoggers final : public ProtocolHandler
{
public:
    static constexpr int kEndOfData = -2150; // 60850

    QList<int> requestCodes() const override { return {13, 25}; }
    FrameAnswer answerFrame(const QByteArray& payload, ControllerSim& controller) override;

    void setRecords(int logger, const QList<SimTrendRecord>& records);
    void addRecord(int logger, const SimTrendRecord& record);
    // Where command 13 reads next, as if a pointer reset had been made earlier.
    void setReadPointer(int logger, int index);
    int readPointer(int logger) const;
    // Every request 13 and 25 answered, as "13:<mask>" and "25:<mask>".
    QStringList requests() const;
    // The request 13 for record `index` of the logger is answered with `status` instead (the
    // read pointer stays), or, with status 0, the line drops instead of an answer.
    void failAt(int logger, int index, int status);

    // The logger's functions in the store: functions 02 to 09 of subgroup `logger` ("01RP:00")
    // with inputs 1 to 8 as their input function of line 3 and 9 to 16 of line 4, as the large
    // family has them; a controller shows "?" for an input without a function.
    static void fillInputs(FunctionStore& store, const QString& logger, const QStringList& inputs);
    // The QM5 family's: functions 01 to 16 of the subgroup with the descriptions of the inputs
    // (empty for an input without a function).
    static void fillDescriptions(FunctionStore& store, const QString& logger,
                                 const QStringList& descriptions);
    // The reply payload of a record: seconds and values, little-endian.
    static QByteArray recordPayload(const SimTrendRecord& record);

private:
    struct Logger
    {
        QList<SimTrendRecord> records;
        int pointer = 0;
        int failIndex = -1;
        int failStatus = 0;
    };
    mutable QMutex m_mutex;
    QMap<int, Logger> m_loggers;
    QStringList m_requests;
};

} // namespace sim
