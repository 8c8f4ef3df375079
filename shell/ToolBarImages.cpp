#include "shell/ToolBarImages.h"

#include "platform/IconTheme.h"

#include <QHash>

namespace {

struct Picture
{
    const char* themeName;  // null where no freedesktop name tells the command
    const char* ownPicture; // where Adwaita, the default theme, has nothing that fits
};

const QHash<unsigned, Picture>& pictures()
{
    static const QHash<unsigned, Picture> table = {
        {32869, {"document-print", nullptr}},         // Afdrukken
        {32797, {"list-add", nullptr}},               // Installatie toevoegen
        {32884, {"document-save", nullptr}},          // Installatiegegevens opslaan
        {32798, {"edit-delete", nullptr}},            // Installatie verwijderen
        {32864, {"document-properties", nullptr}},    // Installatiegegevens
        {32863, {"x-office-spreadsheet", nullptr}},   // Schaduwbestand (page)
        {32782, {"call-start", nullptr}},             // Maak verbinding
        {32783, {"call-stop", nullptr}},              // Verbreek verbinding
        {32800, {"dialog-password", nullptr}},        // Zet sleutelniveau
        {32791, {"emblem-system", nullptr}},          // Configuratie ophalen
        {32776, {"input-dialpad", nullptr}},          // Keyboard/Display
        {32828, {"utilities-terminal", nullptr}},     // Quiterm
        {32805, {"preferences-desktop-remote-desktop", nullptr}}, // Seralo bediening
        {32810, {"utilities-system-monitor", ":/images/monitor.svg"}}, // Monitoren subgroepen
        {32877, {"x-office-document", nullptr}},      // Overzichten
        {32817, {"x-office-drawing", nullptr}},       // Installatieschema's
        {32793, {"dialog-warning", nullptr}},         // Actuele alarmen
        {32802, {"document-open-recent", nullptr}},   // Historische alarmlijst
        {32808, {"go-down", nullptr}},                // Schaduwbestand ophalen
        {32819, {"go-up", nullptr}},                  // Schaduwbestand wegschrijven
        {32871, {nullptr, ":/images/trend-fetch.svg"}}, // Ophalen grafieken
        {32873, {"x-office-presentation", nullptr}},  // Grafieken
        {32886, {"appointment-new", nullptr}},        // Agendapunten invoeren
        {32887, {"x-office-calendar", nullptr}},      // Vorozi agenda
        {32786, {"preferences-system", nullptr}},     // Setup instellingen
        {32788, {"text-x-generic", nullptr}},         // Logbestand
        {57664, {"help-about", nullptr}},             // Programma-informatie
        {1320, {nullptr, ":/images/terminal-connected.svg"}}, // Terminal (63580)
    };
    return table;
}

} // namespace

QString ToolBarImages::themeName(unsigned id)
{
    const auto it = pictures().constFind(id);
    return it == pictures().constEnd() || !it->themeName ? QString() : QString::fromLatin1(it->themeName);
}

QString ToolBarImages::ownPicture(unsigned id)
{
    const auto it = pictures().constFind(id);
    return it == pictures().constEnd() || !it->ownPicture ? QString() : QString::fromLatin1(it->ownPicture);
}

QIcon ToolBarImages::image(unsigned id)
{
    return platform::IconTheme::icon(themeName(id), ownPicture(id));
}
