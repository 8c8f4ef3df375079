#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

namespace sim {

// A Hayes-compatible modem in front of the simulated controller. In command mode it takes
// "AT" command lines and answers with verbal (V1) or numeric (V0) result codes; after a dial
// that connects it passes the data through until the escape "+++" (with its guard times), a
// hang-up, a drop of DTR or of the far end. It runs on the simulator's thread.
class HayesModem
{
public:
    using Clock = std::chrono::steady_clock;

    // How the far end answers a dial.
    struct DialAnswer
    {
        enum Kind
        {
            Connect,
            Busy,
            NoCarrier,
            NoDialtone,
            NoAnswer,
            Error,
            Silent,
            // `text` as the result line, whatever it means; `connects` says whether the line
            // is then up (a numeric code of any value, a wrong-length code, a verbal word).
            Raw,
            // `repeat` empty result lines `gapMs` apart, and nothing else.
            EmptyLines
        };
        Kind kind = Connect;
        int speed = 28800;  // Connect: the speed it reports
        QByteArray suffix;  // Connect: text after the speed, such as "/ARQ"
        int delayMs = 2000; // until the result, on the service clock's scale
        QByteArray text;    // Raw
        bool connects = false;
        int repeat = 0;     // EmptyLines
        int gapMs = 100;
    };

    // Result codes, as the numeric mode sends them.
    enum Code
    {
        Ok = 0,
        ConnectCode = 1,
        Ring = 2,
        NoCarrierCode = 3,
        ErrorCode = 4,
        NoDialtoneCode = 6,
        BusyCode = 7,
        NoAnswerCode = 8
    };
    // The numeric code of CONNECT at a speed; 1 for a speed without a code of its own.
    static int connectCode(int speed);

    struct Io
    {
        std::function<void(const QByteArray& bytes, int delayMs)> toLine; // to the program
        std::function<void(const QByteArray& bytes)> toController;        // data passed through
    };

    explicit HayesModem(Io io);

    // The answer to a dial of `number`, or to every number without one of its own.
    void setDialAnswer(const DialAnswer& answer, const QString& number = QString());
    // A modem that does not answer the escape leaves "+++" in the data.
    void setAnswersEscape(bool answers) { m_answersEscape = answers; }

    void fromLine(const QByteArray& bytes, Clock::time_point now);
    void tick(Clock::time_point now);
    std::optional<Clock::time_point> nextDeadline() const;

    // The control lines the program sets.
    void setDtr(bool on);
    void setRts(bool on) { m_rts = on; }
    bool dtr() const { return m_dtr; }
    bool rts() const { return m_rts; }
    // Carrier detect as the modem shows it (&C0: always on).
    bool carrierDetect() const { return m_dcdFollowsCarrier ? m_connected : true; }

    // The far end hangs up.
    void remoteHangUp();

    bool connected() const { return m_connected; }
    bool dataMode() const { return m_dataMode; }
    bool echo() const { return m_echo; }
    bool verbal() const { return m_verbal; }
    int sRegister(int n) const { return m_s.value(n, 0); }
    // The command lines received, without CR.
    QStringList commands() const { return m_commands; }
    QString lastDialled() const { return m_lastDialled; }
    // Every change of DTR, in order.
    QList<bool> dtrChanges() const { return m_dtrChanges; }

private:
    void factory();
    void commandByte(char c, Clock::time_point now);
    void runCommandLine(const QByteArray& line, Clock::time_point now);
    void dataBytes(const QByteArray& bytes, Clock::time_point now);
    void startDial(const QString& number, Clock::time_point now);
    void finishDial();
    void hangUp();
    void result(int code, const QByteArray& verbalText, int delayMs = 0);
    void info(const QByteArray& text);
    int guardMs() const;

    Io m_io;
    QHash<QString, DialAnswer> m_answers;
    DialAnswer m_defaultAnswer;
    bool m_answersEscape = true;

    bool m_echo = true;
    bool m_verbal = true;
    bool m_quiet = false;
    int m_xLevel = 4;
    bool m_dcdFollowsCarrier = true;
    int m_dtrMode = 2;
    QHash<int, int> m_s;

    bool m_dtr = true;
    bool m_rts = true;
    bool m_connected = false;
    bool m_dataMode = false;
    int m_speed = 0;
    QByteArray m_line;

    std::optional<Clock::time_point> m_dialDue;
    DialAnswer m_dialing;

    // Escape: the '+' held back, when the last one came, and when the guard after them ends.
    int m_plusCount = 0;
    Clock::time_point m_lastByte{};
    Clock::time_point m_lastPlus{};
    std::optional<Clock::time_point> m_escapeDue;

    QStringList m_commands;
    QString m_lastDialled;
    QList<bool> m_dtrChanges;
};

} // namespace sim
