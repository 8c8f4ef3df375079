#pragma once

#include <QProgressBar>

namespace platform {

// A progress bar with the range, position and step of the Windows control: StepIt moves on by
// the step and starts again at the lower bound once it passes the upper one.
class CProgressCtrl : public QProgressBar
{
public:
    using QProgressBar::QProgressBar;

    // The 16-bit range of the control: bounds outside a short are cut to it.
    void SetRange(int lower, int upper);
    int SetPos(int position);
    int GetPos() const { return value(); }
    int SetStep(int step);
    int StepIt();

private:
    int m_step = 10;
};

} // namespace platform
