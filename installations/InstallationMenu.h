#pragma once

#include <QList>
#include <QString>
#include <memory>

class QMenu;
class QWidget;
namespace platform {
class CCmdTarget;
}

// The context menu of the installation window's panes: which popup of which menu resource,
// and its items, for the page shown, the connection and the number of installations.
class InstallationMenu
{
public:
    struct Choice
    {
        unsigned resource = 0;
        QString popup;
        QList<unsigned> items;
    };

    static Choice For(int page, bool connected, int installationCount);
    static QString ItemText(unsigned id);

    // The menu of a choice. An item runs its command on the first of the targets that has a
    // handler for it, and is enabled as the first update handler among them says (a command
    // without one: enabled when some target handles it).
    static std::unique_ptr<QMenu> Build(const Choice& choice,
                                        const QList<platform::CCmdTarget*>& targets,
                                        QWidget* parent);
};
