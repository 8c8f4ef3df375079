/*
 * Switches to a Seralo, reads its identity line, sets its clock if the operator agrees, and then
 * either puts the line through to the controller or takes the Seralo as the end point. The clock
 * path has a fixed order: states 22 to 26 raise the key level, write the time, the date if it
 * differs and the weekday, and set the level back. Identity retries and password questions share
 * m_RetryCount, which is therefore cleared before the first question.
 */
#include "link/ConnectSeraloSteps.h"

#include "datastore/Orvelix_db.h"
#include "link/ConnectContext.h"
#include "link/ControllerCommand.h"
#include "link/FunctionRecord.h"
#include "link/KeyLevelCodeTable.h"
#include "link/TextNumber.h"
#include "link/TwoDigitYear.h"
#include "link/comm.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

using namespace platform;

namespace {

const QString kShown = QStringLiteral("dd-MM-yy HH:mm");
const QString kAccessFunction = QStringLiteral("MK:00:07");
const QString kTimeFunction = QStringLiteral("MK:00:13");
const QString kDateFunction = QStringLiteral("MK:00:14");
const QString kWeekdayFunction = QStringLiteral("MK:00:15");

// A field of the identity line, its leading blanks removed.
QString field(const QString& line, int from, int to)
{
    // Both ends are included, so 0 to 4 means five columns. A short line gives what it has,
    // possibly nothing.
    QString f = line.mid(from, to - from + 1);
    while (f.startsWith(QLatin1Char(' ')))
        f.remove(0, 1);
    return f;
}

// The flag is only ever cleared here, so one flag covers several calls in a row. A line that ends
// inside the field fails, where field() would return the shorter text.
int number(const QString& line, int from, int to, bool* ok)
{
    const QString f = line.mid(from, to - from + 1);
    if (f.size() != to - from + 1) {
        *ok = false;
        return 0;
    }
    for (const QChar ch : f) {
        if (!ch.isDigit())
            *ok = false;
    }
    return f.toInt();
}

} // namespace

NextStep ConnectSeraloSteps::Step(int state, ConnectContext& c)
{
    switch (state) {
    case 20:
        return switchOver(c);
    case 21:
        return identity(c);
    case 22:
        c.ShowStatus(kSettingClock);
        // The key level is raised before the clock is written, and set back afterwards.
        return writeAccessCode(c, KeyLevelCodeTable::kConnectLevel, 23, 25 + 750);
    case 23:
        return write(c, kTimeFunction, Clock::now().toString(QStringLiteral("HH:mm")),
                     c.m_DateDiffers ? 24 : 25);
    case 24:
        return write(c, kDateFunction, Clock::now().toString(QStringLiteral("dd-MM-yy")), 25);
    case 25: {
        // Qt counts Monday as 1 and Sunday as 7; the remainder keeps 1 to 6 and makes Sunday 0.
        const NextStep next = write(c, kWeekdayFunction,
                                    QString::number(Clock::now().date().dayOfWeek() % 7), 26);
        // Another next state means that the write failed, and then no clock change is logged.
        if (next.next == 26)
            c.Log(c.m_DateDiffers ? kTimeAndDateSet : kTimeSet);
        return next;
    }
    case 26:
        return writeAccessCode(c, 0, ConnectContext::kSeraloEnd, 25 + 100);
    default:
        return end(c);
    }
}

QDateTime ConnectSeraloSteps::IdentityTime(const QString& line)
{
    bool ok = true;
    const int hour = number(line, 53, 54, &ok);
    const int minute = number(line, 56, 57, &ok);
    const int day = number(line, 59, 60, &ok);
    const int month = number(line, 62, 63, &ok);
    const int year = number(line, 65, 66, &ok);
    // Hour and minute are tested here; day and month are left to QDate, which rejects a date such
    // as 31 February.
    if (!ok || hour > 23 || minute > 59)
        return {};
    const QDate date(TwoDigitYear::Full(year), month, day);
    if (!date.isValid())
        return {};
    return QDateTime(date, QTime(hour, minute, 0));
}

NextStep ConnectSeraloSteps::switchOver(ConnectContext& c)
{
    c.ShowStatus(kSwitching);
    unsigned id = 0;
    if (c.link.SendAndExpect(QByteArrayLiteral("@@@@@@"), QStringLiteral("Seralo"), &id)) {
        c.m_RetryCount = 0;
        return NextStep::To(ConnectContext::kSeraloIdentity);
    }
    // No Seralo answered: one that was never confirmed is no longer assumed in front.
    auto& inst = c.Installation();
    if (inst.m_TypeModemKiezer == LoadString(kSeraloText) && inst.m_SorvaneVersie.isEmpty()) {
        inst.m_TypeModemKiezer = LoadString(kNoneText);
        inst.m_SorvaneVersie.clear();
    }
    return NextStep::To(ConnectContext::kReadVersion);
}

NextStep ConnectSeraloSteps::identity(ConnectContext& c)
{
    c.ShowStatus(kReadingIdentity);
    c.m_SeraloName.clear();
    c.m_SeraloIdNumber.clear();
    c.m_ErrorId = ConnectContext::kNoMessage;
    // From here on ConnectPasswordSteps uses the Seralo's password field, until end() puts the
    // line through.
    c.SeraloMode() = 1;
    c.m_SeraloTried = true;
    QString line;
    unsigned id = 0;
    if (c.link.ReadIdentity(&line, &id)) {
        if (id == comm::kSeraloVersion100) {
            // That Seralo has no identity line: its screen must come twice.
            if (c.m_RetryCount > 0) {
                c.m_SeraloVersion = QStringLiteral("1.00");
                c.m_SeraloName = LoadString(kBrixorText) + QStringLiteral(" Seralo");
                return NextStep::To(ConnectContext::kSeraloEnd);
            }
            ++c.m_RetryCount;
            return NextStep::To(ConnectContext::kSeraloIdentity);
        }
        return compareClock(c, line);
    }
    if (id == comm::kSeraloPassword) {
        c.m_ErrorId = id;
        // The stored password is tried once; a Seralo that still asks after it, or after a
        // typed one, has refused it, and the questions count up to their limit.
        if (!m_storedPasswordSent && !c.Installation().m_SorvaneWachtwoord.isEmpty()) {
            m_storedPasswordSent = true;
            return NextStep::To(ConnectContext::kSendPassword);
        }
        // Identity retries may have used the same counter. Clearing it before the first question
        // gives the operator the full number, and m_asked keeps later refusals from clearing it
        // again.
        if (!m_asked) {
            m_asked = true;
            c.m_RetryCount = 0;
        }
        return NextStep::To(ConnectContext::kAskPassword);
    }
    // With the counter at 0 and Retries() at 3, the identity is read four times before the
    // failure.
    if (c.m_RetryCount >= c.Retries())
        return c.Fail(id, ConnectContext::kShutdown);
    ++c.m_RetryCount;
    return NextStep::To(ConnectContext::kSeraloIdentity);
}

NextStep ConnectSeraloSteps::compareClock(ConnectContext& c, const QString& line)
{
    // A version shorter than its five columns keeps no blank after it.
    c.m_SeraloVersion = field(line, 0, 4).trimmed();
    c.m_SeraloName = field(line, 14, 38).trimmed();
    c.m_SeraloIdNumber = field(line, 40, 49);
    c.m_SeraloStartups = field(line, 75, 79);
    c.m_ClockHour = TextNumber::decimalAt(line, 53, 2);
    c.m_ClockMinute = TextNumber::decimalAt(line, 56, 2);
    if (!c.ClockCheck())
        return NextStep::To(ConnectContext::kSeraloEnd);
    const QDateTime seralo = IdentityTime(line);
    // A clock that shows no valid time is left alone.
    if (!seralo.isValid())
        return NextStep::To(ConnectContext::kSeraloEnd);
    const QDateTime pc = Clock::now();
    // Whole minutes, rounded down: 5 minutes 59 seconds counts as 5 and passes a limit of 5. The
    // identity line gives no seconds, so IdentityTime() takes them as 0.
    const qint64 minutes = qAbs(seralo.secsTo(pc)) / 60;
    if (minutes <= c.MaxClockDeviation())
        return NextStep::To(ConnectContext::kSeraloEnd);
    c.Log(kDifference, static_cast<int>(minutes));
    const QString question = FormatString(kQuestion, {seralo.toString(kShown), pc.toString(kShown)});
    if (MessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return NextStep::To(ConnectContext::kSeraloEnd);
    // Steers the states that follow: with equal dates state 23 goes straight to 25, and the log
    // entry is the one for the time alone.
    c.m_DateDiffers = seralo.date() != pc.date();
    return NextStep::To(22);
}

NextStep ConnectSeraloSteps::write(ConnectContext& c, const QString& function,
                                   const QString& value, int next, int intervalMs)
{
    FunctionRecord record;
    record.FUNCTIE = function;
    record.INV_3 = value;
    unsigned id = 0;
    if (!c.link.TransactSeralo(MK_WRITE_M_RET, 0, &record, c.Retries(), &id)) {
        c.SetMessageText1(function);
        return c.Fail(id, ConnectContext::kShutdown);
    }
    return NextStep::To(next, intervalMs);
}

NextStep ConnectSeraloSteps::writeAccessCode(ConnectContext& c, int level, int next,
                                             int intervalMs)
{
    // Without a code for the level nothing is written; in state 22 that ends the procedure before
    // the clock has been touched.
    const auto code = KeyLevelCodeTable().ValueThatSets(level);
    if (!code) {
        c.m_MessageNumber = level;
        return c.Fail(KeyLevelCodeTable::kCodeMissing, ConnectContext::kShutdown);
    }
    return write(c, kAccessFunction, *code, next, intervalMs);
}

NextStep ConnectSeraloSteps::end(ConnectContext& c)
{
    auto& inst = c.Installation();
    const QString seralo = LoadString(kSeraloText);
    // The line is put through when the controller's version was read before, which shows that a
    // controller is there, or when the Seralo mode is off. Otherwise the Seralo itself is what was
    // connected to, and its own version becomes that of the installation.
    if (c.m_VersionRead || !c.SeraloMode()) {
        c.SeraloMode() = 0;
        c.ShowStatus(kTransparent);
        unsigned id = 0;
        if (!c.link.SendAndExpect(QByteArrayLiteral("VHY -991\r"), QStringLiteral("COM1"), &id))
            return c.Fail(id, ConnectContext::kShutdown);
        inst.m_TypeModemKiezer = seralo;
        inst.m_SorvaneVersie = c.m_SeraloVersion;
        return NextStep::To(ConnectContext::kReadVersion);
    }
    inst.m_Brix_type = seralo;
    inst.m_Versie = c.m_SeraloVersion;
    inst.m_TypeModemKiezer = seralo;
    if (c.members.linkStartTime)
        *c.members.linkStartTime = Clock::now();
    // Success follows directly, without the log-on states that compare the stored configuration,
    // so the state is set to 2 here.
    c.LinkState() = 2;
    return NextStep::To(ConnectContext::kSuccess);
}
