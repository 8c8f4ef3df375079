/*
 * Plays a console device that is driven line by line and keeps its functions as text values by
 * address. takesConsoleLine decides from the transparent flag whether a line is for this device,
 * and answerConsoleLine then works through the commands in a fixed order. Reads and writes share
 * m_current: a line ending in '#' selects a function, and a later line ending in '$' writes to
 * that selection.
 */
#include "simulator/SeraloDevice.h"

#include "platform/Clock.h"
#include "platform/Win1252.h"

namespace sim {
namespace {

// Cuts to width before converting, since leftJustified only adds spaces and leaves longer text as
// it is.
QByteArray padded(const QString& value, int width)
{
    return platform::toWin1252(value.left(width)).leftJustified(width, ' ');
}

} // namespace

// m_transparent reads the member, not the moved-from parameter; this relies on m_options being
// declared first. Without the group table, MK:00:00 to MK:00:20 start with the value "0".
SeraloDevice::SeraloDevice(Options options)
    : m_options(std::move(options)), m_transparent(m_options.inFront)
{
    // With the group table the test sets what exists beside "reserve".
    for (int f = 0; f <= 20 && !m_options.groupTable; ++f)
        m_values.insert(QString::asprintf("MK:00:%02d", f), QStringLiteral("0"));
}

std::shared_ptr<SeraloDevice> SeraloDevice::fromSite(const SiteDescription::Seralo& seralo)
{
    Options o;
    o.groupTable = true;
    o.password = seralo.password;
    auto device = std::make_shared<SeraloDevice>(o);
    // value() gives an empty string for a field the site's entry lacks, so short entries are
    // accepted.
    for (const QStringList& f : seralo.functions)
        device->setFunction(f.value(0), f.value(1), f.value(2));
    return device;
}

bool SeraloDevice::takesConsoleLine(const QByteArray& line) const
{
    return !m_transparent || line == "@@@@@@";
}

QByteArray SeraloDevice::identity() const
{
    const QDateTime clock =
        platform::Clock::now().addSecs(qint64(m_options.clockOffsetMinutes) * 60);
    // The parts take 14 + 25 + 1 + 10 + 3 + 14 = 67 characters. Filling up to 75 puts the start
    // count in the last five of 80.
    QByteArray id = padded(m_options.version, 14) + padded(m_options.name, 25) + ' '
                    + padded(m_options.idNumber, 10) + "   "
                    + platform::toWin1252(clock.toString(QStringLiteral("HH:mm dd-MM-yy")));
    return id.leftJustified(75, ' ') + padded(m_options.startups, 5);
}

QByteArray SeraloDevice::functionLine(const QString& address, char accepted) const
{
    // A set description wins; a function with only a value gets a made-up one, and an address with
    // neither shows as reserve.
    const QString description = m_descriptions.contains(address) ? m_descriptions.value(address)
                                : m_values.contains(address)     ? QStringLiteral("Functie ") + address
                                                                 : QStringLiteral("reserve");
    // The value starts at offset 42: the accept mark, '3', 8 for the address, 2 spaces and 30 for
    // the description.
    return accepted + QByteArray("3") + padded(address, 8) + "  " + padded(description, 30)
           + platform::toWin1252(m_values.value(address).left(60)) + '\r';
}

void SeraloDevice::setFunction(const QString& address, const QString& description, const QString& value)
{
    m_descriptions[address] = description;
    m_values[address] = value;
}

void SeraloDevice::setSilent(const QString& address, bool silent)
{
    // Removing first keeps at most one entry per address, however often it is silenced.
    m_silent.removeAll(address);
    if (silent)
        m_silent << address;
}

bool SeraloDevice::has(const QString& address) const
{
    if (m_values.contains(address))
        return true;
    // Addresses without a stored value exist only by their form, such as "MK:08:98": two digits at
    // 3 and at 6 with a colon between.
    if (!m_options.groupTable || address.size() != 8 || !address.startsWith(QLatin1String("MK:")))
        return false;
    bool groupOk = false;
    bool functionOk = false;
    const int group = address.mid(3, 2).toInt(&groupOk);
    const int function = address.mid(6, 2).toInt(&functionOk);
    return groupOk && functionOk && address.at(5) == QLatin1Char(':') && group >= 0 && group <= 8
           && function >= 0 && function <= 98;
}

QByteArray SeraloDevice::answerConsoleLine(const QByteArray& line, ControllerSim& controller)
{
    Q_UNUSED(controller);
    if (line == "@@@@@@") {
        m_transparent = false;
        return "Brixor Seralo\r";
    }
    if (line == "VHY -991") {
        if (!m_options.answersSwitchBack)
            return "?\r";
        m_transparent = !m_options.staysInCommandMode;
        return "COM1\r";
    }
    // The reply is the same for a right and a wrong password. Testing this before the endings
    // keeps a password that ends in '#' or '$' from being read as a command.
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
        if (m_silent.contains(address))
            return {};
        // An unknown address leaves the selection alone, so the reply shows the earlier function
        // and a following write goes there.
        if (has(address))
            m_current = address;
        return functionLine(m_current);
    }
    if (line.endsWith('$')) {
        const QString value = platform::fromWin1252(line.chopped(1));
        if (!m_options.acceptsWrites || m_refused.contains(m_current))
            return functionLine(m_current, '/');
        // The reply shows the substitute from m_storeOnWrite if there is one, while m_writes keeps
        // what was sent: "4010$" on MK:00:07 is logged as "MK:00:07=4010".
        m_values[m_current] = m_storeOnWrite.value(m_current, value);
        m_writes << m_current + QLatin1Char('=') + value;
        return functionLine(m_current);
    }
    return functionLine(m_current);
}

} // namespace sim
