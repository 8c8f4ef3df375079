#pragma once

#include "simulator/FaultPlan.h"
#include "simulator/FrameReader.h"
#include "simulator/FunctionStore.h"
#include "simulator/ConsoleOptions.h"
#include "simulator/ProtocolHandler.h"
#include "simulator/SimAlarm.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace sim {

// The simulated Brixor controller behind the line: it acknowledges or rejects request frames
// by their CRC, answers them through the handler of their request code (a status reply when
// none takes them), answers console lines through their handlers, and plays the faults of its
// fault plan. It runs on the simulator's thread.
class ControllerSim
{
public:
    // Sends bytes to the program: after `delayMs`, then each byte `gapMs` after the last.
    using Output = std::function<void(const QByteArray& bytes, int delayMs, int gapMs)>;
    using FrameFunction = std::function<FrameAnswer(const QByteArray& payload, ControllerSim&)>;
    using ConsoleFunction = std::function<QByteArray(const QByteArray& line, ControllerSim&)>;

    struct Counters
    {
        int frames = 0;    // request frames with a good CRC
        int badFrames = 0; // request frames with a wrong CRC
        int acks = 0;      // acknowledge frames from the program
        int rejects = 0;   // reject frames from the program
        int consoleLines = 0;
        int garbage = 0; // bytes that made no frame
    };

    explicit ControllerSim(FunctionStore& store);

    void setOutput(Output output) { m_output = std::move(output); }
    void setDropLine(std::function<void()> drop) { m_dropLine = std::move(drop); }

    // The handler registered last wins where two take the same request.
    void addHandler(std::shared_ptr<ProtocolHandler> handler);
    void onFrame(int requestCode, FrameFunction answer);
    void onConsoleLine(const QByteArray& prefix, ConsoleFunction answer);
    // The status reply to a request no handler takes; 0 sends only the acknowledge frame.
    void setDefaultStatus(int code) { m_defaultStatus = code; }

    void setModel(const QString& model) { m_model = model; }
    QString model() const { return m_model; }
    void setFirmware(const QString& version) { m_firmware = version; }
    QString firmware() const { return m_firmware; }

    // The subsystem a command 15 selected, 0 for the local one. A wire address without a
    // subsystem names a function of the selected subsystem.
    int selectedSubsystem() const { return m_selected; }
    void setSelectedSubsystem(int subsystem) { m_selected = subsystem; }
    // The subsystem the line reaches, when the store keeps its functions under "00" (a site
    // does); 0 when the store names every subsystem by its number.
    void setConnectedSubsystem(int subsystem) { m_connected = subsystem; }
    // The store address of a function named by its text with subsystem "00" for none.
    QString localAddress(const QString& address) const;

    ConsoleOptions& console() { return m_console; }

    // The alarms waiting to be fetched, oldest first.
    QList<SimAlarm>& alarms() { return m_alarms; }

    // Whether a reject frame from the program makes the controller send its last reply again,
    // as some controllers do (at most three times for one reply).
    void setResendOnReject(bool resend) { m_resendOnReject = resend; }

    // Bytes from the program.
    void fromLine(const QByteArray& bytes, FrameReader::Clock::time_point now);
    // The line went down: a half-received frame or line is forgotten.
    void lineReset() { m_reader.reset(); }

    // For handlers: more bytes to the program.
    void send(const QByteArray& bytes, int delayMs = 0, int gapMs = 0);

    FunctionStore& store() { return m_store; }
    FaultPlan& faults() { return m_faults; }
    Counters counters() const { return m_counters; }
    // The payloads of the good request frames, in order.
    QList<QByteArray> requests() const { return m_requests; }
    QList<QByteArray> consoleLines() const { return m_lines; }

private:
    void onEvent(const FrameReader::Event& event);
    void answerFrame(const QByteArray& payload);
    void answerConsole(const QByteArray& line);
    // Plays the faults of one request; false when the request gets no normal answer.
    bool playFaults(bool isFrame, bool* badCrc, int* delayMs, int* gapMs,
                    bool* wrongEcho = nullptr);

    FunctionStore& m_store;
    FrameReader m_reader;
    FaultPlan m_faults;
    QList<std::shared_ptr<ProtocolHandler>> m_handlers;
    Output m_output;
    std::function<void()> m_dropLine;
    int m_defaultStatus = 1;
    QString m_model = QStringLiteral("QM8A");
    QString m_firmware = QStringLiteral("4.40");
    int m_selected = 0;
    int m_connected = 0;
    QList<SimAlarm> m_alarms;
    ConsoleOptions m_console;
    bool m_resendOnReject = false;
    QByteArray m_lastReply;
    int m_resends = 0;
    Counters m_counters;
    QList<QByteArray> m_requests;
    QList<QByteArray> m_lines;
};

} // namespace sim
