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
    Io send(const char* data, int count) override;
    Io receive(char* buffer, int max, qint64 microseconds) override;
    Io waitForData(qint64 microseconds) override;
    bool flush(int* error) override;
    bool discardInput(int* error) override;
    bool bytesWaiting(int* count, int* error) override;
    // The far end of the connection (host order); false when it cannot be told.
    bool peer(quint32* address, quint16* port) const;

private:
    explicit TcpLine(int fd) : m_fd(fd) {}
    int m_fd = -1;
};
