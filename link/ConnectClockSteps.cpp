/*
 * Runs the clock and alarm part of connecting as a chain of states: Step picks one handler, which
 * makes at most one request and names the next state. The path reads the time, then the date,
 * compares both with the PC and, if the operator agrees, writes the time, the date when it
 * differs, and a confirmation. What one handler learns for a later one, such as the hour, minute
 * and date flag, is kept in the ConnectContext. A failed read ends in shutdown, while a failed
 * write is logged and the chain goes on to the alarm check.
 */
#include "link/ConnectClockSteps.h"

#include "datastore/Orvelix_db.h"
#include "link/ConnectContext.h"
#include "link/ControllerCommand.h"
#include "link/FieldMask.h"
#include "link/FirmwareVersion.h"
#include "link/FunctionRecord.h"
#include "link/ModelFamily.h"
#include "link/TextNumber.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

using namespace platform;

namespace {

const QString kTimeFunction = QStringLiteral("KL:00:00");
const QString kDateFunction = QStringLiteral("KL:00:01");
const QString kAlarmFunction = QStringLiteral("AL:00:00");
const QString kShown = QStringLiteral("dd-MM-yy HH:mm");

// The PC's time, to the minute as the controller keeps it.
QDateTime pcNow()
{
    return Clock::now();
}

} // namespace

QDateTime ConnectClockSteps::ControllerTime(int hour, int minute, const QString& dayMonth,
                                            const QString& year)
{
    // An unreadable time arrives here as hour -1 and gives an invalid result, as does a date text
    // of the wrong length.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || dayMonth.size() != 5
        || year.size() != 4)
        return {};
    // Day and month stand around one separator, which is not looked at: "05:03" with "2024" is 5
    // March 2024.
    const int day = TextNumber::decimalAt(dayMonth, 0, 2);
    const int month = TextNumber::decimalAt(dayMonth, 3, 2);
    const int y = TextNumber::decimal(year);
    if (day < 1 || day > 31 || month < 1 || month > 12 || y < 1990 || y > 2035)
        return {};
    const QDate date(y, month, day);
    // The range tests let 31 April through; the calendar check stops it.
    if (!date.isValid())
        return {};
    return QDateTime(date, QTime(hour, minute, 0));
}

bool ConnectClockSteps::IsAlarm(const QString& value)
{
    const QString v = value.trimmed();
    if (v.isEmpty())
        return false;
    const QStringList words = LoadString(kAlarmWords).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The whole trimmed value must equal one of the words, case included; a word inside a longer
    // text does not count.
    return words.contains(v);
}

NextStep ConnectClockSteps::Step(int state, ConnectContext& c)
{
    switch (state) {
    case 58:
        return readTime(c);
    case 59:
        return readDateAndCompare(c);
    case 61:
        return writeTime(c);
    case 62:
        return writeDate(c);
    case 64:
        return confirmClock(c);
    // Every other state number leads to the alarm check.
    default:
        return alarm(c);
    }
}

NextStep ConnectClockSteps::readTime(ConnectContext& c)
{
    FunctionRecord r;
    r.FUNCTIE = kTimeFunction;
    unsigned id = 0;
    if (!c.Request(OUTP_M_RET, FieldMask::Inv3, r, &id)) {
        c.SetMessageText1(kTimeFunction);
        return c.Fail(kReadFailed, ConnectContext::kShutdown);
    }
    c.ShowStatus(r.INV_3);
    if (r.INV_3.size() == 5) {
        c.m_ClockHour = TextNumber::decimalAt(r.INV_3, 0, 2);
        c.m_ClockMinute = TextNumber::decimalAt(r.INV_3, 3, 2);
    } else {
        // A reply of another length does not fail the connection. The -1 makes ControllerTime
        // return an invalid time, and the next state then offers to set the clock.
        c.m_ClockHour = -1;
        c.m_ClockMinute = -1;
    }
    return NextStep::To(59);
}

NextStep ConnectClockSteps::readDateAndCompare(ConnectContext& c)
{
    FunctionRecord r;
    r.FUNCTIE = kDateFunction;
    unsigned id = 0;
    if (!c.Request(OUTP_M_RET, FieldMask::Inv3 | FieldMask::Inv4, r, &id)) {
        c.SetMessageText1(kDateFunction);
        return c.Fail(id, ConnectContext::kShutdown);
    }
    c.ShowStatus(r.INV_3 + QStringLiteral("  ") + r.INV_4);

    QDateTime controller = ControllerTime(c.m_ClockHour, c.m_ClockMinute, r.INV_3, r.INV_4);
    const bool valid = controller.isValid();
    if (!valid)
        controller = QDateTime(QDate(1990, 1, 1), QTime(0, 0));
    const QDateTime pc = pcNow();
    // Whole minutes either way: a clock 119 seconds ahead or behind counts as 1.
    const qint64 minutes = qAbs(controller.secsTo(pc)) / 60;
    if (minutes <= c.MaxClockDeviation())
        return NextStep::To(ConnectContext::kAlarmCheck);

    QString question;
    if (valid) {
        c.Log(kDifference, static_cast<int>(minutes));
        question = FormatString(kQuestion, {controller.toString(kShown), pc.toString(kShown)});
    } else {
        c.Log(kInvalidTime);
        question = FormatString(kInvalidQuestion, {pc.toString(kShown)});
    }
    if (MessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return NextStep::To(ConnectContext::kAlarmCheck);
    // The dates can differ even for a small deviation: 23:59 against 00:01 is two minutes but two
    // days. An invalid controller time tells nothing about its date, so the date is written as
    // well.
    c.m_DateDiffers = !valid || controller.date() != pc.date();
    return NextStep::To(61);
}

NextStep ConnectClockSteps::writeTime(ConnectContext& c)
{
    FunctionRecord r;
    r.FUNCTIE = kTimeFunction;
    // The PC's time is taken anew, because the question may have stood open for a while since the
    // comparison.
    r.INV_3 = pcNow().toString(QStringLiteral("HH:mm"));
    unsigned id = 0;
    if (!c.Request(INP_M_RET, FieldMask::Inv3, r, &id)) {
        // Leaving here also skips the date and the confirmation, so no success is logged.
        c.Log(kWriteFailed, -1, -1, kTimeFunction);
        return NextStep::To(ConnectContext::kAlarmCheck);
    }
    c.ShowStatus(r.INV_3);
    return NextStep::To(c.m_DateDiffers ? 62 : 64);
}

NextStep ConnectClockSteps::writeDate(ConnectContext& c)
{
    // One reading serves both fields, so day and year cannot come from either side of midnight at
    // New Year.
    const QDateTime now = pcNow();
    FunctionRecord r;
    r.FUNCTIE = kDateFunction;
    // The same five-character form that ControllerTime takes apart.
    r.INV_3 = now.toString(QStringLiteral("dd:MM"));
    r.INV_4 = now.toString(QStringLiteral("yyyy"));
    unsigned id = 0;
    if (!c.Request(INP_M_RET, FieldMask::Inv3 | FieldMask::Inv4, r, &id)) {
        c.Log(kWriteFailed, -1, -1, kDateFunction);
        return NextStep::To(ConnectContext::kAlarmCheck);
    }
    c.ShowStatus(r.INV_3 + QStringLiteral("  ") + r.INV_4);
    return NextStep::To(64);
}

NextStep ConnectClockSteps::confirmClock(ConnectContext& c)
{
    const auto& inst = c.Installation();
    // This family gets no confirming write, and the closing log entry is passed over too.
    if (IsQM5Family(inst.m_Brix_type))
        return NextStep::To(ConnectContext::kAlarmCheck);
    if (!IsSmallModel(inst.m_Brix_type)) {
        // Large models take the new time over once told so.
        const bool newer = FirmwareVersion::from(inst.m_Versie, QStringLiteral("2.19"))
                           && inst.m_Versie != QLatin1String("2.19");
        FunctionRecord r;
        r.FUNCTIE = newer ? QStringLiteral("KL:00:34") : QStringLiteral("KL:00:04");
        r.INV_4 = QStringLiteral("1");
        unsigned id = 0;
        if (!c.Request(INP_M_RET, FieldMask::Inv4, r, &id)) {
            c.Log(kWriteFailed, -1, -1, r.FUNCTIE);
            return NextStep::To(ConnectContext::kAlarmCheck);
        }
        c.ShowStatus(r.FUNCTIE);
    }
    // Small models come straight here; large ones only after the confirming write succeeded.
    c.Log(c.m_DateDiffers ? kTimeAndDateSet : kTimeSet);
    return NextStep::To(ConnectContext::kAlarmCheck);
}

NextStep ConnectClockSteps::alarm(ConnectContext& c)
{
    if (!c.AlarmCheck()) {
        // Without a check the flag is cleared, so no earlier result stays in it.
        c.AlarmOnConnect() = 0;
        return NextStep::To(ConnectContext::kRestoreKeyLevel);
    }
    FunctionRecord r;
    r.FUNCTIE = kAlarmFunction;
    unsigned id = 0;
    if (!c.Request(OUTP_M_RET, FieldMask::Inv3, r, &id)) {
        c.SetMessageText1(kAlarmFunction);
        return c.Fail(kReadFailed, ConnectContext::kShutdown);
    }
    c.ShowStatus(r.INV_3);
    c.AlarmOnConnect() = IsAlarm(r.INV_3) ? 1 : 0;
    return NextStep::To(ConnectContext::kRestoreKeyLevel);
}
