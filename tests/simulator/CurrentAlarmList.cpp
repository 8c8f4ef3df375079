/*
 * Steps through a list of alarms, one entry per request, and formats each as fixed-width text.
 * Frame and console requests share one position, so a step taken by either moves the other on. The
 * mutex guards the list, the position and the own subsystem, because alarms may change from
 * another thread between requests. The texts come from the store at the moment of the step, not
 * from when the alarm was added.
 */
#include "simulator/CurrentAlarmList.h"

#include "platform/Win1252.h"
#include "simulator/ConsoleController.h"
#include "simulator/ControllerSim.h"

namespace sim {
namespace {

QString column(const QString& text, int width)
{
    // Cuts as well as pads, so a long text cannot push the following columns out of place.
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

// Code page 1252 with the controller's own degree byte.
QByteArray controllerBytes(const QString& text)
{
    QByteArray bytes = platform::toWin1252(text);
    bytes.replace('\xB0', '\xF8');
    return bytes;
}

} // namespace

QString CurrentAlarmList::entryText(const SimFunction& f, int priority, int subsystem,
                                    const QString& model)
{
    const bool large = ConsoleController::isLargeLayout(model);
    const QString key = FunctionStore::key(f.address);
    QString text = QString::asprintf("%02d", priority % 100) + key.mid(2) + QStringLiteral("  ");
    // With an eight-character address the front part takes 12 columns, so the large layout ends at
    // 12 + 20 + 10 + 10 = 52 and the small one at 42. Padding to 58 puts the subsystem in the same
    // place for both.
    text += column(f.description, large ? 20 : 10) + column(f.shown3(), 10) + column(f.shown4(), 10);
    return text.leftJustified(58, QLatin1Char(' ')) + QString::asprintf("%02d", subsystem % 100);
}

QString CurrentAlarmList::next(ControllerSim& controller)
{
    QMutexLocker lock(&m_mutex);
    if (m_position > m_alarms.size())
        m_position = int(m_alarms.size());
    SimFunction shown;
    int priority = 0;
    if (m_position < m_alarms.size()) {
        const Alarm& alarm = m_alarms.at(m_position);
        priority = alarm.priority;
        shown.address = alarm.address;
        // An alarm whose function the store does not hold is still listed, with just its address
        // set here.
        if (auto f = controller.store().get(alarm.address))
            shown = *f;
        ++m_position;
    } else {
        shown.address = QStringLiteral("AL:00:00");
        shown.description = QStringLiteral("Alarmen");
        if (auto f = controller.store().get(shown.address))
            shown = *f;
        // Alarms A and B give A, B, the end entry, then A again. An empty list gives the end entry
        // each time.
        m_position = 0;
    }
    const QString key = FunctionStore::key(shown.address);
    const int subsystem = key.left(2).toInt();
    return entryText(shown, priority, subsystem > 0 ? subsystem : m_ownSubsystem, controller.model());
}

FrameAnswer CurrentAlarmList::answerFrame(const QByteArray& payload, ControllerSim& controller)
{
    // The list is read with an empty mask only.
    if (payload.size() > 1 && payload.at(1) != 0)
        return FrameAnswer::statusCode(8);
    return FrameAnswer::reply(controllerBytes(next(controller)) + '\0');
}

QByteArray CurrentAlarmList::answerConsoleLine(const QByteArray&, ControllerSim& controller)
{
    // The console shows the entry as a function line of 52 characters, accepted ('0') in front
    // of the priority digit.
    QString line = next(controller).left(52);
    // Overwrites the tens digit of the priority, so priority 12 shows as "02".
    line[0] = QLatin1Char('0');
    QByteArray bytes = controllerBytes(line) + '\r';
    if (controller.console().linefeedAfterCr)
        bytes.replace("\r", "\r\n");
    return bytes;
}

void CurrentAlarmList::add(const QString& address, int priority)
{
    QMutexLocker lock(&m_mutex);
    m_alarms.append(Alarm{address, priority});
}

void CurrentAlarmList::remove(const QString& address)
{
    QMutexLocker lock(&m_mutex);
    const QString key = FunctionStore::key(address);
    for (qsizetype i = 0; i < m_alarms.size(); ++i) {
        if (FunctionStore::key(m_alarms.at(i).address) == key) {
            m_alarms.removeAt(i);
            // Entries behind the removed one move up, so the position follows them. With A, B, C
            // and C next (position 2), removing A makes it 1, which is still C; without this C
            // would be skipped.
            if (m_position > i)
                --m_position;
            return;
        }
    }
}

void CurrentAlarmList::clear()
{
    QMutexLocker lock(&m_mutex);
    m_alarms.clear();
    m_position = 0;
}

QList<CurrentAlarmList::Alarm> CurrentAlarmList::alarms() const
{
    QMutexLocker lock(&m_mutex);
    return m_alarms;
}

void CurrentAlarmList::setOwnSubsystem(int subsystem)
{
    QMutexLocker lock(&m_mutex);
    m_ownSubsystem = subsystem;
}

} // namespace sim
