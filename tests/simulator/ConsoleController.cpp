/*
 * Plays the text console of two controller families, one command line at a time. The model picks
 * the dialect: seralo or brixor. An address with '#' selects a function, and later lines write to
 * it or show it again, so m_current, and for brixor also the cursor and the header and input
 * switches, carry over from line to line. Brixor lines are compared with the fixed commands first;
 * what is left is judged by its last character, so the order of the tests matters.
 */
#include "simulator/ConsoleController.h"

#include "platform/Clock.h"
#include "platform/Win1252.h"
#include "simulator/ControllerSim.h"

#include <QDateTime>
#include <algorithm>

namespace sim {
namespace {

// Gives exactly `width` bytes: longer text is cut, shorter text is filled with blanks, which keeps
// the columns of the screens fixed.
QByteArray text(const QString& value, int width)
{
    QByteArray bytes = platform::toWin1252(value.left(width));
    bytes.replace('\xB0', '\xF8'); // the controller's own degree sign
    return bytes.leftJustified(width, ' ');
}

// The 8-character form of an address, without its subsystem.
QString plain(const QString& address)
{
    // "01KL:03:07" gives "KL:03:07", so the same function in two subsystems compares as equal
    // here.
    const QString key = FunctionStore::key(address);
    return key.mid(2);
}

} // namespace

bool ConsoleController::takesConsoleLine(const QByteArray&) const
{
    return true;
}

bool ConsoleController::isLargeLayout(const QString& model)
{
    // The name may stand anywhere in the model text. The result decides the screen layout and
    // whether a written value needs a closing sign.
    for (const char* name : {"QM9B", "QM8C", "QM9A", "QM8A", "QM5A", "QM5B"})
        if (model.contains(QLatin1String(name)))
            return true;
    return false;
}

QByteArray ConsoleController::screenLines(const SimFunction& f, const QString& model, char accepted,
                                          char cursor, bool headers, bool inputs, bool shortScreen)
{
    const bool large = isLargeLayout(model);
    QByteArray line;
    line += accepted;
    line += cursor;
    line += text(plain(f.address), 8) + "  ";
    // Twelve characters precede the description. The large layout adds 20 + 10 + 10 and the small
    // one 10 + 10 + 10 plus ten blanks, so both come to 52.
    if (large) {
        line += text(f.description, 20) + text(f.shown3(), 10) + text(f.shown4(), 10);
    } else {
        line += text(f.description, 10) + text(f.shown3(), 10) + text(f.shown4(), 10);
        if (!shortScreen)
            line += QByteArray(10, ' ');
    }
    // At 42 characters the large layout loses its fourth-line value, while the small one keeps
    // both values. Headers and inputs are left out as well.
    if (shortScreen)
        return line.left(42) + '\r';
    if (large && inputs)
        line += QByteArray(5, ' ') + text(f.input3, 10) + text(f.input4, 8);
    QByteArray out;
    // The header line is as long as the function line: 52 characters, or 75 with the inputs.
    if (large && headers) // a line of the screen's length that starts with a blank
        out += (' ' + text(f.headerLeft, 10) + text(f.headerRight, 10))
                   .leftJustified(line.size(), ' ') +
               '\r';
    return out + line + '\r';
}

std::optional<SimFunction> ConsoleController::function(ControllerSim& controller,
                                                       const QString& address) const
{
    // A version function present in the store goes before the made-up one below.
    if (auto f = controller.store().get(controller.localAddress(address)))
        return f;
    if (plain(address) == QLatin1String("SE:00:00")) {
        // The version function: the firmware on the line the family shows it on.
        SimFunction version;
        version.address = QStringLiteral("SE:00:00");
        version.description = QStringLiteral("Versie");
        // A short screen of the large layout cuts off value4, so the firmware has to go into
        // value3 there.
        if (isLargeLayout(controller.model()) && !controller.console().shortScreens)
            version.value4 = controller.firmware();
        else
            version.value3 = controller.firmware();
        return version;
    }
    return std::nullopt;
}

QByteArray ConsoleController::screen(ControllerSim& controller, char accepted)
{
    const ConsoleOptions& o = controller.console();
    SimFunction f;
    // A current function that is not in the store is still shown, with its address and empty
    // values.
    if (auto found = function(controller, m_current))
        f = *found;
    else
        f.address = m_current;
    QByteArray out =
        screenLines(f, controller.model(), accepted, m_cursor, m_headers, m_inputs, o.shortScreens);
    // The search skips the closing CR and finds the one before the last line, so the blank goes in
    // front of the function line. With a single line nothing is found, and -1 + 1 puts it at the
    // very start.
    if (o.strayBlank)
        out.insert(out.lastIndexOf('\r', out.size() - 2) + 1, ' ');
    return out;
}

QByteArray ConsoleController::ended(const QByteArray& lines, ControllerSim& controller) const
{
    if (!controller.console().linefeedAfterCr)
        return lines;
    QByteArray out = lines;
    out.replace("\r", "\r\n");
    return out;
}

QByteArray ConsoleController::answerConsoleLine(const QByteArray& line, ControllerSim& controller)
{
    if (controller.model() == QLatin1String("Seralo"))
        return seralo(line, controller);
    return ended(brixor(line, controller), controller);
}

QByteArray ConsoleController::brixor(const QByteArray& line, ControllerSim& controller)
{
    ConsoleOptions& o = controller.console();
    const bool large = isLargeLayout(controller.model());
    if (line == "K:") {
        o.linefeedAfterCr = false;
        return {};
    }
    // ENQ shows the first alarm without removing it; only ACK below does that, so repeated ENQs
    // give the same record. NAK means there is none.
    if (line == "\x05") {
        if (controller.alarms().isEmpty())
            return "\x15\r";
        const SimAlarm& a = controller.alarms().first();
        QByteArray record = '\x02' + text(a.address, 10) + ' ' + text(a.description, 20) + ' ' +
                            QByteArray(a.rising ? "1" : "0") + ' ' + QByteArray::number(a.priority);
        return record.leftJustified(51, ' ') + '\r';
    }
    if (line == "\x06") {
        if (!controller.alarms().isEmpty())
            controller.alarms().removeFirst();
        return {};
    }
    if (line == "C:3" || line == "C:4") {
        // The character '3' or '4' itself is kept; it is shown on the screen and decides which
        // value later writes go to.
        m_cursor = line.at(2);
        return screen(controller);
    }
    if (line == "H:" || line == "I:" || line == "F:" || line == "G:") {
        // The small family ignores these switches but still answers with its screen.
        if (large) {
            if (line == "H:" || line == "I:")
                m_headers = line == "H:";
            else
                m_inputs = line == "F:";
        }
        return screen(controller);
    }
    // Has to come before the general "DEF " test, which would answer -20 with '/'.
    if (line == "DEF -20")
        return platform::toWin1252(o.configText) + '\r';
    if (line.startsWith("DEF ")) {
        // Text that is not a number reads as 0 and is accepted.
        const int n = line.mid(4).toInt();
        const bool allowed = n == 0 || n == -1 || n == -7 || n == -666;
        return (allowed ? "0" : "/") + line + '\r';
    }
    if (line.startsWith("COP "))
        return (o.copRefused ? "/" : "0") + line + '\r';
    if (line == "ID")
        return "0Brixor " +
               platform::toWin1252(controller.model() + QLatin1Char(' ') + controller.firmware()) +
               '\r';
    if (line.startsWith("R:")) {
        // A trend page: two lines of 73 characters, channels 1 to 8 and 9 to 16, each after
        // the time, the date and the logger: "hh:mm dd-mm-yy NN" and " %6.1f" per channel.
        // "R:0" shows the newest page, "R:-1" the one before the page shown, "R:1" the one
        // after it (the newest stays the newest); each logger keeps its own page. The pages
        // lie so many minutes apart, the newest at the first page asked for.
        const QList<QByteArray> parts = line.split(':');
        // "R:-1:5" splits into "R", "-1" and "5"; without a third part logger 0 is used.
        const int logger = std::clamp(parts.value(2).toInt(), 0, 99);
        const int step = parts.value(1).toInt();
        int& back = m_trendPagesBack[logger];
        // Subtracting turns a negative step into an older page: from 2 pages back, step -1 leads
        // to 3. The clamp stops at the newest and the oldest page.
        back = step == 0 ? 0 : std::clamp(back - step, 0, ConsoleOptions::kTrendPages - 1);
        // At least one minute, because the period is the divisor below.
        const qint64 period = 60LL * std::max(1, o.trendPageMinutes);
        // Fixed once, so that the pages keep their times while the clock runs on. With 15 minutes,
        // a first request at 10:07 UTC makes 10:00 the newest page.
        if (!m_trendNewest.isValid()) {
            const QDateTime now = platform::Clock::now();
            m_trendNewest = now.addSecs(-(now.toSecsSinceEpoch() % period));
        }
        const QDateTime shown = m_trendNewest.addSecs(-period * back).toLocalTime();
        const QByteArray head = shown.toString(QStringLiteral("HH:mm dd-MM-yy ")).toLatin1() +
                                QByteArray::number(logger).rightJustified(2, '0');
        QByteArray out;
        for (int half = 0; half < 2; ++half) {
            QByteArray page = head;
            for (int k = 0; k < 8; ++k)
                page += ' ' + QByteArray::number(double(o.trendValues[std::size_t(8 * half + k)]), 'f', 1)
                                  .rightJustified(6, ' ');
            out += page + '\r';
        }
        return out;
    }
    if (line.startsWith("PW ")) {
        // The result only sets the mark on the screen.
        const bool right = platform::fromWin1252(line.mid(3)) == o.password;
        return screen(controller, right ? '0' : '/');
    }
    if (line == "PX")
        return screen(controller);
    // A CR alone shows the current function again.
    if (line.isEmpty())
        return screen(controller);
    // These lines change nothing. They are caught here because a lone "#" would otherwise be taken
    // as the selection of an empty address.
    if (line == "#" || line == "E:" || line == "W:" || line == "SP:" || line == "PA:" || line.startsWith("LE:"))
        return screen(controller);
    if (line.startsWith("S:")) {
        // The terminal's function steps: a step of the function number, or a block of ten.
        const QStringList all = controller.store().addresses();
        // A current function that is not in the list gives -1, and the step then counts from the
        // first one.
        qsizetype at = all.indexOf(m_current);
        int step = 0;
        if (line == "S:U")
            step = -10;
        else if (line == "S:D")
            step = 10;
        else {
            const QList<QByteArray> parts = line.mid(2).split(':');
            // The two numbers are added; a line with another number of parts does not move.
            step = parts.size() == 2 ? parts.at(0).toInt() + parts.at(1).toInt() : 0;
        }
        if (!all.isEmpty()) {
            // A step past an end stops there: from index 3, "S:U" leads to 0.
            at = qBound<qsizetype>(0, (at < 0 ? 0 : at) + step, all.size() - 1);
            m_current = all.at(at);
        }
        return screen(controller);
    }
    if (large && (line == "B:1" || line == "B:0")) {
        // The terminal's Page Up and Page Down; the small family takes them as a written value.
        const bool written = controller.store().update(
            m_current, [&](SimFunction& f) { (m_cursor == '3' ? f.blocked3 : f.blocked4) = line == "B:1"; });
        return screen(controller, written ? '0' : '/');
    }
    if (line.endsWith('#')) {
        const QString address = platform::fromWin1252(line.chopped(1));
        if (plain(address) == QLatin1String("SE:00:00") && o.passwordPrompt)
            return "Wachtwoord ?   \r";
        // The read failure is asked for first, and when there is one the function is not looked
        // up. In both cases the answer carries the requested address with '/', and m_current stays
        // as it was, so later writes still go to the function selected before.
        if (controller.store().takeReadFailure(controller.localAddress(address)) != 0 ||
            !function(controller, address)) {
            SimFunction missing;
            missing.address = address;
            return screenLines(missing, controller.model(), '/', m_cursor, false, false,
                               o.shortScreens);
        }
        m_current = controller.localAddress(address);
        return screen(controller);
    }
    // An empty entry on the small family's console changes nothing and shows the screen again.
    if (line.isEmpty() && !large)
        return screen(controller);
    const QChar end = line.isEmpty() ? QChar() : QChar::fromLatin1(line.back());
    // The large family closes a value with a sign, which is dropped here; the small family sends
    // the bare value, so the whole line counts.
    const QString value = platform::fromWin1252(large ? line.chopped(1) : line);
    const bool small = !large && !line.isEmpty();
    bool written = false;
    // "12.5" is a value on the small family; the large one needs "12.5$" and answers a line
    // without a known sign with '/'. On the small family '@' is part of the value too.
    if (end == QLatin1Char('$') || (small && end != QLatin1Char('%'))) {
        written = controller.store().update(m_current, [&](SimFunction& f) {
            // "B:1" blocks the value under the cursor and "B:" with other text unblocks it; the
            // value itself stays unchanged.
            if (value.startsWith(QLatin1String("B:")))
                (m_cursor == '3' ? f.blocked3 : f.blocked4) = value.mid(2) == QLatin1String("1");
            else
                (m_cursor == '3' ? f.value3 : f.value4) = value;
        });
    } else if (end == QLatin1Char('@')) {
        written = controller.store().update(
            m_current, [&](SimFunction& f) {
                (m_cursor == '3' ? f.input3 : f.input4) = SimFunction::writtenInput(value);
            });
    } else if (end == QLatin1Char('%')) {
        // Cut again from the line, because `value` still has the '%' on the small family.
        const QString description = platform::fromWin1252(line.chopped(1));
        written = controller.store().update(m_current,
                                            [&](SimFunction& f) { f.description = description; });
    }
    // '/' also results when the update finds no current function.
    return screen(controller, written ? '0' : '/');
}

QByteArray ConsoleController::seralo(const QByteArray& line, ControllerSim& controller)
{
    if (line == "@@@@@@")
        return "Brixor Seralo\r";
    if (line == "VHY -991")
        return "COM1\r";
    if (line == "ID" && controller.firmware() != QLatin1String("1.00")) {
        // The fields up to the date fill 67 columns; padding to 75 puts the last five digits at a
        // fixed column, 80 characters in all.
        QByteArray id = text(controller.firmware(), 14) + text(QStringLiteral("Brixor Seralo"), 25);
        id += ' ' + text(QStringLiteral("0000012345"), 10) + "   ";
        id += "12:34 05-06-24";
        id = id.leftJustified(75, ' ') + "00017";
        return id + '\r';
    }
    // The value starts at column 42 and is cut at 60 characters but not padded, so the line's
    // length varies. Value4 is not shown.
    const auto lineOf = [&](const SimFunction& f, char accepted) {
        return accepted + QByteArray("3") + text(plain(f.address), 8) + "  " +
               text(f.description, 30) + platform::toWin1252(f.value3.left(60)) + '\r';
    };
    // A Seralo has no version function, and one of version 1.00 no identity line: both show
    // its own function screen.
    if (line == "SE:00:00#" || (line == "ID" && controller.firmware() == QLatin1String("1.00"))) {
        // The current function is shown only if its address starts with "MK"; otherwise the screen
        // has that address and no values. The selection does not change.
        SimFunction shown;
        shown.address = QStringLiteral("MK:00:00");
        if (auto f = controller.store().get(m_current); f && plain(f->address).startsWith(QLatin1String("MK")))
            shown = *f;
        return lineOf(shown, '0');
    }
    if (line.endsWith('#')) {
        const QString address = platform::fromWin1252(line.chopped(1));
        auto f = controller.store().get(address);
        if (!f) {
            // A failed selection keeps m_current, as in the other dialect.
            SimFunction missing;
            missing.address = address;
            return lineOf(missing, '/');
        }
        m_current = FunctionStore::key(address);
        return lineOf(*f, '0');
    }
    if (line.endsWith('$')) {
        const QString value = platform::fromWin1252(line.chopped(1));
        // The write goes on to the common ending, so the answer shows the value as stored.
        controller.store().update(m_current, [&](SimFunction& f) { f.value3 = value; });
    }
    if (auto f = controller.store().get(m_current))
        return lineOf(*f, '0');
    // Without a current function in the store there is no answer.
    return {};
}

} // namespace sim
