#pragma once

#include <QScrollBar>
#include <functional>

// The up-down control beside a number box. A vertical scroll bar moves its value down for
// every gesture upwards; this one raises it for all of them alike (upper arrow, Up, Page Up,
// a click above the thumb, the wheel turned up), with the maximum at the top. Up, Down,
// Page Up and Page Down typed in the buddy box step it as well.
class UpDownSpin : public QScrollBar
{
    Q_OBJECT

public:
    explicit UpDownSpin(QWidget* parent = nullptr);
    ~UpDownSpin() override;

    // `position` reads the number the buddy shows as a spin position: a step starts from
    // there, so that a typed number is stepped rather than the one before it.
    void SetBuddy(QWidget* buddy, std::function<qint64()> position = {});

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Upward(int action);

    QWidget* m_Buddy = nullptr;
    std::function<qint64()> m_Position;
};
