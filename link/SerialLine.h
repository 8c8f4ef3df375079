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
    Io send(const char* data, int count) override;
    Io receive(char* buffer, int max, qint64 microseconds) override;
    Io waitForData(qint64 microseconds) override;
    bool flush(int* error) override { return m_port.drainOutput(error); }
    bool discardInput(int* error) override { return m_port.purge(true, false, error); }
    bool bytesWaiting(int* count, int* error) override { return m_port.bytesWaiting(count, error); }
    platform::SerialPort* serialPort() override { return &m_port; }

private:
    SerialLine() = default;
    platform::SerialPort m_port;
};
