/*
 * Runs the keys, the timer and the display of the panel. Handlers call TakeDisplay before they use
 * m_display, change it according to m_state, and put it out with Show. Reads go through Transact,
 * which uses m_request for both question and answer, so FUNCTIE has to be set before a call and
 * the reply used before the next one. Menu pages come from DispQM8AMenus, made anew from
 * MenuInput. In m_state, currentSubsystem 0 stands for the connected subsystem. Start must run
 * first: it loads labels, configuration texts and names, and arms the timer.
 */
#include "panels/DispQM8APanel.h"

#include "panels/DispQM8APanelParts.h"

#include "datastore/Orvelix_db.h"
#include "datastore/subsys_db.h"
#include "link/ControllerCommand.h"
#include "link/FieldMask.h"
#include "link/FirmwareVersion.h"
#include "link/TheLinks.h"
#include "monitoring/FunctionWrite.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"
#include "shell/LinkFailureLog.h"
#include "shell/Logfile.h"
#include "shell/setup.h"

using platform::Beep;
using platform::LoadString;
using namespace qm8a;

namespace {
// These four ids lie in the block of 24 group strings that DispQM8AMenus starts at 63255, at
// offsets 0, 4, 10 and 12, so a move of that block has to be followed here.
constexpr unsigned kGroupKL = 63255;
constexpr unsigned kGroupAL = 63259;
constexpr unsigned kGroupSE = 63265;
constexpr unsigned kGroupAI = 63267;
constexpr unsigned kAlarmWord = 63208;
constexpr unsigned kMarker500 = 63290;
constexpr unsigned kMarkerOld = 63209;
constexpr unsigned kExit500 = 63227;
constexpr unsigned kExitOld = 63210;
constexpr unsigned kTrendTitle1 = 63312;
constexpr unsigned kTrendTitle2 = 63313;
constexpr unsigned kNetworkStatus = 63320;
constexpr unsigned kCode = 63217;
constexpr unsigned kRefusedWithSlash = 63054;
constexpr unsigned kNoSuchFunction = 60990;

} // namespace

DispQM8APanel::DispQM8APanel(CMainFrame& frame, DispQM8AHost& host)
    : m_host(host), m_life(frame, host, kTickMs), m_settings(frame.GetSetup()),
      m_log(frame.GetLogfile()), m_installation(frame.GetInstallation())
{
}

DispQM8APanel::~DispQM8APanel() = default;

bool DispQM8APanel::from(const char* version) const
{
    return FirmwareVersion::from(m_installation->m_Versie, QString::fromLatin1(version));
}

bool DispQM8APanel::hasLamps() const
{
    const QString& model = m_installation->m_Brix_type;
    return model != QLatin1String("QM8A") && model != QLatin1String("QM8C");
}

void DispQM8APanel::UserAction()
{
    m_life.UserAction();
}

// Cuts off what follows the address, such as the alarm marker Blink adds: 02KL:05:00 has ten
// characters, KL:05:00 eight.
QString DispQM8APanel::AddressOn(const QString& line)
{
    return twoDigits(line) ? line.left(10) : line.left(8);
}

QString DispQM8APanel::QuotedName(const QString& name)
{
    QString out = QLatin1Char('"') + name;
    if (out.size() > 20) {
        out[19] = QLatin1Char('"');
        out.truncate(20);
    } else {
        out += QLatin1Char('"');
    }
    return out;
}

// Copies the state as it is now, so screen, groupList and the rest must be set before the call;
// later changes do not reach a menu object already made. A null text goes over as an empty string,
// since Start fills that table from 5.00 on.
DispQM8AMenuInput DispQM8APanel::MenuInput() const
{
    DispQM8AMenuInput in;
    in.version = m_installation->m_Versie;
    in.totCnf = m_installation->m_Tot_cnf;
    in.connectedSubsystem = m_installation->m_Connect_to_sys_nr;
    in.highestLanAddress = m_installation->m_Hoogste_lan_adress;
    for (const QString* text : m_subsystemConfig)
        in.configs << (text ? *text : QString());
    in.screen = m_state.screen;
    in.multiSubsystem = m_state.multiSubsystem != 0;
    in.wholeSystem = m_state.wholeSystem != 0;
    in.currentSubsystem = m_state.currentSubsystem;
    in.exitLabel = m_exitLabel;
    in.groupList = m_state.groupList;
    return in;
}

void DispQM8APanel::Show()
{
    m_shown = m_display;
    m_host.ShowDisplay();
}

void DispQM8APanel::ShiftRelease()
{
    m_state.shiftArmed = 0;
    m_host.ShowShift(false);
}

// Sends m_request and receives the answer in it. A result other than 1 counts as failure, with the
// reason in messageId, which is cleared first so that no old one is left. onSubsystem matters
// below 5.00, where it selects a different link call.
bool DispQM8APanel::Transact(quint8 command, quint8 fieldMask, unsigned* messageId, int protocol,
                             bool onSubsystem, bool checkAddress)
{
    *messageId = 0;
    const QString& version = m_installation->m_Versie;
    const QString& model = m_installation->m_Brix_type;
    if (onSubsystem && !from("5.00"))
        return theLink.TransactOnSubsystem(command, fieldMask, &m_request, version, model, protocol,
                                           m_settings->m_Retries, checkAddress, messageId)
               == 1;
    return theLink.Transact(command, fieldMask, &m_request, version, model, protocol,
                            m_settings->m_Retries, checkAddress, messageId)
           == 1;
}

bool DispQM8APanel::ReadFunction(quint8 fieldMask, unsigned* messageId)
{
    return Transact(OUTP_M_RET, fieldMask, messageId, 0, true);
}

// --- Start-up, tick and release

void DispQM8APanel::Start()
{
    UserAction();
    const bool newer = from("5.00");
    if (newer) {
        int present = 0;
        for (int i = 0; i < DispQM8AMenus::kSubsystems; ++i) {
            m_subsystemConfig[std::size_t(i)] = m_life.frame().GetSubsystemConfig(i);
            // The second text that is not empty makes this an installation of several subsystems.
            // The pointer is followed at once, so GetSubsystemConfig has to give one for every
            // index from 0 to 95.
            if (!m_subsystemConfig[std::size_t(i)]->isEmpty() && ++present == 2)
                m_state.multiSubsystem = 1;
        }
    }
    m_state.keyCode.clear();
    ShiftRelease();
    if (!newer) {
        m_state.groupEntryCount = int(m_installation->m_Tot_cnf.size() / 4);
        m_state.multiSubsystem = m_installation->m_Hoogste_lan_adress > 1 ? 1 : 0;
    }
    m_groupKL = LoadString(kGroupKL);
    m_groupAI = LoadString(kGroupAI);
    m_groupSE = LoadString(kGroupSE);
    m_groupAL = LoadString(kGroupAL);
    m_alarmWord = LoadString(kAlarmWord);
    m_alarmMarker = LoadString(newer ? kMarker500 : kMarkerOld);
    m_exitLabel = LoadString(newer ? kExit500 : kExitOld);
    if (newer) {
        LoadNames();
        // Comes after the loop above and the exit label, because MenuInput copies both. Subsystem
        // 0 asks for the groups of the whole installation, and the list made here is what the
        // newer group pages offer.
        DispQM8AMenus(MenuInput()).CollectGroups(0, m_installation->m_Connect_to_sys_nr,
                                                 &m_state.groupList);
    }
    {
        PanelLife::HandlerScope scope(m_life);
        PlainDisp();
    }
    Show();
    if (!m_life.closing())
        m_host.ArmTimer(kFirstTickMs);
}

// Slot 0 holds the name of the connected subsystem, which currentSubsystem 0 stands for, so the
// numbered slots run from 1 to 95 and subsystem 96 gets no name.
void DispQM8APanel::LoadNames()
{
    const int highest = std::min(m_installation->m_Hoogste_lan_adress, DispQM8AMenus::kSubsystems - 1);
    for (int n = 1; n <= highest; ++n) {
        datastore::subsys_db row;
        row.setFilter(QStringLiteral("InstalNr = ? And SubsysNr = ?"), {m_installation->m_InstalNr, n});
        // A row that cannot be read leaves its name empty; the panel goes on without it.
        if (!row.Open())
            continue;
        if (!(row.IsBOF() && row.IsEOF()) && row.m_InstalNr == m_installation->m_InstalNr
            && row.m_SubsysNr == n) {
            m_state.subsystemNames[std::size_t(n)] = row.m_SubsysNaam;
            if (n == m_installation->m_Connect_to_sys_nr)
                m_state.subsystemNames[0] = row.m_SubsysNaam;
        }
        row.CloseIfOpen();
    }
}

void DispQM8APanel::Destroyed()
{
    m_life.Destroyed();
}

// Odd ticks show the sign, even ticks take it away. Without lamps the sign is the marker text
// behind the address; the line is searched for the alarm word, so the marker string must contain
// that word to be taken off again.
void DispQM8APanel::Blink()
{
    State& s = m_state;
    const bool odd = s.tickCount % 2 == 1;
    if (!hasLamps()) {
        QString& line = m_display.addressLine;
        const QString address = AddressOn(line);
        if (odd) {
            if (s.alarmPending && !line.contains(m_alarmWord))
                line = address + QLatin1Char(' ') + m_alarmMarker;
            else if (!s.alarmPending && line.contains(m_alarmWord))
                line = address;
        } else if (s.alarmPending) {
            if (line.contains(m_alarmWord))
                line = address;
            Show();
        }
        return;
    }
    const struct
    {
        int lamp;
        int flag;
        int* lit;
    } lamps[] = {{DispQM8AHost::kAlarmLamp, s.alarmPending, &s.alarmLampLit},
                 {DispQM8AHost::kRunLamp, s.pollOk, &s.runLampLit},
                 {DispQM8AHost::kNetworkLamp, s.multiSubsystem, &s.networkLampLit}};
    for (const auto& l : lamps) {
        if (!l.flag)
            continue;
        if (odd || *l.lit) {
            *l.lit = odd ? !*l.lit : 0;
            m_host.ShowLamp(l.lamp, *l.lit != 0);
        }
    }
}

// The next tick is armed at the very end, after the link reads, and an early return leaves without
// arming it here.
void DispQM8APanel::OnTimer()
{
    if (!m_life.TickMayRun())
        return;
    TakeDisplay();
    Blink();
    State& s = m_state;
    const PanelScreen screen = s.screen;
    if (screen == FunctionScreen || screen == KeyCodeScreen || screen == BlockChoiceScreen
        || screen == SubsystemScreen) {
        if (!m_life.CarrierInTick())
            return;
        if (m_display.addressLine.isEmpty())
            m_display.addressLine = kHomeAddress;
        m_request.FUNCTIE = RequestAddress();
        unsigned id = 0;
        // Refreshes the two value lines and leaves the other lines alone, so an entry being typed
        // is not disturbed. pollOk feeds the RUN lamp in Blink.
        if (ReadFunction(kMaskValues, &id)) {
            m_display.value3Line = m_request.INV_3;
            m_display.value4Line = m_request.INV_4;
            s.pollOk = 1;
        } else {
            s.pollOk = 0;
        }
        Show();
    }
    if (s.tickCount >= 8) {
        if (!m_life.CarrierInTick())
            return;
        m_request.FUNCTIE = kAlarmFunction;
        unsigned id = 0;
        // A failed read keeps the last known alarm state.
        if (Transact(OUTP_M_RET, FieldMask::Inv3, &id))
            s.alarmPending = m_request.INV_3.contains(m_alarmWord) ? 1 : 0;
        // Goes to 1 just below, so the tick after the even 8 is odd and the blinking keeps its
        // rhythm.
        s.tickCount = 0;
    }
    ++s.tickCount;
    if (!m_life.closing())
        m_host.ArmTimer(kTickMs);
}

// --- SHIFT and DISP

void DispQM8APanel::OnShift()
{
    // shiftArmed lasts until a later handler uses or releases it. The function screen accepts it
    // while no menu is up; on screens not named here an armed SHIFT is dropped.
    UserAction();
    const State& s = m_state;
    if ((s.screen == FunctionScreen && !s.menuActive) || s.screen == InputFunctionScreen
        || s.screen == BlockChoiceScreen) {
        m_state.shiftArmed = 1;
        m_host.ShowShift(true);
    } else {
        ShiftRelease();
    }
}

void DispQM8APanel::OnShiftLit()
{
    UserAction();
    ShiftRelease();
}

// Fills a partly typed address up to a full one by the length typed: KL becomes KL:00:00, KL:05
// becomes KL:05:00 and 02KL becomes 02KL:00:00. KL, AL, AI and SE get subgroup 00, other groups
// 01. As a side effect currentSubsystem follows a typed subsystem number or goes back to 0.
// Nothing here checks that the address exists; the read in PlainDisp finds that out.
QString DispQM8APanel::CompleteTypedAddress(const QString& typed, const QString& version,
                                            bool wholeSystem, const QString& totCnf,
                                            int groupEntryCount, int* currentSubsystem)
{
    const bool newer = FirmwareVersion::from(version, QStringLiteral("5.00"));
    const qsizetype length = typed.size();
    const bool d = twoDigits(typed);
    bool z = false;
    for (const char* group : {"KL", "AL", "AI", "SE"})
        z = z || typed.contains(QLatin1String(group));
    // An address without a number means the local subsystem, but just from 5.00 on and with the
    // whole system in view; otherwise the chosen subsystem stays and PlainDisp puts it in front.
    const auto backToLocal = [&] {
        if (newer && wholeSystem)
            *currentSubsystem = 0;
    };
    const auto fromTyped = [&](bool onlyNewer) {
        if (!onlyNewer || newer)
            *currentSubsystem = typed.left(2).toInt();
    };
    const auto pick = [&](const char* numberedFrom00, const char* numberedFrom01) {
        return typed + QLatin1String(z ? numberedFrom00 : numberedFrom01);
    };
    switch (length) {
    case 0:
        return kHomeAddress;
    case 1:
        if (typed.at(0).isDigit() || newer)
            return kHomeAddress;
        // One letter picks the first configured group that begins with it: with KL06ZO02, Z gives
        // ZO:01:00.
        for (int i = 0; i < groupEntryCount; ++i) {
            const QString group = totCnf.mid(4 * i, 2);
            if (group.startsWith(typed)) {
                const bool from00 = group == QLatin1String("KL") || group == QLatin1String("AL")
                                    || group == QLatin1String("AI") || group == QLatin1String("SE");
                return group + (from00 ? QStringLiteral(":00:00") : QStringLiteral(":01:00"));
            }
        }
        return kHomeAddress;
    case 2:
        return d ? typed + kHomeAddress : pick(":00:00", ":01:00");
    case 3:
        if (d)
            return typed.left(2) + kHomeAddress;
        backToLocal();
        return pick("00:00", "01:00");
    case 4:
        if (d) {
            fromTyped(false);
            return pick(":00:00", ":01:00");
        }
        backToLocal();
        return pick("0:00", "1:00");
    case 5:
        if (d) {
            fromTyped(false);
            return pick("00:00", "01:00");
        }
        backToLocal();
        return typed + QStringLiteral(":00");
    case 6:
        if (d) {
            fromTyped(false);
            return pick("0:00", "1:00");
        }
        backToLocal();
        return typed + QStringLiteral("00");
    case 7:
        if (d) {
            fromTyped(false);
            return typed + QStringLiteral(":00");
        }
        backToLocal();
        return typed + QStringLiteral("0");
    case 8:
        if (d) {
            fromTyped(true);
            return typed + QStringLiteral("00");
        }
        backToLocal();
        return typed;
    case 9:
        fromTyped(true);
        return typed + QStringLiteral("0");
    case 10:
        fromTyped(true);
        return typed;
    default:
        return typed.left(8);
    }
}

void DispQM8APanel::OnDisp()
{
    UserAction();
    switch (m_state.screen) {
    case FunctionScreen:
    case SystemInfoScreen:
        break;
    default:
        // The trend pages are left through their exit label, not by reading the title.
        Beep();
        return;
    }
    PanelLife::HandlerScope scope(m_life);
    // SHIFT with DISP opens the trend pages from 2.00 on; on older firmware the SHIFT is spent and
    // the key acts as plain DISP.
    if (m_state.shiftArmed) {
        ShiftRelease();
        if (from("2.00")) {
            TrendPages();
            return;
        }
    }
    PlainDisp();
}

void DispQM8APanel::TrendPages()
{
    TakeDisplay();
    State& s = m_state;
    Display& d = m_display;
    d.veld[0] = m_exitLabel;
    s.savedAddress = AddressOn(d.addressLine);
    if (from("5.00")) {
        s.subsystemPagePos = 0;
        s.screen = TrendPageScreen;
        DispQM8AMenus(MenuInput()).BuildSubsystemPageFromConfig(d.veld, &s.subsystemPagePos, 1);
        d.addressLine = LoadString(kTrendTitle1);
        d.headerLeft = LoadString(kTrendTitle2);
        d.headerRight.clear();
        d.descriptionLine.clear();
        d.value3Line.clear();
        d.value4Line.clear();
        d.inputFunctionLine.clear();
        d.cursor3Line.clear();
        d.cursor4Line.clear();
        d.veld[0] = m_exitLabel;
        Show();
        return;
    }
    d.veld[1] = LoadString(kVolgende);
    d.veld[2] = LoadString(kVorige);
    d.veld[3] = LoadString(kK9K16);
    m_request.FUNCTIE.clear();
    unsigned id = 0;
    if (!Transact(RAMPL_CUR_M_RET, 0, &id, kConsole)) {
        PlainDisp();
        return;
    }
    const QString t = m_request.INV_3;
    ShowTrendPage(t, t, t.mid(15, 2), kK1K8);
    s.trendHalf1 = m_request.INV_3;
    s.trendHalf2 = m_request.INV_4;
    s.screen = TrendPageScreen;
    Show();
}

// Shows the function that the typed text or the address line names. It settles which text counts,
// completes it and closes the menu before it reads, so after a failed read the menu is gone while
// the function lines are those from before. It is also the way back from the system-information
// screen, where savedAddress replaces the address line.
void DispQM8APanel::PlainDisp()
{
    State& s = m_state;
    Display& d = m_display;
    const bool newer = from("5.00");
    m_request.FUNCTIE = kHomeAddress;
    TakeDisplay();
    if (s.screen == SystemInfoScreen) {
        d.addressLine = s.savedAddress;
        s.screen = FunctionScreen;
        d.cursor3Line.clear();
        d.cursor4Line.clear();
    }
    QString typed;
    // Three sources, in this order: the row on which a chosen group is completed, a first line
    // with the other three empty, and otherwise the address on show.
    if (s.menuActive && !d.inputFunctionLine.isEmpty())
        typed = d.inputFunctionLine;
    else if (s.menuActive && !d.veld[0].isEmpty() && d.veld[1].isEmpty() && d.veld[2].isEmpty()
             && d.veld[3].isEmpty())
        typed = d.veld[0];
    else
        typed = AddressOn(d.addressLine);
    QString address = CompleteTypedAddress(typed, m_installation->m_Versie, s.wholeSystem != 0,
                                           m_installation->m_Tot_cnf, s.groupEntryCount,
                                           &s.currentSubsystem);
    d.veld = {};
    d.inputFunctionLine.clear();
    s.menuActive = 0;
    s.groupPagePos = 0;
    // The connected subsystem is kept as 0, so its addresses are shown without a number.
    if (newer && s.currentSubsystem == m_installation->m_Connect_to_sys_nr)
        s.currentSubsystem = 0;
    if (!m_life.CarrierForKey())
        return;
    // An address without a subsystem is one of the chosen subsystem.
    if (!twoDigits(address) && s.currentSubsystem > 0)
        address = numbered(s.currentSubsystem) + address;
    m_request.FUNCTIE = address;
    unsigned id = 0;
    if (!ReadFunction(kMaskFunction, &id)) {
        Show();
        const QString text = LinkFailureLog::Write(*m_log, *m_installation, *m_settings, id, address);
        platform::MessageBox(text, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return;
    }
    ShowReadLines(newer);
    d.veld[s.selectedLine == 3 ? 2 : 3] = kCursorMark;
    if (newer)
        d.inputFunctionLine = SubsystemNameText();
    Show();
}

// --- Arrow keys

void DispQM8APanel::ShowStepped()
{
    const bool newer = from("5.00");
    ShowReadLines(newer);
    if (newer)
        m_display.inputFunctionLine = SubsystemNameText();
    Show();
}

// Shows the address from the reply, not the one asked for. The number in front comes from
// currentSubsystem, and 0 shows none. The screen picks the value fields, ING on the input-function
// screen and INV elsewhere, so a change of screen must come before this call.
void DispQM8APanel::ShowReadLines(bool prefixed)
{
    const State& s = m_state;
    Display& d = m_display;
    const QString read = plainAddress(m_request.FUNCTIE);
    d.addressLine = prefixed && s.currentSubsystem > 0 ? numbered(s.currentSubsystem) + read : read;
    d.headerLeft = m_request.KOP_L;
    d.headerRight = m_request.KOP_R;
    d.descriptionLine = m_request.OMSCH;
    const bool inputs = s.screen == InputFunctionScreen;
    d.value3Line = inputs ? m_request.ING_3 : m_request.INV_3;
    d.value4Line = inputs ? m_request.ING_4 : m_request.INV_4;
}

void DispQM8APanel::LogAction(const QString& action)
{
    FunctionWrite::LogAction(*m_log, *m_installation, action);
}

void DispQM8APanel::ArrowFailed(unsigned messageId)
{
    if (messageId == kRefusedWithSlash || messageId == kNoSuchFunction) {
        Beep();
        return;
    }
    platform::MessageBox(LinkFailureLog::Text(*m_installation, *m_settings, messageId, m_request.FUNCTIE),
                         platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

namespace {

// The parts of an address on the display line.
struct AddressParts
{
    bool prefixed = false;
    int subsystem = 0;
    QString group;
    int subgroup = 0;
    int number = 0;
};

// For 02KL:05:03 the group starts at 2, the subgroup at 5 and the number at 8; without the prefix
// they start at 0, 3 and 6. A part that is missing or no number reads as 0.
AddressParts partsOf(const QString& line)
{
    AddressParts p;
    p.prefixed = twoDigits(line);
    const int at = p.prefixed ? 2 : 0;
    if (p.prefixed)
        p.subsystem = line.left(2).toInt();
    p.group = line.mid(at, 2);
    p.subgroup = line.mid(at + 3, 2).toInt();
    p.number = line.mid(at + 6, 2).toInt();
    return p;
}

} // namespace

// Steps the last part of the address within 00 to 99. The subsystem comes from currentSubsystem,
// not from the line, and is written as 00 for the connected one: KL:05:03 with a step of 1 asks
// for 00KL:05:04. The address line changes after a successful read, so a failed step starts from
// the same place next time.
void DispQM8APanel::StepNumber(int step)
{
    UserAction();
    ShiftRelease();
    State& s = m_state;
    if (s.screen != FunctionScreen && s.screen != InputFunctionScreen && s.screen != BlockChoiceScreen
        && s.screen != SubsystemScreen) {
        Beep();
        return;
    }
    PanelLife::HandlerScope scope(m_life);
    TakeDisplay();
    if (m_display.addressLine.isEmpty()) {
        Beep();
        return;
    }
    const AddressParts p = partsOf(m_display.addressLine);
    const int number = p.number + step;
    if (number < 0 || number > 99) {
        Beep();
        return;
    }
    m_request.FUNCTIE = QString::asprintf("%02d", s.currentSubsystem) + p.group
                        + QString::asprintf(":%02d:%02d", p.subgroup, number);
    unsigned id = 0;
    if (ReadFunction(s.screen == InputFunctionScreen ? kMaskInputs : kMaskFunction, &id))
        ShowStepped();
    else
        ArrowFailed(id);
}

void DispQM8APanel::OnDown() { StepNumber(1); }
void DispQM8APanel::OnUp() { StepNumber(-1); }
void DispQM8APanel::OnRight() { StepSideways(1); }
void DispQM8APanel::OnLeft() { StepSideways(0); }

// Turns the page while a menu or the alarm history is up, and steps the subgroup otherwise. From
// 5.00 the step follows the configured subgroups and may enter another subsystem; below it the
// number goes up or down by one, and the controller's reply tells whether that subgroup exists.
void DispQM8APanel::StepSideways(int direction)
{
    UserAction();
    ShiftRelease();
    State& s = m_state;
    const bool newer = from("5.00");
    const bool acts = s.screen == FunctionScreen || s.screen == InputFunctionScreen
                      || s.screen == AlarmHistoryScreen || s.screen == BlockChoiceScreen
                      || (!newer && (s.screen == SubsystemScreen || s.screen == KeyCodeScreen));
    if (!acts) {
        Beep();
        return;
    }
    PanelLife::HandlerScope scope(m_life);
    TakeDisplay();
    if (s.menuActive || s.screen == AlarmHistoryScreen) {
        TurnMenuPage(direction);
        return;
    }
    if (m_display.addressLine.isEmpty()) {
        Beep();
        return;
    }
    AddressParts p = partsOf(m_display.addressLine);
    if (newer) {
        if (direction == 0 && p.subgroup == 0 && (p.subsystem == 0 || p.subsystem == 1)) {
            Beep();
            return;
        }
        const int local = m_installation->m_Connect_to_sys_nr;
        // StepSubgroup looks for items with a real number, so a line without prefix gets the
        // connected one filled in, and afterwards that number is turned back into 0. At the end of
        // the list nothing changes and the same address is read again.
        int subsystem = p.prefixed ? p.subsystem : local;
        DispQM8AMenus(MenuInput())
            .StepSubgroup(&subsystem, DispQM8AMenus::GroupIndex(p.group), &p.subgroup,
                          s.wholeSystem != 0, direction);
        s.currentSubsystem = subsystem == local ? 0 : subsystem;
    } else if (direction == 1) {
        // Subgroup 99 is the last the addresses have.
        if (p.subgroup >= 99) {
            Beep();
            return;
        }
        ++p.subgroup;
    } else {
        if (p.subgroup == 0) {
            Beep();
            return;
        }
        --p.subgroup;
    }
    m_request.FUNCTIE = QString::asprintf("%02d", s.currentSubsystem) + p.group
                        + QString::asprintf(":%02d:%02d", p.subgroup, p.number);
    unsigned id = 0;
    if (ReadFunction(s.screen == InputFunctionScreen ? kMaskInputs : kMaskFunction, &id))
        ShowStepped();
    else
        ArrowFailed(id);
}

void DispQM8APanel::TurnMenuPage(int direction)
{
    State& s = m_state;
    Display& d = m_display;
    QString& field = direction == 1 ? d.veld[3] : d.veld[0];
    const QChar mark = direction == 1 ? QLatin1Char('>') : QLatin1Char('<');
    const qsizetype at = field.indexOf(mark);
    if (at < 0) {
        Beep();
        return;
    }
    field[at] = QLatin1Char(' ');
    field = field.trimmed();
    const bool newer = from("5.00");
    DispQM8AMenus menus(MenuInput());
    if (field.contains(LoadString(kSubsys))) {
        const int filled = newer ? menus.BuildSubsystemPageFromConfig(d.veld, &s.subsystemPagePos, direction)
                                 : menus.BuildSubsystemPage(d.veld, &s.subsystemPagePos, direction);
        if (filled) {
            if (!newer)
                d.inputFunctionLine = m_groupSE;
            Show();
        }
        return;
    }
    // What is left of the field tells the page by its length: 2 is a group, 5 a subgroup such as
    // KL:05, and 7 one with a subsystem number such as 02KL:05, from 5.00 on. Another length is
    // ignored without a beep.
    int filled = -1;
    if (field.size() == 2)
        filled = menus.BuildGroupPage(d.veld, &s.groupPagePos, direction, s.screen);
    else if (field.size() == 5 || (field.size() == 7 && newer))
        filled = menus.BuildSubgroupPage(d.veld, direction);
    if (filled == 1)
        Show();
    else if (filled == 0)
        Beep();
}

// --- Digit and edit keys

QString DispQM8APanel::RequestAddress() const
{
    const QString& line = m_display.addressLine;
    return twoDigits(line) ? line.left(10) : numbered(m_state.currentSubsystem) + line.left(8);
}

// Index 0 is the connected subsystem. The name is bare while the whole system is in view and
// quoted when it is not.
QString DispQM8APanel::SubsystemNameText() const
{
    if (!from("5.00"))
        return QString();
    const State& s = m_state;
    const QString name = s.subsystemNames[std::size_t(std::clamp(s.currentSubsystem, 0, 95))].left(20);
    return s.wholeSystem ? name : QuotedName(name);
}

bool DispQM8APanel::TypingRefused() const
{
    switch (m_state.screen) {
    case TrendPageScreen:
    case AlarmHistoryScreen:
    case CurrentAlarmScreen:
    case SystemInfoScreen:
    case BlockChoiceScreen:
    case NetworkStatusScreen:
        return true;
    default:
        return false;
    }
}

bool DispQM8APanel::MenuShown() const
{
    return m_display.inputFunctionLine.isEmpty() && !m_display.veld[1].isEmpty()
           && (m_state.screen == InputFunctionScreen || m_state.menuActive);
}

void DispQM8APanel::PutCursorMark()
{
    if (m_state.selectedLine == 3) {
        m_display.veld[2] = kCursorMark;
        m_display.cursor3Line.clear();
    } else {
        m_display.veld[3] = kCursorMark;
        m_display.cursor4Line.clear();
    }
}

// On success TakeDisplay has run and SHIFT is still armed, because TypeKey has to look at it; on
// refusal SHIFT is released.
bool DispQM8APanel::EditKeyMayAct()
{
    UserAction();
    if (TypingRefused()) {
        ShiftRelease();
        Beep();
        return false;
    }
    TakeDisplay();
    return true;
}

// Appends a key to the field in use. The shifted meanings are tested first: 1 opens the DEF entry,
// 0 the network status from 5.00 on. The colon and the minus pass -1 and so never match them.
// Below 5.00 a shifted 0 is typed as a plain 0.
void DispQM8APanel::TypeKey(const QString& text, int digit)
{
    State& s = m_state;
    Display& d = m_display;
    if (!EditKeyMayAct())
        return;
    if (s.shiftArmed && digit == 1) {
        ShiftRelease();
        // From the input functions the menu goes, or it would refuse the number and ENTER.
        if (MenuShown()) {
            d.veld = {};
            s.menuActive = 0;
        }
        s.screen = DefCommandScreen;
        d.veld[0] = QStringLiteral("DEF -");
        Show();
        return;
    }
    if (s.shiftArmed && digit == 0 && from("5.00")) {
        ShiftRelease();
        NetworkStatus();
        return;
    }
    ShiftRelease();
    if (MenuShown()) {
        Beep();
        return;
    }
    if (!from("5.00") && !d.inputFunctionLine.isEmpty() && !d.veld[0].isEmpty()) {
        // A group chosen from the menu: the subgroup and number follow it on row 3.
        if (digit == 0 && d.inputFunctionLine.size() >= 10) {
            Beep();
            return;
        }
        d.inputFunctionLine += text;
    } else if (s.screen == KeyCodeScreen) {
        // The field already holds the label that MENU put there, so the limit of 15 covers label
        // and asterisks together.
        if (d.veld[0].size() >= 15) {
            Beep();
            return;
        }
        d.veld[0] += QLatin1Char('*');
        s.keyCode += text;
    } else {
        // Ten characters make a full address with its subsystem, such as 02KL:05:00.
        if (d.veld[0].size() >= 10) {
            Beep();
            return;
        }
        d.veld[0] += text;
    }
    Show();
}

void DispQM8APanel::NetworkStatus()
{
    PanelLife::HandlerScope scope(m_life);
    State& s = m_state;
    Display& d = m_display;
    s.savedAddress = AddressOn(d.addressLine);
    m_request.FUNCTIE.clear();
    m_request.TEKST.clear();
    unsigned id = 0;
    if (!Transact(LEES_NETSTAT, 0, &id)) {
        // Neither the screen number nor the display has been changed yet, so after a failed read
        // the old screen goes on working.
        Beep();
        return;
    }
    s.screen = NetworkStatusScreen;
    d.descriptionLine = m_request.TEKST.mid(0, 20);
    d.value3Line = m_request.TEKST.mid(20, 4);
    d.addressLine = LoadString(kNetworkStatus);
    d.headerLeft.clear();
    d.headerRight.clear();
    d.value4Line.clear();
    d.inputFunctionLine.clear();
    d.cursor3Line.clear();
    d.cursor4Line.clear();
    d.veld = {m_exitLabel, QString(), QString(), QString()};
    Show();
}

void DispQM8APanel::OnNul() { TypeKey(QStringLiteral("0"), 0); }
void DispQM8APanel::OnEen() { TypeKey(QStringLiteral("1"), 1); }
void DispQM8APanel::OnTwee() { TypeKey(QStringLiteral("2"), 2); }
void DispQM8APanel::OnDrie() { TypeKey(QStringLiteral("3"), 3); }
void DispQM8APanel::OnVier() { TypeKey(QStringLiteral("4"), 4); }
void DispQM8APanel::OnVijf() { TypeKey(QStringLiteral("5"), 5); }
void DispQM8APanel::OnZes() { TypeKey(QStringLiteral("6"), 6); }
void DispQM8APanel::OnZeven() { TypeKey(QStringLiteral("7"), 7); }
void DispQM8APanel::OnAcht() { TypeKey(QStringLiteral("8"), 8); }
void DispQM8APanel::OnNegen() { TypeKey(QStringLiteral("9"), 9); }
void DispQM8APanel::OnDubpunt() { TypeKey(QStringLiteral(":"), -1); }
void DispQM8APanel::OnMin() { TypeKey(QStringLiteral("-"), -1); }

void DispQM8APanel::OnBs()
{
    State& s = m_state;
    Display& d = m_display;
    if (!EditKeyMayAct())
        return;
    ShiftRelease();
    if (MenuShown()) {
        Beep();
        return;
    }
    PanelLife::HandlerScope scope(m_life);
    const bool newer = from("5.00");
    // Has to pick the field that TypeKey writes to, or BS would take a character from the other
    // one.
    QString& text = !newer && !d.inputFunctionLine.isEmpty() && !d.veld[0].isEmpty() ? d.inputFunctionLine
                                                                                     : d.veld[0];
    if (!text.isEmpty()) {
        const QChar removed = text.back();
        text.chop(1);
        // Code and asterisks shrink together; a character of the label is removed without touching
        // keyCode.
        if (s.screen == KeyCodeScreen && removed == QLatin1Char('*') && !s.keyCode.isEmpty())
            s.keyCode.chop(1);
    }
    // Deleting the last character while a menu choice is open closes the menu. On the
    // input-function screen this also leads back to the function screen, and the value lines,
    // which showed inputs, have to be read again.
    if (text.isEmpty() && s.menuActive) {
        d.veld = {};
        if (!newer)
            d.inputFunctionLine.clear();
        s.menuActive = 0;
        if (s.screen == InputFunctionScreen) {
            s.screen = FunctionScreen;
            m_request.FUNCTIE = RequestAddress();
            unsigned id = 0;
            if (ReadFunction(kMaskValues, &id)) {
                d.value3Line = m_request.INV_3;
                d.value4Line = m_request.INV_4;
                d.inputFunctionLine = SubsystemNameText();
            }
        }
        PutCursorMark();
        s.groupPagePos = 0;
    }
    Show();
}

// Clears the typed text, the menu and the key code in one go and ends on the function screen. From
// 5.00 the chosen subsystem and its name line survive; below it both are cleared.
void DispQM8APanel::OnCorr()
{
    UserAction();
    State& s = m_state;
    Display& d = m_display;
    if (s.screen != FunctionScreen && s.screen != InputFunctionScreen && s.screen != KeyCodeScreen
        && s.screen != DefCommandScreen) {
        ShiftRelease();
        Beep();
        return;
    }
    PanelLife::HandlerScope scope(m_life);
    TakeDisplay();
    const bool newer = from("5.00");
    s.subsystemPagePos = 0;
    if (!newer)
        s.currentSubsystem = 0;
    d.veld = {};
    if (!newer)
        d.inputFunctionLine.clear();
    s.keyCode.clear();
    if (s.screen == InputFunctionScreen) {
        // Set before the lines are shown, since ShowReadLines takes the input values as long as
        // the input-function screen is set.
        s.screen = FunctionScreen;
        m_request.FUNCTIE = RequestAddress();
        unsigned id = 0;
        if (ReadFunction(kMaskFunction, &id)) {
            // The prefix may be asked for on any firmware: below 5.00 currentSubsystem was set to
            // 0 above, so no number appears.
            ShowReadLines(true);
            d.inputFunctionLine = SubsystemNameText();
        }
    }
    PutCursorMark();
    if (s.screen == KeyCodeScreen || s.screen == DefCommandScreen)
        s.screen = FunctionScreen;
    s.menuActive = 0;
    s.groupPagePos = 0;
    ShiftRelease();
    Show();
}

// --- MENU

void DispQM8APanel::OnMenu()
{
    UserAction();
    State& s = m_state;
    Display& d = m_display;
    if (s.screen != FunctionScreen) {
        ShiftRelease();
        Beep();
        return;
    }
    TakeDisplay();
    s.subsystemPagePos = 0;
    if (!from("5.00"))
        s.currentSubsystem = 0;
    if (s.shiftArmed) {
        // The key-code entry: the digits collect the code.
        ShiftRelease();
        s.screen = KeyCodeScreen;
        d.veld[0] = LoadString(kCode);
        Show();
        return;
    }
    // MENU pressed again starts over at the first page; the flag keeps a failed attempt quiet when
    // a menu was already up.
    const bool again = s.menuActive || s.groupPagePos != 0;
    s.groupPagePos = 0;
    if (!DispQM8AMenus(MenuInput()).BuildGroupPage(d.veld, &s.groupPagePos, 1, s.screen)) {
        if (!again)
            Beep();
        return;
    }
    // MenuShown needs this line empty; otherwise the digit keys would take the menu page for an
    // entry and type into it.
    d.inputFunctionLine.clear();
    s.menuActive = 1;
    Show();
}
