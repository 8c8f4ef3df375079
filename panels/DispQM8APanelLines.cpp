// The four line keys under display row 4: refusals, the cursor, and the dispatch on the label
// above each key.
#include "panels/DispQM8APanel.h"

#include "panels/DispQM8APanelParts.h"

#include "datastore/Orvelix_db.h"
#include "link/ControllerCommand.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

using platform::Beep;
using platform::LoadString;
using namespace qm8a;

namespace {

// The label with its scroll mark blanked, trimmed.
QString withoutMark(const QString& field, QChar mark)
{
    // Just the first mark is blanked, and the trim then removes the space it leaves at an end:
    // "<Subsys 7" becomes "Subsys 7". The digits must end up at their fixed places, because
    // entryNumber reads by position.
    QString text = field;
    const qsizetype at = text.indexOf(mark);
    if (at >= 0)
        text[at] = QLatin1Char(' ');
    return text.trimmed();
}

// "Subsys" and a number in characters 6 and 7.
int entryNumber(const QString& field) { return field.mid(6, 2).trimmed().toInt(); }

} // namespace

// Answers from the screen and the firmware alone and changes nothing. The key-code screen takes
// none of the four keys, system information takes key 4 as its way back, and network status takes
// key 1. Below "5.00" the alarm history has no use for keys 3 and 4.
bool DispQM8APanel::LineKeyRefused(int key) const
{
    const PanelScreen screen = m_state.screen;
    switch (screen) {
    case KeyCodeScreen:
        return true;
    case SystemInfoScreen:
        return key != 4;
    case NetworkStatusScreen:
        return key != 1;
    case AlarmHistoryScreen:
        return key >= 3 && !from("5.00");
    default:
        return false;
    }
}

// SHIFT is released before the refusal test, so a refused key 1 or 2 still drops it, while a
// refused key 3 or 4 leaves it armed.
bool DispQM8APanel::LineKeyStarts(int key)
{
    UserAction();
    // Keys 3 and 4 keep SHIFT for their cursor function.
    if (key <= 2)
        ShiftRelease();
    if (LineKeyRefused(key)) {
        Beep();
        return false;
    }
    // Each accepted key starts from the texts on the controls. Whatever an earlier handler changed
    // in m_display without reaching Show(), such as a label stripped of its mark, is dropped here.
    TakeDisplay();
    return true;
}

void DispQM8APanel::CursorTo(int line)
{
    State& s = m_state;
    Display& d = m_display;
    s.selectedLine = line;
    // While a menu, the input functions or the block choice occupy row 4, the mark goes to row 3
    // instead; written to veld it would wipe the labels there.
    const bool onRow3 = s.shiftArmed
                        && (s.menuActive || s.screen == InputFunctionScreen || s.screen == BlockChoiceScreen);
    if (onRow3) {
        (line == 3 ? d.cursor3Line : d.cursor4Line) = kCursorMark;
        (line == 3 ? d.cursor4Line : d.cursor3Line).clear();
    } else {
        d.veld[line == 3 ? 2 : 3] = kCursorMark;
        d.veld[line == 3 ? 3 : 2].clear();
    }
    // Must follow the choice of row above, which still needs shiftArmed.
    ShiftRelease();
    Show();
}

void DispQM8APanel::OnVeld1()
{
    if (!LineKeyStarts(1))
        return;
    PanelLife::HandlerScope scope(m_life);
    QString& field = m_display.veld[0];
    if (field.isEmpty()) {
        Beep();
        return;
    }
    field = withoutMark(field, QLatin1Char('<'));
    // A copy, because the methods called below rewrite the veld fields while they handle the
    // label.
    const QString text = field;
    if (text.contains(LoadString(kSubsys)))
        SubsystemEntry(text);
    else if (text == LoadString(kLokaal))
        BackToLocal();
    else if (text == m_exitLabel)
        LeaveScreen();
    else
        MenuItem(1, text);
}

// The order of the tests decides. On the alarm history the whole-system label must be caught
// before the general test that opens the groups, and kSubsysteem comes before kSubsys so that a
// label matching both offers the list instead of being searched for a number. Labels naming a
// subsystem also go before the screen tests, otherwise they would step to the next alarm.
void DispQM8APanel::OnVeld2()
{
    if (!LineKeyStarts(2))
        return;
    PanelLife::HandlerScope scope(m_life);
    QString& field = m_display.veld[1];
    if (field.isEmpty()) {
        Beep();
        return;
    }
    field = field.trimmed();
    const QString text = field;
    const PanelScreen screen = m_state.screen;
    const QString clearLabel = LoadString(from("5.00") ? kClear500 : kClearOld);
    if (screen == AlarmHistoryScreen && text.contains(LoadString(kSysteem)))
        StartAlarmHistory(0);
    else if (text.contains(LoadString(kGroepen)) || text.contains(LoadString(kSysteem)))
        WholeSystemGroups();
    else if (text.contains(LoadString(kSubsysteem)))
        OfferSubsystems();
    else if (text.contains(LoadString(kSubsys)))
        SubsystemEntry(text);
    else if (screen == CurrentAlarmScreen || screen == AlarmHistoryScreen)
        NextAlarm();
    else if (screen == BlockChoiceScreen)
        BlockChoice(true);
    else if (screen == TrendPageScreen)
        TurnTrendPage(true);
    else if (text.contains(clearLabel))
        ClearInputFunction();
    else
        MenuItem(2, text);
}

void DispQM8APanel::OnVeld3()
{
    if (!LineKeyStarts(3))
        return;
    PanelLife::HandlerScope scope(m_life);
    QString& field = m_display.veld[2];
    // An empty field is no error here, unlike on keys 1 and 2: it makes this a cursor key. An
    // armed SHIFT does the same even when a label is present.
    if (field.isEmpty() || field == kCursorMark || m_state.shiftArmed) {
        CursorTo(3);
        return;
    }
    field = field.trimmed();
    const QString text = field;
    const PanelScreen screen = m_state.screen;
    if (screen == AlarmHistoryScreen && text.contains(LoadString(kSubsysteem)))
        OfferHistorySubsystems();
    else if (text.contains(LoadString(kSubsys)))
        SubsystemEntry(text);
    else if (text.contains(LoadString(kBlokkeer)))
        BlockListedAlarm(true);
    else if (screen == BlockChoiceScreen)
        BlockChoice(false);
    else if (screen == TrendPageScreen)
        TurnTrendPage(false);
    else
        MenuItem(3, text);
}

void DispQM8APanel::OnVeld4()
{
    if (!LineKeyStarts(4))
        return;
    PanelLife::HandlerScope scope(m_life);
    // Comes before the field is looked at, so the way back works whatever the fourth field holds.
    if (m_state.screen == SystemInfoScreen) {
        BackFromSystemInfo();
        return;
    }
    QString& field = m_display.veld[3];
    if (field.isEmpty() || field == kCursorMark || m_state.shiftArmed) {
        CursorTo(4);
        return;
    }
    field = withoutMark(field, QLatin1Char('>'));
    const QString text = field;
    if (text.contains(LoadString(kSubsys)))
        SubsystemEntry(text);
    else if (m_display.veld[2].contains(LoadString(kBlokkeer)))
        BlockListedAlarm(false);
    else if (m_state.screen == TrendPageScreen)
        OtherTrendHalf();
    else
        MenuItem(4, text);
}

void DispQM8APanel::SubsystemEntry(const QString& field)
{
    State& s = m_state;
    Display& d = m_display;
    const int number = entryNumber(field);
    const bool newer = from("5.00");
    // On the history and trend screens the number selects what is listed, so these branches return
    // before currentSubsystem is assigned below.
    if (s.screen == AlarmHistoryScreen) {
        StartAlarmHistory(number);
        return;
    }
    if (s.screen == TrendPageScreen && newer) {
        ChooseTrendLogger(number);
        return;
    }
    s.currentSubsystem = number;
    if (newer) {
        DispQM8AMenus(MenuInput()).CollectGroups(number, m_installation->m_Connect_to_sys_nr, &s.groupList);
        s.groupPagePos = 0;
        s.wholeSystem = 0;
        // MenuInput() is taken again after CollectGroups and the state changes, so the page is
        // built from the new values. If no page results, the controls keep their texts, but the
        // subsystem stays chosen.
        if (!DispQM8AMenus(MenuInput()).BuildGroupPage(d.veld, &s.groupPagePos, 1, s.screen)) {
            Beep();
            return;
        }
        d.inputFunctionLine.clear();
        s.menuActive = 1;
        Show();
        return;
    }
    s.screen = SubsystemScreen;
    s.subsystemPagePos = 0;
    m_request.FUNCTIE = numbered(number) + QStringLiteral("SE:00:00");
    unsigned id = 0;
    if (!ReadFunction(kMaskFunction, &id))
        return;
    ShowReadLines(false);
    d.inputFunctionLine = QString::asprintf("%s %2d", qPrintable(LoadString(kSubsysteem)), number);
    d.veld = {LoadString(kLokaal), QString(), QString(), QString()};
    Show();
}

void DispQM8APanel::BackToLocal()
{
    State& s = m_state;
    // Chosen from the screen being left, so it must precede the change to FunctionScreen below.
    m_request.FUNCTIE = s.screen == SubsystemScreen ? kHomeAddress : QStringLiteral("SE:00:00");
    // The shown function and the tick's reads are the connected controller's again.
    s.currentSubsystem = 0;
    unsigned id = 0;
    s.screen = FunctionScreen;
    // If the request fails, rows 1 and 2 keep their texts, yet the screen and menu still return to
    // the function display.
    if (Transact(OUTP_M_RET, kMaskFunction, &id))
        ShowReadLines(false);
    s.subsystemPagePos = 0;
    ReturnToFunctionDisplay();
    Show();
}

// Changes m_display and the menu state but draws nothing; the caller must call Show(). The fields
// are emptied before PutCursorMark(), which would otherwise lose its mark. Row 3 is emptied too,
// so callers that want the subsystem name there set it afterwards.
void DispQM8APanel::ReturnToFunctionDisplay()
{
    State& s = m_state;
    Display& d = m_display;
    d.cursor3Line.clear();
    d.cursor4Line.clear();
    d.veld = {};
    PutCursorMark();
    d.inputFunctionLine.clear();
    s.menuActive = 0;
    s.groupPagePos = 0;
}

void DispQM8APanel::LeaveScreen()
{
    State& s = m_state;
    Display& d = m_display;
    const bool newer = from("5.00");
    unsigned id = 0;
    switch (s.screen) {
    case InputFunctionScreen:
    case BlockChoiceScreen: {
        // The groups of the function display, not those the input functions offer.
        const bool inputs = s.screen == InputFunctionScreen;
        s.screen = FunctionScreen;
        if (inputs && newer)
            DispQM8AMenus(MenuInput()).CollectGroups(s.currentSubsystem, m_installation->m_Connect_to_sys_nr,
                                                     &s.groupList);
        // The values of the function shown, read where the tick reads them.
        m_request.FUNCTIE = RequestAddress();
        // A failed read leaves the two value rows as they were; the screen is left all the same.
        if (ReadFunction(kMaskValues, &id)) {
            d.value3Line = m_request.INV_3;
            d.value4Line = m_request.INV_4;
        }
        break;
    }
    case CurrentAlarmScreen:
    case AlarmHistoryScreen:
    case TrendPageScreen:
    case NetworkStatusScreen:
        s.screen = FunctionScreen;
        // The screen has already changed, so a failed read still leaves the list, with its old
        // texts on rows 1 and 2.
        if (ReadSavedFunction())
            ShowReadLines(true);
        break;
    default:
        break;
    }
    ReturnToFunctionDisplay();
    if (newer)
        d.inputFunctionLine = SubsystemNameText();
    Show();
}

bool DispQM8APanel::ReadSavedFunction()
{
    const State& s = m_state;
    QString address = s.savedAddress;
    // An address without a subsystem is one of the chosen subsystem, as DISP reads it.
    if (!twoDigits(address) && s.currentSubsystem > 0)
        address = numbered(s.currentSubsystem) + address;
    m_request.FUNCTIE = address;
    unsigned id = 0;
    return ReadFunction(kMaskFunction, &id);
}

void DispQM8APanel::BackFromSystemInfo()
{
    State& s = m_state;
    // Here the screen changes after a successful read. When it fails, SystemInfoScreen stays, and
    // key 4, the one key accepted there, tries again.
    if (ReadSavedFunction()) {
        s.screen = FunctionScreen;
        ShowReadLines(true);
    }
    ReturnToFunctionDisplay();
    if (from("5.00"))
        m_display.inputFunctionLine = SubsystemNameText();
    Show();
}

// The length of the label tells what it is: two characters a group, five a subgroup, and from
// "5.00" also seven, which leaves room for a subsystem number in front. Other lengths show
// nothing, and the next key discards the changes made to m_display.
void DispQM8APanel::MenuItem(int key, const QString& text)
{
    State& s = m_state;
    Display& d = m_display;
    const bool newer = from("5.00");
    const qsizetype length = text.size();
    const bool item = length == 5 || (length == 7 && newer);
    if (key != 1 || length == 2 || item) {
        for (int i = 0; i < 4; ++i)
            if (i != key - 1)
                d.veld[std::size_t(i)].clear();
    }
    DispQM8AMenus menus(MenuInput());
    // Tested before the length, so below "5.00" this group opens the subsystem page even if its
    // label has two characters.
    if (text == m_groupSE && !newer) {
        s.subsystemPagePos = 0;
        if (menus.BuildSubsystemPage(d.veld, &s.subsystemPagePos, 1)) {
            d.inputFunctionLine = m_groupSE;
            Show();
        }
    } else if (length == 2) {
        d.inputFunctionLine = newer ? QString() : text + QLatin1Char(':');
        if (menus.BuildSubgroupPage(d.veld, 1))
            Show();
    } else if (item) {
        // The operator types the function number after it and presses DISP.
        d.veld = {text + QLatin1Char(':'), QString(), QString(), QString()};
        d.inputFunctionLine.clear();
        Show();
    }
}

void DispQM8APanel::WholeSystemGroups()
{
    State& s = m_state;
    Display& d = m_display;
    if (!s.wholeSystem) {
        // Choosing a subsystem in the menu overwrote currentSubsystem, so it is taken back from
        // the function on display: "07SE:00:00" gives 7, and an address without leading digits
        // gives 0. When the whole system was already in force, the collected group list is reused
        // and just the page restarts.
        s.currentSubsystem = twoDigits(d.addressLine) ? d.addressLine.left(2).toInt() : 0;
        s.wholeSystem = 1;
        DispQM8AMenus(MenuInput()).CollectGroups(0, m_installation->m_Connect_to_sys_nr, &s.groupList);
    }
    s.groupPagePos = 0;
    if (DispQM8AMenus(MenuInput()).BuildGroupPage(d.veld, &s.groupPagePos, 1, s.screen)) {
        d.inputFunctionLine.clear();
        s.menuActive = 1;
        Show();
    }
}

void DispQM8APanel::OfferSubsystems()
{
    State& s = m_state;
    // Once a single subsystem has been chosen from the menu, wholeSystem is 0 and this key does
    // nothing, without a beep.
    if (!s.wholeSystem)
        return;
    s.subsystemPagePos = 0;
    DispQM8AMenus(MenuInput()).BuildSubsystemPageFromConfig(m_display.veld, &s.subsystemPagePos, 1);
    Show();
}
