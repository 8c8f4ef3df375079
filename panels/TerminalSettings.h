#pragma once

#include <QString>
#include <array>

// The terminal window's settings record. The main window keeps the one record; it holds
// values only once a terminal window has loaded "Ulvo.stp".
struct TerminalSettings
{
    int BaudRate = 0;
    QString Port;
    QString InitString;
    QString DialMode;
    QString ControllerType;
    QString SoftwareVersion;
    std::array<int, 13> LogFont{};
    QString FaceName;
    int StopBits = 0;
    int DataBits = 0;
    QString Parity;
    int Dtr = 0;
    int Rts = 0;
    int FirstWait = 0;
    int NextWait = 0;
    int Retries = 0;
    QString PhoneNumber;
    int DetectOnOpen = 0;
    int WindowX = 0;
    int WindowY = 0;
    int WindowWidth = 0;
    int WindowHeight = 0;
    int UseTcp = 0;
    QString IpAddress;
    QString TcpPort;
};
