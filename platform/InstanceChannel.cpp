#include "platform/InstanceChannel.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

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

InstanceChannel::~InstanceChannel()
{
    // The socket goes while the lock is still held: it is this instance's own.
    m_server->close();
    m_lock.reset();
}

QString InstanceChannel::socketName(const QString& programName)
{
    return QStringLiteral("%1-%2").arg(programName).arg(::getuid());
}

bool InstanceChannel::listen()
{
    if (m_server->isListening())
        return true;
    // Beside the socket, in the folder the local server puts it in.
    auto lock = std::make_unique<QLockFile>(QDir(QDir::tempPath()).filePath(m_name + QStringLiteral(".lock")));
    // Held for the whole run and never refreshed: only a dead owner makes it stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    // A socket left by an instance that died is the holder's to take over.
    QLocalServer::removeServer(m_name);
    if (!m_server->listen(m_name))
        return false;
    m_lock = std::move(lock);
    return true;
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
