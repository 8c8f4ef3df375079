// The writes of the large-family panel: block and unblock in the block choice, clearing an
// input function, and ENTER.
#include "panels/DispQM8APanel.h"

#include "panels/DispQM8APanelParts.h"

#include "datastore/Orvelix_db.h"
#include "link/ControllerCommand.h"
#include "link/FieldMask.h"
#include "link/RequestTrace.h"
#include "monitoring/FunctionWrite.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

using platform::Beep;
using namespace qm8a;

namespace {

constexpr unsigned kDefDone = 63327;
constexpr unsigned kInputChanged = 63331;
constexpr unsigned kInputCleared = 63332;

const QString kDefPrefix = QStringLiteral("DEF -");
// The key level of the connected controller: what is written there is an access code.
const QString kKeyLevelFunction = QStringLiteral("SE:00:03");
// Written as an input function, it leaves the line without one.
const QString kNoInput = QStringLiteral("?");
// The controller takes its input function back this long after it was cleared.
constexpr int kClearSettleMs = 500;

// The request of "DEF -N"; 0 where N is not one the panel may send.
quint8 defRequest(int n, bool from500)
{
    switch (n) {
    case 1:
        return ZET_KLOK_M_RET;
    case 2:
        return HAAL_KLOK_M_RET;
    case 3:
        return SND_AI_TYPE_M_RET;
    case 5:
        return CLEAR_HIS_AL_M_RET;
    case 91:
        return RE_DALLAS_M_RET;
    case 92:
        return WR_DALLAS_M_RET;
    case 93:
        return from500 ? EEPRM_WIS_PARAMS_M_RET : 0;
    case 94:
        return from500 ? EEPRM_WIS_FTEKST_M_RET : 0;
    case 95:
        return from500 ? EEPROM_WIS_TOTAL_M_RET : 0;
    case 96:
        return LEES_EEPROM_FIRST_M_RET;
    default:
        return 0;
    }
}

// The record's column (FunctionWrite) of a value line and of an input-function line.
int valueColumn(int line)
{
    return line == 3 ? 1 : 2;
}
int inputColumn(int line)
{
    return line == 3 ? 3 : 4;
}

} // namespace

void DispQM8APanel::OnEnter()
{
    UserAction();
    ShiftRelease();
    State& s = m_state;
    Display& d = m_display;
    // The screens that take no typing have nothing for ENTER either.
    if (TypingRefused() || (s.menuActive && s.screen != InputFunctionScreen)) {
        Beep();
        return;
    }
    PanelLife::HandlerScope scope(m_life);
    TakeDisplay();
    if (d.inputFunctionLine.isEmpty() && d.veld[0].isEmpty() && d.veld[1].isEmpty()) {
        Beep();
        return;
    }
    if (s.screen == InputFunctionScreen) {
        EnterInputFunction();
        return;
    }
    if (d.veld[0].isEmpty()) {
        ReadBackShown(kMaskFunction);
        return;
    }
    bool written = false;
    if (s.screen == DefCommandScreen)
        written = EnterDefCommand();
    else if (s.screen == KeyCodeScreen)
        written = EnterKeyCode();
    else
        written = EnterValue();
    d.veld[0].clear();
    Show();
    if (!written) {
        Beep();
        return;
    }
    ReadBackShown(kMaskFunction);
}

bool DispQM8APanel::EnterDefCommand()
{
    m_state.screen = FunctionScreen;
    const QString typed = m_display.veld[0];
    const qsizetype at = typed.indexOf(kDefPrefix);
    if (at < 0 || (typed.size() != 6 && typed.size() != 7))
        return false;
    bool number = false;
    const int n = typed.mid(at + kDefPrefix.size()).toInt(&number);
    const quint8 request = number ? defRequest(n, from("5.00")) : 0;
    if (request == 0)
        return false;
    if (request == LEES_EEPROM_FIRST_M_RET) {
        m_request.INV_3.clear();
        m_request.TEKST.clear();
    }
    // The DEF commands are the connected controller's own.
    m_request.FUNCTIE.clear();
    unsigned id = 0;
    if (!Transact(request, 0, &id, 0, false, request != LEES_EEPROM_FIRST_M_RET))
        return false;
    LogAction(platform::FormatString(kDefDone, {QString::number(n)}));
    return true;
}

bool DispQM8APanel::EnterKeyCode()
{
    State& s = m_state;
    s.screen = FunctionScreen;
    m_request.FUNCTIE = kKeyLevelFunction;
    m_request.INV_3 = s.keyCode;
    s.keyCode.clear();
    unsigned id = 0;
    const bool done = Transact(INP_M_RET, FieldMask::Inv3, &id);
    // Not even the read back's trace may show the code.
    m_request.INV_3.clear();
    if (!done)
        return false;
    // The code stays out of the log and out of the shadow file.
    FunctionWrite::Log(*m_log, *m_installation, FunctionWrite::kChanged, kKeyLevelFunction,
                       valueColumn(3), RequestTrace::Hidden);
    return true;
}

bool DispQM8APanel::EnterValue()
{
    const QString shown = AddressOn(m_display.addressLine);
    const int col = valueColumn(m_state.selectedLine);
    const quint8 mask = FunctionWrite::MaskOfColumn(col);
    const QString value = m_display.veld[0].left(10);
    m_request.FUNCTIE = RequestAddress();
    FunctionWrite::FieldOfColumn(m_request, col) = value;
    unsigned id = 0;
    const bool done = Transact(INP_M_RET, mask, &id, 0, true);
    // The record goes on to the read back: what was written (a code, perhaps) is not sent again.
    FunctionWrite::FieldOfColumn(m_request, col).clear();
    if (!done)
        return false;
    // A value typed for the key level is an access code all the same: the log and the shadow
    // file keep it out.
    FunctionWrite::Log(*m_log, *m_installation, FunctionWrite::kChanged, shown, col, value);
    KeepShadowOfShown(mask, value);
    return true;
}

void DispQM8APanel::EnterInputFunction()
{
    State& s = m_state;
    Display& d = m_display;
    const bool typedOnRow3 = !d.inputFunctionLine.isEmpty();
    if (d.veld[0].isEmpty() ||
        (!typedOnRow3 && !(d.veld[1].isEmpty() && d.veld[2].isEmpty() && d.veld[3].isEmpty()))) {
        Beep();
        return;
    }
    const QString input = typedOnRow3 ? d.inputFunctionLine : d.veld[0];
    const QString shown = AddressOn(d.addressLine);
    const int col = inputColumn(s.selectedLine);
    const quint8 mask = FunctionWrite::MaskOfColumn(col);
    m_request.FUNCTIE = RequestAddress();
    FunctionWrite::FieldOfColumn(m_request, col) = input;
    unsigned id = 0;
    if (Transact(INP_M_RET, mask, &id, 0, true)) {
        FunctionWrite::Log(*m_log, *m_installation, kInputChanged, shown, col, input);
        KeepShadowOfShown(mask, input);
    } else {
        Beep();
    }
    // Written or not, the group menu comes back for the next choice.
    d.veld[0].clear();
    s.groupPagePos = 0;
    s.menuActive = 0;
    if (DispQM8AMenus(MenuInput()).BuildGroupPage(d.veld, &s.groupPagePos, 1, InputFunctionScreen))
        s.menuActive = 1;
    Show();
    ReadBackShown(kMaskInputs);
}

void DispQM8APanel::ReadBackShown(quint8 fieldMask)
{
    m_request.FUNCTIE = RequestAddress();
    unsigned id = 0;
    if (!ReadFunction(fieldMask, &id)) {
        Beep();
        return;
    }
    ShowReadLines(true);
    Show();
}

void DispQM8APanel::KeepShadowOfShown(quint8 fieldMask, const QString& text)
{
    // An address without a subsystem is one of the subsystem the request went to.
    const int subsystem = m_state.currentSubsystem > 0 ? m_state.currentSubsystem
                                                       : m_installation->m_Connect_to_sys_nr;
    FunctionWrite::KeepShadow(
        *m_settings, m_installation->m_InstalNr,
        FunctionWrite::ShadowNameOf(AddressOn(m_display.addressLine), subsystem), fieldMask, text);
}

void DispQM8APanel::BlockChoice(bool block)
{
    Display& d = m_display;
    const int col = valueColumn(m_state.selectedLine);
    QString& value = col == 1 ? d.value3Line : d.value4Line;
    // A "B" anywhere in the value counts as the block marker.
    if (value.contains(QLatin1Char('B')) == block) {
        Beep();
        return;
    }
    const QString shown = AddressOn(d.addressLine);
    m_request.FUNCTIE = RequestAddress();
    const quint8 mask = FunctionWrite::PrepareBlock(m_request, col, block);
    unsigned id = 0;
    if (Transact(BLOK_M_RET, mask, &id, 0, true)) {
        const QString before = value;
        if (block)
            value += QLatin1Char('B');
        else
            value.chop(1);
        FunctionWrite::Log(*m_log, *m_installation,
                           block ? FunctionWrite::kBlocked : FunctionWrite::kUnblocked, shown, col);
        KeepShadowOfShown(mask, FunctionWrite::BlockedShadowText(before, block));
    } else {
        Beep();
    }
    Show();
}

void DispQM8APanel::ClearInputFunction()
{
    Display& d = m_display;
    if (d.addressLine.isEmpty())
        return;
    const int line = m_state.selectedLine;
    const int col = inputColumn(line);
    const quint8 mask = FunctionWrite::MaskOfColumn(col);
    const QString shown = AddressOn(d.addressLine);
    m_request.FUNCTIE = RequestAddress();
    FunctionWrite::FieldOfColumn(m_request, col) = kNoInput;
    unsigned id = 0;
    if (Transact(INP_M_RET, mask, &id, 0, true)) {
        FunctionWrite::Log(*m_log, *m_installation, kInputCleared, shown, col);
        KeepShadowOfShown(mask, kNoInput);
    } else {
        Beep();
    }
    platform::Clock::pause(kClearSettleMs);
    m_request.FUNCTIE = RequestAddress();
    if (ReadFunction(mask, &id)) {
        (line == 3 ? d.value3Line : d.value4Line) = FunctionWrite::FieldOfColumn(m_request, col);
        Show();
    }
}
