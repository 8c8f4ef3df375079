#pragma once

#include <QList>
#include <QUrl>

namespace platform {

// Opens a file or address with the desktop's program for it: the help file in the browser.
// False when no such program could be started. Every procedure opens through here, so a test
// can see what would have been opened without starting a browser.
bool OpenWithDesktop(const QUrl& url);

// While an object of this class lives, nothing is opened: each address is recorded and the
// opening succeeds or fails as the script says.
class DesktopOpenScript
{
public:
    explicit DesktopOpenScript(bool succeed = true);
    ~DesktopOpenScript();
    DesktopOpenScript(const DesktopOpenScript&) = delete;
    DesktopOpenScript& operator=(const DesktopOpenScript&) = delete;

    const QList<QUrl>& opened() const { return m_opened; }
    void clear() { m_opened.clear(); }

    bool take(const QUrl& url);

private:
    bool m_succeed;
    QList<QUrl> m_opened;
    DesktopOpenScript* m_previous;
};

} // namespace platform
