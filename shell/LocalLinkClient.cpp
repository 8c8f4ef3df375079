#include "shell/LocalLinkClient.h"

#include <QHostAddress>
#include <QTcpSocket>

LocalLinkClient::LocalLinkClient(std::function<quint16()> port, QObject* parent)
    : QObject(parent), m_port(std::move(port))
{
}

LocalLinkClient::~LocalLinkClient()
{
    Close();
}

void LocalLinkClient::Connect()
{
    Close();
    // A fresh socket per attempt: the old one may still be inside its own signal.
    auto* socket = new QTcpSocket(this);
    m_socket = socket;
    connect(socket, &QTcpSocket::connected, this, &LocalLinkClient::OnConnected);
    connect(socket, &QTcpSocket::readyRead, this,
            [this, socket] { emit DataArrival(socket->bytesAvailable()); });
    connect(socket, &QTcpSocket::disconnected, this, &LocalLinkClient::OnDisconnected);
    connect(socket, &QTcpSocket::errorOccurred, this, &LocalLinkClient::OnError);
    m_state = Connecting;
    socket->connectToHost(QHostAddress(QHostAddress::LocalHost), m_port());
}

bool LocalLinkClient::SendData(const QByteArray& bytes)
{
    if (m_state != Connected || !m_socket)
        return false;
    return m_socket->write(bytes) == bytes.size();
}

QByteArray LocalLinkClient::GetData(qint64 maxBytes)
{
    return m_socket ? m_socket->read(maxBytes) : QByteArray();
}

void LocalLinkClient::Close()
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

void LocalLinkClient::OnConnected()
{
    m_state = Connected;
    emit LinkConnected();
}

void LocalLinkClient::OnDisconnected()
{
    // Only a connection the other side ended is a Close; after an error the link stays failed.
    if (m_state != Connected)
        return;
    m_state = Closing;
    emit LinkClosed();
}

void LocalLinkClient::OnError()
{
    if (!m_socket)
        return;
    // The other side closing is reported as a Close by the disconnect that follows.
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError && m_state == Connected)
        return;
    m_state = Failed;
    emit LinkError(int(m_socket->error()), m_socket->errorString());
}
