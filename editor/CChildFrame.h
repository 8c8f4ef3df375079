#pragma once

#include "platform/CMDIChildWnd.h"

namespace vexdraw {

// The window of one drawing. Closing it asks to save a modified drawing first.
class CChildFrame : public platform::CMDIChildWnd
{
    Q_OBJECT
public:
    CChildFrame();

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace vexdraw
