#include "shell/ReloadLinkClient.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace {
quint16 g_port = ReloadLinkClient::kDefaultPort;
}

quint16 ReloadLinkClient::port()
{
    return g_port;
}

void ReloadLinkClient::setPort(quint16 port)
{
    g_port = port;
}

ReloadLinkClient::ReloadLinkClient(QObject* parent) : QObject(parent) {}

ReloadLinkClient::~ReloadLinkClient()
{
    Close();
}

void ReloadLinkClient::Connect()
{
    Close();
    // A fresh socket per attempt: the old one may still be inside its own signal.
    auto* socket = new QTcpSocket(this);
    m_socket = socket;
    connect(socket, &QTcpSocket::connected, this, &ReloadLinkClient::OnConnected);
    connect(socket, &QTcpSocket::readyRead, this,
            [this, socket] { emit DataArrival(socket->bytesAvailable()); });
    connect(socket, &QTcpSocket::disconnected, this, &ReloadLinkClient::OnDisconnected);
    connect(socket, &QTcpSocket::errorOccurred, this, &ReloadLinkClient::OnError);
    m_state = Connecting;
    socket->connectToHost(QHostAddress(QHostAddress::LocalHost), port());
}

bool ReloadLinkClient::SendData(const QByteArray& bytes)
{
    if (m_state != Connected || !m_socket)
        return false;
    return m_socket->write(bytes) == bytes.size();
}

QByteArray ReloadLinkClient::GetData(qint64 maxBytes)
{
    return m_socket ? m_socket->read(maxBytes) : QByteArray();
}

void ReloadLinkClient::Close()
{
    m_state = Closed;
    if (!m_socket)
        return;
    QTcpSocket* socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void ReloadLinkClient::OnConnected()
{
    m_state = Connected;
    emit LinkConnected();
}

void ReloadLinkClient::OnDisconnected()
{
    // Only a connection the other side ended is a Close; after an error the link stays failed.
    if (m_state != Connected)
        return;
    m_state = Closing;
    emit LinkClosed();
}

void ReloadLinkClient::OnError()
{
    if (!m_socket)
        return;
    // The other side closing is reported as a Close by the disconnect that follows.
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError && m_state == Connected)
        return;
    m_state = Failed;
    emit LinkError(int(m_socket->error()), m_socket->errorString());
}
