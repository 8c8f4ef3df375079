/*
 * Picks the commands for a context menu and turns them into a QMenu that dispatches to a list of
 * command targets. For chooses a popup and its command ids, and Build makes an action of each id
 * with the text from ItemText. The order of the targets counts: the first one that answers
 * decides, both for the enabled state and for running the command.
 */
#include "installations/InstallationMenu.h"

#include "platform/CCmdTarget.h"

#include <QAction>
#include <QMenu>

using platform::CCmdTarget;
using platform::CCmdUI;

namespace {
constexpr unsigned kAdd = 32797;
constexpr unsigned kDelete = 32798;
constexpr unsigned kShadowPage = 32863;
constexpr unsigned kInstallationPage = 32864;
constexpr unsigned kExport = 32916;
} // namespace

InstallationMenu::Choice InstallationMenu::For(int page, bool connected, int installationCount)
{
    if (page == 1) {
        if (installationCount > 0)
            return {283, QStringLiteral("Installatie"), {kInstallationPage, kExport}};
        return {283, QStringLiteral("Geen Installaties"), {kAdd}};
    }
    // A connection outranks the count: while connected, adding and deleting are not offered, even
    // with 3 installations stored.
    if (connected)
        return {293, QStringLiteral("Verbinding"), {kShadowPage}};
    if (installationCount > 0)
        return {293, QStringLiteral("Installatie"), {kAdd, kDelete, kShadowPage}};
    return {293, QStringLiteral("Geen installaties"), {kAdd}};
}

QString InstallationMenu::ItemText(unsigned id)
{
    switch (id) {
    case kAdd:
        return QStringLiteral("Installatie toevoegen");
    case kDelete:
        return QStringLiteral("Installatie verwijderen");
    case kShadowPage:
        return QStringLiteral("Schaduwbestand");
    case kInstallationPage:
        return QStringLiteral("Installatiegegevens");
    case kExport:
        return QStringLiteral("Functies exporteren");
    default:
        return QString();
    }
}

std::unique_ptr<QMenu> InstallationMenu::Build(const Choice& choice,
                                               const QList<CCmdTarget*>& targets, QWidget* parent)
{
    auto menu = std::make_unique<QMenu>(choice.popup, parent);
    for (unsigned id : choice.items) {
        QAction* action = menu->addAction(ItemText(id));
        action->setData(id);
        CCmdUI ui(id);
        bool decided = false;
        for (CCmdTarget* t : targets) {
            if (t && t->OnUpdateCmdMsg(ui)) {
                decided = true;
                break;
            }
        }
        // No update handler answered, so one target that can run the command is enough to enable
        // the item; without such a target it stays disabled.
        if (!decided) {
            ui.m_enabled = false;
            for (CCmdTarget* t : targets)
                ui.m_enabled = ui.m_enabled || (t && t->HasCommand(id));
        }
        action->setEnabled(ui.m_enabled);
        // The lambda keeps its own copy of the pointers, so the targets have to be alive for as
        // long as an item can be triggered.
        QObject::connect(action, &QAction::triggered, menu.get(), [targets, id] {
            for (CCmdTarget* t : targets) {
                if (t && t->OnCmdMsg(id))
                    return;
            }
        });
    }
    return menu;
}
