#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QTcpSocket;

// The agenda list's end of the scheduler's reload link: one TCP connection to the scheduler
// program on this computer, event-driven, with the states and events the list works by.
// It only ever connects to the loopback address: the scheduler listens nowhere else.
class ReloadLinkClient : public QObject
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

    static constexpr quint16 kDefaultPort = 2201;
    // The scheduler's port; tests point it at a server of their own.
    static quint16 port();
    static void setPort(quint16 port);

    explicit ReloadLinkClient(QObject* parent = nullptr);
    ~ReloadLinkClient() override;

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

    QPointer<QTcpSocket> m_socket;
    int m_state = Closed;
};
