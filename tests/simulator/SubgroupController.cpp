/*
 * Records and decodes each subgroup request, then applies the refusals a test has set, and passes
 * what is left to the binary controller. Setting up faults, answering frames and reading the log
 * share one mutex.
 */
#include "simulator/SubgroupController.h"

#include "platform/Win1252.h"
#include "simulator/ControllerSim.h"
#include "simulator/FunctionStore.h"
#include "simulator/SimAddress.h"

namespace sim {

void SubgroupController::refuse(const QString& address, int status, int times, int command)
{
    QMutexLocker lock(&m_mutex);
    // There is one entry per function, so a second call replaces the status, count and command of
    // the first.
    m_refused.insert(FunctionStore::key(address), Refusal{status, times, command});
}

void SubgroupController::refuseSubsystem(int subsystem, int status)
{
    QMutexLocker lock(&m_mutex);
    m_refusedSubsystems.insert(subsystem, status);
}

void SubgroupController::dropLineAfter(int requests)
{
    QMutexLocker lock(&m_mutex);
    m_dropAfter = requests;
}

QList<SubgroupController::Exchange> SubgroupController::exchanges() const
{
    QMutexLocker lock(&m_mutex);
    return m_exchanges;
}

QList<SubgroupController::Exchange> SubgroupController::writes() const
{
    // No lock is taken here, because exchanges() takes it and returns a copy; holding the
    // non-recursive mutex around that call would deadlock.
    QList<Exchange> out;
    for (const Exchange& e : exchanges()) {
        if (e.command == 1)
            out << e;
    }
    return out;
}

FrameAnswer SubgroupController::answerFrame(const QByteArray& payload, ControllerSim& controller)
{
    QMutexLocker lock(&m_mutex);
    Exchange e;
    e.command = static_cast<quint8>(payload.at(0));
    e.mask = payload.size() > 1 ? static_cast<quint8>(payload.at(1)) : 0;
    e.selected = controller.selectedSubsystem();
    e.wire = SimAddress::text(payload.mid(2, 4), controller.model());
    e.function = e.wire.isEmpty() ? QString() : controller.localAddress(e.wire);
    if ((e.command == 1 || e.command == 4) && payload.size() > 6) {
        QList<QByteArray> texts = payload.mid(6).split('\0');
        // "a\0b\0" splits into "a", "b" and an empty piece; an empty text in the middle is kept,
        // so the values stay in mask order.
        if (payload.endsWith('\0'))
            texts.removeLast(); // after the NUL that ends the last text
        for (const QByteArray& text : texts)
            e.values << platform::fromWin1252(text);
    }
    // Logged before the refusals are checked, so refused requests appear too.
    m_exchanges << e;

    // The equality adds the fault once: with a limit of 3, the third counted request adds it.
    if (m_dropAfter >= 0 && ++m_requests == m_dropAfter)
        controller.faults().add(Fault::DropLine, 1, 0);

    // "01KL:03:05" gives 1. This check comes first, so a refused subsystem uses up none of a
    // function's counted refusals.
    const int subsystem = FunctionStore::key(e.function).left(2).toInt();
    if (m_refusedSubsystems.contains(subsystem))
        return FrameAnswer::statusCode(m_refusedSubsystems.value(subsystem));
    const auto refusal = m_refused.find(e.function);
    // A count of 2 refuses two matching requests and then rests at 0, which lets later ones
    // through; -1 is never decremented.
    if (refusal != m_refused.end() && refusal->times != 0 &&
        (refusal->command == 0 || refusal->command == e.command)) {
        if (refusal->times > 0)
            --refusal->times;
        return FrameAnswer::statusCode(refusal->status);
    }

    return m_binary.answerFrame(payload, controller);
}

} // namespace sim
