/*
 * A modal notice or question that turns itself down when nobody reacts. SetMessage stores text,
 * kind and seconds before exec(); showing the box runs OnInitDialog, which picks the buttons and
 * starts a one-second timer. OnTimer lowers m_Countdown and rejects when it runs out, while mouse
 * and window movement put the start value back. The buttons and the timeout all end in done(), and
 * hiding the box kills the timer.
 */
#include "scheduler/AgdMessageBox.h"

#include "platform/StringTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace scheduler {
namespace {
constexpr int kTickMs = 1000;
constexpr int kButtonCountdown = 30;
} // namespace

AgdMessageBox::AgdMessageBox(QWidget* parent)
    : QDialog(parent),
      m_yes(new QPushButton(QStringLiteral("Ja"), this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)),
      m_no(new QPushButton(QStringLiteral("Nee"), this)),
      m_message(new QLabel(QStringLiteral("MLD1"), this)),
      m_timers([this](unsigned id) { OnTimer(id); })
{
    setObjectName(QStringLiteral("224"));
    setWindowTitle(QStringLiteral("Vorozi"));
    // Tracking on both the box and the label makes moves count without a pressed button, also over
    // the text.
    setMouseTracking(true);
    m_yes->setObjectName(QStringLiteral("6"));
    m_ok->setObjectName(QStringLiteral("1"));
    m_no->setObjectName(QStringLiteral("2"));
    m_message->setObjectName(QStringLiteral("1007"));
    m_message->setWordWrap(true);
    m_message->setMouseTracking(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_yes);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_no);
    buttons->addStretch();
    auto* top = new QVBoxLayout(this);
    top->addWidget(m_message);
    top->addLayout(buttons);

    connect(m_yes, &QPushButton::clicked, this, &AgdMessageBox::OnYes);
    connect(m_ok, &QPushButton::clicked, this, &AgdMessageBox::accept);
    connect(m_no, &QPushButton::clicked, this, &AgdMessageBox::reject);
}

AgdMessageBox::~AgdMessageBox() = default;

int AgdMessageBox::SetMessage(int textId, int kind, int seconds)
{
    // A kind other than the two in Kind leaves the buttons as they are, since OnInitDialog has no
    // branch for it.
    if (textId != -1)
        m_message->setText(platform::LoadString(unsigned(textId)));
    m_Kind = kind;
    m_CountdownStart = seconds;
    return 1;
}

QString AgdMessageBox::text() const
{
    return m_message->text();
}

void AgdMessageBox::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, such as a restore after minimising, and
    // must not begin the countdown anew.
    if (!event->spontaneous())
        OnInitDialog();
    QDialog::showEvent(event);
}

void AgdMessageBox::hideEvent(QHideEvent* event)
{
    m_timers.KillAll();
    QDialog::hideEvent(event);
}

void AgdMessageBox::OnInitDialog()
{
    if (m_Kind == kOkOnly) {
        m_yes->hide();
        m_no->hide();
        m_ok->show();
        m_ok->setDefault(true);
    } else if (m_Kind == kYesNo) {
        m_yes->show();
        m_no->show();
        m_ok->hide();
        m_yes->setDefault(true);
    }
    // With 30 seconds the thirtieth tick brings the count to 0 and rejects; a start value of 0
    // rejects at the first tick.
    m_Countdown = m_CountdownStart;
    m_timers.SetTimer(kTimerId, kTickMs);
}

void AgdMessageBox::OnTimer(unsigned id)
{
    m_timers.KillTimer(id);
    --m_Countdown;
    if (m_Countdown >= 1)
        m_timers.SetTimer(kTimerId, kTickMs);
    else
        reject();
}

void AgdMessageBox::mouseMoveEvent(QMouseEvent* event)
{
    m_Countdown = m_CountdownStart;
    QDialog::mouseMoveEvent(event);
}

void AgdMessageBox::moveEvent(QMoveEvent* event)
{
    m_Countdown = m_CountdownStart;
    QDialog::moveEvent(event);
}

void AgdMessageBox::OnYes()
{
    m_Countdown = m_CountdownStart;
    done(kResultOk);
}

void AgdMessageBox::accept()
{
    m_Countdown = kButtonCountdown;
    done(kResultOk);
}

void AgdMessageBox::reject()
{
    // The result is 2, not the 0 of QDialog::Rejected, so callers must compare with kResultCancel.
    m_Countdown = kButtonCountdown;
    done(kResultCancel);
}

} // namespace scheduler
