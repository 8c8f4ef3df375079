/*
 * Shows a small dialog for entering one setpoint, in the form that suits the clicked object:
 * number, text, list, time or date. The constructor builds the controls for all forms and takes
 * the kind, text and position of the clicked object from the main frame. The values to edit have
 * to be in the members before DoModal, because the first showEvent runs OnInitDialog, which loads
 * them into the controls. OnOK and OnBlockButton copy the results back and accept, and the caller
 * tells them apart by m_BlockRequest. Closing the dialog copies nothing back.
 */
#include "monitoring/schematics/Setpoint.h"

#include "monitoring/CNumEdit.h"
#include "monitoring/UpDownSpin.h"
#include "platform/MessageBox.h"
#include "platform/SliderRange.h"
#include "platform/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/COrvelixApp.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimeEdit>
#include <cmath>
#include <limits>

using namespace platform;

namespace {

constexpr unsigned kIdDateCaption = 63447;
constexpr unsigned kIdTimeCaption = 63448;
constexpr unsigned kIdValueCaption = 63449;
constexpr unsigned kIdListCaption = 63450;
constexpr unsigned kIdNoChoice = 64652;

// The template's 192 x 55 dialog units.
constexpr int kWidth = 288;
constexpr int kHeight = 90;

} // namespace

// The entry controls largely share the same place on the dialog; OnInitDialog later leaves visible
// only those that the kind needs.
Setpoint::Setpoint(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dialog%1").arg(kDialogId));
    setFixedSize(kWidth, kHeight);
    m_HeadingLabel = new QLabel(this);
    m_HeadingLabel->setObjectName(QStringLiteral("control1412"));
    m_HeadingLabel->setGeometry(8, 4, kWidth - 16, 16);
    m_UnitLabel = new QLabel(QStringLiteral("eenheid"), this);
    m_UnitLabel->setObjectName(QStringLiteral("control1413"));
    m_UnitLabel->setGeometry(224, 24, 60, 18);
    m_NumberBox = new CNumEdit(this);
    m_NumberBox->setObjectName(QStringLiteral("control1495"));
    m_NumberBox->setGeometry(128, 21, 72, 22);
    auto* spin = new UpDownSpin(this);
    spin->setObjectName(QStringLiteral("control%1").arg(kSpinId));
    spin->setGeometry(200, 21, 16, 22);
    // The callback turns the number in the box into a spin position. It reads m_Step through this
    // at each call, so a step set after construction is still used.
    spin->SetBuddy(m_NumberBox, [this] { return qint64(SpinPosition(m_NumberBox->GetValue(), m_Step)); });
    m_Spin = spin;
    connect(m_Spin, &QScrollBar::valueChanged, this, &Setpoint::OnVScroll);
    m_TextBox = new QLineEdit(this);
    m_TextBox->setObjectName(QStringLiteral("control1130"));
    m_TextBox->setGeometry(128, 21, 88, 22);
    m_EditableList = new QComboBox(this);
    m_EditableList->setObjectName(QStringLiteral("control1423"));
    m_EditableList->setEditable(true);
    m_EditableList->setGeometry(128, 21, 88, 22);
    m_ChoiceList = new QComboBox(this);
    m_ChoiceList->setObjectName(QStringLiteral("control1419"));
    m_ChoiceList->setGeometry(128, 21, 88, 22);
    m_TimePicker = new QTimeEdit(this);
    m_TimePicker->setObjectName(QStringLiteral("control1420"));
    m_TimePicker->setGeometry(170, 22, 100, 26);
    m_DatePicker = new QDateEdit(this);
    m_DatePicker->setObjectName(QStringLiteral("control1421"));
    m_DatePicker->setGeometry(170, 22, 100, 26);
    m_BlockButton = new QPushButton(QStringLiteral("Blokkeer"), this);
    m_BlockButton->setObjectName(QStringLiteral("control1511"));
    m_BlockButton->setGeometry(8, 58, 88, 24);
    m_OkButton = new QPushButton(QStringLiteral("OK"), this);
    m_OkButton->setObjectName(QStringLiteral("control1"));
    m_OkButton->setDefault(true);
    m_OkButton->setGeometry(100, 58, 88, 24);
    m_CloseButton = new QPushButton(QStringLiteral("Sluiten"), this);
    m_CloseButton->setObjectName(QStringLiteral("control2"));
    m_CloseButton->setGeometry(192, 58, 88, 24);
    connect(m_BlockButton, &QPushButton::clicked, this, &Setpoint::OnBlockButton);
    connect(m_OkButton, &QPushButton::clicked, this, &Setpoint::OnOK);
    connect(m_CloseButton, &QPushButton::clicked, this, &QDialog::reject);

    // The three getters are dereferenced unchecked, so with a main frame they must not return
    // null. Without one the members keep their initial values.
    if (CMainFrame* frame = GetMainFrame()) {
        m_Kind = *frame->GetClickedObjectKind();
        m_ObjectText = *frame->GetClickedObjectText();
        m_ObjectRect = *frame->GetClickedObjectRect();
    }
}

Setpoint::~Setpoint() = default;

// Returns at most kMaxChoices parts and drops the rest. Empty parts between commas are kept, but a
// comma at the end adds none: "a,,b," gives "a", "" and "b".
QStringList Setpoint::SplitChoices(const QString& text)
{
    QStringList parts;
    qsizetype start = 0;
    while (parts.size() < kMaxChoices) {
        const qsizetype comma = text.indexOf(QLatin1Char(','), start);
        if (comma < 0) {
            if (start < text.size())
                parts << text.mid(start);
            break;
        }
        parts << text.mid(start, comma - start);
        start = comma + 1;
    }
    return parts;
}

// The scroll bar works in whole steps, so 7.5 with a step of 0.5 is position 15. Fractions are cut
// toward zero: 2.7 gives 5 and -2.7 gives -5. A zero step or a blank number that reads as NaN
// gives 0.
int Setpoint::SpinPosition(double value, double step)
{
    if (step == 0 || std::isnan(value))
        return 0;
    const double position = std::trunc(value / step);
    // A range such as the whole int range with a step of 0.01 would overflow the conversion.
    if (position >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (position <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(position);
}

// Puts the dialog under the object, or above it when there is no room below. On a 1024 x 768
// screen, an object at 800, 700 with height 20 and a dialog of 288 x 90 give 720 + 90 > 768, so
// top is 610, and 800 + 288 > 1024, so left is 736. The + 1 is needed because QRect::bottom and
// right lie one short of the real edge.
QPoint Setpoint::Placement(const QRect& object, const QSize& dialog, const QRect& screen)
{
    const int bottom = object.top() + object.height();
    int top = bottom;
    if (bottom + dialog.height() > screen.bottom() + 1)
        top = object.top() - dialog.height();
    int left = object.left();
    if (left + dialog.width() > screen.right() + 1)
        left = screen.right() + 1 - dialog.width();
    return {left, top};
}

void Setpoint::RestartIdleCountdown()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->GetSetup()->RestartIdleCountdown(frame->GetIdleCountdown());
}

void Setpoint::showEvent(QShowEvent* event)
{
    // A dialog can be shown more than once; running the set-up again would add the list entries
    // twice and overwrite what was entered.
    if (!m_Initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

int Setpoint::DoModal()
{
    return exec();
}

void Setpoint::OnInitDialog()
{
    m_Initialised = true;
    m_HeadingLabel->setText(m_Heading);
    m_UnitLabel->setText(m_Unit);
    m_TextBox->setText(m_TextValue);

    // Signals are blocked so that setting the range and position does not run OnVScroll, which
    // would write to the number box. The range goes first because the scroll bar limits its value
    // to the range in force.
    m_Spin->blockSignals(true);
    SetSliderRange(*m_Spin, SpinPosition(m_Minimum, m_Step), SpinPosition(m_Maximum, m_Step));
    m_Spin->setValue(SpinPosition(m_Number, m_Step));
    m_Spin->blockSignals(false);
    m_NumberBox->SetRange(m_Minimum, m_Maximum);
    m_NumberBox->SetFormat(m_NumberFormat);
    m_NumberBox->SetValue(m_Number);
    m_Spin->setVisible(m_SpinShown != 0);
    RestartIdleCountdown();

    QStringList choices;
    // The list ends at the first empty part, so "a,,b" offers only "a".
    for (const QString& part : SplitChoices(m_ObjectText)) {
        if (part.isEmpty())
            break;
        choices << part;
    }

    const QList<QWidget*> entries{m_NumberBox, m_Spin,         m_TextBox,    m_EditableList,
                                  m_ChoiceList, m_TimePicker, m_DatePicker};
    QList<QWidget*> shown;
    bool unit = true;
    unsigned caption = kIdValueCaption;
    QWidget* focus = nullptr;
    switch (m_Kind) {
    case Spin:
    case EditableSpin:
    case Number:
        shown = {m_NumberBox};
        if (m_SpinShown != 0)
            shown << m_Spin;
        focus = m_NumberBox;
        break;
    case Text:
        shown = {m_TextBox};
        focus = m_TextBox;
        break;
    case EditableList:
        caption = kIdListCaption;
        m_EditableList->addItems(choices);
        m_EditableList->setCurrentText(m_EditableListText);
        shown = {m_EditableList};
        focus = m_EditableList;
        break;
    case ChoiceList:
        caption = kIdListCaption;
        m_ChoiceList->addItems(choices);
        // A text that is not among the choices gives index -1 and leaves the list without a
        // selection; ChoiceMissing then stops OK until one is made.
        m_ChoiceList->setCurrentIndex(int(choices.indexOf(m_ChoiceListText)));
        shown = {m_ChoiceList};
        focus = m_ChoiceList;
        break;
    case Time: {
        caption = kIdTimeCaption;
        unit = false;
        m_TimePicker->setDisplayFormat(m_SecondsUsed ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
        const QTime time(m_Hour, m_Minute, m_SecondsUsed ? m_Seconds : 0);
        // QTime rejects values such as hour 24; the picker then starts at 00:00.
        m_TimePicker->setTime(time.isValid() ? time : QTime(0, 0));
        shown = {m_TimePicker};
        focus = m_TimePicker;
        break;
    }
    case Date: {
        caption = kIdDateCaption;
        unit = false;
        m_DatePicker->setDisplayFormat(m_DateFormat);
        const QDate date(m_Year, m_Month, m_Day);
        // An impossible date, such as day 0, is replaced by today.
        m_DatePicker->setDate(date.isValid() ? date : QDate::currentDate());
        shown = {m_DatePicker};
        focus = m_DatePicker;
        break;
    }
    default:
        break;
    }
    // Each entry control is set explicitly, so an unknown kind shows none of them.
    for (QWidget* entry : entries)
        entry->setVisible(shown.contains(entry));
    m_UnitLabel->setVisible(unit);
    setWindowTitle(LoadString(caption));
    if (focus)
        focus->setFocus();

    if (m_BlockRequest == OfferBlock || m_BlockRequest == OfferUnblock) {
        m_BlockButton->setText(m_BlockRequest == OfferBlock ? QStringLiteral("Blokkeren")
                                                            : QStringLiteral("Deblokkeren"));
        m_BlockButton->setVisible(true);
        m_BlockButton->setEnabled(m_Connected != 0);
    } else {
        m_BlockButton->setVisible(false);
    }
    // Without a connection the dialog still shows the value, but neither OK nor the block button
    // can be used.
    m_OkButton->setEnabled(m_Connected != 0);

    QRect screen(0, 0, 1024, 768);
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screen = primary->availableGeometry();
    // move takes screen coordinates for a window, so m_ObjectRect has to be in those too. The size
    // above stands in when there is no primary screen.
    move(Placement(m_ObjectRect, size(), screen));
    raise();
}

void Setpoint::OnVScroll(int position)
{
    // The third character of a four-character format gives the decimals: with "%.1f" and a step of
    // 0.5, position 15 is written as "7.5". A format of another length gives none.
    m_NumberBox->setText(QString::number(position * m_Step, 'f',
                                         m_NumberFormat.size() == 4 ? m_NumberFormat.at(2).digitValue() : 0));
}

void Setpoint::ControlsToTexts()
{
    m_TextValue = m_TextBox->text();
    m_EditableListText = m_EditableList->currentText();
    // Without a selection the text is cleared, so an old choice can't be taken for a new one.
    m_ChoiceListText = m_ChoiceList->currentIndex() >= 0 ? m_ChoiceList->currentText() : QString();
}

bool Setpoint::NumberKind() const
{
    return m_Kind == Spin || m_Kind == EditableSpin || m_Kind == Number;
}

// Warns the user itself; a true result means the caller must leave the dialog open. Kinds other
// than ChoiceList always pass.
bool Setpoint::ChoiceMissing() const
{
    if (m_Kind != ChoiceList || m_ChoiceList->currentIndex() >= 0)
        return false;
    MessageBox(LoadString(kIdNoChoice), MB_ICONEXCLAMATION);
    return true;
}

void Setpoint::OnOK()
{
    // OK and the block button both need the connection; a default-button key press does too.
    if (m_Connected == 0)
        return;
    // Enter takes no focus from the box: the number is brought into the range here as well.
    if (NumberKind()) {
        if (m_NumberBox->IsBlank())
            return;
        m_NumberBox->SetValue(m_NumberBox->GetValue());
    }
    if (ChoiceMissing())
        return;
    // Both buttons close with Accepted, so clearing the request is what marks this as a plain OK.
    m_BlockRequest = NoBlock;
    // All controls are copied back, whatever the kind. The date and time pickers are loaded only
    // for their own kinds, so after OK only the members that belong to m_Kind are meaningful.
    const QDate date = m_DatePicker->date();
    m_Year = short(date.year());
    m_Month = short(date.month());
    m_Day = short(date.day());
    const QTime time = m_TimePicker->time();
    m_Hour = short(time.hour());
    m_Minute = short(time.minute());
    m_Seconds = short(time.second());
    m_Number = m_NumberBox->GetValue();
    ControlsToTexts();
    done(Accepted);
}

// Leaves m_BlockRequest as it was, which tells the caller what was asked for. Only the texts are
// copied back; number, date and time keep the values they had on opening.
void Setpoint::OnBlockButton()
{
    if (m_Connected == 0)
        return;
    // Blocking writes the chosen text after the block; unblocking writes no value.
    if (m_BlockRequest == OfferBlock && ChoiceMissing())
        return;
    ControlsToTexts();
    done(Accepted);
}
