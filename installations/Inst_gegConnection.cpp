// The communication and dialler fields of the installation form, and the modem list.
#include "installations/Inst_geg.h"

#include "installations/ConnectionFieldStates.h"
#include "installations/InstFormControls.h"
#include "installations/ModemList.h"
#include "link/UserModemInstell.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace platform;

namespace {
constexpr unsigned kOtherModem = 12; // "Anders"
// Item data of the "Anders" entry. The real modems carry their index in m_ModemList, 0 or higher,
// so -1 can't clash with one.
constexpr int kOtherModemData = -1;
} // namespace

// Reads the list anew and rebuilds the combo box from it. With three modems the item data run 0,
// 1, 2 and then -1 for "Anders"; m_ModemList must not be reordered without refilling the box.
void Inst_geg::FillModemList()
{
    m_ModemList = ModemList::Read();
    QComboBox* list = m_c->combo(1581);
    // The old value is restored at the end instead of false, so a call made during a running
    // exchange doesn't end that exchange's guard early.
    const bool exchanging = m_Exchanging;
    m_Exchanging = true;
    list->clear();
    for (std::size_t i = 0; i < m_ModemList.size(); ++i)
        list->addItem(m_ModemList[i].GetKey(), int(i));
    list->addItem(LoadString(kOtherModem), kOtherModemData);
    // Qt selects the first item added to an empty combo box; this takes that choice back until
    // SelectModem makes one.
    list->setCurrentIndex(-1);
    m_Exchanging = exchanging;
}

// An empty stored name selects "Anders". Otherwise the first entry starting with the stored text
// is chosen, ignoring case, and when none matches the box is left without a selection.
void Inst_geg::SelectModem(const QString& stored)
{
    QComboBox* list = m_c->combo(1581);
    if (stored.isEmpty())
        list->setCurrentIndex(list->findData(kOtherModemData));
    else
        list->setCurrentIndex(list->findText(stored, Qt::MatchStartsWith));
}

bool Inst_geg::OwnInitString() const
{
    const QComboBox* list = m_c->combo(1581);
    return list->currentIndex() >= 0 && list->currentData().toInt() == kOtherModemData;
}

// Works from m_v for the kind and dialler type, but asks the combo box itself about the modem.
// When For gives no states, the fields stay as they are.
void Inst_geg::ApplyConnectionStates()
{
    const auto s = ConnectionFieldStates::For(m_v.Kind, m_v.DiallerType, OwnInitString());
    if (!s)
        return;
    const InstFormControls& c = *m_c;
    c.EnableWithLabels({1022}, s->modemNumber);
    c.caption(1022)->setText(s->modemNumberLabel);
    // The label and the field of 1019 have separate states, so they are set one by one instead of
    // through EnableWithLabels.
    c.caption(1019)->setEnabled(s->initLabel);
    c.caption(1019)->setText(s->initLabelText);
    c.Enable({1019}, s->initField);
    c.EnableWithLabels({1581}, s->modemList);
    c.Enable({1488}, s->modemList);
    c.Enable({1014, 1016, 1015, 1017}, s->serial);
    c.Enable({1084}, s->diallerType);
    c.EnableWithLabels({1058}, s->diallerPassword);
    c.EnableWithLabels({1051}, s->diallerPort);
    c.Enable({1060}, s->diallerVersion);
}

void Inst_geg::ApplyDiallerRule()
{
    // Only the three dialler members of this temporary are used, so the modem and serial fields
    // keep their state.
    ConnectionFieldStates s;
    s.ApplyDiallerRule(m_v.DiallerType);
    m_c->EnableWithLabels({1058}, s.diallerPassword);
    m_c->EnableWithLabels({1051}, s.diallerPort);
    m_c->Enable({1060}, s.diallerVersion);
}

void Inst_geg::OnConnectionKindChange()
{
    // Controls also change when the form fills them; m_Exchanging keeps such a change from
    // counting as an edit.
    if (m_Exchanging)
        return;
    OnFieldChange(m_state.installationModified);
    ApplyConnectionStates();
    UpdateData(true);
}

void Inst_geg::OnDiallerTypeChange()
{
    if (m_Exchanging)
        return;
    OnFieldChange(m_state.installationModified);
    ApplyDiallerRule();
}

void Inst_geg::OnModemChange()
{
    if (m_Exchanging)
        return;
    QComboBox* list = m_c->combo(1581);
    // Without a selection the item data would convert to 0, and the first modem's string would be
    // copied into the form.
    if (list->currentIndex() < 0)
        return;
    // The modem itself is part of the installation's data, whatever its string.
    if (m_Ready == 1)
        *m_state.installationModified = 1;
    const int entry = list->currentData().toInt();
    if (entry == kOtherModemData) {
        // For "Anders" the operator types the string; the text of the previous modem stays in the
        // field as a start.
        m_c->Enable({1019}, true);
        UpdateData(true);
        return;
    }
    // A listed modem brings its own string: entry 1 puts the value of m_ModemList[1] in the field,
    // which is closed to typing.
    m_c->Enable({1019}, false);
    if (entry >= 0 && std::size_t(entry) < m_ModemList.size())
        m_c->edit(1019)->setText(m_ModemList[std::size_t(entry)].GetValue());
    UpdateData(true);
}

// The dialog works on copies of the five user modem settings, which are taken back only on OK. The
// installation is marked as modified only if the dialog reports a change as well.
void Inst_geg::OnModemSettings()
{
    m_state.RestartIdleCountdown();
    {
        UserModemInstell dialog(this);
        dialog.WriteConnectMessage(m_UserModemConnect);
        dialog.WriteConnectBaudrate(m_UserModemBaudrate);
        dialog.SetCommandCode(m_UserModemToCommandMode);
        dialog.SetHangupCode(m_UserModemHangUp);
        dialog.SetTextModeCommand(m_UserModemSetInTextMode);
        if (dialog.DoModal() == platform::IDOK) {
            dialog.ReadConnectMessage(&m_UserModemConnect);
            dialog.ReadConnectBaudrate(&m_UserModemBaudrate);
            dialog.GetCommandCode(&m_UserModemToCommandMode);
            dialog.GetHangupCode(&m_UserModemHangUp);
            dialog.GetTextModeCommand(&m_UserModemSetInTextMode);
            if (dialog.IsModified())
                *m_state.installationModified = 1;
        }
    }
    // Restarted once more because DoModal may have held the operator for a long time; the
    // countdown starts from the closing of the dialog.
    m_state.RestartIdleCountdown();
}
