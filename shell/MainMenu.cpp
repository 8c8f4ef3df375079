/*
 * Fills the main window's menu bar in one pass, from lists of command ids and Dutch texts. Nearly
 * every entry is the frame's own action for that id, so its enabled state and its triggering stay
 * with the frame and no handler is written here. A command that needs a second name in another
 * menu gets a separate item that mirrors the shared action. The recent files are not fixed at
 * build time but brought up to date each time the file menu opens.
 */
#include "shell/MainMenu.h"

#include "monitoring/schematics/Schema.h"
#include "platform/CWinApp.h"
#include "shell/CMainFrame.h"

#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

using platform::CWinApp;

namespace {

// One row of a menu list. The shortcut may be left out, and {0, ""} stands for a separator, whose
// text is never read.
struct Item
{
    unsigned id; // 0: separator
    const char* text;
    QKeySequence::StandardKey shortcut = QKeySequence::UnknownKey;
};

// Adds the rows in list order. The actions belong to the frame and are shared, so setting the text
// here renames the command wherever its action is shown; a command that needs two names goes
// through addCommandItem for the second one.
void addItems(CMainFrame& frame, QMenu* menu, std::initializer_list<Item> items)
{
    for (const Item& item : items) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = frame.commandAction(item.id);
        action->setText(QString::fromUtf8(item.text));
        // Without a shortcut in the row, one the action already has is left alone.
        if (item.shortcut != QKeySequence::UnknownKey)
            action->setShortcut(item.shortcut);
        menu->addAction(action);
    }
}

// An item of its own for a command that another menu names differently: enabled with the
// command's action and triggering it.
QAction* addCommandItem(CMainFrame& frame, QMenu* menu, unsigned id, const QString& text)
{
    QAction* command = frame.commandAction(id);
    auto* item = menu->addAction(text);
    item->setStatusTip(command->statusTip());
    // Copies the state but not the text, which is what lets the item keep its own name. Checkable
    // is set before checked, because a check mark only takes effect on a checkable action.
    const auto follow = [command, item] {
        item->setEnabled(command->isEnabled());
        item->setCheckable(command->isCheckable());
        item->setChecked(command->isChecked());
    };
    // Called once by hand, since the changed signal reports later changes only and the item would
    // otherwise start out enabled whatever the command's state.
    follow();
    // The item is the context object, so the connection ends with it and the captured pointer is
    // not used after its deletion.
    QObject::connect(command, &QAction::changed, item, follow);
    QObject::connect(item, &QAction::triggered, command, &QAction::trigger);
    // The status tip was copied once above, so a later change of the command's tip does not reach
    // this item.
    QObject::connect(item, &QAction::hovered, &frame, [&frame, item] { frame.SetMessageText(item->statusTip()); });
    return item;
}

// The recent files follow the file menu each time it opens.
void refreshRecentFiles(CMainFrame& frame, QMenu* menu, QAction* before)
{
    CWinApp* app = platform::AfxGetApp();
    // The four ids follow each other from ID_FILE_MRU_FILE1. With two recent files, entries 1 and
    // 2 are shown and 3 and 4 hidden; without an application object all four are hidden.
    for (int i = 0; i < 4; ++i) {
        QAction* action = frame.commandAction(CWinApp::ID_FILE_MRU_FILE1 + i);
        const bool present = app && i < app->recentFiles().size();
        // Index 0 with "/data/north.dat" gives "&1 north.dat", so the digit is the access key. The
        // name is filled in last, so a percent sign in it is not taken for a placeholder.
        if (present)
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(app->recentFiles()[i]).fileName()));
        // Inserted at the first opening only. Each goes right before the same separator, which
        // leaves them in the order 1 to 4.
        if (!menu->actions().contains(action))
            menu->insertAction(before, action);
        action->setVisible(present);
    }
}

} // namespace

void MainMenu::build(CMainFrame& frame)
{
    QMenuBar* bar = frame.menuBar();

    QMenu* file = bar->addMenu(QStringLiteral("&Bestand"));
    addItems(frame, file,
             {{CWinApp::ID_FILE_NEW, "&Nieuw", QKeySequence::New},
              {CWinApp::ID_FILE_OPEN, "&Openen...", QKeySequence::Open},
              {32869, "&Afdrukken..."},
              {CWinApp::ID_FILE_PRINT_SETUP, "&Printer instellingen"},
              {0, ""}});
    // The recent files land between the separator that ends the list above and this one. While
    // none is visible the two are adjacent, and QMenu folds them into one line.
    QAction* exitSeparator = file->addSeparator();
    // Not a command action: it closes the window itself, so leaving by the menu takes the same
    // path as the window's close button.
    QAction* exit = file->addAction(QStringLiteral("&Afsluiten"));
    QObject::connect(exit, &QAction::triggered, &frame, &QWidget::close);
    QObject::connect(file, &QMenu::aboutToShow, &frame,
                     [&frame, file, exitSeparator] { refreshRecentFiles(frame, file, exitSeparator); });

    // Has to stay the second menu added to the bar, because MainMenu::InstallationMenuIndex is 1,
    // counted from 0.
    QMenu* installation = bar->addMenu(QStringLiteral("&Installatie"));
    addItems(frame, installation,
             {{32782, "&Maak verbinding"},
              {32783, "&Verbreek verbinding"},
              {32800, "&Zet sleutel"},
              {0, ""},
              {32797, "&Toevoegen"},
              {32798, "Ver&wijderen"},
              {32884, "Op&slaan"},
              {32864, "Installatiegegevens"},
              {32863, "Schaduwbestand"},
              {0, ""},
              {32791, "Con&figuratie ophalen"},
              {32808, "Schaduwbestand o&phalen"},
              {32819, "Schaduwbestand w&egschrijven"},
              {0, ""},
              {32776, "&Keyboard/Display"},
              {32828, "Quiterm"},
              {32805, "&Seralo bediening"},
              {32810, "Monitoren sub&groepen"},
              {32877, "Ove&rzichten"},
              {32817, "Schema's"},
              {0, ""},
              {32793, "&Actuele alarmen"},
              {32802, "&Historische alarmlijst"},
              {32871, "&Ophalen grafieken"},
              {32873, "Grafieken e&xporteren "}});

    // The commands of the live views; each acts on the active window that has it.
    QMenu* commands = bar->addMenu(QStringLiteral("&Commando's"));
    addItems(frame, commands,
             {{32826, "&Alle functies bekijken"},
              {32811, "&Blokkeren"},
              {32813, "&Deblokkeren"},
              {32870, "&Ga naar ..."}});
    // The schematic view's own menu, as its context menu shows it.
    Schema::FillMenu(commands->addMenu(QStringLiteral("&Schema")),
                     [&frame](QMenu* into, unsigned id, const QString& text) {
                         // An item of its own for each id, so that the names the schematic view
                         // uses do not rename the shared actions.
                         return addCommandItem(frame, into, id, text);
                     });
    // The trend graph's pictures and mail.
    QMenu* graphExport = commands->addMenu(QStringLiteral("&Exporteer grafiek naar"));
    addItems(frame, graphExport, {{32918, "&PNG-bestand"}, {32919, "&SVG-bestand"}, {32921, "E&mail"}});

    QMenu* agenda = bar->addMenu(QStringLiteral("A&genda"));
    addItems(frame, agenda, {{32886, "Vorozi &invoer"}, {32887, "Vorozi"}});

    QMenu* vorozi = bar->addMenu(QStringLiteral("&Vorozi"));
    // The list is split around the print item, which cannot come from addItems: that would rename
    // the file menu's "&Afdrukken..." as well.
    addItems(frame, vorozi,
             {{32889, "Agendapunt &toevoegen"},
              {32891, "Agendapunt wij&zigen"},
              {32890, "Agendapunt ver&wijderen"},
              {0, ""}});
    // One print command: "&Afdrukken..." in the file menu, "Afdrukken lijst" here.
    addCommandItem(frame, vorozi, 32869, QStringLiteral("Afdrukken lijst"));
    addItems(frame, vorozi, {{32875, "Afsluiten"}});

    QMenu* settings = bar->addMenu(QStringLiteral("S&etup"));
    addItems(frame, settings, {{32786, "&Setup"}, {32788, "&Logbestand"}});

    QMenu* window = bar->addMenu(QStringLiteral("&Venster"));
    QObject::connect(window->addAction(QStringLiteral("&Achter elkaar")), &QAction::triggered, &frame,
                     &CMainFrame::MDICascade);
    QObject::connect(window->addAction(QStringLiteral("&Naast elkaar")), &QAction::triggered, frame.mdiArea(),
                     &QMdiArea::tileSubWindows);
    frame.setWindowMenu(window);

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    addItems(frame, help,
             {{57667, "&Help"}, {57670, "&Inhoud"}, {57669, "&Wat is dit?"}, {0, ""},
              {57664, "&Info Ovelt..."}});
    // An Item can carry only a standard key, so these explicit key combinations are set on the
    // actions afterwards.
    frame.commandAction(57667)->setShortcut(QKeySequence(Qt::Key_F1));
    frame.commandAction(57670)->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F1));
    frame.commandAction(57669)->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));

    // Written out by hand, with the nested graph menu named beside its parent; a new menu is
    // watched from here only once it is in this list.
    for (QMenu* menu : {file, installation, commands, graphExport, agenda, vorozi, settings, window, help})
        frame.watchMenu(menu);
}
