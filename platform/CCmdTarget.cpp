#include "platform/CCmdTarget.h"

namespace platform {

bool CCmdTarget::OnCmdMsg(unsigned id)
{
    const auto it = m_commands.find(id);
    if (it == m_commands.end())
        return false;
    // Copy first: a handler may replace its own entry while it runs.
    const Handler handler = it->second;
    handler();
    return true;
}

bool CCmdTarget::OnUpdateCmdMsg(CCmdUI& ui)
{
    const auto it = m_updates.find(ui.m_nID);
    if (it == m_updates.end())
        return false;
    const UpdateHandler handler = it->second;
    handler(ui);
    return true;
}

} // namespace platform
