#pragma once

#include <QString>
#include <QtGlobal>

class comm;

// Whether the direct alarm reception's link holds the very line the connect procedure is
// about to open, so that the operator's link uses it with the reception instead of opening it
// a second time. Only the same line qualifies: the same serial device, or a TCP connection to
// the same address and port.
class LineTakeOver
{
public:
    // `portName` is a port of the settings or the installation ("COM2", or a device path).
    static bool HoldsPort(const comm& alarmLink, const QString& portName);
    static bool HoldsSocketTo(const comm& alarmLink, const QString& address, quint16 port);

    // The number of a "COMn" port name (1 to 999), which the line owner records; 1 for a port
    // named by its device path, so that an open line always shows a positive owner.
    static int OwnerNumber(const QString& portName);
    // The n of "COMn" with n from 1 to 999 in the three characters after "COM"; 0 otherwise.
    static int ComNumber(const QString& text);
};
