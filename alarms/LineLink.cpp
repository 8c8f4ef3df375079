/*
 * Exchanges short words over the local link, with one port setting shared by the whole process.
 */
#include "alarms/LineLink.h"

#include <algorithm>

namespace {
quint16 g_port = LineLink::kDefaultPort;
}

quint16 LineLink::port()
{
    return g_port;
}

void LineLink::setPort(quint16 port)
{
    g_port = port;
}

LineLink::LineLink(QObject* parent) : LocalLinkClient(&LineLink::port, parent) {}

QByteArray LineLink::ReadArrival(qint64 bytesTotal)
{
    // Asking for 4096 bytes more than announced also takes in bytes that arrived meanwhile.
    const QByteArray all = GetData(std::max<qint64>(bytesTotal, 0) + 4096);
    return all.left(std::min(bytesTotal, kMaxWord));
}

bool LineLink::Answer(const QByteArray& word)
{
    return State() == Connected && SendData(word);
}
