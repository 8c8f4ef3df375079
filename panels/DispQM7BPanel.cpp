/*
 * Turns key presses and timer ticks into controller requests and keeps the texts that the host
 * shows. A method fills m_request, calls Read, and the reading methods then copy the reply from it
 * into m_display before ShowDisplay. OnTimer refreshes the shown address, blinks the alarm banner
 * and asks for the alarm state, while the key handlers other than OnShiftLit first pass KeyMayAct.
 * m_entryActive marks a typed entry that the refresh must not overwrite, m_shiftArmed a pending
 * shift, and m_holdCount a pause in which keys and refresh wait.
 */
#include "panels/DispQM7BPanel.h"

#include "datastore/FunctiesQuery.h"
#include "datastore/KopTekstenQM7B.h"
#include "datastore/Orvelix_db.h"
#include "link/Blanks.h"
#include "link/ControllerCommand.h"
#include "link/FieldMask.h"
#include "link/TheLinks.h"
#include "monitoring/FunctionWrite.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/Logfile.h"
#include "shell/setup.h"

using platform::Beep;
using platform::FormatString;
using platform::LoadString;
using datastore::FunctiesQuery;
using datastore::KopTekstenQM7B;

namespace {
constexpr unsigned kGroupKL = 63255;
constexpr unsigned kGroupCR = 63143;
constexpr unsigned kGroupBO = 63257;
constexpr unsigned kGroupKE = 63258;
constexpr unsigned kGroupSE = 63265;
constexpr unsigned kGroupDI = 63266;
constexpr unsigned kGroupAI = 63267;
constexpr unsigned kGroupDO = 63268;
constexpr unsigned kAlarmWord = 63330;
constexpr unsigned kAlarmBanner = 63249;
constexpr unsigned kRefusedWithSlash = 63054;
constexpr unsigned kCopied = 63325;
constexpr unsigned kChanged = 63326;
constexpr unsigned kDefDone = 63327;
constexpr unsigned kBlocked = 63328;
constexpr unsigned kUnblocked = 63329;

constexpr int kFirstTickMs = 1;
constexpr int kTickMs = 500;
// The entry limit equals the ten characters OnEnter sends for a value and the ten the display
// columns are measured for.
constexpr int kMaxEntry = 10;
// This is also the pattern from which CompleteEntryAddress fills up a short address, so its colons
// must stay at positions 2 and 5.
const QString kHomeAddress = QStringLiteral("KL:00:00");
const QString kAlarmFunction = QStringLiteral("AL:00:00");
const QString kCursor = QStringLiteral("_");
} // namespace

DispQM7BPanel::DispQM7BPanel(CMainFrame& frame, DispQM7BHost& host)
    : m_host(host), m_life(frame, host, kTickMs), m_settings(frame.GetSetup()),
      m_log(frame.GetLogfile()), m_installation(frame.GetInstallation())
{
}

DispQM7BPanel::~DispQM7BPanel() = default;

void DispQM7BPanel::UserAction()
{
    m_life.UserAction();
}

void DispQM7BPanel::Start()
{
    UserAction();
    m_display.cursor3Line = kCursor;
    m_display.cursor4Line.clear();
    // The texts must be there before the timer is armed, because the tick searches the banner for
    // m_alarmWord.
    m_groupKL = LoadString(kGroupKL);
    m_groupCR = LoadString(kGroupCR);
    m_groupBO = LoadString(kGroupBO);
    m_groupKE = LoadString(kGroupKE);
    m_groupDI = LoadString(kGroupDI);
    m_groupDO = LoadString(kGroupDO);
    m_groupAI = LoadString(kGroupAI);
    m_groupSE = LoadString(kGroupSE);
    m_alarmWord = LoadString(kAlarmWord);
    m_alarmBanner = LoadString(kAlarmBanner);
    m_host.ShowShift(false);
    m_host.ShowDisplay();
    // The first tick comes almost at once; from then on OnTimer arms the next one itself.
    m_host.ArmTimer(kFirstTickMs);
}

void DispQM7BPanel::Destroyed()
{
    m_life.Destroyed();
}

// The reply comes back in the same m_request, so callers copy beforehand what they still need from
// the question. Only a result of 1 counts as success; after any other the callers choose between a
// beep and a message by messageId or by key.
bool DispQM7BPanel::Read(quint8 command, quint8 fieldMask, unsigned* messageId)
{
    *messageId = 0;
    return theLink.Transact(command, fieldMask, &m_request, m_installation->m_Versie,
                            m_installation->m_Brix_type, 0, m_settings->m_Retries, true,
                            messageId)
           == 1;
}

// In steady running the count goes from 1 to 8 and starts over, about four seconds plus the time
// the readings take. Odd ticks light the alarm banner and refresh the display, even ticks darken
// the banner, and the eighth asks for the alarm state.
void DispQM7BPanel::OnTimer()
{
    if (!m_life.TickMayRun())
        return;
    Display& d = m_display;
    if (m_tickCount % 2 == 1) {
        if (m_alarmPending && !d.bannerLine.contains(m_alarmWord))
            d.bannerLine = m_alarmBanner;
        else if (!m_alarmPending && d.bannerLine.contains(m_alarmWord))
            d.bannerLine.clear();
        // After Identification has set the count to 0, two odd ticks only count (1, 2) and the
        // third sets 3 and reads again. KeyMayAct wants more than 2, so keys wait just as long.
        if (m_holdCount < 2) {
            ++m_holdCount;
        } else {
            m_holdCount = 3;
            // The address to read is the one saved by Identification, used once, else the one
            // shown, else the home address.
            if (!m_savedAddress.isEmpty()) {
                m_request.FUNCTIE = m_savedAddress;
                m_savedAddress.clear();
            } else if (!d.addressLine.isEmpty()) {
                m_request.FUNCTIE = d.addressLine.left(8);
            } else {
                m_request.FUNCTIE = kHomeAddress;
            }
            if (!m_life.CarrierInTick())
                return;
            unsigned id = 0;
            // A failed refresh leaves the old texts in place without a message, and a later odd
            // tick tries again.
            if (Read(OUTP_M_RET, FieldMask::Omsch | FieldMask::Inv3 | FieldMask::Inv4, &id))
                ShowFunctionReply(true);
        }
        m_host.ShowDisplay();
    }
    if (m_tickCount % 2 == 0 && m_alarmPending) {
        if (d.bannerLine.contains(m_alarmWord))
            d.bannerLine.clear();
        m_host.ShowDisplay();
    }
    if (m_tickCount >= 8) {
        if (!m_life.CarrierInTick())
            return;
        m_request.FUNCTIE = kAlarmFunction;
        unsigned id = 0;
        if (Read(OUTP_M_RET, FieldMask::Inv3, &id)) {
            m_alarmPending = m_request.INV_3.contains(m_alarmWord) ? 1 : 0;
            m_request.INV_3.clear();
        }
        m_tickCount = 0;
    }
    ++m_tickCount;
    // Armed after the readings, so a slow link stretches the rhythm instead of piling up ticks.
    if (!m_life.closing())
        m_host.ArmTimer(kTickMs);
}

// With keepEntry and an entry in progress only the other value line is renewed and the typed one
// stays as it is. In the other cases both lines are replaced.
void DispQM7BPanel::ShowFunctionReply(bool keepEntry)
{
    Display& d = m_display;
    d.addressLine = m_request.FUNCTIE.left(8);
    m_request.INV_3 = Blanks::trimmed(m_request.INV_3);
    m_request.INV_4 = Blanks::trimmed(m_request.INV_4);
    // With no values there is nothing to head, so the lookup is skipped; below, a header over an
    // empty value is cleared as well.
    if (m_request.INV_3.isEmpty() && m_request.INV_4.isEmpty()) {
        d.headerLeft.clear();
        d.headerRight.clear();
    } else {
        int id = 0;
        KopTekstenQM7B lookup;
        lookup.LookupHeaderTexts(d.addressLine, m_installation->m_SubTypeQM7B, d.headerLeft,
                                 d.headerRight, m_installation->m_Brix_type, id);
        if (m_request.INV_3.isEmpty())
            d.headerLeft.clear();
        if (m_request.INV_4.isEmpty())
            d.headerRight.clear();
    }
    d.descriptionLine = m_request.OMSCH;
    if (!keepEntry || !m_entryActive) {
        d.value3Line = m_request.INV_3;
        d.value4Line = m_request.INV_4;
    } else if (Line3Selected()) {
        d.value4Line = m_request.INV_4;
    } else {
        d.value3Line = m_request.INV_3;
    }
}

void DispQM7BPanel::ShowFailure(unsigned messageId, const QString& address)
{
    QString text = FormatString(messageId, {address});
    // A message without text still shows its number.
    if (text.isEmpty())
        text = QString::number(messageId);
    platform::MessageBox(text, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

// A press counts as user action even when the key is then refused, during the hold or while
// closing. Handlers must call this before they change anything.
bool DispQM7BPanel::KeyMayAct()
{
    UserAction();
    return !m_life.closing() && m_holdCount > 2;
}

void DispQM7BPanel::ShiftOff()
{
    m_shiftArmed = 0;
    m_host.ShowShift(false);
}

// Gives a reference into m_display, so what the key handlers write through it appears at the next
// ShowDisplay.
QString& DispQM7BPanel::SelectedLine()
{
    return Line3Selected() ? m_display.value3Line : m_display.value4Line;
}

// --- Entry keys

void DispQM7BPanel::OnShift()
{
    if (!KeyMayAct())
        return;
    m_shiftArmed = 1;
    m_host.ShowShift(true);
}

void DispQM7BPanel::OnShiftLit()
{
    UserAction();
    ShiftOff();
}

void DispQM7BPanel::TypeText(const QString& text)
{
    QString& line = SelectedLine();
    if (line.size() >= kMaxEntry) {
        Beep();
        return;
    }
    // The first character replaces the value shown and later ones are added: over 21.5 the keys 1
    // and 9 give 1, then 19.
    if (!m_entryActive)
        line = text;
    else
        line += text;
    m_entryActive = 1;
    ShiftOff();
    m_host.ShowDisplay();
}

// A null shiftedGroup means the key has no second meaning, and the digit is typed with shift on as
// well. A shifted group replaces the whole line, even a running entry, unlike GroupKey, which
// refuses then.
void DispQM7BPanel::TypeDigit(const QString& digit, const QString* shiftedGroup)
{
    if (!KeyMayAct())
        return;
    if (!m_shiftArmed || !shiftedGroup) {
        TypeText(digit);
        return;
    }
    QString& line = SelectedLine();
    if (line.size() >= kMaxEntry) {
        Beep();
        return;
    }
    line = *shiftedGroup + QLatin1Char(':');
    m_entryActive = 1;
    ShiftOff();
    m_host.ShowDisplay();
}

void DispQM7BPanel::OnNul() { TypeDigit(QStringLiteral("0"), nullptr); }
void DispQM7BPanel::OnEen() { TypeDigit(QStringLiteral("1"), &m_groupDI); }
void DispQM7BPanel::OnTwee() { TypeDigit(QStringLiteral("2"), &m_groupDO); }
void DispQM7BPanel::OnDrie() { TypeDigit(QStringLiteral("3"), &m_groupAI); }
void DispQM7BPanel::OnVier() { TypeDigit(QStringLiteral("4"), nullptr); }
void DispQM7BPanel::OnVijf() { TypeDigit(QStringLiteral("5"), &m_groupSE); }
void DispQM7BPanel::OnZes() { TypeDigit(QStringLiteral("6"), nullptr); }
void DispQM7BPanel::OnZeven() { TypeDigit(QStringLiteral("7"), nullptr); }
void DispQM7BPanel::OnAcht() { TypeDigit(QStringLiteral("8"), nullptr); }

void DispQM7BPanel::OnNegen()
{
    if (!KeyMayAct())
        return;
    if (m_shiftArmed) {
        Identification();
        return;
    }
    TypeText(QStringLiteral("9"));
}

void DispQM7BPanel::OnMin()
{
    if (KeyMayAct())
        TypeText(QStringLiteral("-"));
}

void DispQM7BPanel::OnDubpunt()
{
    if (KeyMayAct())
        TypeText(QStringLiteral(":"));
}

void DispQM7BPanel::GroupKey(const QString& text)
{
    if (!KeyMayAct())
        return;
    if (!m_entryActive) {
        m_entryActive = 1;
        SelectedLine() = text;
        m_host.ShowDisplay();
    } else {
        Beep();
    }
    ShiftOff();
}

void DispQM7BPanel::OnButKL() { GroupKey(m_groupKL + QLatin1Char(':')); }
void DispQM7BPanel::OnButCR() { GroupKey(m_groupCR + QLatin1Char(':')); }
void DispQM7BPanel::OnButBO() { GroupKey(m_groupBO + QLatin1Char(':')); }
void DispQM7BPanel::OnButKE() { GroupKey(m_groupKE + QLatin1Char(':')); }
void DispQM7BPanel::OnButI() { GroupKey(QStringLiteral("I")); }

// The argument is worked out before GroupKey turns shift off. The space at the end belongs to the
// four characters by which OnEnter knows the command.
void DispQM7BPanel::OnCopy()
{
    GroupKey(m_shiftArmed ? QStringLiteral("DEF ") : QStringLiteral("COP "));
}

void DispQM7BPanel::OnCorr()
{
    if (!KeyMayAct())
        return;
    SelectedLine().clear();
    m_entryActive = 0;
    ShiftOff();
    m_host.ShowDisplay();
}

void DispQM7BPanel::OnVeld3()
{
    if (!KeyMayAct())
        return;
    m_display.cursor3Line = kCursor;
    m_display.cursor4Line.clear();
    // Changing lines ends an entry without sending it; the next successful refresh puts the
    // controller's value back.
    m_entryActive = 0;
    m_display.value3Line = Blanks::trimmedRight(m_display.value3Line);
    m_display.value4Line = Blanks::trimmedRight(m_display.value4Line);
    ShiftOff();
    m_host.ShowDisplay();
}

void DispQM7BPanel::OnVeld4()
{
    if (!KeyMayAct())
        return;
    m_display.cursor3Line.clear();
    m_display.cursor4Line = kCursor;
    m_entryActive = 0;
    m_display.value3Line = Blanks::trimmedRight(m_display.value3Line);
    m_display.value4Line = Blanks::trimmedRight(m_display.value4Line);
    ShiftOff();
    m_host.ShowDisplay();
}

// --- Reading and stepping keys

bool DispQM7BPanel::CompleteEntryAddress(const QString& entry, QString* address)
{
    QString e = entry;
    if (e == QLatin1String("I"))
        e += QStringLiteral("0:");
    const qsizetype n = e.size();
    const auto colonAt = [&](qsizetype i) { return i < n && e.at(i) == QLatin1Char(':'); };
    const bool shaped = (n >= 6 && colonAt(2) && colonAt(5)) || (n >= 3 && n <= 5 && colonAt(2))
                        || n == 2;
    if (n == 0 || !e.at(0).isLetter() || !shaped)
        return false;
    *address = n > 8 ? e.left(8) : e + kHomeAddress.mid(n);
    return true;
}

void DispQM7BPanel::OnDisp()
{
    if (!KeyMayAct())
        return;
    PanelLife::HandlerScope scope(m_life);
    if (m_entryActive) {
        QString address;
        if (!CompleteEntryAddress(SelectedLine(), &address)) {
            // Nothing to read: the entry stays for correction.
            Beep();
            ShiftOff();
            return;
        }
        m_request.FUNCTIE = address;
    } else {
        m_request.FUNCTIE =
            m_display.addressLine.isEmpty() ? kHomeAddress : m_display.addressLine.left(8);
    }
    unsigned id = 0;
    if (Read(OUTP_M_RET, FieldMask::Omsch | FieldMask::Inv3 | FieldMask::Inv4, &id)) {
        // The entry ends only on success; after a failed reading the typed address stays for
        // correction.
        m_entryActive = 0;
        ShowFunctionReply(false);
        m_host.ShowDisplay();
    } else {
        m_host.ShowDisplay();
        ShowFailure(id, m_request.FUNCTIE);
    }
    ShiftOff();
}

void DispQM7BPanel::Step(int subgroupStep, int numberStep)
{
    if (!KeyMayAct())
        return;
    PanelLife::HandlerScope scope(m_life);
    const QString& shown = m_display.addressLine;
    if (shown.isEmpty()) {
        ShiftOff();
        return;
    }
    const QString group = shown.left(2);
    // Positions 3 and 6 of the address KL:01:05 give 1 and 5. Each part must stay within 0 to 99
    // and there is no carry, so OnDown on KL:01:99 beeps.
    const int subgroup = shown.mid(3, 2).toInt() + subgroupStep;
    const int number = shown.mid(6, 2).toInt() + numberStep;
    if (subgroup < 0 || subgroup > 99 || number < 0 || number > 99) {
        Beep();
        ShiftOff();
        return;
    }
    m_request.FUNCTIE = QStringLiteral("%1:%2:%3")
                            .arg(group)
                            .arg(subgroup, 2, 10, QLatin1Char('0'))
                            .arg(number, 2, 10, QLatin1Char('0'));
    unsigned id = 0;
    if (Read(OUTP_M_RET, FieldMask::Omsch | FieldMask::Inv3 | FieldMask::Inv4, &id)) {
        ShowFunctionReply(false);
        m_host.ShowDisplay();
    } else if (id == kRefusedWithSlash) {
        // For this one message a beep is enough; others get a message box.
        Beep();
    } else {
        ShowFailure(id, m_request.FUNCTIE);
    }
    m_entryActive = 0;
    ShiftOff();
}

void DispQM7BPanel::OnUp() { Step(0, -1); }
void DispQM7BPanel::OnDown() { Step(0, 1); }
void DispQM7BPanel::OnLeft() { Step(-1, 0); }
void DispQM7BPanel::OnRight() { Step(1, 0); }

void DispQM7BPanel::OnAlarm()
{
    if (!KeyMayAct())
        return;
    PanelLife::HandlerScope scope(m_life);
    m_request.FUNCTIE = kAlarmFunction;
    unsigned id = 0;
    if (Read(OUTP_M_RET, FieldMask::Omsch | FieldMask::Inv3 | FieldMask::Inv4, &id)) {
        ShowFunctionReply(false);
        m_host.ShowDisplay();
    } else {
        Beep();
    }
    m_entryActive = 0;
    ShiftOff();
}

void DispQM7BPanel::OnPijldown()
{
    if (!KeyMayAct())
        return;
    PanelLife::HandlerScope scope(m_life);
    m_request.FUNCTIE.clear();
    unsigned id = 0;
    if (Read(DISP_AL_M_RET, 0, &id)) {
        const QString& t = m_request.TEKST;
        // The text is cut at fixed places: 8 characters from 2 for the address, then three fields
        // of 10 from 12, 22 and 32. A text that ends early gives short or empty fields, not an
        // error.
        m_display.addressLine = t.mid(2, 8);
        m_display.descriptionLine = t.mid(12, 10);
        m_display.value3Line = t.mid(22, 10);
        m_display.value4Line = t.mid(32, 10);
        m_host.ShowDisplay();
    } else {
        Beep();
    }
    m_entryActive = 0;
    ShiftOff();
}

void DispQM7BPanel::Identification()
{
    PanelLife::HandlerScope scope(m_life);
    m_request.FUNCTIE.clear();
    m_request.TEKST.clear();
    unsigned id = 0;
    if (Read(ID_M_RET, FieldMask::Omsch, &id)) {
        m_entryActive = 0;
        // Kept before the address line is overwritten, so that OnTimer can return to this function
        // after the hold.
        m_savedAddress = m_display.addressLine;
        const QString& t = m_request.TEKST;
        m_display.addressLine = t.mid(2, 10);
        m_display.descriptionLine = t.mid(12, 10);
        m_display.value3Line = t.mid(22, 10);
        m_display.value4Line = t.mid(32, 10);
        // Starts the hold, which leaves the identification on the display for a while.
        m_holdCount = 0;
        m_host.ShowDisplay();
    } else {
        m_host.ShowDisplay();
        ShowFailure(id, QString());
    }
    ShiftOff();
}

// --- Writing keys

QString DispQM7BPanel::LineNotation(const QString& address, bool line4)
{
    QString out = address;
    if (line4 && out.size() > 5)
        out[5] = QLatin1Char('-');
    return out;
}

void DispQM7BPanel::WriteActionLog(const QString& action)
{
    FunctionWrite::LogAction(*m_log, *m_installation, action);
}

void DispQM7BPanel::UpdateShadow(const QString& address, bool line4, const QString& text)
{
    // The small family has one subsystem: its functions are those of subsystem 1.
    FunctionWrite::KeepShadow(*m_settings, m_installation->m_InstalNr, FunctionWrite::ShadowNameOf(address, 1),
                              line4 ? FunctiesQuery::kInvoer4 : FunctiesQuery::kInvoer3, text);
}

void DispQM7BPanel::OnEnter()
{
    if (!KeyMayAct())
        return;
    PanelLife::HandlerScope scope(m_life);
    if (!m_entryActive) {
        ShiftOff();
        return;
    }
    const QString address = m_display.addressLine.left(8);
    const bool line4 = !Line3Selected();
    const QString entry = SelectedLine();
    m_request.FUNCTIE = address;
    quint8 command = INP_M_RET;
    quint8 mask = 0;
    if (entry.startsWith(QLatin1String("COP ")) || entry.startsWith(QLatin1String("DEF "))) {
        command = entry.startsWith(QLatin1String("COP ")) ? COP_M_RET : DEF_M_RET;
        // COP 5 gives 5 and DEF -7 gives -7; at most six characters after the command word are
        // sent.
        m_request.TEKST = entry.mid(4, 6);
    } else if (line4) {
        m_request.INV_4 = entry.left(10);
        mask = FieldMask::Inv4;
    } else {
        m_request.INV_3 = entry.left(10);
        mask = FieldMask::Inv3;
    }
    // Copied before Read, which hands m_request out by pointer and may change it.
    const QString argument = m_request.TEKST;
    unsigned id = 0;
    if (Read(command, mask, &id)) {
        QString action;
        if (command == COP_M_RET) {
            action = FormatString(kCopied, {address.left(3), argument.trimmed().toInt(), address.left(5)});
        } else if (command == DEF_M_RET) {
            // The text carries the minus itself: "DEF -7" is logged once with it.
            if (argument.startsWith(QLatin1Char('-')))
                action = FormatString(kDefDone, {argument.mid(1)});
            else
                action = platform::formatMessage(
                    LoadString(kDefDone).replace(QLatin1String("-%s"), QLatin1String("%s")),
                    {argument});
        } else {
            // The log and the shadow get the text m_request holds after the call, not the one
            // typed.
            const QString value = Blanks::trimmedRight(line4 ? m_request.INV_4 : m_request.INV_3);
            action = FormatString(kChanged, {LineNotation(address, line4), value});
            UpdateShadow(address, line4, value);
        }
        WriteActionLog(action);
        m_host.ShowDisplay();
    } else {
        m_host.ShowDisplay();
        Beep();
    }
    // The entry ends after a failure too, so the next successful refresh puts the controller's
    // value back over the typed text.
    m_entryActive = 0;
    ShiftOff();
}

void DispQM7BPanel::Block(bool block)
{
    if (!KeyMayAct())
        return;
    PanelLife::HandlerScope scope(m_life);
    const QString address = m_display.addressLine.left(8);
    const bool line4 = !Line3Selected();
    m_request.FUNCTIE = address;
    const QString flag = block ? QStringLiteral("1") : QStringLiteral("0");
    if (line4)
        m_request.INV_4 = flag;
    else
        m_request.INV_3 = flag;
    unsigned id = 0;
    if (Read(BLOK_M_RET, line4 ? FieldMask::Inv4 : FieldMask::Inv3, &id)) {
        QString& line = SelectedLine();
        QString shadowText;
        // The mark is set on the shown line at once, without a new reading. Blocking turns 21.5
        // into 21.5B; unblocking puts a space over the B, so the line keeps its length, while the
        // shadow gets the trimmed 21.5.
        if (block) {
            line += QLatin1Char('B');
            shadowText = line;
        } else {
            if (line.endsWith(QLatin1Char('B')))
                line[line.size() - 1] = QLatin1Char(' ');
            shadowText = Blanks::trimmed(line);
        }
        WriteActionLog(FormatString(block ? kBlocked : kUnblocked, {LineNotation(address, line4)}));
        UpdateShadow(address, line4, shadowText);
    } else {
        Beep();
    }
    ShiftOff();
    m_host.ShowDisplay();
}

void DispQM7BPanel::OnBlokkeer() { Block(true); }
void DispQM7BPanel::OnDeblokkeer() { Block(false); }
