#pragma once

#include "link/ConnectPhase.h"

#include <QString>
#include <QtGlobal>

// States 0 to 8 of the connect procedure: the installation is read again, the line opened (a
// serial port for a direct cable or a modem, or a TCP connection) or taken over from the
// direct alarm reception, the port set up, the modem initialised, the number dialled and the
// modem's result read until the call is connected.
class ConnectLineSteps final : public ConnectPhase
{
public:
    static constexpr unsigned kTcpQuestion = 63973;
    static constexpr unsigned kTcpFailed = 63745;
    static constexpr unsigned kOpenFailed = 63059;
    static constexpr unsigned kPortSettings = 63056;
    static constexpr unsigned kSettingsFailed = 63061;
    static constexpr unsigned kTimeoutsFailed = 63062;
    static constexpr unsigned kModemInitialising = 63041;
    static constexpr unsigned kDtrFailed = 63063;
    static constexpr unsigned kFactoryFailed = 63064;
    static constexpr unsigned kNumericFailed = 63065;
    static constexpr unsigned kEmptyInit = 63067;
    static constexpr unsigned kInitFailed = 63066;
    static constexpr unsigned kTelephone = 63042;
    static constexpr unsigned kDialling = 63043;
    static constexpr unsigned kDialFailed = 63068;
    static constexpr unsigned kNoOffHook = 63069;
    static constexpr unsigned kResultWaitFailed = 63070;
    static constexpr unsigned kCodeLength = 63071;
    static constexpr unsigned kInformation = 63670;
    static constexpr unsigned kUnknownCodeLog = 63582;
    static constexpr unsigned kModemConnected = 63581;
    static constexpr unsigned kConnected = 63356;
    static constexpr unsigned kReSettingsFailed = 63709;

    // The modem's own carrier wait when no S7 is set, and the time one wait tick takes.
    static constexpr int kDialWaitMs = 30000;
    static constexpr int kDialTickMs = 1525;

    bool Handles(int state) const override { return state >= 0 && state <= 8; }
    NextStep Step(int state, ConnectContext& c) override;

    // The result waits for a dial with this init string.
    static int DialWaits(const QString& initString);
    // A dotted IPv4 address and a port of 1 to 65535, as a TCP line needs them.
    static bool IsTcpAddress(const QString& address);
    static quint16 TcpPort(const QString& text);

private:
    NextStep openLine(ConnectContext& c);
    NextStep portSettings(ConnectContext& c);
    NextStep portTimeouts(ConnectContext& c);
    NextStep pulseDtr(ConnectContext& c);
    NextStep factoryReset(ConnectContext& c);
    NextStep numericMode(ConnectContext& c);
    NextStep modemInit(ConnectContext& c);
    NextStep dial(ConnectContext& c);
    NextStep waitForResult(ConnectContext& c);
    // `code` names the result in the log: the code, or the line of a speed without one.
    NextStep connected(ConnectContext& c, const QString& code, int speed);
    NextStep noLineYet(ConnectContext& c);
};
