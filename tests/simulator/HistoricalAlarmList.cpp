/*
 * Answers list requests from one stored position that lives on between them, so a reply depends on
 * the requests before it. Each answer looks for the next matching record, remembers its index and
 * sends it as fixed-column text. The mutex covers the records, the position and the mask setting.
 */
#include "simulator/HistoricalAlarmList.h"

#include "platform/Win1252.h"

namespace sim {
namespace {

void put(QString& text, int column, const QString& value, int width)
{
    // Cut and padded to exactly `width`, so the later columns do not shift.
    text.replace(column, width, value.left(width).leftJustified(width, QLatin1Char(' ')));
}

} // namespace

QString HistoricalAlarmList::recordText(const Record& r)
{
    QString text(74, QLatin1Char(' '));
    put(text, 7, r.priority, 1);
    put(text, 10, QString::asprintf("%02d", r.subsystem % 100), 2);
    put(text, 14, r.address, 8);
    put(text, 25, r.description, 20);
    put(text, 49, r.time, 8);
    put(text, 61, r.date, 10);
    put(text, 72, r.rising ? QStringLiteral("+") : QStringLiteral("-"), 1);
    return text.left(73);
}

FrameAnswer HistoricalAlarmList::answerFrame(const QByteArray& payload, ControllerSim&)
{
    const int code = payload.isEmpty() ? 0 : quint8(payload.at(0));
    QMutexLocker lock(&m_mutex);
    // A payload without a mask byte selects all subsystems.
    const int subsystem = payload.size() > 1 && !m_maskIgnored ? quint8(payload.at(1)) : 0;
    qsizetype at = code == 11 ? 0 : m_position + 1;
    // With subsystems 1, 2, 1 and mask 1, request 11 answers index 0, request 10 skips to index 2
    // and the next one gets the end of the list.
    while (at < m_records.size() && subsystem != 0 && m_records.at(at).subsystem != subsystem)
        ++at;
    if (at >= m_records.size()) {
        m_position = m_records.size();
        return FrameAnswer::statusCode(kEndOfList);
    }
    m_position = at;
    return FrameAnswer::reply(platform::toWin1252(recordText(m_records.at(at))) + '\0');
}

void HistoricalAlarmList::add(const Record& record)
{
    QMutexLocker lock(&m_mutex);
    m_records.append(record);
}

void HistoricalAlarmList::setMaskIgnored(bool ignored)
{
    QMutexLocker lock(&m_mutex);
    m_maskIgnored = ignored;
}

void HistoricalAlarmList::clear()
{
    QMutexLocker lock(&m_mutex);
    m_records.clear();
    m_position = -1;
}

QList<HistoricalAlarmList::Record> HistoricalAlarmList::records() const
{
    QMutexLocker lock(&m_mutex);
    return m_records;
}

} // namespace sim
