/*
 * Sends each URL to the script created last, or to the desktop when there is none; nested scripts
 * must go in reverse order of their creation.
 */
#include "platform/DesktopOpen.h"

#include <QDesktopServices>

namespace platform {
namespace {
DesktopOpenScript* g_script = nullptr;
} // namespace

bool OpenWithDesktop(const QUrl& url)
{
    if (g_script)
        return g_script->take(url);
    return QDesktopServices::openUrl(url);
}

DesktopOpenScript::DesktopOpenScript(bool succeed) : m_succeed(succeed), m_previous(g_script)
{
    g_script = this;
}

DesktopOpenScript::~DesktopOpenScript()
{
    g_script = m_previous;
}

bool DesktopOpenScript::take(const QUrl& url)
{
    m_opened.append(url);
    return m_succeed;
}

} // namespace platform
