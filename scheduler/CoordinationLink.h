#pragma once

#include "scheduler/WordFramer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QTcpServer;
class QTcpSocket;

namespace scheduler {

// The scheduler's end of one coordination link with the main program: it listens on a local
// port, serves one peer at a time, and exchanges the bare words of the link. Event-driven, with
// the states and events the view works by: a connection request is accepted on the link itself
// (closing a current peer), the peer's close and socket errors are reported, and every whole word
// that arrives is one DataArrival.
//
// It listens on the loopback address only: the main program runs on the same computer, and no
// other computer may take the line or push out the main program. Once it listens it keeps its
// listening socket open until StopListening: ending a peer never gives the port free, so no
// other local program can take it in between and a peer that connects again at once is served.
// A port that cannot be had is tried again every kListenRetryMs until it can.
class CoordinationLink : public QObject
{
    Q_OBJECT

public:
    enum LinkState : int
    {
        Closed = 0,
        Listening = 2,
        Connected = 7,
        Closing = 8,
        Failed = 9,
    };

    // Winsock's number for a port that is taken.
    static constexpr int kAddressInUse = 10048;
    // How long the beginning of a word waits for its rest.
    static constexpr int kWordWaitMs = 500;
    // How often a port that could not be had is tried again (on the clock service's scale).
    static constexpr int kListenRetryMs = 10000;
    // How long an ending connection may take to hand over what was sent on it.
    static constexpr int kHandOverMs = 1000;

    CoordinationLink(QList<QByteArray> words, QObject* parent = nullptr);
    ~CoordinationLink() override;

    // The port to listen on; 0 lets the system choose one (tests), see ServerPort().
    void SetLocalPort(quint16 port) { m_localPort = port; }
    quint16 LocalPort() const { return m_localPort; }
    // The port listened on, or was last; 0 before the first listen.
    quint16 ServerPort() const { return m_boundPort; }

    int State() const { return m_state; }

    // Waits for connection requests. A port that cannot be had gives state 9, one Error event
    // and one ListenFailed; it is tried again by itself, and ListenRestored follows once it is
    // had. Calling Listen while that lasts gives no further event.
    void Listen();
    // Serves request requestId: the link is then connected to that peer and listens on for the
    // next request, which may replace it.
    void Accept(int requestId);
    // Sends on a connected link; false otherwise.
    bool SendData(const QByteArray& bytes);
    // The oldest word arrived, at most maxBytes of it.
    QByteArray GetData(qint64 maxBytes);
    // Ends the peer's connection once what was sent has left (kHandOverMs at most); no event
    // follows. The link goes on listening.
    void Close();
    // Ends the peer, the requests not accepted and the listening (Polling mode, the end).
    void StopListening();

signals:
    void ConnectionRequest(int requestId);
    void DataArrival(qint64 bytesTotal);
    void LinkConnected();
    void SendComplete();
    // The peer ended the connection.
    void LinkClosed();
    void LinkError(int number, const QString& description);
    // The port could not be listened on, and later could.
    void ListenFailed(quint16 port, const QString& description);
    void ListenRestored(quint16 port);

private:
    void OnNewConnection();
    void OnReadyRead();
    void OnDisconnected();
    void OnSocketError();
    void DropPeer();
    void DropUnacceptedRequests();
    bool ListenOn(quint16 port);
    quint16 PortToListenOn() const;
    void RetryListen();

    QTcpServer* m_server;
    QPointer<QTcpSocket> m_peer;
    QHash<int, QPointer<QTcpSocket>> m_requests;
    int m_nextRequestId = 1;
    QList<QByteArray> m_arrived;
    WordFramer m_framer;
    QTimer m_wordWait;
    QTimer m_listenRetry;
    quint16 m_localPort = 0;
    quint16 m_boundPort = 0;
    int m_state = Closed;
    bool m_listenErrorShown = false;
};

} // namespace scheduler
