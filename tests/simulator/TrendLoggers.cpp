/*
 * Plays the trend loggers of a simulated controller. A test fills a logger's records, sets its
 * pointer or plants one failure; answerFrame then notes each request and answers it from that
 * logger's state. The mutex guards this state in every method that touches it, so a test may call
 * them while another thread answers requests. The static helpers use no logger: two put functions
 * in a store, and recordPayload builds the bytes that answerFrame sends.
 */
#include "simulator/TrendLoggers.h"

#include "simulator/ControllerSim.h"
#include "simulator/FunctionStore.h"

#include <cstring>

namespace sim {
namespace {

void appendLittleEndian(QByteArray* out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out->append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

FrameAnswer TrendLoggers::answerFrame(const QByteArray& payload, ControllerSim& controller)
{
    QMutexLocker lock(&m_mutex);
    // The payload must hold at least its code byte; one without a second byte addresses logger 0.
    const int code = static_cast<quint8>(payload.at(0));
    const int logger = payload.size() > 1 ? static_cast<quint8>(payload.at(1)) : 0;
    m_requests << QStringLiteral("%1:%2").arg(code).arg(logger);
    Logger& state = m_loggers[logger];
    if (code == 25) {
        state.pointer = 0;
        return FrameAnswer::reply(QByteArray(1, '\0'));
    }
    // Fires once: with failIndex cleared, the next request gets the same record, as the pointer
    // has not moved. Standing before the end test, it can also fail the read just past the newest
    // record.
    if (state.pointer == state.failIndex) {
        state.failIndex = -1;
        if (state.failStatus != 0)
            return FrameAnswer::statusCode(state.failStatus);
        controller.faults().add(Fault::DropLine, 1, 0);
        return FrameAnswer::none();
    }
    if (state.pointer >= state.records.size())
        return FrameAnswer::statusCode(kEndOfData);
    return FrameAnswer::reply(recordPayload(state.records.at(state.pointer++)));
}

void TrendLoggers::setRecords(int logger, const QList<SimTrendRecord>& records)
{
    QMutexLocker lock(&m_mutex);
    m_loggers[logger].records = records;
}

void TrendLoggers::addRecord(int logger, const SimTrendRecord& record)
{
    QMutexLocker lock(&m_mutex);
    m_loggers[logger].records << record;
}

void TrendLoggers::setReadPointer(int logger, int index)
{
    QMutexLocker lock(&m_mutex);
    m_loggers[logger].pointer = index;
}

int TrendLoggers::readPointer(int logger) const
{
    QMutexLocker lock(&m_mutex);
    return m_loggers.value(logger).pointer;
}

void TrendLoggers::failAt(int logger, int index, int status)
{
    QMutexLocker lock(&m_mutex);
    m_loggers[logger].failIndex = index;
    m_loggers[logger].failStatus = status;
}

QStringList TrendLoggers::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

void TrendLoggers::fillInputs(FunctionStore& store, const QString& logger,
                              const QStringList& inputs)
{
    for (int n = 0; n < 8; ++n) {
        SimFunction f;
        // For n = 0 this is :02 with inputs 1 and 9, for n = 7 it is :09 with 8 and 16; inputs
        // missing from the list become empty.
        f.address = logger + QString::asprintf(":%02d", n + 2);
        f.description = QStringLiteral("Ingang %1/%2").arg(n + 1).arg(n + 9);
        f.input3 = inputs.value(n);
        f.input4 = inputs.value(n + 8);
        store.set(f);
    }
}

void TrendLoggers::fillDescriptions(FunctionStore& store, const QString& logger,
                                    const QStringList& descriptions)
{
    for (int n = 0; n < 16; ++n) {
        SimFunction f;
        f.address = logger + QString::asprintf(":%02d", n + 1);
        f.description = descriptions.value(n);
        store.set(f);
    }
}

QByteArray TrendLoggers::recordPayload(const SimTrendRecord& record)
{
    QByteArray out;
    appendLittleEndian(&out, record.seconds);
    for (float value : record.values) {
        // Takes the float's bits as they are; a cast would convert the value and send 1.5 as 1.
        quint32 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        appendLittleEndian(&out, bits);
    }
    return out;
}

} // namespace sim
