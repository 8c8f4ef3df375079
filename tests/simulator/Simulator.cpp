/*
 * Runs a simulated controller, with an optional modem before it, on a thread of its own behind a
 * pseudo-terminal or TCP port. Arriving bytes go from the endpoint to the modem or the controller;
 * their output is queued by schedule with a due time and written by deliverDue. m_mutex guards the
 * controller, modem and queue, and callers from other threads wake the loop after a change so that
 * it works out its wait again. The record of received bytes has its own mutex.
 */
#include "simulator/Simulator.h"

#include "platform/Clock.h"
#include "simulator/BinaryController.h"
#include "simulator/ConsoleController.h"
#include "simulator/CurrentAlarmList.h"
#include "simulator/PtyEndpoint.h"
#include "simulator/SimModemLines.h"
#include "simulator/TcpEndpoint.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace sim {

using SteadyClock = std::chrono::steady_clock;

namespace {

// Zero and negative delays skip the clock's scaling and mean at once.
std::chrono::milliseconds scaled(int ms)
{
    return std::chrono::milliseconds(ms > 0 ? platform::Clock::scaled(ms) : 0);
}

} // namespace

Simulator::Simulator(const Options& options) : m_options(options), m_controller(m_store)
{
    m_controller.setModel(options.model);
    m_controller.setFirmware(options.firmware);
    if (options.answerFunctions) {
        m_controller.addHandler(std::make_shared<ConsoleController>());
        m_controller.addHandler(std::make_shared<BinaryController>());
        m_controller.addHandler(std::make_shared<CurrentAlarmList>());
    }
    // Counts ten bits to a byte: 9600 baud gives 1,041,666 ns. Without a rate, m_byteTime does not
    // pace the output.
    if (options.baudRate > 0)
        m_byteTime = std::chrono::nanoseconds(10'000'000'000LL / options.baudRate);
    // The callbacks set here take no lock, because the controller and modem are called with
    // m_mutex already held.
    m_controller.setOutput([this](const QByteArray& bytes, int delayMs, int gapMs) {
        schedule(bytes, delayMs, gapMs, true);
    });
    m_controller.setDropLine([this] { dropLineLocked(); });
    if (options.modem) {
        HayesModem::Io io;
        io.toLine = [this](const QByteArray& bytes, int delayMs) {
            schedule(bytes, delayMs, 0, false);
        };
        io.toController = [this](const QByteArray& bytes) {
            m_controller.fromLine(bytes, SteadyClock::now());
        };
        m_modem = std::make_unique<HayesModem>(std::move(io));
    }
}

Simulator::~Simulator()
{
    stop();
}

// A second call while the thread runs changes nothing and returns true. The thread is started
// last, when the endpoint, wake-up descriptor and modem lines it may meet are in place.
bool Simulator::start(QString* error)
{
    if (m_thread.joinable())
        return true;
    if (m_options.transport == Transport::Pty) {
        auto pty = std::make_unique<PtyEndpoint>();
        if (!pty->open(error))
            return false;
        m_slaveFd = pty->slaveDescriptor();
        m_endpoint = std::move(pty);
    } else {
        auto tcp = std::make_unique<TcpEndpoint>();
        if (!tcp->listen(m_options.tcpPort, error))
            return false;
        m_port = tcp->port();
        m_endpoint = std::move(tcp);
    }
    m_address = m_endpoint->address();
    // Non-blocking, so that neither a wake-up nor the read that clears it can hold up its thread.
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wakeFd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        m_endpoint.reset();
        return false;
    }
    if (m_options.transport == Transport::Pty && m_options.modemLines) {
        m_lines = std::make_shared<SimModemLines>(*this);
        platform::SerialPort::setModemLines(m_address, m_lines);
    }
    m_stop = false;
    m_thread = std::thread([this] { run(); });
    return true;
}

void Simulator::stop()
{
    if (m_thread.joinable()) {
        // The flag goes up before the wake-up, so the loop sees it when its wait ends.
        m_stop = true;
        wake();
        m_thread.join();
    }
    if (m_lines) {
        // Taken out of the registry first; detach then makes a port that still holds the lines get
        // EIO.
        platform::SerialPort::setModemLines(m_address, nullptr);
        m_lines->detach();
        m_lines.reset();
    }
    // Only after the join, since the loop uses the endpoint and the wake-up descriptor.
    m_endpoint.reset();
    m_slaveFd = -1;
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
    m_wakeFd = -1;
}

QString Simulator::address() const
{
    return m_address;
}

QString Simulator::devicePath() const
{
    return m_options.transport == Transport::Pty ? m_address : QString();
}

quint16 Simulator::tcpPort() const
{
    return m_port;
}

void Simulator::wake()
{
    // Ends the loop's wait at once; otherwise a change could go unnoticed for up to 100 ms.
    if (m_wakeFd >= 0) {
        const quint64 one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
    }
}

void Simulator::record(const QByteArray& bytes)
{
    {
        // The lock is released before the notification, so a woken waiter does not run straight
        // into it.
        std::lock_guard lock(m_recordMutex);
        m_received.append(bytes);
    }
    m_recordChanged.notify_all();
}

QByteArray Simulator::received() const
{
    std::lock_guard lock(m_recordMutex);
    return m_received;
}

void Simulator::clearReceived()
{
    std::lock_guard lock(m_recordMutex);
    m_received.clear();
}

bool Simulator::waitForReceived(const QByteArray& needle, int timeoutMs) const
{
    std::unique_lock lock(m_recordMutex);
    // Searches all bytes since the last clearReceived, so a match may span several reads and may
    // have arrived before the call. The timeout is real time, not scaled by the clock.
    return m_recordChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [&] { return m_received.contains(needle); });
}

void Simulator::withController(const std::function<void(ControllerSim&)>& use)
{
    {
        std::lock_guard lock(m_mutex);
        // Runs on the caller's thread with the loop kept out; output it schedules is sent by the
        // loop after the wake-up.
        use(m_controller);
    }
    wake();
}

void Simulator::withModem(const std::function<void(HayesModem&)>& use)
{
    if (!m_modem)
        return;
    {
        std::lock_guard lock(m_mutex);
        use(*m_modem);
    }
    wake();
}

void Simulator::injectFault(Fault fault, int times, int milliseconds)
{
    withController([&](ControllerSim& c) { c.faults().add(fault, times, milliseconds); });
}

void Simulator::clearFaults()
{
    withController([](ControllerSim& c) { c.faults().clear(); });
}

void Simulator::dropLine()
{
    {
        std::lock_guard lock(m_mutex);
        dropLineLocked();
    }
    wake();
}

// Expects m_mutex to be held. Output still queued is lost. With a modem only the call ends and the
// endpoint stays open; without one the endpoint itself is dropped.
void Simulator::dropLineLocked()
{
    m_pending.clear();
    m_controller.lineReset();
    if (m_modem)
        m_modem->remoteHangUp();
    else if (m_endpoint)
        m_endpoint->drop();
}

void Simulator::sendFromController(const QByteArray& bytes, int delayMs)
{
    {
        std::lock_guard lock(m_mutex);
        schedule(bytes, delayMs, 0, true);
    }
    wake();
}

bool Simulator::lineSettings(quint32* baudRate, platform::SerialPort::Parity* parity, int* stopBits,
                             int* dataBits) const
{
    std::lock_guard lock(m_mutex);
    // After stop there is no slave descriptor to ask.
    if (m_slaveFd < 0)
        return false;
    int error = 0;
    return platform::SerialPort::readSettings(m_slaveFd, baudRate, parity, stopBits, dataBits,
                                              &error);
}

// Expects m_mutex to be held, and only queues: a caller outside the loop has to wake it
// afterwards.
void Simulator::schedule(const QByteArray& bytes, int delayMs, int gapMs, bool fromController)
{
    // Output keeps its order: nothing overtakes what was scheduled before it.
    auto due = std::max(SteadyClock::now() + scaled(delayMs), m_lastDue);
    // With neither a gap nor a baud rate, the bytes stay together as one entry.
    if (gapMs <= 0 && m_byteTime.count() == 0) {
        m_pending.push_back({due, bytes, fromController});
    } else {
        // On a paced line no byte leaves before the one ahead of it has gone.
        const SteadyClock::duration gap =
            std::max<SteadyClock::duration>(scaled(gapMs), m_byteTime);
        // One entry per byte, spaced by the longer of gap and byte time. Three bytes with a 20 ms
        // gap at 9600 baud leave at 0, 20 and 40 ms when the clock does not scale.
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (i > 0)
                due += gap;
            else if (m_byteTime.count() > 0)
                due = std::max(due, m_lastDue + m_byteTime);
            // The first byte also keeps one byte time from the last byte of the previous output,
            // even if that was scheduled by an earlier call.
            m_pending.push_back({due, bytes.mid(i, 1), fromController});
        }
    }
    m_lastDue = due;
}

void Simulator::deliverDue(SteadyClock::time_point now)
{
    // Due times do not decrease along the queue, so looking at the front is enough.
    while (!m_pending.empty() && m_pending.front().due <= now) {
        const Pending p = std::move(m_pending.front());
        m_pending.pop_front();
        // The controller's words reach the program only over a connected modem.
        if (p.fromController && m_modem && !m_modem->dataMode())
            continue;
        // The modem's state is checked at this moment, not when the bytes were scheduled:
        // controller output that falls due outside data mode is discarded, while the modem's own
        // replies still pass.
        if (m_endpoint)
            m_endpoint->write(p.bytes);
    }
}

void Simulator::run()
{
    std::vector<pollfd> fds;
    while (!m_stop) {
        auto now = SteadyClock::now();
        auto wait = std::chrono::microseconds(100000);
        {
            // Held only while the wait is prepared and again after it, so other threads can reach
            // the controller during the wait.
            std::lock_guard lock(m_mutex);
            fds.clear();
            // Has to stay the first entry, as fds[0] is tested after the wait.
            fds.push_back({m_wakeFd, POLLIN, 0});
            if (m_endpoint)
                m_endpoint->addPollFds(fds);
            if (!m_pending.empty())
                wait = std::min(wait, std::chrono::duration_cast<std::chrono::microseconds>(
                                          m_pending.front().due - now));
            if (m_modem)
                if (const auto deadline = m_modem->nextDeadline())
                    wait = std::min(wait, std::chrono::duration_cast<std::chrono::microseconds>(
                                              *deadline - now));
        }
        // Something overdue gives a negative wait, which ppoll would refuse with EINVAL.
        wait = std::max(wait, std::chrono::microseconds(0));
        // Splits microseconds into seconds and nanoseconds: 100000 becomes 0 s and 100,000,000 ns.
        timespec ts{static_cast<time_t>(wait.count() / 1000000),
                    static_cast<long>((wait.count() % 1000000) * 1000)};
        const int n = ::ppoll(fds.data(), fds.size(), &ts, nullptr);
        // An interrupted wait carries on as an empty one, with revents still zero as they were
        // pushed.
        if (n < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN) {
            quint64 value;
            // One read sets the event counter back to zero, however many wake-ups came in. Without
            // it the next waits would return at once.
            [[maybe_unused]] const ssize_t r = ::read(m_wakeFd, &value, sizeof value);
        }

        std::lock_guard lock(m_mutex);
        QByteArray in;
        const bool up = m_endpoint ? m_endpoint->service(fds, &in) : false;
        // Taken again because the wait may have lasted a while.
        now = SteadyClock::now();
        // Handled before the line state, so bytes that arrived just ahead of a hang-up are still
        // recorded and processed.
        if (!in.isEmpty()) {
            record(in);
            if (m_modem)
                m_modem->fromLine(in, now);
            else
                m_controller.fromLine(in, now);
        }
        if (!up) {
            m_controller.lineReset();
            if (m_modem)
                m_modem->remoteHangUp();
        }
        if (m_modem)
            m_modem->tick(now);
        // Reads the clock anew: replies queued in this round without a delay are due later than
        // now, and would otherwise wait for the next round.
        deliverDue(SteadyClock::now());
    }
}

} // namespace sim
