/*
 * Compares the line the alarm link has open with a wanted one, by device for serial ports and by
 * address and port for sockets, and parses COM numbers.
 */
#include "link/LineTakeOver.h"

#include <QHostAddress>

#include "link/TextNumber.h"
#include "link/comm.h"
#include "platform/SiteSettings.h"

#include <QFileInfo>

namespace {

QString canonicalDevice(const QString& path)
{
    // Resolves symbolic links, so two names of one device compare equal. A path that does not
    // exist gives an empty result and is compared as written.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

} // namespace

bool LineTakeOver::HoldsPort(const comm& alarmLink, const QString& portName)
{
    if (!alarmLink.HasPort())
        return false;
    const QString wanted = platform::SiteSettings().portDevice(portName);
    return canonicalDevice(alarmLink.PortDevice()) == canonicalDevice(wanted);
}

bool LineTakeOver::HoldsSocketTo(const comm& alarmLink, const QString& address, quint16 port)
{
    QString peerAddress;
    quint16 peerPort = 0;
    if (!alarmLink.HasSocket() || !alarmLink.SocketPeer(&peerAddress, &peerPort))
        return false;
    // A host name does not parse as an address, gives a null one and so never matches.
    const QHostAddress wanted(address);
    return !wanted.isNull() && wanted == QHostAddress(peerAddress) && peerPort == port;
}

int LineTakeOver::ComNumber(const QString& text)
{
    if (!text.startsWith(QLatin1String("COM")))
        return 0;
    const int n = TextNumber::decimalAt(text, 3, 3);
    return n >= 1 && n <= 999 ? n : 0;
}

int LineTakeOver::OwnerNumber(const QString& portName)
{
    const int n = ComNumber(portName);
    return n > 0 ? n : 1;
}
