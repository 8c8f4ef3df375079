#pragma once

#include "simulator/SimEndpoint.h"

#include <QtGlobal>

namespace sim {

// The line as a TCP port on the loopback address; one program at a time is connected, a new
// connection takes the place of the one before.
class TcpEndpoint final : public SimEndpoint
{
public:
    TcpEndpoint() = default;
    ~TcpEndpoint() override;

    // Listens on 127.0.0.1:`port`, or on a free port for 0.
    bool listen(quint16 port, QString* error);
    quint16 port() const { return m_port; }
    QString address() const override;
    void addPollFds(std::vector<pollfd>& fds) const override;
    bool service(const std::vector<pollfd>& fds, QByteArray* received) override;
    void write(const QByteArray& bytes) override;
    void drop() override;
    bool hasPeer() const { return m_peer >= 0; }

private:
    int m_listen = -1;
    int m_peer = -1;
    quint16 m_port = 0;
};

} // namespace sim
