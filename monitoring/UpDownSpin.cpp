#include "monitoring/UpDownSpin.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <algorithm>

UpDownSpin::UpDownSpin(QWidget* parent) : QScrollBar(Qt::Vertical, parent)
{
    setInvertedAppearance(true);
    // Every upward gesture arrives as a "sub" action; Upward turns it into a raise.
    setInvertedControls(true);
    setPageStep(1);
    // The scroll bar's menu scrolls "up" to the minimum.
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QAbstractSlider::actionTriggered, this, &UpDownSpin::Upward);
}

UpDownSpin::~UpDownSpin() = default;

void UpDownSpin::SetBuddy(QWidget* buddy, std::function<qint64()> position)
{
    if (m_Buddy)
        m_Buddy->removeEventFilter(this);
    m_Buddy = buddy;
    m_Position = std::move(position);
    if (m_Buddy)
        m_Buddy->installEventFilter(this);
}

void UpDownSpin::Upward(int action)
{
    qint64 step = 0;
    if (action == SliderSingleStepSub || action == SliderSingleStepAdd)
        step = singleStep();
    else if (action == SliderPageStepSub || action == SliderPageStepAdd)
        step = pageStep();
    else
        return;
    if (action == SliderSingleStepAdd || action == SliderPageStepAdd)
        step = -step;
    const qint64 from = m_Position ? m_Position() : value();
    setSliderPosition(int(std::clamp(from + step, qint64(minimum()), qint64(maximum()))));
}

bool UpDownSpin::event(QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return QScrollBar::event(event);
    // The wheel moves the value without an action; turned the other way it raises it upwards.
    auto* wheel = static_cast<QWheelEvent*>(event);
    QWheelEvent upward(wheel->position(), wheel->globalPosition(), -wheel->pixelDelta(),
                       -wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(),
                       wheel->inverted(), wheel->source(), wheel->pointingDevice());
    const bool handled = QScrollBar::event(&upward);
    wheel->setAccepted(upward.isAccepted());
    return handled;
}

bool UpDownSpin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_Buddy && event->type() == QEvent::KeyPress && isVisible() && isEnabled()) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (key->modifiers() & ~Qt::KeypadModifier)
                break;
            keyPressEvent(key);
            return key->isAccepted();
        default:
            break;
        }
    }
    return QScrollBar::eventFilter(watched, event);
}
