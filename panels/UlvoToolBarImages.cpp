#include "panels/UlvoToolBarImages.h"

#include "platform/IconTheme.h"
#include "shell/CMainFrame.h"

#include <QAction>
#include <QHash>

namespace {
const QHash<unsigned, const char*>& names()
{
    static const QHash<unsigned, const char*> table = {
        {32833, "preferences-system"},       // Communicatie-instellingen
        {32830, "call-start"},               // Bellen
        {32831, "call-stop"},                // Verbreken verbinding
        {32834, "go-down"},                  // Functie omlaag
        {32835, "go-up"},                    // Functie omhoog
        {32836, "go-previous"},              // Functie naar links
        {32838, "go-next"},                  // Functie naar rechts
        {32844, "go-bottom"},                // Blokstap omlaag
        {32845, "go-top"},                   // Blokstap omhoog
        {32846, "view-refresh"},             // Display
        {32851, "dialog-warning"},           // Begin actuele alarmen
        {32859, "go-last"},                  // Meest recente hist. alarm
        {32860, "go-first"},                 // Volgende hist. alarm
        {32847, "format-indent-less"},       // Cursor links
        {32848, "format-indent-more"},       // Cursor rechts
        {32849, "changes-prevent"},          // Blokkeer
        {32850, "changes-allow"},            // Deblokkeer
        {32840, "list-add"},                 // Ingangsfunctie aan
        {32841, "list-remove"},              // Ingangsfunctie uit
        {32842, "format-text-bold"},         // Kopteksten aan
        {32843, "format-text-strikethrough"},// Kopteksten uit
        {32854, "zoom-in"},                  // Subsysteemnummer aan
        {32856, "zoom-out"},                 // Subsysteemnummer uit
        {32857, "network-transmit"},         // Naar Seralo
        {32858, "network-receive"},          // Terug uit Seralo
        {32839, "edit-find"},                // Detecteer Brixor
        {57664, "help-about"},               // Programma-informatie
    };
    return table;
}
} // namespace

QString UlvoToolBarImages::themeName(unsigned id)
{
    const char* name = names().value(id, nullptr);
    return name ? QString::fromLatin1(name) : QString();
}

void UlvoToolBarImages::Apply(CMainFrame& frame, const QList<unsigned>& ids)
{
    for (unsigned id : ids) {
        if (id != 0 && !themeName(id).isEmpty())
            frame.commandAction(id)->setIcon(platform::IconTheme::icon(themeName(id)));
    }
}
