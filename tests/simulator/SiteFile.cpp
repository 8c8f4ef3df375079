/*
 * Turns the text of a site file into a SiteDescription and stops at the first mistake with a
 * "file:line: message" text. A Reader takes the lines in order and remembers the section it is in;
 * a header opens a controller, subsystem, subgroup or Seralo, and the keys and function lines
 * after it go to the one opened last. What can only be judged with the whole text at hand, such as
 * shared ports or a connected subsystem that does not exist, waits for finish. parse builds a
 * description of its own and hands it over only when both stages succeed. The lookups that
 * SiteDescription declares are defined here as well.
 */
#include "simulator/SiteFile.h"

#include "simulator/SimAddress.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace sim {
namespace {

// Bounds both the number in [subsystem N] and the connected key.
constexpr int kHighestSubsystem = 96;
// Bounds keylevel as well as the level of an access code; both start at 0.
constexpr int kHighestLevel = 15;

// Upper and lower case are the same. Any other word gives false and leaves the value as it was.
bool yesNo(const QString& text, bool* value)
{
    const QString t = text.toLower();
    if (t == QLatin1String("yes") || t == QLatin1String("1") || t == QLatin1String("true"))
        *value = true;
    else if (t == QLatin1String("no") || t == QLatin1String("0") || t == QLatin1String("false"))
        *value = false;
    else
        return false;
    return true;
}

// Both bounds are allowed values. On failure the target is not written, so the caller's default
// survives.
bool wholeNumber(const QString& text, int low, int high, int* value)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < low || n > high)
        return false;
    *value = n;
    return true;
}

// One pass over the lines, with the section it stands in.
class Reader
{
public:
    // The description is not owned: it is filled in place and must outlive the reader. The start
    // time is used for the first text of moving values.
    Reader(const QString& fileName, SiteDescription* site, const QDateTime& start)
        : m_file(fileName), m_site(site), m_start(start)
    {
    }

    bool line(const QString& raw, int number, QString* error);
    bool finish(QString* error);

private:
    bool section(const QString& header, QString* error);
    bool controllerKey(const QString& key, const QString& value, QString* error);
    bool subsystemKey(const QString& key, const QString& value, QString* error);
    bool subgroupKey(const QString& key, const QString& value, QString* error);
    bool function(const QString& text, QString* error);
    bool seraloKey(const QString& key, const QString& value, QString* error);
    bool seraloFunction(const QString& text, QString* error);
    bool fail(QString* error, const QString& message, int line = 0) const
    {
        *error = QStringLiteral("%1:%2: %3").arg(m_file).arg(line ? line : m_line).arg(message);
        return false;
    }

    // The section being read is the last of its list, so there is no separate pointer to keep. The
    // result points into the list and may no longer hold once another controller is appended.
    SiteDescription::Controller* controller()
    {
        return m_site->controllers.isEmpty() ? nullptr : &m_site->controllers.last();
    }
    // The flag is needed besides the list: after [seralo] the controller still has its subsystems,
    // but none of them is open.
    SiteDescription::Subsystem* subsystem()
    {
        auto* c = controller();
        return c && m_inSubsystem && !c->subsystems.isEmpty() ? &c->subsystems.last() : nullptr;
    }
    // Goes through subsystem(), so a subgroup can only be open inside an open subsystem.
    SiteDescription::Subgroup* subgroup()
    {
        auto* s = subsystem();
        return s && m_inSubgroup && !s->subgroups.isEmpty() ? &s->subgroups.last() : nullptr;
    }

    QString m_file;
    SiteDescription* m_site;
    QDateTime m_start;
    // Also stored in each section as it opens, for messages that finish gives later.
    int m_line = 0;
    bool m_inSubsystem = false;
    bool m_inSubgroup = false;
    // Set by a [seralo] header and cleared by the next header, whatever its kind.
    bool m_inSeralo = false;
};

// The first character decides: "#" or ";" is a comment, "[" a header, a digit a function line, and
// anything else has to be "name = value". A key can therefore not begin with a digit.
bool Reader::line(const QString& raw, int number, QString* error)
{
    // Set before anything can fail, so that messages name this line.
    m_line = number;
    const QString text = raw.trimmed();
    // Comments are recognised only at the start of a line; a "#" after a value belongs to the
    // value.
    if (text.isEmpty() || text.startsWith(QLatin1Char('#')) || text.startsWith(QLatin1Char(';')))
        return true;
    if (text.startsWith(QLatin1Char('['))) {
        if (!text.endsWith(QLatin1Char(']')))
            return fail(error, QStringLiteral("a section header ends with \"]\""));
        // Runs of spaces become one and the outer ones go, so "[ subsystem   3 ]" reaches section
        // as "subsystem 3".
        return section(text.mid(1, text.size() - 2).simplified(), error);
    }
    if (text.at(0).isDigit())
        return m_inSeralo ? seraloFunction(text, error) : function(text, error);
    // The line is split at the first "=", so a value may contain more of them: "summary = A=B"
    // gives the value "A=B". An index below 1 means no "=" or no name in front of it.
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 1)
        return fail(error, QStringLiteral("expected \"name = value\", a function line "
                                          "\"NN | description | ...\" or a [section]"));
    const QString key = text.left(equals).trimmed().toLower();
    const QString value = text.mid(equals + 1).trimmed();
    if (m_inSeralo)
        return seraloKey(key, value, error);
    // The innermost section is asked first, because inside a subgroup the subsystem and the
    // controller are open too. Controller keys therefore have to stand before the controller's
    // first subsystem, and subsystem keys before its first subgroup.
    if (subgroup())
        return subgroupKey(key, value, error);
    if (subsystem())
        return subsystemKey(key, value, error);
    if (controller())
        return controllerKey(key, value, error);
    return fail(error, QStringLiteral("\"%1\" stands before the first [controller NAME]").arg(key));
}

// Opens a new section, or refuses it when it has no parent, has a bad name or repeats an existing
// one. The first word is the kind in either case; the rest is the name, so a controller's name may
// contain spaces.
bool Reader::section(const QString& header, QString* error)
{
    const QString kind = header.section(QLatin1Char(' '), 0, 0).toLower();
    const QString name = header.section(QLatin1Char(' '), 1).trimmed();
    // Cleared before the kind is known, since any header ends a Seralo section.
    m_inSeralo = false;
    if (kind == QLatin1String("seralo")) {
        auto* c = controller();
        if (!c)
            return fail(error, QStringLiteral("[seralo] stands before the first [controller NAME]"));
        if (c->seralo.present)
            return fail(error, QStringLiteral("a second [seralo] in controller \"%1\"").arg(c->name));
        c->seralo.present = true;
        c->seralo.line = m_line;
        // The Seralo belongs to the controller, so the open subsystem is closed; a [subgroup]
        // after it needs a new [subsystem N] first.
        m_inSubsystem = m_inSubgroup = false;
        m_inSeralo = true;
        return true;
    }
    if (kind == QLatin1String("controller")) {
        if (name.isEmpty())
            return fail(error, QStringLiteral("a controller needs a name: [controller NAME]"));
        // The lookup ignores case, so "Hall" and "hall" count as the same name.
        if (m_site->controller(name))
            return fail(error, QStringLiteral("a second controller named \"%1\"").arg(name));
        SiteDescription::Controller c;
        c.name = name;
        c.line = m_line;
        m_site->controllers << c;
        m_inSubsystem = m_inSubgroup = false;
        return true;
    }
    if (kind == QLatin1String("subsystem")) {
        auto* c = controller();
        if (!c)
            return fail(error,
                        QStringLiteral("[subsystem] stands before the first [controller NAME]"));
        SiteDescription::Subsystem s;
        if (!wholeNumber(name, 1, kHighestSubsystem, &s.number))
            return fail(error, QStringLiteral("a subsystem number is 1 to %1: [subsystem N]")
                                   .arg(kHighestSubsystem));
        // Numbers need to be unique within one controller; another controller may use them again.
        if (c->subsystem(s.number))
            return fail(error, QStringLiteral("a second subsystem %1 in controller \"%2\"")
                                   .arg(s.number)
                                   .arg(c->name));
        s.line = m_line;
        c->subsystems << s;
        m_inSubsystem = true;
        m_inSubgroup = false;
        return true;
    }
    if (kind == QLatin1String("subgroup")) {
        auto* s = subsystem();
        if (!s)
            return fail(error, QStringLiteral("[subgroup] stands outside a [subsystem N]"));
        // Brought to capitals before the check, so "kl:00" is accepted and stored as "KL:00".
        const QString code = name.toUpper();
        // Other code cuts the code by position, two characters of group and two digits after the
        // colon, and relies on this form.
        if (!QRegularExpression(QStringLiteral("^[A-Z][A-Z0-9]:\\d\\d$")).match(code).hasMatch())
            return fail(error, QStringLiteral("a subgroup is a group and a two-digit number: "
                                              "[subgroup KL:00]"));
        for (const auto& g : s->subgroups) {
            if (g.code == code)
                return fail(error, QStringLiteral("a second subgroup %1 in subsystem %2")
                                       .arg(code)
                                       .arg(s->number));
        }
        SiteDescription::Subgroup g;
        g.code = code;
        g.line = m_line;
        s->subgroups << g;
        m_inSubgroup = true;
        return true;
    }
    return fail(
        error,
        QStringLiteral("unknown section [%1] (controller, subsystem, subgroup or seralo)").arg(header));
}

// line() calls this only when a controller is open, so the pointer is not checked again. A key
// given twice replaces its earlier value.
bool Reader::controllerKey(const QString& key, const QString& value, QString* error)
{
    auto& c = *controller();
    int n = 0;
    if (key == QLatin1String("model")) {
        if (value.isEmpty())
            return fail(error, QStringLiteral("model needs a value, e.g. QM8A"));
        // The family checks compare with capitals, so the model is stored in capitals.
        c.model = value.toUpper();
    } else if (key == QLatin1String("firmware")) {
        // The fixed form D.DD is what lets SiteController compare versions as text; "10.00" would
        // sort before "5.00".
        if (!QRegularExpression(QStringLiteral("^\\d\\.\\d\\d$")).match(value).hasMatch())
            return fail(error, QStringLiteral("firmware is a version such as 5.00"));
        c.firmware = value;
    } else if (key == QLatin1String("tcp")) {
        if (!wholeNumber(value, 0, 65535, &n))
            return fail(error, QStringLiteral("tcp is a port number 0 to 65535"));
        // A controller has one line, so tcp and pty clear each other and the later key wins.
        c.tcpPort = static_cast<quint16>(n);
        c.ptyLink.clear();
    } else if (key == QLatin1String("pty")) {
        if (value.isEmpty())
            return fail(error, QStringLiteral("pty is the path of a link to the terminal"));
        c.tcpPort.reset();
        c.ptyLink = value;
    } else if (key == QLatin1String("modem")) {
        if (!yesNo(value, &c.modem))
            return fail(error, QStringLiteral("modem is yes or no"));
    } else if (key == QLatin1String("password")) {
        if (value.size() > 10)
            return fail(error, QStringLiteral("a password has at most 10 characters"));
        c.password = value;
    } else if (key == QLatin1String("keylevel")) {
        if (!wholeNumber(value, 0, kHighestLevel, &c.keyLevel))
            return fail(error, QStringLiteral("keylevel is 0 to %1").arg(kHighestLevel));
    } else if (key == QLatin1String("accesscode")) {
        // The level is the map's key, so a second code for the same level replaces the first.
        const QStringList words = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() != 2 || !wholeNumber(words[0], 0, kHighestLevel, &n) ||
            !QRegularExpression(QStringLiteral("^\\d{1,6}$")).match(words[1]).hasMatch())
            return fail(error, QStringLiteral("accesscode is a level 0 to %1 and a code of one to "
                                              "six digits: accesscode = 10 4010")
                                   .arg(kHighestLevel));
        c.accessCodes.insert(n, words[1]);
    } else if (key == QLatin1String("connected")) {
        // Only the range is checked here, because the subsystems come later in the text; finish
        // checks that the number exists.
        if (!wholeNumber(value, 1, kHighestSubsystem, &c.connected))
            return fail(error, QStringLiteral("connected is a subsystem number"));
    } else if (key == QLatin1String("summary")) {
        // Setting it counts even with nothing after the "=": the summary is then empty rather than
        // made from the subgroups.
        c.summary = value;
    } else if (key == QLatin1String("netstatus")) {
        // The panel reads 20 characters of description and 4 of value.
        if (value.size() != 24)
            return fail(error, QStringLiteral("netstatus is 20 characters of description and 4 "
                                              "of value"));
        c.networkStatus = value;
    } else if (key == QLatin1String("subtype")) {
        c.subType = value;
    } else {
        return fail(error, QStringLiteral("unknown controller key \"%1\"").arg(key));
    }
    return true;
}

// Like controllerKey, this relies on line() having found an open subsystem. Model and firmware
// stay empty when not given, which means the controller's own.
bool Reader::subsystemKey(const QString& key, const QString& value, QString* error)
{
    auto& s = *subsystem();
    if (key == QLatin1String("model")) {
        s.model = value.toUpper();
    } else if (key == QLatin1String("firmware")) {
        s.firmware = value;
    } else if (key == QLatin1String("project")) {
        s.project = value;
    } else if (key == QLatin1String("identification")) {
        // Kept as a number, so leading zeros are lost; up to ten digits may be more than an int
        // can hold.
        bool ok = false;
        s.identification = value.toLong(&ok);
        if (!ok || s.identification < 0 || s.identification > 9999999999L)
            return fail(error, QStringLiteral("identification is a number of up to ten digits"));
    } else if (key == QLatin1String("startups")) {
        if (!wholeNumber(value, 0, 99999, &s.startUps))
            return fail(error, QStringLiteral("startups is 0 to 99999"));
    } else if (key == QLatin1String("ram")) {
        s.freeRam = value;
    } else if (key == QLatin1String("eeprom")) {
        s.freeEeprom = value;
    } else if (key == QLatin1String("baudrate")) {
        bool number = false;
        // toInt gives 0 for text that is not a number, so the test for a positive value refuses
        // that as well. The text itself is stored, not the number.
        if (value.size() > 6 || value.toInt(&number) <= 0 || !number)
            return fail(error, QStringLiteral("baudrate is a number of up to six digits"));
        s.baudRate = value;
    } else if (key == QLatin1String("lanrole")) {
        if (value != QLatin1String("M") && value != QLatin1String("S") && !value.isEmpty())
            return fail(error, QStringLiteral("lanrole is M (master) or S (slave)"));
        s.lanRole = value;
    } else if (key == QLatin1String("active")) {
        if (!yesNo(value, &s.active))
            return fail(error, QStringLiteral("active is yes or no"));
    } else if (key == QLatin1String("configuration")) {
        // A given text replaces the one made from the subgroups, and configform then has no
        // effect.
        s.configuration = value;
    } else if (key == QLatin1String("configform")) {
        if (value != QLatin1String("bits") && value != QLatin1String("counts"))
            return fail(error, QStringLiteral("configform is bits or counts"));
        s.countForm = value == QLatin1String("counts");
    } else if (key == QLatin1String("history")) {
        // Four words: "90 + 1 AL:00:01" is an edge that came 90 minutes before the start with
        // priority 1. The limit of 5256000 minutes is 3650 days.
        const QStringList words = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        SiteDescription::HistoryEntry h;
        if (words.size() != 4 || !wholeNumber(words[0], 0, 5256000, &h.minutesAgo)
            || (words[1] != QLatin1String("+") && words[1] != QLatin1String("-"))
            || !wholeNumber(words[2], 0, 9, &h.priority) || words[3].size() != 8)
            return fail(error, QStringLiteral("history is the minutes before the start, + (came) or - (went), "
                                              "the priority 0 to 9 and the address: history = 90 + 1 AL:00:01"));
        h.rising = words[1] == QLatin1String("+");
        h.address = words[3].toUpper();
        s.history << h;
    } else if (key == QLatin1String("alarm")) {
        // As history, with an optional fifth word. Four words leave the subsystem number in the
        // alarm's address, "nosubsystem" takes it out.
        const QStringList words = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        SiteDescription::DirectAlarm a;
        if ((words.size() != 4 && words.size() != 5) || !wholeNumber(words[0], 0, 5256000, &a.minutesAgo)
            || (words[1] != QLatin1String("+") && words[1] != QLatin1String("-"))
            || !wholeNumber(words[2], 0, 9, &a.priority) || words[3].size() != 8
            || (words.size() == 5 && words[4] != QLatin1String("nosubsystem")))
            return fail(error, QStringLiteral("alarm is the minutes before the start, + (came) or - (went), the "
                                              "priority 0 to 9, the address and optionally nosubsystem: "
                                              "alarm = 5 + 2 AL:00:01"));
        a.rising = words[1] == QLatin1String("+");
        a.address = words[3].toUpper();
        a.withSubsystem = words.size() == 4;
        s.alarms << a;
    } else {
        return fail(error, QStringLiteral("unknown subsystem key \"%1\"").arg(key));
    }
    return true;
}

// The values of module and description are meant for function 00; SiteController puts them in
// where the function's own line leaves gaps.
bool Reader::subgroupKey(const QString& key, const QString& value, QString* error)
{
    auto& g = *subgroup();
    if (key == QLatin1String("description")) {
        g.description = value;
    } else if (key == QLatin1String("module")) {
        // Exactly two words, so neither the code nor the version can contain a space.
        const QStringList words = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() != 2)
            return fail(error,
                        QStringLiteral("module is a code and a version: module = KLOK 1.00"));
        g.moduleCode = words[0];
        g.moduleVersion = words[1];
    } else if (key == QLatin1String("trend")) {
        const QStringList words = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!g.code.startsWith(QLatin1String("RP")))
            return fail(error, QStringLiteral("trend records belong to an RP subgroup"));
        if (words.size() != 2 || !wholeNumber(words[0], 1, 10000, &g.trendRecords) ||
            !wholeNumber(words[1], 1, 1440, &g.trendMinutes))
            return fail(error, QStringLiteral("trend is a number of records (1 to 10000) and the "
                                              "minutes between them (1 to 1440): trend = 96 15"));
    } else if (key == QLatin1String("fails")) {
        // The number must have two digits because it is kept as text and later becomes the end of
        // a store address; "1" would give ":1" and match no function. "01 3" lets the first three
        // reads of function 01 fail.
        const QStringList words = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        int number = 0;
        // "always" skips the number check and leaves -1, which stands for every read.
        int times = -1;
        if (words.size() != 2 || words[0].size() != 2 || !wholeNumber(words[0], 0, 99, &number) ||
            (words[1] != QLatin1String("always") && !wholeNumber(words[1], 1, 100000, &times)))
            return fail(error, QStringLiteral("fails is a two-digit function number and how many "
                                              "reads fail (1 to 100000, or always): fails = 01 3"));
        g.failingReads.insert(words[0], times);
    } else if (key == QLatin1String("refused")) {
        // Kept as a number here, unlike the keys of failingReads; SiteController writes it with
        // two digits again.
        int number = 0;
        if (value.size() != 2 || !wholeNumber(value, 0, 99, &number))
            return fail(error, QStringLiteral("refused is a two-digit function number: refused = 04"));
        g.refused << number;
    } else {
        return fail(error, QStringLiteral("unknown subgroup key \"%1\"").arg(key));
    }
    return true;
}

// Splits a line such as "01 | Temperature | 21.5" at the bars: the number completes the address
// and the other fields go to the function in a fixed order. Fields left off at the end stay empty.
bool Reader::function(const QString& text, QString* error)
{
    auto* g = subgroup();
    if (!g)
        return fail(error, QStringLiteral("a function line stands outside a [subgroup GG:NN]"));
    const QStringList fields = text.split(QLatin1Char('|'));
    if (fields.size() > 8)
        return fail(error, QStringLiteral("a function has at most 8 fields: number, description, "
                                          "line 3, line 4, input 3, input 4, header left, "
                                          "header right"));
    int number = 0;
    const QString digits = fields[0].trimmed();
    if (digits.size() != 2 || !wholeNumber(digits, 0, 99, &number))
        return fail(error, QStringLiteral("a function line starts with its two-digit number"));
    SimFunction f;
    f.address = g->code + QStringLiteral(":") + digits;
    // Function numbers need to be unique within the subgroup; the same number elsewhere has
    // another address.
    for (const auto& known : g->functions) {
        if (known.address == f.address)
            return fail(error, QStringLiteral("a second function %1").arg(f.address));
    }
    // The place in this table is the place in the line: field 1 goes to order[0], field 7 to
    // order[6]. The limit of 8 fields above keeps the index inside the table, so the two must
    // change together.
    QString SimFunction::*const order[] = {&SimFunction::description, &SimFunction::value3,
                                           &SimFunction::value4,      &SimFunction::input3,
                                           &SimFunction::input4,      &SimFunction::headerLeft,
                                           &SimFunction::headerRight};
    for (qsizetype i = 1; i < fields.size(); ++i) {
        QString value = fields[i].trimmed();
        QString SimFunction::*field = order[i - 1];
        const bool movable = field == &SimFunction::value3 || field == &SimFunction::value4;
        // A doubled "@" stands for a plain one and has to be tested first: "@@home" is stored as
        // "@home" and does not move.
        if (value.startsWith(QLatin1String("@@"))) {
            value.remove(0, 1);
        } else if (value.startsWith(QLatin1Char('@'))) {
            if (!movable)
                return fail(error, QStringLiteral("only the values of lines 3 and 4 can move"));
            SiteDescription::Motion m;
            QString why;
            if (!MovingValue::parse(value.mid(1), &m.value, &why))
                return fail(error, why);
            m.address = f.address;
            m.field = field;
            // The function gets the text the value has at the start, as if no time had passed.
            // SiteController takes this text as the last one it set, and moves on from there.
            value = m.value.at(m_start, m_start);
            g->motions << m;
        }
        f.*field = value;
    }
    g->functions << f;
    return true;
}

// A Seralo section is opened only with a controller present, so the controller pointer needs no
// check.
bool Reader::seraloKey(const QString& key, const QString& value, QString* error)
{
    if (key != QLatin1String("password"))
        return fail(error, QStringLiteral("unknown seralo key \"%1\"").arg(key));
    if (value.size() > 10)
        return fail(error, QStringLiteral("a password has at most 10 characters"));
    controller()->seralo.password = value;
    return true;
}

// Only the number is required: value() gives an empty text for a missing description or value.
// "00:01 | Name | 5" is stored as MK:00:01, Name and 5.
bool Reader::seraloFunction(const QString& text, QString* error)
{
    const QStringList fields = text.split(QLatin1Char('|'));
    const QString number = fields[0].trimmed();
    if (fields.size() > 3
        || !QRegularExpression(QStringLiteral("^0[0-8]:(\\d\\d)$")).match(number).hasMatch()
        || number.mid(3).toInt() > 98)
        return fail(error, QStringLiteral("a Seralo function is \"GG:FF | description | value\", "
                                          "group 00 to 08, function 00 to 98"));
    const QString address = QStringLiteral("MK:") + number;
    auto& functions = controller()->seralo.functions;
    for (const auto& known : functions)
        if (known.first() == address)
            return fail(error, QStringLiteral("a second Seralo function %1").arg(address));
    functions << QStringList{address, fields.value(1).trimmed(), fields.value(2).trimmed()};
    return true;
}

// Runs once after the last line and makes the checks that need whole controllers. It also changes
// the description, since a controller without subsystems gets one here.
bool Reader::finish(QString* error)
{
    if (m_site->controllers.isEmpty())
        return fail(error, QStringLiteral("no [controller NAME] in the site"), 1);
    QSet<int> ports;
    for (auto& c : m_site->controllers) {
        // The default subsystem has number 1. It has to be added before the check of connected
        // below, so that "connected = 1" is valid without a [subsystem] section, while "connected
        // = 2" is not.
        if (c.subsystems.isEmpty()) {
            SiteDescription::Subsystem s;
            s.line = c.line;
            c.subsystems << s;
        }
        // Port 0 asks for a free port, so any number of controllers may have it; other ports must
        // differ.
        if (c.tcpPort && *c.tcpPort != 0) {
            if (ports.contains(*c.tcpPort))
                return fail(error,
                            QStringLiteral("a second controller on tcp port %1").arg(*c.tcpPort),
                            c.line);
            ports.insert(*c.tcpPort);
        }
        // 0 means the site did not choose, and connectedSubsystem then takes the lowest.
        if (c.connected && !c.subsystem(c.connected))
            return fail(error,
                        QStringLiteral("controller \"%1\" is connected to subsystem %2, "
                                       "which it does not have")
                            .arg(c.name)
                            .arg(c.connected),
                        c.line);
        // The message points at the second subsystem, the first one that is too many.
        if (SiteDescription::isSmallFamily(c.model) && c.subsystems.size() > 1)
            return fail(error, QStringLiteral("a %1 has one subsystem").arg(c.model),
                        c.subsystems.at(1).line);
        for (const auto& s : c.subsystems) {
            // A subsystem with a model of its own is checked against that model's groups, not the
            // controller's.
            const QString model = s.model.isEmpty() ? c.model : s.model;
            for (const auto& g : s.subgroups) {
                // The small family is reached on the console, by the group's letters alone.
                if (!SiteDescription::isSmallFamily(model) &&
                    SimAddress::index(model, g.code.left(2)) < 0)
                    return fail(error,
                                QStringLiteral("a %1 has no group %2").arg(model, g.code.left(2)),
                                g.line);
                // Ovelt's configuration fetch looks for subgroup 00 in these groups only.
                if (!SiteDescription::isSmallFamily(model) && !SiteDescription::isQM5(model) &&
                    g.code.endsWith(QLatin1String(":00")) &&
                    !QStringList{"KL", "AL", "SE", "AI"}.contains(g.code.left(2)))
                    return fail(error,
                                QStringLiteral("a %1 numbers the subgroups of %2 from 01")
                                    .arg(model, g.code.left(2)),
                                g.line);
            }
        }
    }
    return true;
}

} // namespace

// A number from the site wins; otherwise subsystems 4 and 2 give 2. Numbers start at 1, so 0 can
// mark that none has been seen, and without subsystems the answer is 1.
int SiteDescription::Controller::connectedSubsystem() const
{
    if (connected > 0)
        return connected;
    int lowest = 0;
    for (const auto& s : subsystems)
        lowest = lowest == 0 ? s.number : std::min(lowest, s.number);
    return lowest == 0 ? 1 : lowest;
}

// Starts from 1, so it gives a usable number even before there are subsystems.
int SiteDescription::Controller::highestSubsystem() const
{
    int highest = 1;
    for (const auto& s : subsystems)
        highest = std::max(highest, s.number);
    return highest;
}

// Gives null for an unknown number. The pointer leads into the list and must not be kept across a
// change to it.
const SiteDescription::Subsystem* SiteDescription::Controller::subsystem(int number) const
{
    for (const auto& s : subsystems) {
        if (s.number == number)
            return &s;
    }
    return nullptr;
}

// Ignores case, which is also what makes section refuse names that differ only in capitals.
const SiteDescription::Controller* SiteDescription::controller(const QString& name) const
{
    for (const auto& c : controllers) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

// The file is read as UTF-8. If it cannot be opened, the error holds the path and the reason, and
// the description stays as it was.
bool SiteFile::read(const QString& path, SiteDescription* site, QString* error,
                    const QDateTime& start)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return parse(QString::fromUtf8(file.readAll()), path, site, error, start);
}

bool SiteFile::parse(const QString& text, const QString& fileName, SiteDescription* site,
                     QString* error, const QDateTime& start)
{
    // Filled in place of the caller's description, so after an error the caller still has its old
    // one.
    SiteDescription read;
    Reader reader(fileName, &read, start);
    // A carriage return before the line break stays on the line here and goes when Reader::line
    // trims it. Empty lines are kept, so the numbers in messages match the text.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!reader.line(lines[i], static_cast<int>(i + 1), error))
            return false;
    }
    if (!reader.finish(error))
        return false;
    *site = read;
    return true;
}

} // namespace sim
