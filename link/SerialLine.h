#pragma once

#include "link/LinkLine.h"
#include "platform/SerialPort.h"

#include <QString>
#include <memory>

// A line over a serial port (a direct cable or a modem).
class SerialLine final : public LinkLine
{
public:
    // The device opened for this holder alone; null with errno in `error`.
    static std::unique_ptr<SerialLine> open(const QString& device, int* error);

    bool isOpen() const override { return m_port.isOpen(); }
    void close() override { m_port.close(); }
    bool flush(int* error) override { return m_port.drainOutput(error); }
    platform::SerialPort* serialPort() override { return &m_port; }

protected:
    Io sendBytes(const char* data, int count) override;
    Io receiveSome(char* buffer, int max, qint64 microseconds) override;
    Io receiveOwn(char* buffer, int max) override;
    Io waitForArrival(qint64 microseconds) override;
    bool discardArrived(int* error) override { return m_port.purge(true, false, error); }
    bool bytesArrived(int* count, int* error) override { return m_port.bytesWaiting(count, error); }

private:
    SerialLine() = default;
    // How long the port's time-outs let a read of one byte wait for it; -1 for no limit.
    qint64 oneByteWait() const;
    platform::SerialPort m_port;
};
