#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <functional>

class QTcpSocket;

// The main program's end of a link with the scheduler program: one TCP connection to a port
// of the scheduler on this computer, event-driven, with the states and events the agenda list
// and the alarm reception work by. It only ever connects to the loopback address: the
// scheduler listens nowhere else.
class LocalLinkClient : public QObject
{
    Q_OBJECT

public:
    enum LinkState : int
    {
        Closed = 0,
        Connecting = 6,
        Connected = 7,
        Closing = 8,
        Failed = 9,
    };

    // `port` gives the scheduler's port at each connect.
    explicit LocalLinkClient(std::function<quint16()> port, QObject* parent = nullptr);
    ~LocalLinkClient() override;

    // Starts a new connection (any current one is dropped first).
    void Connect();
    // Queues the bytes on a connected link; false when the link is not connected.
    bool SendData(const QByteArray& bytes);
    // At most maxBytes of what has arrived.
    QByteArray GetData(qint64 maxBytes);
    // Drops the connection at once; no event follows.
    void Close();
    int State() const { return m_state; }

signals:
    void LinkConnected();
    // Bytes are waiting to be read.
    void DataArrival(qint64 bytesTotal);
    // The scheduler closed the connection.
    void LinkClosed();
    void LinkError(int number, const QString& description);

private:
    void OnConnected();
    void OnDisconnected();
    void OnError();

    std::function<quint16()> m_port;
    QPointer<QTcpSocket> m_socket;
    int m_state = Closed;
};
