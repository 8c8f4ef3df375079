#pragma once

#include "link/LinkLine.h"

#include <memory>

// A line over a TCP connection to a controller.
class TcpLine final : public LinkLine
{
public:
    // Connects, blocking at most `timeoutMicroseconds`, to an IPv4 address and port (both in
    // host order). Null with errno in `error`; nothing is left open then.
    static std::unique_ptr<TcpLine> connect(quint32 address, quint16 port,
                                            qint64 timeoutMicroseconds, int* error);
    ~TcpLine() override;

    bool isOpen() const override { return m_fd >= 0; }
    void close() override;
    bool flush(int* error) override;
    // The far end of the connection (host order); false when it cannot be told.
    bool peer(quint32* address, quint16* port) const;

protected:
    Io sendBytes(const char* data, int count) override;
    Io receiveSome(char* buffer, int max, qint64 microseconds) override;
    Io receiveOwn(char* buffer, int max) override { return receiveSome(buffer, max, 0); }
    Io waitForArrival(qint64 microseconds) override;
    bool discardArrived(int* error) override;
    bool bytesArrived(int* count, int* error) override;

private:
    explicit TcpLine(int fd) : m_fd(fd) {}
    int m_fd = -1;
};
