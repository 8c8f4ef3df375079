/*
 * Plays one controller of a site description for the program. The constructor works out the
 * answers that need no function store: connect, configuration, alarm history and trend records.
 * install then fills the store, decides which values move and lists the functions in alarm, so it
 * must run before the first request is answered. From then on each frame or console line first
 * brings the moving values up to date through move and is then passed on by request code or line
 * text. Store addresses carry the two-digit prefix of storePrefix; the site's own addresses do
 * not, and code that crosses between the two has to add it.
 */
#include "simulator/SiteController.h"

#include "platform/Clock.h"
#include "platform/Win1252.h"
#include "simulator/ControllerSim.h"
#include "simulator/SimAddress.h"

#include <QMap>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

// The closing zero byte is part of the answer, so even an empty text gives a payload of one byte.
FrameAnswer textReply(const QString& text)
{
    return FrameAnswer::reply(platform::toWin1252(text) + '\0');
}

// Builds the value through the same parser the site file's "@" fields use. The parse result is not
// looked at, so the format has to be one the parser knows, like the three in install.
MovingValue clockValue(const char* format)
{
    MovingValue value;
    QString ignored;
    MovingValue::parse(QStringLiteral("clock ") + QLatin1String(format), &value, &ignored);
    return value;
}

} // namespace

// Keeps a copy of the controller description, and touches neither the function store nor a
// ControllerSim; that is left to install.
SiteController::SiteController(const SiteDescription::Controller& controller,
                               const QDateTime& start)
    : m_site(controller), m_keyLevelFunction(keyLevelFunction(controller.model)), m_start(start),
      m_connected(controller.connectedSubsystem())
{
    ConnectController::Options o;
    o.keyLevelFunction = m_keyLevelFunction;
    // The map runs by rising level and the first level found for a code stays, so a code shared by
    // levels 3 and 10 opens level 3.
    for (auto it = m_site.accessCodes.cbegin(); it != m_site.accessCodes.cend(); ++it) {
        if (!o.levelOfCode.contains(it.value()))
            o.levelOfCode.insert(it.value(), it.key());
    }
    // A summary given in the site wins even when it is empty; only a missing one is counted from
    // the subgroups.
    o.summary = m_site.summary.value_or(groupCounts(m_site));
    // Model and subtype are cut and padded to 4 and 7 characters so the columns stay fixed: QM7A
    // with SB-0001 gives "0 QM7ASB-0001 Brixor".
    if (SiteDescription::isSmallFamily(m_site.model))
        o.idLine = QStringLiteral("0 ") + m_site.model.left(4).leftJustified(4) +
                   m_site.subType.left(7).leftJustified(7) + QStringLiteral(" Brixor");
    m_connect = std::make_unique<ConnectController>(o);

    // Firmware is compared as text, which orders versions correctly as long as they have the form
    // D.DD. The controller's own model and firmware decide, so one layout holds for all its
    // subsystems.
    const bool shifted =
        SiteDescription::isQM5(m_site.model) || m_site.firmware >= QLatin1String("5.00");
    m_config.setConnectedSubsystem(m_connected);
    for (const auto& s : m_site.subsystems) {
        const QString model = s.model.isEmpty() ? m_site.model : s.model;
        ConfigurationController::Identity id;
        id.version = s.firmware.isEmpty() ? m_site.firmware : s.firmware;
        id.model = model;
        id.project = s.project;
        id.freeRam = s.freeRam;
        id.freeEeprom = s.freeEeprom;
        id.identification = s.identification;
        id.startUps = s.startUps;
        id.lanRole = s.lanRole;
        id.baudRate = s.baudRate;
        id.primary = m_connected;
        id.highest = m_site.highestSubsystem();
        ConfigurationController::Subsystem answer;
        answer.identity = ConfigurationController::identityText(id, shifted);
        // As with the summary, a configuration text from the site replaces the one made from the
        // subgroups, even if it is empty.
        answer.configuration = s.configuration.value_or(configurationOf(s, model));
        answer.active = s.active;
        m_config.setSubsystem(s.number, answer);
    }

    struct Edge
    {
        int subsystem;
        SiteDescription::HistoryEntry entry;
        QString description;
    };
    // The edges of all subsystems are gathered first because the history is one list ordered by
    // age, while the site keeps them per subsystem.
    QList<Edge> edges;
    for (const auto& s : m_site.subsystems) {
        for (const SiteDescription::HistoryEntry& h : s.history) {
            // The site's history line has no description, so it is borrowed from the function with
            // the same address in this subsystem; without such a function it stays empty.
            QString description;
            for (const auto& g : s.subgroups)
                for (const SimFunction& f : g.functions)
                    if (f.address == h.address)
                        description = f.description;
            edges << Edge{s.number, h, description};
        }
    }
    // Larger ages come first. The sort is stable, so edges of the same minute keep the order of
    // the site: ages 90, 5, 90 become 90, 90, 5 with the first 90 still in front.
    std::stable_sort(edges.begin(), edges.end(),
                     [](const Edge& a, const Edge& b) { return a.entry.minutesAgo > b.entry.minutesAgo; });
    for (const Edge& e : edges) {
        const QDateTime when = m_start.addSecs(-60LL * e.entry.minutesAgo).toLocalTime();
        HistoricalAlarmList::Record r;
        r.subsystem = e.subsystem;
        r.address = e.entry.address;
        r.description = e.description;
        r.time = when.toString(QStringLiteral("HH:mm:ss"));
        r.date = when.toString(QStringLiteral("dd-MM-yyyy"));
        r.rising = e.entry.rising;
        r.priority = QString::number(e.entry.priority);
        m_history.add(r);
    }

    // The loggers' records end at the start. Ovelt takes the PC's zone bias off the seconds
    // and stores the result as wall-clock time; these seconds make that the PC's standard time.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // Standard time leaves daylight saving out; without a valid zone one hour is taken. With 3600
    // the newest record lies 7200 seconds past the start: Ovelt takes 3600 off and the other 3600
    // make it wall-clock time.
    const qint64 standard = zone.isValid() ? zone.standardTimeOffset(m_start) : 3600;
    const qint64 newest = m_start.toSecsSinceEpoch() + 2 * standard;
    for (const auto& s : m_site.subsystems) {
        // The logger number Ovelt asks for: the subsystem in front of the logger's id.
        const int logger = SiteDescription::isSmallFamily(m_site.model) ? 0 : s.number;
        for (const auto& g : s.subgroups) {
            // Subgroups without records are passed over, so the break below ends the search at the
            // first one that has them.
            if (g.trendRecords <= 0)
                continue;
            QList<SimTrendRecord> records;
            for (int i = 0; i < g.trendRecords; ++i) {
                SimTrendRecord r;
                // The last record falls on newest and the others count back from it: with 96
                // records 15 minutes apart, the first lies 95 * 15 * 60 = 85500 seconds earlier.
                r.seconds = quint32(newest - qint64(g.trendRecords - 1 - i) * 60 * g.trendMinutes);
                // Each of the 16 values is a sine of height 5 around its own level, rounded to one
                // decimal, and depends on i and k alone, so a test can predict it. In record 0,
                // value 0 is 20.0 and value 1 is 22 + 4.207, rounded to 26.2.
                for (int k = 0; k < 16; ++k)
                    r.values[std::size_t(k)] = float(
                        std::round((20.0 + 2 * k + 5 * std::sin(i * 0.2 + k)) * 10) / 10);
                records << r;
            }
            m_trend.setRecords(logger, records);
            break; // Ovelt reads the first RP subgroup of a subsystem
        }
    }
}

// Gives the address without a subsystem prefix; addMissing puts the prefix of the connected
// subsystem in front.
QString SiteController::keyLevelFunction(const QString& model)
{
    return SiteDescription::isSmallFamily(model) ? QStringLiteral("I0:00:00")
                                                 : QStringLiteral("SE:00:03");
}

// Appends to the controller's alarm list. Functions are looked up in the site rather than in the
// store, so plain addresses are compared here.
void SiteController::addDirectAlarms(ControllerSim& controller) const
{
    // The controller's seconds are its wall-clock time: the PC's offset goes on top.
    const qint64 local = m_start.toSecsSinceEpoch() + m_start.toLocalTime().offsetFromUtc();
    for (const auto& s : m_site.subsystems) {
        for (const SiteDescription::DirectAlarm& a : s.alarms) {
            SimAlarm alarm;
            alarm.installationFunction = storePrefix(s.number) + QStringLiteral("SE:00:01");
            alarm.installation = QString::number(s.identification);
            // The real subsystem number goes in front here, not the store prefix: for connected
            // subsystem 1 the alarm reads "01AL:00:01" while the store keeps that function under
            // "00".
            alarm.address = a.withSubsystem ? QString::asprintf("%02d", s.number) + a.address : a.address;
            alarm.withSubsystem = a.withSubsystem;
            for (const auto& g : s.subgroups)
                for (const SimFunction& f : g.functions)
                    if (f.address == a.address)
                        alarm.description = f.description.trimmed();
            alarm.rising = a.rising;
            alarm.priority = a.priority;
            alarm.seconds = quint32(local - 60LL * a.minutesAgo);
            controller.alarms().append(alarm);
        }
    }
}

// With subsystem 2 connected, 2 gives "00" and 1 gives "01". Code that reaches the store has to
// build its keys with this, or it misses the connected subsystem's functions.
QString SiteController::storePrefix(int number) const
{
    return number == m_connected ? QStringLiteral("00") : QString::asprintf("%02d", number);
}

// Counts over all subsystems together. The separate order list is needed because the map sorts its
// keys and would lose the order of appearance.
QString SiteController::groupCounts(const SiteDescription::Controller& controller)
{
    QStringList order;
    QMap<QString, int> counts;
    for (const auto& s : controller.subsystems) {
        for (const auto& g : s.subgroups) {
            const QString group = g.code.left(2);
            if (!counts.contains(group))
                order << group;
            ++counts[group];
        }
    }
    QString text;
    // The cap at 99 keeps each entry at two letters and two digits; 120 subgroups of a group show
    // as 99.
    for (const QString& group : order)
        text += group + QString::asprintf("%02d", std::min(counts.value(group), 99));
    return text;
}

// Sorts the subgroup numbers under the index their group has in the model: "ZO:02" puts 2 under
// the index of ZO. Groups the model does not know are left out.
QString SiteController::configurationOf(const SiteDescription::Subsystem& subsystem,
                                        const QString& model)
{
    QMap<int, QList<int>> present;
    for (const auto& g : subsystem.subgroups) {
        const int index = SimAddress::index(model, g.code.left(2));
        if (index >= 0)
            present[index] << g.code.mid(3, 2).toInt();
    }
    if (subsystem.countForm) {
        // The number of subgroups of each group; they run from the group's first number.
        QList<int> counts;
        // Groups without subgroups still need their place, so the list is padded with zeros: one
        // subgroup at index 0 and two at index 3 give 1, 0, 0, 2. The numbers themselves are lost,
        // so 01 and 05 count the same as 01 and 02.
        for (auto it = present.cbegin(); it != present.cend(); ++it) {
            while (counts.size() <= it.key())
                counts << 0;
            counts[it.key()] = int(it.value().size());
        }
        return ConfigurationController::countConfiguration(counts, 1, SiteDescription::isQM5(model));
    }
    return ConfigurationController::bitRecordConfiguration(present, 3,
                                                           SiteDescription::isQM5(model));
}

// Adds a function to the connected subsystem unless the store already has it. It must run after
// fill, so that a function the site describes is kept whole.
void SiteController::addMissing(FunctionStore& store, const QString& address,
                                const QString& description, const QString& value3,
                                const QString& value4) const
{
    const QString key = storePrefix(m_connected) + address;
    if (store.get(key))
        return;
    SimFunction f;
    f.address = key;
    f.description = description;
    f.value3 = value3;
    f.value4 = value4;
    store.set(f);
}

// Puts the functions of all subsystems into the store under their prefixed addresses, then the
// reads that are to fail. Each subgroup ends up with a function 00, either its own or one made
// from its description and module.
void SiteController::fill(FunctionStore& store) const
{
    for (const auto& s : m_site.subsystems) {
        const QString prefix = storePrefix(s.number);
        for (const auto& g : s.subgroups) {
            SimFunction header;
            header.description = g.description;
            header.value3 = g.moduleCode;
            header.value4 = g.moduleVersion;
            bool headerGiven = false;
            // The loop works on a copy, so the site keeps its addresses without a prefix;
            // addDirectAlarms still compares them afterwards.
            for (SimFunction f : g.functions) {
                if (f.address.endsWith(QLatin1String(":00"))) {
                    headerGiven = true;
                    if (f.description.isEmpty())
                        f.description = header.description;
                    if (f.value3.isEmpty())
                        f.value3 = header.value3;
                    if (f.value4.isEmpty())
                        f.value4 = header.value4;
                }
                f.address = prefix + f.address;
                store.set(f);
            }
            if (!headerGiven) {
                header.address = prefix + g.code + QStringLiteral(":00");
                store.set(header);
            }
            for (auto it = g.failingReads.cbegin(); it != g.failingReads.cend(); ++it)
                store.failReads(prefix + g.code + QLatin1Char(':') + it.key(), it.value());
            // The site holds refused functions as numbers, so they are written back with two
            // digits to match the store address: 4 becomes ":04".
            for (int number : g.refused)
                store.failReads(prefix + g.code + QString::asprintf(":%02d", number), -1, 54);
        }
    }
}

// The steps build on each other: fill comes before addMissing, the clock needs the functions
// addMissing adds, and the alarm scan needs values that move has brought up to date.
void SiteController::install(ControllerSim& controller)
{
    controller.setModel(m_site.model);
    controller.setFirmware(m_site.firmware);
    controller.setConnectedSubsystem(m_connected);
    ConsoleOptions& console = controller.console();
    console.password = m_site.password;
    console.passwordPrompt = !m_site.password.isEmpty();
    console.configText = groupCounts(m_site);
    console.shortScreens = SiteDescription::isSmallFamily(m_site.model);

    FunctionStore& store = controller.store();
    fill(store);
    addDirectAlarms(controller);
    // What every controller has and the connect reads.
    addMissing(store, m_keyLevelFunction, QStringLiteral("SLEUTELNIVEAU"), QString(),
               QString::number(m_site.keyLevel));
    addMissing(store, QStringLiteral("KL:00:00"), QStringLiteral("TIJD"), QString(), QString());
    addMissing(store, QStringLiteral("KL:00:01"), QStringLiteral("DATUM"), QString(), QString());
    addMissing(store, QStringLiteral("AL:00:00"), QStringLiteral("ALARM"), QStringLiteral("Geen"),
               QString());
    if (m_site.firmware < QLatin1String("4.50") && !SiteDescription::isQM5(m_site.model)) {
        addMissing(store, QStringLiteral("SE:00:16"), QStringLiteral("LAN ADRES"),
                   QString::number(m_connected), QString());
        addMissing(store, QStringLiteral("SE:00:17"), QStringLiteral("HOOGSTE LAN ADRES"),
                   QStringLiteral("Hoogste"), QString::number(m_site.highestSubsystem()));
    }

    // Starts from an empty list, so installing again does not leave two entries for one field.
    m_moving.clear();
    for (const auto& s : m_site.subsystems) {
        for (const auto& g : s.subgroups) {
            for (const auto& m : g.motions)
                m_moving << Moving{storePrefix(s.number) + m.address, m.field, m.value, {}};
        }
    }
    // The clock runs unless the site gave it values of its own.
    const QString prefix = storePrefix(m_connected);
    // Takes a field for the clock only while it is empty, which covers both the functions added
    // above and a site line that left the value blank.
    const auto clock = [&](const QString& address, QString SimFunction::*field,
                           const char* format) {
        const auto f = store.get(prefix + address);
        if (f && ((*f).*field).isEmpty())
            m_moving << Moving{prefix + address, field, clockValue(format), {}};
    };
    clock(QStringLiteral("KL:00:00"), &SimFunction::value3, "HH:mm");
    clock(QStringLiteral("KL:00:01"), &SimFunction::value3, "dd:MM");
    clock(QStringLiteral("KL:00:01"), &SimFunction::value4, "yyyy");
    // move takes a field that differs from last for one the program wrote, so last has to begin
    // with what the store holds now; left empty, it would stop a filled field at the first move.
    for (Moving& m : m_moving) {
        const auto f = store.get(m.address);
        m.last = f ? (*f).*m.field : QString();
    }
    move(store);

    m_alarms.clear();
    m_alarms.setOwnSubsystem(m_connected);
    for (const QString& address : store.addresses()) {
        const auto f = store.get(address);
        // The alarm function itself closes the list; its "Alarm" is the panels' alarm state.
        if (address.endsWith(QLatin1String("AL:00:00")))
            continue;
        if (f && (f->value3.contains(QLatin1String("Alarm")) || f->value4.contains(QLatin1String("Alarm"))))
            m_alarms.add(address);
    }
}

// Compares before it sets. If last is "12:00" and the store now holds "11:30", the program wrote
// it: the text stays and the entry is dropped. An entry whose function is gone from the store is
// dropped too.
void SiteController::move(FunctionStore& store)
{
    const QDateTime now = platform::Clock::now();
    // Runs backwards so that removing an entry does not shift those still to be visited.
    for (qsizetype i = m_moving.size() - 1; i >= 0; --i) {
        Moving& m = m_moving[i];
        const QString next = m.value.at(now, m_start);
        bool written = false;
        const bool found = store.update(m.address, [&](SimFunction& f) {
            if (f.*m.field != m.last) {
                written = true;
                return;
            }
            f.*m.field = next;
        });
        if (!found || written)
            m_moving.removeAt(i);
        else
            m.last = next;
    }
}

// The codes added to those of the configuration are the ones answerFrame passes to another handler
// or answers itself, apart from 1 and 2. Keep this list and that switch in step.
QList<int> SiteController::requestCodes() const
{
    return m_config.requestCodes() + QList<int>{10, 11, 12, 13, 20, 25, 30};
}

// The address stands in the four bytes from offset 2 and is decoded for the controller's model. It
// is then brought to store form, so that both sides of the comparison are keys; an address that
// does not decode matches nothing.
bool SiteController::isKeyLevelFunction(const QByteArray& payload, ControllerSim& controller) const
{
    const QString wire = SimAddress::text(payload.mid(2, 4), controller.model());
    return !wire.isEmpty() &&
           controller.localAddress(wire) == FunctionStore::key(m_keyLevelFunction);
}

// The payload must hold at least the code byte. Codes the switch does not settle, including 1 and
// 2 for functions other than the key level's, end at the configuration handler.
FrameAnswer SiteController::answerFrame(const QByteArray& payload, ControllerSim& controller)
{
    move(controller.store());
    const int code = static_cast<quint8>(payload.at(0));
    switch (code) {
    case 10:
    case 11:
        return m_history.answerFrame(payload, controller);
    case 12:
        return m_alarms.answerFrame(payload, controller);
    case 13:
    case 25:
        return m_trend.answerFrame(payload, controller);
    case 30:
        return textReply(m_site.networkStatus);
    case 20:
        return m_connect->answerFrame(payload, controller);
    case 1:
    case 2:
        if (isKeyLevelFunction(payload, controller))
            return m_connect->answerFrame(payload, controller);
        break;
    default:
        break;
    }
    return m_config.answerFrame(payload, controller);
}

// No line is left to another handler, so answerConsoleLine has to cope with whatever comes in.
bool SiteController::takesConsoleLine(const QByteArray&) const
{
    return true;
}

// The alarm list is asked first; lines it does not take go to the connect handler.
QByteArray SiteController::answerConsoleLine(const QByteArray& line, ControllerSim& controller)
{
    move(controller.store());
    if (m_alarms.takesConsoleLine(line))
        return m_alarms.answerConsoleLine(line, controller);
    const QByteArray answer = m_connect->answerConsoleLine(line, controller);
    // The end of a session locks the controller again.
    if (line == "PX" && !m_site.password.isEmpty())
        controller.console().passwordPrompt = true;
    return answer;
}

} // namespace sim
