#include "editor/CStyleBar.h"

namespace vexdraw {

CStyleBar::CStyleBar(platform::CMDIFrameWnd* frame) : platform::CToolBar(QStringLiteral("Stijlen"), frame) {}

} // namespace vexdraw
