/*
 * Answers framed requests for an installation of several subsystems and builds the texts those
 * answers carry. A request is recorded first, then checked against the refusals for 27, 29 and 31,
 * and then routed: 27 and 29 to the stored texts, 31 to a scan of the function store, 1 and 2 to
 * m_functions, the rest to m_binary. The setters and the answering side share their state under
 * m_mutex, which is not recursive, so it is released before another method that takes it is
 * called. The static builders use no member.
 */
#include "simulator/ConfigurationController.h"

#include "platform/Win1252.h"
#include "simulator/ControllerSim.h"
#include "simulator/SimAddress.h"
#include "simulator/SubgroupFunctions.h"

#include <algorithm>

namespace sim {
namespace {

constexpr int kGroupRecords = 24;
constexpr int kCountedGroups = 23;
constexpr int kFlagOffset = 4; // the low half of a record's first byte is its length
// The length has to fit in four bits. 15 bytes hold 120 bits, less the four of the length: flags
// for subgroups 0 to 115.
constexpr int kLongestRecord = 15;

FrameAnswer textReply(const QString& text)
{
    return FrameAnswer::reply(platform::toWin1252(text) + '\0');
}

// `value` in `width` columns from `at`, cut or filled with blanks.
void put(QString* text, qsizetype at, const QString& value, qsizetype width)
{
    // The value becomes exactly `width` characters, so the text keeps its length and the later
    // columns stay in place.
    text->replace(at, width, value.leftJustified(width, QLatin1Char(' '), true));
}

QString hexPair(int value)
{
    // Only the low byte counts: 300 is 0x12C and gives "2C".
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

// The commands for which answerFrame reads a function address from payload bytes 2 to 5.
bool hasAddress(int command)
{
    return command == 1 || command == 2 || command == 3 || command == 4 || command == 31;
}

} // namespace

void ConfigurationController::setSubsystem(int number, const Subsystem& subsystem)
{
    QMutexLocker lock(&m_mutex);
    m_subsystems.insert(number, subsystem);
}

void ConfigurationController::setActive(int number, bool active)
{
    QMutexLocker lock(&m_mutex);
    // A number not set before gets an entry with empty texts here, and then no longer counts as
    // unknown. A later setSubsystem replaces the flag too.
    m_subsystems[number].active = active;
}

void ConfigurationController::setConnectedSubsystem(int number)
{
    QMutexLocker lock(&m_mutex);
    m_connected = number;
}

void ConfigurationController::refuse(int command, int subsystem, int status, int times)
{
    QMutexLocker lock(&m_mutex);
    // The number is compared with the mask byte as sent: a refusal for 1 does not meet a request
    // with mask 0, even when 1 is the connected subsystem. A second refusal for the same pair
    // replaces the first and its count.
    m_refused.insert({command, QString::number(subsystem)}, Refusal{status, times});
}

void ConfigurationController::refuseLastFunction(const QString& address, int status, int times)
{
    QMutexLocker lock(&m_mutex);
    m_refused.insert({31, FunctionStore::key(address)}, Refusal{status, times});
}

int ConfigurationController::refusal(int command, const QString& target)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_refused.find({command, target});
    if (it == m_refused.end() || it->times == 0)
        return 0;
    // A negative count is never lowered and so lasts. A used-up entry stays in the map with 0,
    // which the check above takes as no refusal.
    if (it->times > 0)
        --it->times;
    return it->status;
}

QList<int> ConfigurationController::requestCodes() const
{
    return m_binary.requestCodes() + QList<int>{27, 29};
}

QList<ConfigurationController::Exchange> ConfigurationController::exchanges() const
{
    QMutexLocker lock(&m_mutex);
    return m_exchanges;
}

QList<ConfigurationController::Exchange> ConfigurationController::exchanges(int command) const
{
    QList<Exchange> out;
    // Works on the copy that exchanges() returns, so the lock is not held while filtering.
    for (const Exchange& e : exchanges()) {
        if (e.command == command)
            out << e;
    }
    return out;
}

FrameAnswer ConfigurationController::answerFrame(const QByteArray& payload,
                                                 ControllerSim& controller)
{
    // The payload must have at least its command byte; a missing mask byte counts as 0.
    Exchange e;
    e.command = static_cast<quint8>(payload.at(0));
    e.mask = payload.size() > 1 ? static_cast<quint8>(payload.at(1)) : 0;
    e.selected = controller.selectedSubsystem();
    if (hasAddress(e.command)) {
        e.wire = SimAddress::text(payload.mid(2, 4), controller.model());
        e.function = e.wire.isEmpty() ? QString() : controller.localAddress(e.wire);
    }
    {
        // Recorded before the refusal check, so that refused requests show up in exchanges() as
        // well.
        QMutexLocker lock(&m_mutex);
        m_exchanges << e;
    }
    const bool bySubsystem = e.command == 27 || e.command == 29;
    if (bySubsystem || e.command == 31) {
        const QString target = bySubsystem ? QString::number(e.mask) : e.function;
        if (const int status = refusal(e.command, target))
            return FrameAnswer::statusCode(status);
    }
    switch (e.command) {
    case 27:
        return subsystemText(e.mask, &Subsystem::identity);
    case 29:
        return subsystemText(e.mask, &Subsystem::configuration);
    case 31:
        return lastFunction(payload, controller);
    case 1:
    case 2:
        return m_functions.answerFrame(payload, controller);
    default:
        return m_binary.answerFrame(payload, controller);
    }
}

FrameAnswer ConfigurationController::subsystemText(int number, QString Subsystem::*text) const
{
    QMutexLocker lock(&m_mutex);
    // Number 0 is replaced before the lookup, so the connected subsystem must itself be set to
    // give a text.
    const auto it = m_subsystems.constFind(number == 0 ? m_connected : number);
    if (it == m_subsystems.constEnd())
        return FrameAnswer::statusCode(kNoSuchSubsystem);
    if (!it->active)
        return FrameAnswer::statusCode(kSubsystemInactive);
    // The member pointer picks the identity or the configuration, so both commands share the
    // checks above.
    return textReply((*it).*text);
}

FrameAnswer ConfigurationController::lastFunction(const QByteArray& payload,
                                                  ControllerSim& controller)
{
    // Command, mask and four address bytes are needed, because the function number at index 5 is
    // overwritten next.
    if (payload.size() < 6)
        return FrameAnswer::statusCode(BinaryController::kUnknownLength);
    QByteArray header = payload;
    header[5] = 0; // the subgroup's function 00 carries its module
    const QString wire = SimAddress::text(header.mid(2, 4), controller.model());
    if (wire.isEmpty())
        return FrameAnswer::statusCode(kNoSuchFunction);
    const QString prefix = controller.localAddress(wire).left(8); // "01KL:03:"
    // -1 tells a subgroup without functions from one that has only function 00.
    int last = -1;
    for (const QString& address : controller.store().addresses()) {
        if (address.startsWith(prefix))
            last = std::max(last, address.mid(8, 2).toInt());
    }
    // The mask is passed on unchanged, so the reply has the fields the request asked for, read
    // from function 00.
    FrameAnswer answer = m_binary.answerFrame(header, controller);
    if (last < 0 || answer.kind != FrameAnswer::Reply)
        return FrameAnswer::statusCode(kNoSuchFunction);
    // With mask bit 0 set, byte 3 of the reply takes the highest number found: functions 00 to 07
    // give 7.
    if (static_cast<quint8>(payload.at(1)) & 0x01)
        answer.payload[3] = static_cast<char>(last);
    return answer;
}

QString ConfigurationController::identityText(const Identity& identity, bool shifted)
{
    const qsizetype d = shifted ? 1 : 0;
    QString text(77 + d, QLatin1Char(' '));
    // The version field takes up the extra column of the shifted form, which moves the fields
    // after it by one.
    put(&text, 0, identity.version, 4 + d);
    put(&text, 4 + d, identity.model + QLatin1Char('-') + identity.project + QLatin1Char('-'), 20);
    put(&text, 24 + d, identity.freeRam, 7);
    put(&text, 31 + d, identity.freeEeprom, 7);
    put(&text, 38 + d, identity.baudRate, 6);
    // A LAN address of 0 leaves its two columns blank; 7 is written as "07".
    if (identity.primary > 0)
        put(&text, 44 + d, QString::asprintf("%02d", identity.primary), 2);
    if (identity.highest > 0)
        put(&text, 46 + d, QString::asprintf("%02d", identity.highest), 2);
    put(&text, 48 + d,
        QString::number(identity.identification).rightJustified(10, QLatin1Char('0')), 10);
    put(&text, 60 + d, QString::number(identity.startUps).rightJustified(5), 5);
    put(&text, 66 + d, QString::number(identity.qm8bUnits).rightJustified(2), 2);
    put(&text, 75 + d, identity.lanRole, 2);
    return text;
}

QString ConfigurationController::closed(const QString& pairs, int status, bool qm5)
{
    // The sum covers the pairs only, not the "00" and the status before them, and hexPair keeps
    // its low byte. Pairs "0102FF" add up to 258, so with status 1 the text is "00010102FF02".
    int sum = 0;
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        sum += pairs.mid(i, 2).toInt(nullptr, 16);
    QString text = QStringLiteral("00") + QString::asprintf("%02d", status) + pairs + hexPair(sum);
    // The other controllers end the text with one character more.
    return qm5 ? text : text + QLatin1Char('\r');
}

QString ConfigurationController::bitRecordConfiguration(const QMap<int, QList<int>>& subgroups,
                                                        int status, bool qm5)
{
    QString pairs;
    for (int group = 0; group < kGroupRecords; ++group) {
        const QList<int> present = subgroups.value(group);
        const int highest =
            present.isEmpty() ? -1 : *std::max_element(present.begin(), present.end());
        // The highest flag sets the length. An empty group has highest -1 and gets one byte, as
        // does highest 3; highest 4 is flag 8 and needs a second byte.
        const int length = std::min(kLongestRecord, (highest + kFlagOffset) / 8 + 1);
        QList<int> bytes(length, 0);
        bytes[0] = length;
        for (int subgroup : present) {
            // Subgroups 0 and 4 become flags 4 and 8: the first byte is length 2 plus 0x10, the
            // second 0x01, together "1201". Negative subgroups and those above 115 are left out.
            const int flag = subgroup + kFlagOffset;
            if (subgroup >= 0 && flag / 8 < length)
                bytes[flag / 8] |= 1 << (flag % 8);
        }
        for (int byte : bytes)
            pairs += hexPair(byte);
    }
    return closed(pairs, status, qm5);
}

QString ConfigurationController::countConfiguration(const QList<int>& counts, int status, bool qm5)
{
    QString pairs;
    // A list longer than 23 is written out in full; a shorter one is filled up with "00".
    for (int group = 0; group < std::max<int>(kCountedGroups, counts.size()); ++group)
        pairs += hexPair(counts.value(group));
    return closed(pairs, status, qm5);
}

void ConfigurationController::fillSubgroup(FunctionStore& store, const QString& subgroup, int last,
                                           const QString& moduleCode, const QString& moduleVersion,
                                           const QString& description)
{
    // The functions are filled in first, because the update then changes function 00 in place. An
    // empty description keeps the one it already has.
    SubgroupFunctions::fill(store, subgroup, last);
    store.update(subgroup + QStringLiteral(":00"), [&](SimFunction& header) {
        header.value3 = moduleCode;
        header.value4 = moduleVersion;
        if (!description.isEmpty())
            header.description = description;
    });
}

} // namespace sim
