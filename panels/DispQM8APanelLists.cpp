// ING, HELPP and ALARM, and what the line keys do on the alarm and trend lists.
#include "panels/DispQM8APanel.h"

#include "panels/DispQM8APanelParts.h"

#include "alarms/AlarmBlocking.h"
#include "alarms/AlarmListRecord.h"
#include "datastore/Orvelix_db.h"
#include "link/ControllerCommand.h"
#include "link/FirmwareVersion.h"
#include "link/ModelFamily.h"
#include "link/TextNumber.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/LinkFailureLog.h"

#include <algorithm>

using platform::Beep;
using platform::FormatString;
using platform::LoadString;
using namespace qm8a;

namespace {
// Ids of the string table's texts. LoadString fetches one as it stands, FormatString fills values
// into it.
constexpr unsigned kBrixor = 63207;
constexpr unsigned kRamFree = 63220;
constexpr unsigned kBytes = 63221;
constexpr unsigned kBaudrate = 63226;
constexpr unsigned kKeyLevel1 = 63228;
constexpr unsigned kKeyLevel2 = 63229;
constexpr unsigned kLan = 63303;
constexpr unsigned kLanUnknown = 63306;
constexpr unsigned kLanPeer = 63305;
constexpr unsigned kLanActive1 = 63222;
constexpr unsigned kLanActive2 = 63223;
constexpr unsigned kLanInactive1 = 63224;
constexpr unsigned kLanInactive2 = 63225;
constexpr unsigned kEinde = 63227;
constexpr unsigned kHistoryPrompt1 = 63309;
constexpr unsigned kHistoryPrompt2 = 63310;
constexpr unsigned kHistoryPrompt3 = 63311;
constexpr unsigned kWhole = 63307;
constexpr unsigned kPer = 63308;
constexpr unsigned kHistoryEnd1 = 63318;
constexpr unsigned kHistoryEnd2 = 63319;
constexpr unsigned kVan = 63231;
constexpr unsigned kOm = 63232;
constexpr unsigned kOp = 63234;
constexpr unsigned kHeadingDescription = 63235;
constexpr unsigned kHeadingFunction = 63236;
constexpr unsigned kHeadingPriority = 63237;
// Looked for inside headerRight to learn which half of a trend page is on display. ShowTrendPage
// writes the kK1K8 or kK9K16 label there, so the test works only while this text is part of the
// second label and not of the first.
constexpr unsigned kSecondHalf = 63240;
constexpr unsigned kTrendSubsystem = 63315;
constexpr unsigned kBlocked = 63328;
constexpr unsigned kUnblocked = 63329;
// Not loaded as a text here but compared with the id that Transact hands back on failure, to tell
// a list that has run out from a request that went wrong.
constexpr unsigned kEndOfAlarmList = 60865;
constexpr quint8 kMaskInputFunctions = FieldMask::Ing3 | FieldMask::Ing4; // 48

// printf's "%Ns" of a text: blanks in front up to N characters, never cut.
QString right(const QString& text, int width)
{
    return text.rightJustified(width, QLatin1Char(' '));
}

QString four() { return QStringLiteral("    "); }

} // namespace

// --- ING

void DispQM8APanel::OnIng()
{
    UserAction();
    State& s = m_state;
    Display& d = m_display;
    if (s.screen != FunctionScreen) {
        ShiftRelease();
        Beep();
        return;
    }
    PanelLife::HandlerScope scope(m_life);
    TakeDisplay();
    // The shifted key is handled before the menu test below, so an open menu does not hold back
    // the block choice.
    if (s.shiftArmed) {
        // The block choice: line keys 2 and 3 block or unblock the selected value line.
        ShiftRelease();
        s.screen = BlockChoiceScreen;
        d.veld = {m_exitLabel, LoadString(kBlokkeer), LoadString(kDeblokkr), QString()};
        (s.selectedLine == 3 ? d.cursor3Line : d.cursor4Line) = kCursorMark;
        Show();
        return;
    }
    // With a menu already open or a group page already reached, the key does nothing and gives no
    // beep.
    if (s.menuActive || s.groupPagePos != 0)
        return;
    s.screen = InputFunctionScreen;
    DispQM8AMenus menus(MenuInput());
    if (from("5.00")) {
        // CollectGroups fills groupList in the state. The menus are then made anew, so that the
        // page is built from an input taken after the collection and not before it.
        menus.CollectGroups(s.currentSubsystem, m_installation->m_Connect_to_sys_nr, &s.groupList);
        menus = DispQM8AMenus(MenuInput());
    }
    if (!menus.BuildGroupPage(d.veld, &s.groupPagePos, 1, s.screen)) {
        Beep();
        return;
    }
    // Set only once the page is built. While it is set, HELPP and ALARM refuse, and OnEnter
    // accepts nothing but an input function.
    s.menuActive = 1;
    // The function of the chosen subsystem, as the writes of this screen address it.
    m_request.FUNCTIE = RequestAddress();
    unsigned id = 0;
    // The value lines now carry the input functions in place of the values. If the read fails, the
    // menu still appears, with the value lines as they were and no cursor mark.
    if (ReadFunction(kMaskInputFunctions, &id)) {
        d.value3Line = m_request.ING_3;
        d.value4Line = m_request.ING_4;
        (s.selectedLine == 3 ? d.cursor3Line : d.cursor4Line) = kCursorMark;
        // EnterInputFunction takes any text in the input function line as the input that was
        // typed, so from 5.00 the text of the function display is emptied here.
        if (from("5.00"))
            d.inputFunctionLine.clear();
    }
    Show();
}

// --- HELPP

void DispQM8APanel::OnHelpp()
{
    UserAction();
    // HELPP has no shifted meaning, so an armed shift is dropped even when the key is then
    // refused.
    ShiftRelease();
    State& s = m_state;
    Display& d = m_display;
    if (s.screen != FunctionScreen || s.menuActive) {
        Beep();
        return;
    }
    PanelLife::HandlerScope scope(m_life);
    s.screen = SystemInfoScreen;
    TakeDisplay();
    // The address must be taken before the system information is written, because both variants
    // overwrite addressLine with the controller's identification.
    s.savedAddress = AddressOn(d.addressLine);
    if (from("4.50"))
        SystemInfoFromIdentity();
    else
        SystemInfoOlder();
    d.cursor3Line = LoadString(kKeyLevel1);
    m_request.FUNCTIE = QStringLiteral("SE:00:03");
    unsigned id = 0;
    if (Transact(OUTP_M_RET, FieldMask::Inv4, &id)) {
        d.cursor4Line = LoadString(kKeyLevel2) + QStringLiteral(" : ") + m_request.INV_4;
    } else {
        d.cursor4Line = LoadString(kKeyLevel2) + QStringLiteral(" : ??");
        Beep();
    }
    d.veld[3] = LoadString(kEinde);
    Show();
}

void DispQM8APanel::SystemInfoFromIdentity()
{
    Display& d = m_display;
    const bool newer = from("5.00");
    // The QM5 family lays its identification out one column later at every firmware, as the
    // connect and the configuration fetch read it.
    const bool shifted = newer || IsQM5Family(m_installation->m_Brix_type);
    m_request.TEKST.clear();
    unsigned id = 0;
    // Without the identification there is nothing to cut the fields from, so the LAN request is
    // skipped as well. OnHelpp still goes on to the key level.
    if (!Transact(SID_OUT_M_RET, 0, &id)) {
        Beep();
        for (QString* field : {&d.addressLine, &d.headerLeft, &d.headerRight, &d.descriptionLine,
                               &d.value3Line, &d.value4Line, &d.veld[0], &d.veld[1], &d.cursor3Line,
                               &d.cursor4Line})
            field->clear();
        return;
    }
    const QString t = m_request.TEKST;
    // Every column below moves by this offset. With 0 the version is characters 0 to 3 and the
    // next field starts at 4; with 1 the version is characters 0 to 4 and the next field starts at
    // 5. The free memory starts at 24 or 25 in the same way.
    const int o = shifted ? 1 : 0;
    const QString version = t.left(o + 4);
    d.addressLine = LoadString(kBrixor) + QStringLiteral(" : ") + t.mid(o + 4, 9);
    d.headerLeft = t.mid(o + 13, 3);
    if (FirmwareVersion::below(QStringLiteral("5.10"), m_installation->m_Versie))
        d.headerLeft += QLatin1Char(' ') + t.mid(o + 75, 2);
    d.headerRight = QStringLiteral("CP V") + version;
    const QString ram = LoadString(kRamFree) + QStringLiteral(" : ") + t.mid(o + 24, 7)
                        + QLatin1Char(' ') + LoadString(kBytes);
    d.descriptionLine = ram.left(20);
    d.value3Line = ram.mid(20);
    d.value4Line = QStringLiteral("KD V") + version;
    d.inputFunctionLine = LoadString(kBaudrate) + QStringLiteral(" : ") + t.mid(o + 38, 6);
    // The LAN state, on the connected controller.
    m_request.FUNCTIE = QStringLiteral("00") + m_groupAL + QStringLiteral(":00:17");
    if (Transact(OUTP_M_RET, FieldMask::Inv3, &id)) {
        d.veld[0] = LoadString(kLan) + m_request.INV_3.leftJustified(5, QLatin1Char(' '));
    } else {
        d.veld[0] = LoadString(kLanUnknown);
        Beep();
    }
    if (newer) {
        const int connected = m_installation->m_Connect_to_sys_nr;
        const int highest = m_installation->m_Hoogste_lan_adress;
        // The next address wraps to 1 after the highest. Connected to 2 with 3 as the highest
        // gives "02 V03 H03"; connected to 3 it gives "03 V01 H03".
        const int next = connected + 1 > highest ? 1 : connected + 1;
        d.veld[1] = LoadString(kLanPeer);
        d.veld[2] = QString::asprintf("%02d V%02d H%02d", connected, next, highest);
    }
}

void DispQM8APanel::SystemInfoOlder()
{
    Display& d = m_display;
    const datastore::Orvelix_db& inst = *m_installation;
    d.addressLine = LoadString(kBrixor) + QStringLiteral(" : ") + inst.m_Brix_type
                    + QString::asprintf("-%02d", inst.m_Connect_to_sys_nr);
    d.headerLeft.clear();
    d.headerRight = QStringLiteral("CP V") + inst.m_Versie;
    m_request.FUNCTIE = QStringLiteral("SE:00:28");
    unsigned id = 0;
    QString ram = LoadString(kRamFree);
    if (Transact(OUTP_M_RET, FieldMask::Inv3, &id)) {
        ram += QStringLiteral(" : ") + m_request.INV_3 + QLatin1Char(' ') + LoadString(kBytes);
    } else {
        ram += QStringLiteral(" : ?? ") + LoadString(kBytes);
        Beep();
    }
    d.descriptionLine = ram.left(20);
    d.value3Line = ram.mid(20);
    d.value4Line = QStringLiteral("KD V") + inst.m_Versie;
    // The LAN counts as active only when the highest address is above 1, that is, when there can
    // be a second controller.
    const bool lan = inst.m_Hoogste_lan_adress > 1;
    d.veld[0] = LoadString(lan ? kLanActive1 : kLanInactive1);
    d.veld[1] = LoadString(lan ? kLanActive2 : kLanInactive2);
    d.inputFunctionLine = LoadString(kBaudrate) + QStringLiteral(" : ") + QString::number(inst.m_Baudrate);
    d.veld[2].clear();
}

// --- ALARM

void DispQM8APanel::OnAlarm()
{
    UserAction();
    State& s = m_state;
    Display& d = m_display;
    if (s.screen != FunctionScreen || s.menuActive) {
        Beep();
        return;
    }
    PanelLife::HandlerScope scope(m_life);
    TakeDisplay();
    unsigned id = 0;
    if (s.shiftArmed) {
        ShiftRelease();
        // Saved before the prompts or the first record overwrite addressLine.
        s.savedAddress = AddressOn(d.addressLine);
        d.inputFunctionLine.clear();
        s.screen = AlarmHistoryScreen;
        d.veld = {m_exitLabel, LoadString(kDoorstap), QString(), QString()};
        // No request goes out in this branch. The list is opened by StartAlarmHistory once its
        // extent has been chosen.
        if (from("5.00")) {
            // The extent of the list first: the whole system or one subsystem.
            d.addressLine = LoadString(kHistoryPrompt1);
            d.headerLeft = LoadString(kHistoryPrompt2);
            d.headerRight = LoadString(kHistoryPrompt3);
            d.descriptionLine.clear();
            d.value3Line.clear();
            d.value4Line.clear();
            d.inputFunctionLine = LoadString(kWhole);
            d.veld[1] = LoadString(kSysteem);
            d.cursor3Line = LoadString(kPer);
            d.veld[2] = LoadString(kSubsysteem);
            Show();
            return;
        }
        // NextAlarm sends this number with each further history request, and 0 stands for the
        // whole system, so a number left by an earlier list or trend page must not remain.
        s.listSubsystem = 0;
        m_request.TEKST.clear();
        // The reply already carries the first record; NextAlarm fetches the later ones with
        // another request. Any failure here is shown as the end of the list, without a beep.
        if (Transact(SET_PTR_AL_LIST_M_RET, 0, &id)) {
            ShowHistoryRecord(m_request.TEKST);
        } else {
            ShowListEnd();
            d.cursor3Line.clear();
            d.cursor4Line.clear();
        }
        Show();
        return;
    }
    m_request.FUNCTIE = kAlarmFunction;
    // Both requests must succeed before the screen, the keys or the saved address change, so a
    // failure leaves the function display usable.
    if (!Transact(OUTP_M_RET, kMaskValues, &id)) {
        Beep();
        return;
    }
    m_request.TEKST.clear();
    if (!Transact(DISP_AL_M_RET, 0, &id)) {
        platform::MessageBox(LinkFailureLog::Text(*m_installation, *m_settings, id, QString()),
                             platform::MB_OK | platform::MB_ICONEXCLAMATION);
        Beep();
        // Without the list's labels no key could leave the list: the function display stays.
        return;
    }
    s.savedAddress = AddressOn(d.addressLine);
    d.inputFunctionLine.clear();
    d.veld = {m_exitLabel, LoadString(kDoorstap), LoadString(kBlokkeer), LoadString(kDeblokkr)};
    s.screen = CurrentAlarmScreen;
    ShowCurrentAlarm(m_request.TEKST);
    Show();
}

// --- The record layouts

QString DispQM8APanel::ListSubsystemName(int number) const
{
    // The number is read from a reply, so it is forced into the table's range: anything below 0
    // takes the first name, anything too high the last.
    return m_state.subsystemNames[std::size_t(std::clamp(number, 0, DispQM8AMenus::kSubsystems - 1))];
}

void DispQM8APanel::ShowHistoryRecord(const QString& t)
{
    // The record is cut at fixed columns, counted from 0. Past the end of a short record mid gives
    // an empty text, which right fills with blanks, so the fields after it keep their place on the
    // display.
    Display& d = m_display;
    d.addressLine = QLatin1Char('P') + t.mid(7, 1) + QLatin1Char(' ') + LoadString(kVan)
                    + QLatin1Char(':') + right(t.mid(14, 8), 8) + QStringLiteral("  ")
                    + right(t.mid(25, 3), 3);
    d.headerLeft = right(t.mid(28, 10), 10);
    d.headerRight = right(t.mid(38, 7), 7) + QStringLiteral("  ") + t.mid(72, 1);
    d.descriptionLine = QStringLiteral("   ") + LoadString(kOm) + QStringLiteral(" :")
                        + right(t.mid(49, 8), 8) + QStringLiteral("  ") + LoadString(kOp);
    d.value3Line = right(t.mid(61, 10), 10);
    d.value4Line.clear();
    // Columns 10 and 11 hold the subsystem: from 5.00 they are turned into a number to look up its
    // name, before that they are shown as they are.
    if (from("5.00"))
        d.inputFunctionLine = ListSubsystemName(TextNumber::decimalAt(t, 10, 2));
    else
        d.inputFunctionLine = LoadString(kSubsysteem) + QStringLiteral(" : ") + right(t.mid(10, 2), 2);
}

void DispQM8APanel::ShowCurrentAlarm(const QString& t)
{
    Display& d = m_display;
    const AlarmListRecord record = AlarmListRecord::Read(t, m_installation->m_Brix_type);
    // BlockListedAlarm puts this number in front of the address it sends, so it must follow the
    // record on display.
    m_state.listedAlarmSubsystem = record.subsystem;
    if (t.contains(kAlarmFunction)) {
        // The list's own end record: the alarm function with its state.
        d.addressLine = t.mid(2, 8);
        d.headerLeft.clear();
        d.headerRight.clear();
        d.descriptionLine = t.mid(12, 20);
        d.value3Line = t.mid(32, 8);
        d.value4Line.clear();
        d.inputFunctionLine.clear();
        return;
    }
    d.addressLine = LoadString(kHeadingDescription);
    d.headerLeft = LoadString(kHeadingFunction);
    d.headerRight = LoadString(kHeadingPriority);
    d.descriptionLine = t.mid(12, 20);
    d.value3Line = t.mid(2, 8);
    // The marker goes behind the eight-character address, at index 8. BlockListedAlarm searches
    // for it there and takes it off again as the last character.
    if (t.mid(32, 10).contains(QLatin1Char('B')))
        d.value3Line += QLatin1Char('B');
    d.value4Line = QStringLiteral("  ") + t.mid(1, 1);
    if (from("5.00"))
        d.inputFunctionLine = ListSubsystemName(record.subsystem);
    else
        d.inputFunctionLine = LoadString(kSubsysteem) + QStringLiteral(" : ") + right(t.mid(58, 2), 2);
}

void DispQM8APanel::ShowListEnd()
{
    // The key labels and the cursor lines are left alone on purpose of the callers:
    // StartAlarmHistory keeps its subsystem choice on them, while OnAlarm clears the cursor lines
    // itself.
    Display& d = m_display;
    d.addressLine = LoadString(kHistoryEnd1);
    d.headerLeft = LoadString(kHistoryEnd2);
    d.headerRight.clear();
    d.descriptionLine.clear();
    d.value3Line.clear();
    d.value4Line.clear();
    d.inputFunctionLine.clear();
}

// --- The alarm lists under the line keys

void DispQM8APanel::StartAlarmHistory(int subsystem)
{
    State& s = m_state;
    Display& d = m_display;
    // Kept even when the request fails. NextAlarm sends it again to stay within the same list.
    s.listSubsystem = subsystem;
    m_request.TEKST.clear();
    unsigned id = 0;
    if (Transact(SET_PTR_AL_LIST_M_RET, quint8(subsystem), &id)) {
        d.veld = {m_exitLabel, LoadString(kDoorstap), QString(), QString()};
        d.cursor3Line.clear();
        ShowHistoryRecord(m_request.TEKST);
        Show();
        return;
    }
    // For the whole system a failure leaves the prompts standing, whatever its id.
    if (subsystem == 0) {
        Beep();
        return;
    }
    // The subsystem list stays over the keys, so another subsystem can be chosen.
    ShowListEnd();
    Show();
    // A subsystem without alarms is an ordinary answer and gets no beep; any other failure does.
    if (id != kEndOfAlarmList)
        Beep();
}

void DispQM8APanel::OfferHistorySubsystems()
{
    State& s = m_state;
    Display& d = m_display;
    s.subsystemPagePos = 0;
    // If no page can be built, the question about the extent stays on display. Otherwise the two
    // lines cleared below held its prompts.
    if (!DispQM8AMenus(MenuInput()).BuildSubsystemPageFromConfig(d.veld, &s.subsystemPagePos, 1))
        return;
    d.inputFunctionLine.clear();
    d.cursor3Line.clear();
    Show();
}

void DispQM8APanel::NextAlarm()
{
    // One key serves both lists, and the screen alone decides which request goes out and which
    // layout reads the reply.
    const bool history = m_state.screen == AlarmHistoryScreen;
    m_request.TEKST.clear();
    unsigned id = 0;
    const bool read = history ? Transact(PR_AL_LIST_M_RET, quint8(m_state.listSubsystem), &id)
                              : Transact(DISP_AL_M_RET, 0, &id);
    if (read) {
        if (history)
            ShowHistoryRecord(m_request.TEKST);
        else
            ShowCurrentAlarm(m_request.TEKST);
        Show();
    } else if (id == kEndOfAlarmList) {
        // Only a list that has run out replaces the record on display; after any other failure the
        // last record stays.
        ShowListEnd();
        Show();
    }
}

void DispQM8APanel::BlockListedAlarm(bool block)
{
    Display& d = m_display;
    QString& shown = d.value3Line;
    // The search skips the start of the address, where a "B" could belong to the group letters.
    // "AI:00:05" can be blocked but not unblocked; "AI:00:05B", with its marker at index 8, the
    // other way round.
    if (block ? shown.lastIndexOf(QLatin1Char('B')) >= 3 : shown.indexOf(QLatin1Char('B'), 4) < 0) {
        Beep();
        return;
    }
    QString address = AddressOn(shown);
    const bool line4 = address.contains(QLatin1Char('-'));
    address.replace(QLatin1Char('-'), QLatin1Char(':'));
    // The alarm's own subsystem, as the current-alarm view addresses it.
    const QString groupPrefixes[4] = {m_groupAL + QStringLiteral(":00:"), m_groupSE + QStringLiteral(":00:"),
                                      m_groupKL + QStringLiteral(":00:"), m_groupAI + QStringLiteral(":00:")};
    // Subsystem 3 and "AI:00:05" go in as "03AI:00:05"; AddressToSend settles the final form,
    // which is also the one that is logged.
    const QString sent = AlarmBlocking::AddressToSend(numbered(m_state.listedAlarmSubsystem) + address,
                                                      *m_installation, groupPrefixes);
    m_request.FUNCTIE = sent;
    // Both fields are emptied so that only the line meant carries a value: "1" to block, "0" to
    // unblock.
    m_request.INV_3.clear();
    m_request.INV_4.clear();
    (line4 ? m_request.INV_4 : m_request.INV_3) = block ? QStringLiteral("1") : QStringLiteral("0");
    unsigned id = 0;
    // The marker on display changes only after the controller has accepted the request. Since
    // shown refers to value3Line itself, adding or chopping a character changes the display
    // directly.
    if (Transact(BLOK_M_RET, line4 ? FieldMask::Inv4 : FieldMask::Inv3, &id, 0, true)) {
        if (block)
            shown += QLatin1Char('B');
        else
            shown.chop(1);
        LogAction(FormatString(block ? kBlocked : kUnblocked, {sent}));
    }
    Show();
}

// --- The trend pages under the line keys

void DispQM8APanel::ShowTrendPage(const QString& head, const QString& t, const QString& pagePart,
                                  unsigned halfLabel)
{
    // The heading is cut from head and the values from t, which may be different halves. The eight
    // values are six characters wide and start every seven characters, from 18 up to 18 + 7 * 7 =
    // 67.
    Display& d = m_display;
    if (from("5.00"))
        d.addressLine = FormatString(kTrendSubsystem, {m_state.listSubsystem}) + head.mid(0, 5);
    else
        d.addressLine = LoadString(kTrendData) + QLatin1Char(' ') + head.mid(0, 5);
    d.headerLeft = head.mid(5, 10);
    // This line also serves as memory: TurnTrendPage and OtherTrendHalf find the half in it, and
    // the latter takes the page part from its first two characters. A change of layout here must
    // be followed there.
    d.headerRight = pagePart + QLatin1Char(' ') + LoadString(halfLabel);
    d.descriptionLine = four() + t.mid(18, 6) + four() + t.mid(25, 6);
    d.value3Line = four() + t.mid(32, 6);
    d.value4Line = four() + t.mid(39, 6);
    d.inputFunctionLine = four() + t.mid(46, 6) + four() + t.mid(53, 6);
    d.cursor3Line = four() + t.mid(60, 6);
    d.cursor4Line = four() + t.mid(67, 6);
}

void DispQM8APanel::ChooseTrendLogger(int logger)
{
    State& s = m_state;
    Display& d = m_display;
    // TurnTrendPage sends this number with its requests from 5.00 on, and ShowTrendPage puts it in
    // the heading, so it is set before either can run.
    s.listSubsystem = logger;
    // Key 1 leaves the pages, whichever page of the subsystem list it showed.
    d.veld = {m_exitLabel, LoadString(kVolgende), LoadString(kVorige), LoadString(kK9K16)};
    m_request.FUNCTIE.clear();
    unsigned id = 0;
    // One reply brings both halves of a page, the first in INV_3 and the second in INV_4. On
    // failure the new key labels are shown all the same.
    if (!Transact(RAMPL_CUR_M_RET, quint8(logger), &id, kConsole)) {
        Show();
        Beep();
        return;
    }
    const QString& t = m_request.INV_3;
    ShowTrendPage(t, t, t.mid(15, 2), kK1K8);
    // Both halves are kept so that OtherTrendHalf can switch between them without a request.
    s.trendHalf1 = m_request.INV_3;
    s.trendHalf2 = m_request.INV_4;
    Show();
}

void DispQM8APanel::TurnTrendPage(bool next)
{
    State& s = m_state;
    const quint8 mask = from("5.00") ? quint8(s.listSubsystem) : 0;
    m_request.FUNCTIE.clear();
    unsigned id = 0;
    // A failed turn leaves the page on display and the stored halves as they are, so the two still
    // belong together.
    if (!Transact(next ? RAMPL_NEXT_M_RET : RAMPL_PREV_M_RET, mask, &id, kConsole))
        return;
    s.trendHalf1 = m_request.INV_3;
    s.trendHalf2 = m_request.INV_4;
    // Read before ShowTrendPage rewrites the line. Turning a page keeps the half that was on
    // display, which is why the label of key 4 needs no change here.
    const bool second = m_display.headerRight.contains(LoadString(kSecondHalf));
    const QString& values = second ? s.trendHalf2 : s.trendHalf1;
    // The page part comes from the first half in every case. The heading does so only when turning
    // forward; when turning back it comes from the half on display.
    ShowTrendPage(next ? s.trendHalf1 : values, values, s.trendHalf1.mid(15, 2), second ? kK9K16 : kK1K8);
    Show();
}

void DispQM8APanel::OtherTrendHalf()
{
    State& s = m_state;
    Display& d = m_display;
    const bool second = d.headerRight.contains(LoadString(kSecondHalf));
    // Copied out first, because ShowTrendPage overwrites headerRight. Two characters match the
    // length cut from the record when the page was read.
    const QString pagePart = d.headerRight.left(2);
    const QString& half = second ? s.trendHalf1 : s.trendHalf2;
    ShowTrendPage(half, half, pagePart, second ? kK1K8 : kK9K16);
    // The key names the half it would switch to: after going from the second half to the first it
    // offers K9K16's text again.
    d.veld[3] = LoadString(second ? kK9K16 : kK1K8);
    Show();
}
