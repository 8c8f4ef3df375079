/*
 * Runs the listening end of a local TCP line and turns its bytes into whole words, one peer at a
 * time. A new socket is parked under a request number until Accept makes it the peer; its bytes
 * then pass through the framer into a queue, with one DataArrival per word, and GetData takes them
 * out. The state in m_state tells callers and the listen retry where the link stands. Accept,
 * Close and StopListening let go of the old peer through DropPeer, which may block briefly.
 */
#include "scheduler/CoordinationLink.h"

#include "platform/Clock.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace scheduler {
namespace {

// The numbers the main program's side and the state texts have always shown.
int winsockNumber(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return 10061;
    case QAbstractSocket::SocketTimeoutError:
        return 10060;
    case QAbstractSocket::NetworkError:
        return 10050;
    case QAbstractSocket::AddressInUseError:
        return CoordinationLink::kAddressInUse;
    case QAbstractSocket::SocketAccessError:
        return 10013;
    case QAbstractSocket::SocketResourceError:
        return 10055;
    case QAbstractSocket::RemoteHostClosedError:
        return 10054;
    default:
        return 10053;
    }
}

} // namespace

CoordinationLink::CoordinationLink(QList<QByteArray> words, QObject* parent)
    : QObject(parent), m_server(new QTcpServer(this)), m_framer(std::move(words))
{
    connect(m_server, &QTcpServer::newConnection, this, &CoordinationLink::OnNewConnection);
    m_wordWait.setSingleShot(true);
    connect(&m_wordWait, &QTimer::timeout, this, [this] { m_framer.Drop(); });
    m_listenRetry.setSingleShot(true);
    connect(&m_listenRetry, &QTimer::timeout, this, &CoordinationLink::RetryListen);
}

CoordinationLink::~CoordinationLink()
{
    DropPeer();
}

quint16 CoordinationLink::PortToListenOn() const
{
    // Without a port of its own (tests) the link listens again where it listened before.
    return m_localPort != 0 ? m_localPort : m_boundPort;
}

bool CoordinationLink::ListenOn(quint16 port)
{
    if (!m_server->listen(QHostAddress(QHostAddress::LocalHost), port))
        return false;
    // Read back from the server because port 0 is replaced by the one the system picked; a failed
    // listen leaves the last known port in place.
    m_boundPort = m_server->serverPort();
    return true;
}

void CoordinationLink::Listen()
{
    // With a peer present the state is left alone: it may be Connected, Closing or Failed, and a
    // second Listen must not hide that.
    if (m_server->isListening()) {
        if (!m_peer)
            m_state = Listening;
        return;
    }
    const quint16 port = PortToListenOn();
    if (ListenOn(port)) {
        m_listenErrorShown = false;
        m_state = Listening;
        return;
    }
    m_state = Failed;
    // A retry already running keeps its time, so repeated calls cannot push it further out.
    if (!m_listenRetry.isActive())
        m_listenRetry.start(platform::Clock::scaled(kListenRetryMs));
    if (m_listenErrorShown)
        return;
    // Reported from the event loop: the handler listens again, and must not do so from inside
    // this call.
    m_listenErrorShown = true;
    // Copied now because the report runs later, when the server may already hold another error.
    const int number = winsockNumber(m_server->serverError());
    const QString text = m_server->errorString();
    QMetaObject::invokeMethod(
        this,
        [this, number, text, port] {
            emit LinkError(number, text);
            emit ListenFailed(port, text);
        },
        Qt::QueuedConnection);
}

void CoordinationLink::RetryListen()
{
    if (m_server->isListening() || m_state != Failed)
        return;
    const quint16 port = PortToListenOn();
    if (!ListenOn(port)) {
        m_listenRetry.start(platform::Clock::scaled(kListenRetryMs));
        return;
    }
    m_listenErrorShown = false;
    m_state = m_peer ? Connected : Listening;
    emit ListenRestored(port);
}

void CoordinationLink::OnNewConnection()
{
    // One signal may stand for several waiting sockets, so the loop takes them all; each waits for
    // Accept with its number.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        const int id = m_nextRequestId++;
        m_requests.insert(id, socket);
        emit ConnectionRequest(id);
    }
}

void CoordinationLink::Accept(int requestId)
{
    // Taking the entry out makes a number good for one Accept; an unknown number gives null and
    // leaves the current peer alone.
    const QPointer<QTcpSocket> socket = m_requests.take(requestId);
    if (!socket)
        return;
    // The old peer goes before m_peer is overwritten, and its unread words and half word go too,
    // or they would pass for the new peer's.
    DropPeer();
    m_peer = socket;
    m_arrived.clear();
    m_framer.Drop();
    m_wordWait.stop();
    connect(socket, &QTcpSocket::readyRead, this, &CoordinationLink::OnReadyRead);
    connect(socket, &QTcpSocket::disconnected, this, &CoordinationLink::OnDisconnected);
    connect(socket, &QTcpSocket::errorOccurred, this, &CoordinationLink::OnSocketError);
    connect(socket, &QTcpSocket::bytesWritten, this, &CoordinationLink::SendComplete);
    m_state = Connected;
    // Bytes or a close that came before the connects above raised their signals unheard, so they
    // are handled here once the event loop runs. The peer is compared again each time, since a
    // handler may have replaced or closed it.
    if (socket->bytesAvailable() > 0 || socket->state() != QAbstractSocket::ConnectedState)
        QMetaObject::invokeMethod(
            this,
            [this, socket] {
                if (socket && socket == m_peer) {
                    OnReadyRead();
                    if (socket && socket == m_peer && socket->state() != QAbstractSocket::ConnectedState)
                        OnDisconnected();
                }
            },
            Qt::QueuedConnection);
}

bool CoordinationLink::SendData(const QByteArray& bytes)
{
    if (m_state != Connected || !m_peer)
        return false;
    // True means the socket took all the bytes into its buffer, not that the peer has them.
    return m_peer->write(bytes) == bytes.size();
}

QByteArray CoordinationLink::GetData(qint64 maxBytes)
{
    if (m_arrived.isEmpty())
        return {};
    // The word leaves the queue whole: of "Start" with maxBytes 3 the caller gets "Sta" and the
    // rest is gone.
    return m_arrived.takeFirst().left(maxBytes);
}

void CoordinationLink::Close()
{
    DropPeer();
    m_arrived.clear();
    m_framer.Drop();
    m_wordWait.stop();
    // Failed is kept when there is no listening socket: RetryListen gives up in any other state,
    // and the port would not be tried again.
    if (m_server->isListening())
        m_state = Listening;
    else if (m_state != Failed)
        m_state = Closed;
}

void CoordinationLink::StopListening()
{
    Close();
    m_listenRetry.stop();
    m_listenErrorShown = false;
    m_server->close();
    m_state = Closed;
    // A Listen that comes before this queued call moves the state off Closed, and the requests
    // then stay open to Accept.
    if (!m_requests.isEmpty())
        QMetaObject::invokeMethod(this, &CoordinationLink::DropUnacceptedRequests, Qt::QueuedConnection);
}

void CoordinationLink::DropPeer()
{
    if (!m_peer)
        return;
    QTcpSocket* peer = m_peer;
    // Let go before the wait below, which can raise the socket's signals: none may reach this
    // object as news of a current peer.
    m_peer = nullptr;
    disconnect(peer, nullptr, this, nullptr);
    // A word just sent ("Klaar" at the program's end) is still in the socket's buffer: it goes
    // out first, and a peer that takes nothing holds the end no longer than kHandOverMs. What
    // the peer sent is read away, or the system would reset the connection and drop the word.
    QDeadlineTimer handOver(platform::Clock::scaled(kHandOverMs));
    // Each wait gets what is left of the time, so several partial writes together stay within it.
    while (peer->bytesToWrite() > 0 && peer->state() == QAbstractSocket::ConnectedState &&
           !handOver.hasExpired() && peer->waitForBytesWritten(int(handOver.remainingTime()))) {
    }
    peer->readAll();
    peer->abort();
    // This may run inside one of the socket's own signals, as when a DataArrival handler calls
    // Close, so the socket is deleted later.
    peer->deleteLater();
}

void CoordinationLink::DropUnacceptedRequests()
{
    if (m_state != Closed)
        return;
    for (const QPointer<QTcpSocket>& socket : std::as_const(m_requests)) {
        if (socket) {
            socket->abort();
            socket->deleteLater();
        }
    }
    m_requests.clear();
}

void CoordinationLink::OnReadyRead()
{
    const QPointer<QTcpSocket> peer = m_peer;
    if (!peer)
        return;
    const QList<QByteArray> words = m_framer.Feed(peer->readAll());
    if (m_framer.Waiting()) {
        // Started once for a beginning left over: further pieces do not extend the wait.
        if (!m_wordWait.isActive())
            m_wordWait.start(platform::Clock::scaled(kWordWaitMs));
    } else {
        m_wordWait.stop();
    }
    for (const QByteArray& word : words) {
        // A handler may end the connection; the words after that are gone with it.
        if (!peer || peer != m_peer)
            return;
        m_arrived << word;
        emit DataArrival(word.size());
    }
}

void CoordinationLink::OnDisconnected()
{
    // Accept's queued step calls this without a sender and passes. The peer and the queued words
    // stay until Close or Accept, so the words can still be fetched.
    if (sender() && sender() != m_peer)
        return;
    m_state = Closing;
    emit LinkClosed();
}

void CoordinationLink::OnSocketError()
{
    if (!m_peer || sender() != m_peer)
        return;
    // The peer's ordinary end is reported as its close.
    if (m_peer->error() == QAbstractSocket::RemoteHostClosedError)
        return;
    m_state = Failed;
    emit LinkError(winsockNumber(m_peer->error()), m_peer->errorString());
}

} // namespace scheduler
