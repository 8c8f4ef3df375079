#include "platform/InstanceChannel.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace platform {
namespace {
const QByteArray kFront = "front\n";
const QByteArray kAnswer = "ok\n";
} // namespace

InstanceChannel::InstanceChannel(const QString& programName, QObject* parent)
    : QObject(parent), m_name(socketName(programName)), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = m_server->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                if (!client->canReadLine())
                    return;
                if (client->readLine(64) == kFront) {
                    client->write(kAnswer);
                    client->flush();
                    Q_EMIT frontRequested();
                }
                client->disconnectFromServer();
            });
        }
    });
}

InstanceChannel::~InstanceChannel() = default;

QString InstanceChannel::socketName(const QString& programName)
{
    return QStringLiteral("%1-%2").arg(programName).arg(::getuid());
}

bool InstanceChannel::listen()
{
    if (m_server->listen(m_name))
        return true;
    // A socket left by an instance that died is taken over; a live one answers.
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalSocket probe;
        probe.connectToServer(m_name);
        if (probe.waitForConnected(200))
            return false;
        QLocalServer::removeServer(m_name);
        return m_server->listen(m_name);
    }
    return false;
}

bool InstanceChannel::askToFront(const QString& programName, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketName(programName));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kFront);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine(64) == kAnswer;
}

} // namespace platform
