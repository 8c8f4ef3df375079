#include "simulator/SeraloDevice.h"

#include "platform/Clock.h"
#include "platform/Win1252.h"

namespace sim {
namespace {

QByteArray padded(const QString& value, int width)
{
    return platform::toWin1252(value.left(width)).leftJustified(width, ' ');
}

} // namespace

SeraloDevice::SeraloDevice(Options options)
    : m_options(std::move(options)), m_transparent(m_options.inFront)
{
    for (int f = 0; f <= 20; ++f)
        m_values.insert(QString::asprintf("MK:00:%02d", f), QStringLiteral("0"));
}

bool SeraloDevice::takesConsoleLine(const QByteArray& line) const
{
    return !m_transparent || line == "@@@@@@";
}

QByteArray SeraloDevice::identity() const
{
    const QDateTime clock =
        platform::Clock::now().addSecs(qint64(m_options.clockOffsetMinutes) * 60);
    QByteArray id = padded(m_options.version, 14) + padded(m_options.name, 25) + ' '
                    + padded(m_options.idNumber, 10) + "   "
                    + platform::toWin1252(clock.toString(QStringLiteral("HH:mm dd-MM-yy")));
    return id.leftJustified(75, ' ') + padded(m_options.startups, 5);
}

QByteArray SeraloDevice::functionLine(const QString& address, char accepted) const
{
    return accepted + QByteArray("3") + padded(address, 8) + "  " + padded(QStringLiteral("Functie ") + address, 30)
           + platform::toWin1252(m_values.value(address)) + '\r';
}

QByteArray SeraloDevice::answerConsoleLine(const QByteArray& line, ControllerSim& controller)
{
    Q_UNUSED(controller);
    if (line == "@@@@@@") {
        m_transparent = false;
        return "Brixor Seralo\r";
    }
    if (line == "VHY -991") {
        m_transparent = true;
        return "COM1\r";
    }
    if (line.startsWith("PW ")) {
        if (platform::fromWin1252(line.mid(3)) == m_options.password)
            m_unlocked = true;
        return functionLine(m_current);
    }
    if (line == "ID") {
        if (!m_options.password.isEmpty() && !m_unlocked)
            return "Geef nummer:\r";
        return identity() + '\r';
    }
    if (line.endsWith('#')) {
        const QString address = platform::fromWin1252(line.chopped(1));
        if (m_values.contains(address))
            m_current = address;
        return functionLine(m_current);
    }
    if (line.endsWith('$')) {
        const QString value = platform::fromWin1252(line.chopped(1));
        if (!m_options.acceptsWrites)
            return functionLine(m_current, '/');
        m_values[m_current] = value;
        m_writes << m_current + QLatin1Char('=') + value;
        return functionLine(m_current);
    }
    return functionLine(m_current);
}

} // namespace sim
