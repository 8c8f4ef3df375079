/*
 * Logs on to the controller in steps that each return the next state and a waiting time. The
 * normal path reads and checks the version, reads, raises and verifies the key level, then reads
 * the summary, the addresses and the subsystem texts; small models leave after the summary. The
 * steps share ConnectContext and the installation record, so m_KeyLevelRead must be filled before
 * the level is raised or restored. LinkState() becomes 1 or 2 when the version is read, and later
 * reads turn a 2 into 1 when a stored value differs.
 */
#include "link/ConnectLogOnSteps.h"

#include "datastore/Orvelix_db.h"
#include "link/ConnectContext.h"
#include "link/ControllerCommand.h"
#include "link/FieldMask.h"
#include "link/FirmwareVersion.h"
#include "link/FunctionRecord.h"
#include "link/KeyLevelCodeTable.h"
#include "link/ModelFamily.h"
#include "link/TextNumber.h"
#include "link/TypeAndVersion.h"
#include "link/comm.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

using namespace platform;

namespace {

constexpr int kLargeScreen = 52;
constexpr int kWideScreen = 75;
constexpr int kHighestLan = 96;
constexpr int kHighestLevel = KeyLevelCodeTable::kLevels - 1;
// Request 27 and the LAN reads of the older firmware get this many tries.
constexpr int kIdentityAttempts = 3;

const QString kPrimaryFunction = QStringLiteral("SE:00:16");
const QString kHighestFunction = QStringLiteral("SE:00:17");

bool largeScreen(const ConnectContext& c)
{
    return c.m_ScreenKind == kLargeScreen || c.m_ScreenKind == kWideScreen;
}

bool isSeraloDevice(const datastore::Orvelix_db& inst)
{
    return inst.m_TypeModemKiezer == LoadString(63344);
}

// "4.40 or lower" as text.
bool atMost(const QString& version, const QString& limit)
{
    return version == limit || FirmwareVersion::below(version, limit);
}

// A number the controller shows in a field, nothing but digits around its blanks.
bool fieldNumber(const QString& text, int* value)
{
    const QString t = text.trimmed();
    // Nine digits at most keep toInt() within range: 999999999 fits an int, ten digits might not.
    // A blank field or one with a sign fails too, and *value is then left untouched.
    if (t.isEmpty() || t.size() > 9)
        return false;
    for (const QChar ch : t) {
        if (!ch.isDigit())
            return false;
    }
    *value = t.toInt();
    return true;
}

} // namespace

QString ConnectLogOnSteps::PlainVersion(const QString& version)
{
    QString v = version;
    // Only one leading zero goes, and only when something follows it: "00:50" becomes "0:50" and
    // then "0.50", while a lone "0" stays.
    if (v.size() > 1 && v.at(0) == QLatin1Char('0')) {
        v[0] = QLatin1Char(' ');
        while (v.startsWith(QLatin1Char(' ')))
            v.remove(0, 1);
    }
    if (v.size() > 1 && v.at(1) == QLatin1Char(':'))
        v[1] = QLatin1Char('.');
    return v;
}

int ConnectLogOnSteps::HuntRate(int index)
{
    static constexpr int rates[kHuntRates] = {9600, 2400, 1200, 4800, 300};
    return index >= 0 && index < kHuntRates ? rates[index] : 0;
}

int ConnectLogOnSteps::afterConfiguration(const ConnectContext& c)
{
    return c.ClockCheck() ? ConnectContext::kReadClock : ConnectContext::kAlarmCheck;
}

NextStep ConnectLogOnSteps::Step(int state, ConnectContext& c)
{
    // The cases must agree with Handles(): a state accepted there but absent here would only wait.
    switch (state) {
    case 28:
        return readVersion(c);
    case 32:
        return checkVersion(c);
    case 33:
        return readKeyLevel(c);
    case 34:
        return raiseKeyLevel(c);
    case 35:
        return verifyKeyLevel(c);
    case 36:
        return summary(c);
    case 37:
        return primaryAddress(c);
    case 38:
        return highestAddress(c);
    case 39:
        return subsystemTexts(c);
    case 66:
        return restoreKeyLevel(c);
    default:
        // 29 to 31 are no steps of the procedure.
        return NextStep::Wait();
    }
}

NextStep ConnectLogOnSteps::retryOrFail(ConnectContext& c, int state, unsigned id,
                                           const QString& function, int interval)
{
    // Counted before the test, so Retries() is the number of tries in all: with 3, the first two
    // failures go back to the state and the third ends in Fail(). The counter is cleared then
    // because the retried states share it.
    ++c.m_DelayFactor;
    if (c.m_DelayFactor >= c.Retries()) {
        c.m_DelayFactor = 0;
        c.SetMessageText1(function);
        return c.Fail(id, ConnectContext::kShutdown);
    }
    return NextStep::To(state, interval);
}

NextStep ConnectLogOnSteps::readVersion(ConnectContext& c)
{
    c.ShowStatus(kReadingVersion);
    unsigned id = 0;
    c.link.DrainSocket(&id);
    ++c.m_VersionAttempts;

    QString version;
    int screenKind = 0;
    char columnChar = 0;
    // Cleared again because DrainSocket() was given the same variable, and versionFailed() must
    // branch on the result of the read alone.
    id = 0;
    const bool ok = c.link.ReadVersion(&version, &screenKind, &columnChar, 1, &id);
    c.m_ScreenKind = screenKind;
    if (ok)
        return NextStep::To(versionRead(c, PlainVersion(version), columnChar));
    // With the counter at 0 and Retries() at 3, the version is asked for four times before
    // versionFailed() looks at the reason.
    if (c.m_VersionAttempts <= c.Retries())
        return NextStep::To(ConnectContext::kReadVersion);
    return versionFailed(c, id, version);
}

int ConnectLogOnSteps::versionRead(ConnectContext& c, const QString& version, char columnChar)
{
    auto& inst = c.Installation();
    c.m_VersionRead = true;
    c.ShowStatus(version);
    // Compared before m_Versie is overwritten: 1 marks a changed version, 2 an unchanged one.
    c.LinkState() = inst.m_Versie != version ? 1 : 2;
    inst.m_Versie = version;
    if (c.members.linkStartTime)
        *c.members.linkStartTime = Clock::now();
    // The wide screen does not count here, and a type already in the QM5 family is kept.
    if (c.m_ScreenKind == kLargeScreen
        && (columnChar == 1 || FirmwareVersion::from(version, QStringLiteral("6.0")))
        && !IsQM5Family(inst.m_Brix_type))
        inst.m_Brix_type = QStringLiteral("QM5B");
    // The Seralo steps come back to the version read after the switch; without this flag the
    // second read would switch again and the states would circle.
    if (c.m_SeraloTried)
        return 32;
    if (isSeraloDevice(inst)) {
        c.m_SeraloTried = true;
        return ConnectContext::kSeraloSwitch;
    }
    return 32;
}

// Sorts the failure in a fixed order: a password prompt, a Seralo screen, another baud rate, one
// switch to the Seralo, and last the failure message. The first two prove that something answers,
// so the rate is not changed on a line that already works.
NextStep ConnectLogOnSteps::versionFailed(ConnectContext& c, unsigned id, const QString& text)
{
    auto& inst = c.Installation();
    const bool directLine = inst.m_Modemnummer.isEmpty() || inst.m_SoortVerbinding == 0;
    if (id == comm::kPasswordPrompt) {
        c.ShowStatus(text);
        return NextStep::To(ConnectContext::kAskPassword);
    }
    if (id == comm::kSeraloScreen) {
        c.m_RetryCount = 0;
        if (directLine) {
            c.m_SeraloTried = true;
            return NextStep::To(ConnectContext::kSeraloIdentity);
        }
        return NextStep::To(ConnectContext::kSeraloEnd);
    }
    if (c.m_BaudIndex < kHuntRates && directLine) {
        // The index moves on with each use, and after the fifth rate the hunt is over. Behind a
        // modem the rate is not hunted at all.
        inst.m_Baudrate = HuntRate(c.m_BaudIndex++);
        return NextStep::To(1);
    }
    if (!c.m_SeraloTried) {
        c.m_SeraloTried = true;
        return NextStep::To(ConnectContext::kSeraloSwitch);
    }
    const bool silentBehindModem = !inst.m_Modemnummer.isEmpty() && text.isEmpty();
    return c.Fail(silentBehindModem ? kModemButSilent : kVersionFailed, ConnectContext::kShutdown);
}

NextStep ConnectLogOnSteps::checkVersion(ConnectContext& c)
{
    auto& inst = c.Installation();
    if (!largeScreen(c))
        return NextStep::To(33);
    if (FirmwareVersion::from(inst.m_Versie, QStringLiteral("2.00")) || IsQM5Installation(&inst)) {
        // Back to the local subsystem; a controller that does not take it is no failure.
        FunctionRecord r;
        unsigned id = 0;
        if (c.Request(LOKALE_SER_M_RET, 0, r, &id))
            c.ShowStatus(r.INV_4);
        return NextStep::To(33);
    }
    // Below 2.00 and no QM5: the Seralo is taken as the installation itself, and the procedure
    // ends in success without raising a key level.
    if (isSeraloDevice(inst)) {
        inst.m_Brix_type = QStringLiteral("Seralo");
        inst.m_Versie = c.m_SeraloVersion;
        inst.m_TypeModemKiezer = QStringLiteral("Seralo");
        c.LinkState() = 2;
        return NextStep::To(ConnectContext::kSuccess);
    }
    QString text;
    c.Log(kTooOld, -1, -1, inst.m_Versie, QString(), &text);
    MessageBox(text + QStringLiteral(" \n") + LoadString(kTooOldRemedy),
               MB_OK | MB_ICONEXCLAMATION);
    // The operator has already read the reason in the message box, so no message id is handed to
    // the shutdown path.
    c.m_ErrorId = ConnectContext::kNoMessage;
    return NextStep::To(ConnectContext::kShutdown);
}

NextStep ConnectLogOnSteps::readKeyLevel(ConnectContext& c)
{
    auto& inst = c.Installation();
    // The stored type is brought in line with the screen kind, because summary() picks its path by
    // the type. A type that already fits is kept.
    if (largeScreen(c)) {
        if (!IsLargeOrQM5(inst.m_Brix_type))
            inst.m_Brix_type = QStringLiteral("QM8A");
    } else if (!IsSmallModel(inst.m_Brix_type)) {
        inst.m_Brix_type = QStringLiteral("QM7B");
    }
    const QString function = c.KeyLevelFunction();
    FunctionRecord r;
    r.FUNCTIE = function;
    unsigned id = 0;
    int level = -1;
    // A level outside the table is no level the procedure could set back.
    if (!c.Request(OUTP_M_RET, FieldMask::Inv4, r, &id) || !fieldNumber(r.INV_4, &level)
        || level > kHighestLevel) {
        c.SetMessageText1(function);
        return c.Fail(kLevelReadFailed, ConnectContext::kShutdown);
    }
    c.ShowStatus(r.INV_4);
    c.m_KeyLevelRead = level;
    return NextStep::To(34);
}

NextStep ConnectLogOnSteps::raiseKeyLevel(ConnectContext& c)
{
    // Both codes must be known before the level is raised: the one that raises it and the one
    // that sets it back afterwards.
    const KeyLevelCodeTable table;
    const auto code = table.ConnectAccessCode();
    if (!code) {
        c.m_MessageNumber = KeyLevelCodeTable::kConnectLevel;
        return c.Fail(KeyLevelCodeTable::kCodeMissing, ConnectContext::kShutdown);
    }
    if (!table.ValueThatSets(c.m_KeyLevelRead)) {
        c.m_MessageNumber = c.m_KeyLevelRead;
        return c.Fail(KeyLevelCodeTable::kCodeMissing, ConnectContext::kShutdown);
    }
    const QString function = c.KeyLevelFunction();
    FunctionRecord r;
    r.FUNCTIE = function;
    r.INV_3 = *code;
    unsigned id = 0;
    if (!c.Request(INP_M_RET, FieldMask::Inv3, r, &id)) {
        c.SetMessageText1(function);
        return c.Fail(kLevelWriteFailed, ConnectContext::kShutdown);
    }
    // Set on the accepted write, not on the later check, so it also stands when verifyKeyLevel()
    // fails.
    c.m_KeyLevelRaised = true;
    c.ShowStatus(kSettingLevel);
    c.m_DelayFactor = 0;
    return NextStep::To(35, 1);
}

NextStep ConnectLogOnSteps::verifyKeyLevel(ConnectContext& c)
{
    FunctionRecord r;
    r.FUNCTIE = c.KeyLevelFunction();
    unsigned id = 0;
    // A failed request ends the connect at once; only a level that reads other than 10 is asked
    // for again.
    if (!c.Request(OUTP_M_RET, FieldMask::Inv4, r, &id))
        return c.Fail(kLevelCheckFailed, ConnectContext::kShutdown);
    if (r.INV_4.trimmed() == QLatin1String(kConnectLevelText)) {
        c.m_DelayFactor = 0;
        c.ShowStatus(QStringLiteral("Sleutelniveau"));
        return NextStep::To(36, 2 * NextStep::kInterval);
    }
    // With Retries() at 3 the sixth wrong level ends it, as 6 - 3 reaches 3. The five before it
    // wait 3, 4, 5, 6 and 7 intervals.
    ++c.m_DelayFactor;
    // The retries unchanged in the comparison: Ovelt.stp may set them to any value.
    if (c.m_DelayFactor - 3 >= c.Retries()) {
        c.m_DelayFactor = 0;
        return c.Fail(kLevelTooSlow, ConnectContext::kShutdown);
    }
    // The controller gets a growing time to take the code over.
    return NextStep::To(35, (c.m_DelayFactor + 2) * NextStep::kInterval);
}

NextStep ConnectLogOnSteps::summary(ConnectContext& c)
{
    auto& inst = c.Installation();
    if (IsSmallModel(inst.m_Brix_type))
        return smallSummary(c);
    FunctionRecord r;
    unsigned id = 0;
    // The interval is worked out before retryOrFail() counts the failure, so it is kInterval + 1
    // after the first and 2 * kInterval + 1 after the second.
    if (!c.Request(GET_CNF, 0, r, &id))
        return retryOrFail(c, 36, kSummaryFailed, QString(),
                           NextStep::kInterval * (c.m_DelayFactor + 1) + 1);
    c.m_DelayFactor = 0;
    c.ShowStatus(kSummaryRead);
    // A 1 from the version read stays. A 2 becomes 1 when the stored summary differs, and any
    // other value becomes 2. The comparison needs the old text, so it comes before the assignment
    // below.
    if (c.LinkState() != 1)
        c.LinkState() = (inst.m_Tot_cnf != r.TEKST && c.LinkState() == 2) ? 1 : 2;
    inst.m_Tot_cnf = r.TEKST;
    return NextStep::To(37, NextStep::kInterval * c.m_DelayFactor + 1);
}

// Ends the configuration reads for small models: the highest LAN address is fixed at 1 and states
// 37 to 39 are passed over. A failed identity read does not stop the connect; the type then
// becomes QM7A.
NextStep ConnectLogOnSteps::smallSummary(ConnectContext& c)
{
    auto& inst = c.Installation();
    inst.m_Tot_cnf = LoadString(kSmallSummary);
    FunctionRecord r;
    unsigned id = 0;
    int interval = NextStep::kInterval;
    if (c.Request(ID_M_RET, FieldMask::Omsch, r, &id)) {
        inst.m_SubTypeQM7B = r.TEKST.mid(6, 7);
        // The model stands in the four columns before the sub-type.
        const QString model = r.TEKST.mid(2, 4);
        if (IsSmallModel(model))
            inst.m_Brix_type = model;
        c.ShowStatus(r.TEKST);
        interval += 2000;
    } else {
        inst.m_Brix_type = QStringLiteral("QM7A");
    }
    inst.m_Hoogste_lan_adress = 1;
    return NextStep::To(afterConfiguration(c), interval);
}

NextStep ConnectLogOnSteps::primaryAddress(ConnectContext& c)
{
    auto& inst = c.Installation();
    const bool qm5 = IsQM5Installation(&inst);
    // This gives three ranges. Up to 4.40 both addresses come from functions, in states 37 and 38;
    // between 4.40 and 4.50 the identity gives the primary one and state 38 the highest; from
    // 4.50, and for a QM5, the identity gives both.
    const bool fromIdentity = !atMost(inst.m_Versie, QStringLiteral("4.40")) || qm5;
    const bool withHighest = FirmwareVersion::from(inst.m_Versie, QStringLiteral("4.50")) || qm5;
    FunctionRecord r;
    unsigned id = 0;
    int primary = 0;
    int highest = 0;
    bool ok = false;
    QString function;
    if (!fromIdentity) {
        function = kPrimaryFunction;
        r.FUNCTIE = function;
        ok = c.Request(OUTP_M_RET, FieldMask::Inv3, r, &id, kIdentityAttempts);
        if (ok) {
            primary = TextNumber::decimal(r.INV_3);
            c.ShowStatus(r.INV_3);
        }
    } else if (c.Request(SID_OUT_M_RET, 0, r, &id, kIdentityAttempts)) {
        // The identity's columns moved by one from firmware 5.00 on.
        const int o = FirmwareVersion::below(inst.m_Versie, QStringLiteral("5.00")) && !qm5 ? 0 : 1;
        primary = TextNumber::decimalAt(r.TEKST, 44 + o, 2);
        highest = TextNumber::decimalAt(r.TEKST, 46 + o, 2);
        // A highest address the controller LAN cannot have is a failed read.
        ok = !withHighest || (highest >= 1 && highest <= kHighestLan);
        if (ok) {
            c.ShowStatus(r.TEKST.mid(44 + o, 2));
            QString model;
            TypeAndVersion::SplitTypeAndVersion(r.TEKST.mid(4 + o, 20), &model, nullptr);
            if (!model.isEmpty()) {
                // Relies on the old m_Connect_to_sys_nr, which is overwritten further down:
                // without an earlier address above 0, a different model does not count as a
                // change.
                if (inst.m_Connect_to_sys_nr > 0 && model != inst.m_Brix_type && c.LinkState() == 2)
                    c.LinkState() = 1;
                inst.m_Brix_type = model;
            }
        }
    }
    if (!ok)
        return retryOrFail(c, 37, kPrimaryFailed, function,
                           NextStep::kInterval * (c.m_DelayFactor + 1) + 1);

    c.m_DelayFactor = 0;
    // Compared before the new values are stored. The highest address counts only when this step
    // has checked it; otherwise highestAddress() compares it in the next state.
    if (c.LinkState() == 2
        && (inst.m_Connect_to_sys_nr != primary
            || (withHighest && inst.m_Hoogste_lan_adress != highest)))
        c.LinkState() = 1;
    inst.m_Connect_to_sys_nr = primary;
    if (withHighest) {
        inst.m_Hoogste_lan_adress = highest;
        c.m_SubsystemNumber = 1;
        return NextStep::To(39, 1);
    }
    return NextStep::To(38, 1);
}

NextStep ConnectLogOnSteps::highestAddress(ConnectContext& c)
{
    auto& inst = c.Installation();
    FunctionRecord r;
    r.FUNCTIE = kHighestFunction;
    unsigned id = 0;
    int highest = 0;
    // A number outside 1 to 96 is retried just like a failed request, since subsystemTexts() uses
    // it as the end of its run.
    if (!c.Request(OUTP_M_RET, FieldMask::Inv3 | FieldMask::Inv4, r, &id, kIdentityAttempts)
        || !fieldNumber(r.INV_4, &highest) || highest < 1 || highest > kHighestLan)
        return retryOrFail(c, 38, kHighestFailed, kHighestFunction, NextStep::kInterval);
    c.m_DelayFactor = 0;
    c.ShowStatus(r.INV_3);
    if (c.LinkState() == 2 && inst.m_Hoogste_lan_adress != highest)
        c.LinkState() = 1;
    inst.m_Hoogste_lan_adress = highest;
    c.m_SubsystemNumber = 1;
    return NextStep::To(39);
}

NextStep ConnectLogOnSteps::subsystemTexts(ConnectContext& c)
{
    const auto& inst = c.Installation();
    const bool qm5 = IsQM5Installation(&inst);
    if (!FirmwareVersion::from(inst.m_Versie, QStringLiteral("5.00")) && !qm5)
        return NextStep::To(afterConfiguration(c));

    c.ShowStatus(FormatString(kSubsystemConfig, {c.m_SubsystemNumber}));
    FunctionRecord r;
    unsigned id = 0;
    // Bit 0 of the number in columns 2 and 3 decides whether the text is kept: 03 is stored, 02 is
    // not. A failed request is passed over and the next subsystem follows.
    if (c.Request(LEES_CNF_M_RET, static_cast<quint8>(c.m_SubsystemNumber), r, &id, -1, false)
        && (TextNumber::decimalAt(r.TEKST, 2, 2) & 1) && c.members.subsystemConfig) {
        if (QString* text = c.members.subsystemConfig(c.m_SubsystemNumber - 1))
            *text = qm5 ? r.TEKST : r.TEKST.chopped(r.TEKST.isEmpty() ? 0 : 1);
    }
    // With a highest address of 3 this state runs for subsystems 1, 2 and 3 and then leaves. The
    // number lives in the context because each subsystem is a step of its own.
    if (c.m_SubsystemNumber >= inst.m_Hoogste_lan_adress || c.m_SubsystemNumber >= kSubsystemTexts)
        return NextStep::To(afterConfiguration(c));
    ++c.m_SubsystemNumber;
    return NextStep::To(39);
}

NextStep ConnectLogOnSteps::restoreKeyLevel(ConnectContext& c)
{
    const QString function = c.KeyLevelFunction();
    const auto code = KeyLevelCodeTable().ValueThatSets(c.m_KeyLevelRead);
    if (!code) {
        c.m_MessageNumber = c.m_KeyLevelRead;
        return c.Fail(KeyLevelCodeTable::kCodeMissing, ConnectContext::kShutdown);
    }
    FunctionRecord r;
    r.FUNCTIE = function;
    r.INV_3 = *code;
    unsigned id = 0;
    if (!c.Request(INP_M_RET, FieldMask::Inv3, r, &id)) {
        c.SetMessageText1(function);
        return c.Fail(kLevelWriteFailed, ConnectContext::kShutdown);
    }
    // Cleared only after the accepted write; after a failure the flag still says that the level is
    // raised.
    c.m_KeyLevelRaised = false;
    c.ShowStatus(QStringLiteral("*****"));
    return NextStep::To(ConnectContext::kSuccess, NextStep::kInterval + 500);
}
