#pragma once

#include "platform/SerialPort.h"
#include "simulator/ControllerSim.h"
#include "simulator/FaultPlan.h"
#include "simulator/FunctionStore.h"
#include "simulator/HayesModem.h"
#include "simulator/SimEndpoint.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace sim {

class SimModemLines;

// A Brixor controller on a line of its own, for tests and for trying the program by hand: it
// listens on a pseudo-terminal or a loopback TCP port, optionally behind a Hayes modem, and
// answers from its own thread (the program's link calls block the thread that makes them). It
// records every byte it receives.
//
// The controller and the modem live on the simulator's thread; reach them only through
// withController and withModem, which run the given function under the simulator's lock.
class Simulator
{
public:
    enum class Transport
    {
        Pty,
        Tcp
    };
    struct Options
    {
        Transport transport = Transport::Pty;
        bool modem = false;  // a Hayes modem in front of the controller
        quint16 tcpPort = 0; // Tcp: 0 picks a free port
        QString model = QStringLiteral("QM8A");
        QString firmware = QStringLiteral("4.40");
        // Answer the requests on functions, subsystems and alarms from the function store, in
        // frames and on the console, as a controller of the model does; off, only the
        // handlers a test adds answer.
        bool answerFunctions = false;
        // Paces the controller's bytes as on a line of this many baud (10 bits a byte); 0
        // sends them as fast as the line takes them.
        int baudRate = 0;
        // Pty: answer the program's DTR, RTS and carrier detect for the device (a
        // pseudo-terminal has no modem lines), as a real modem would through its cable.
        bool modemLines = true;
    };

    explicit Simulator(const Options& options);
    Simulator() : Simulator(Options{}) {}
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    bool start(QString* error = nullptr);
    void stop();

    // The device path of the pseudo-terminal, or "127.0.0.1:port".
    QString address() const;
    QString devicePath() const;
    quint16 tcpPort() const;

    // Everything received from the program so far.
    QByteArray received() const;
    void clearReceived();
    // Waits (in real milliseconds) until the received bytes contain `needle`.
    bool waitForReceived(const QByteArray& needle, int timeoutMs) const;

    FunctionStore& store() { return m_store; }
    void withController(const std::function<void(ControllerSim&)>& use);
    // Does nothing without a modem.
    void withModem(const std::function<void(HayesModem&)>& use);

    void injectFault(Fault fault, int times = 1, int milliseconds = 0);
    void clearFaults();
    // The line goes down now: the modem loses its carrier, else the pty hangs up or the TCP
    // peer is disconnected.
    void dropLine();
    // Bytes the controller sends unasked.
    void sendFromController(const QByteArray& bytes, int delayMs = 0);

    // Pty: the port settings the program has set on its end.
    bool lineSettings(quint32* baudRate, platform::SerialPort::Parity* parity, int* stopBits,
                      int* dataBits) const;

private:
    friend class SimModemLines;
    struct Pending
    {
        std::chrono::steady_clock::time_point due;
        QByteArray bytes;
        bool fromController;
    };

    void run();
    void wake();
    void schedule(const QByteArray& bytes, int delayMs, int gapMs, bool fromController);
    void deliverDue(std::chrono::steady_clock::time_point now);
    void dropLineLocked();
    void record(const QByteArray& bytes);

    Options m_options;
    FunctionStore m_store;
    ControllerSim m_controller;
    std::unique_ptr<HayesModem> m_modem;
    std::unique_ptr<SimEndpoint> m_endpoint;
    int m_slaveFd = -1;
    quint16 m_port = 0;
    QString m_address;
    std::shared_ptr<SimModemLines> m_lines;

    mutable std::mutex m_mutex; // the controller, the modem, the endpoint and the output queue
    std::deque<Pending> m_pending;
    std::chrono::steady_clock::time_point m_lastDue{};
    std::chrono::nanoseconds m_byteTime{0};

    mutable std::mutex m_recordMutex;
    mutable std::condition_variable m_recordChanged;
    QByteArray m_received;

    int m_wakeFd = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace sim
