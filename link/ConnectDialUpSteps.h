#pragma once

#include "link/ConnectPhase.h"

#include <QString>

// States 9 to 17 of the connect procedure: after the modem's CONNECT, the dial-up device in
// front of the controller. A Fenlask device gets its port selection; a Sorvane alarm reporter
// is detected, given its password, asked for its version when none is stored, and told which
// output port to switch to. The reporter takes one character at a time.
class ConnectDialUpSteps final : public ConnectPhase
{
public:
    static constexpr unsigned kFenlask = 63722;
    static constexpr unsigned kDetect = 63118;
    static constexpr unsigned kDetectResult = 63119;
    static constexpr unsigned kPassword = 63120;
    static constexpr unsigned kPasswordResult = 63121;
    static constexpr unsigned kVersion = 63247;
    static constexpr unsigned kPort = 63116;
    static constexpr unsigned kPortResult = 63117;
    static constexpr unsigned kReporterFailed = 63115;
    // The port word's third character names the port in the reporter's answer.
    static constexpr int kPortWordLength = 3;

    bool Handles(int state) const override { return state >= 9 && state <= 17; }
    NextStep Step(int state, ConnectContext& c) override;

    // The reporter's answer to the port word "rs2": "RS-2 ok."; empty for a word too short.
    static QString PortAnswer(const QString& portWord);

private:
    NextStep fenlask(ConnectContext& c);
    NextStep send(ConnectContext& c, unsigned status, const QString& word, int next);
    NextStep wait(ConnectContext& c, unsigned status, QString expected, int again, int next,
                  QString* answer = nullptr);
    // The password first when the installation has one, else the version read.
    static int afterDevice(const ConnectContext& c);
};
