/*
 * Decides from a command id and a snapshot of the main window whether that command is available
 * now. The answer comes from one switch that keeps nothing between calls, so the caller has to
 * fill CommandState afresh before asking. The model tests are passed on to the functions of
 * link/ModelFamily.h, and the alarm history and terminal rules build on them.
 */
#include "shell/CommandRules.h"

#include "link/FirmwareVersion.h"
#include "link/ModelFamily.h"

bool CommandRules::isLarge(const QString& model)
{
    return IsLargeFamily(model);
}

bool CommandRules::isLargeOrQM5(const QString& model)
{
    return IsLargeOrQM5(model);
}

bool CommandRules::enabled(unsigned id, const CommandState& s)
{
    // Any nonzero link state counts as connected; only the alarm history rule tells state 2 from
    // the others.
    const bool connected = s.linkState != 0;
    const bool seraloOff = s.seraloMode == 0;
    const bool anyMonitorOpen = s.subgroupMonitorCount > 0 || s.freeFunctionMonitorCount > 0;
    switch (id) {
    case 57600: // File New
        return s.installationTreeOpen == 0;
    case 32782: // connect
        return !connected && s.installationCount > 0 && s.schemaCount == 0;
    case 32783: // disconnect
        return connected;
    case 32776: // keyboard/display
        return connected && seraloOff && !IsQM5Family(s.model);
    case 32793: // current alarms
        return connected && s.currentAlarmsOpen == 0 && seraloOff;
    case 32791: // configuration fetch
        return connected && s.fetchConfigOpen == 0 && seraloOff;
    case 32800: // key level
        return connected && s.seraloTableOpen == 0;
    case 32802: // alarm history
        // On link state 2 the model must be a large or QM5 one; offline, or on another link state,
        // the model does not matter.
        return s.alarmHistoryOpen == 0 && s.installationCount > 0
               && !(s.linkState == 2 && !isLargeOrQM5(s.model));
    case 32805: // Seralo switch-over
        return connected && s.alarmHistoryOpen == 0 && s.currentAlarmsOpen == 0 && s.fetchConfigOpen == 0
               && s.trendFetchOpen == 0 && !anyMonitorOpen && s.panelCount == 0 && s.schemaCount == 0
               && s.seraloTableOpen == 0 && s.dialerType == QLatin1String("Seralo");
    case 32808: // shadow fetch
    case 32819: // shadow write-back
        return connected && s.shadowFetchOpen == 0 && s.shadowWriteOpen == 0;
    case 32810: // subgroup monitors
        return connected && seraloOff;
    case 32817: // schematics
        // Offline this is always allowed, but connect (32782) is refused until schemaCount is back
        // to 0.
        return !connected || (s.fetchConfigOpen == 0 && seraloOff);
    case 32828: // terminal
    case 63580:
        if (s.terminalOpen != 0)
            return false;
        if (!connected)
            return true;
        if (isLarge(s.model) && FirmwareVersion::from(s.firmware, QStringLiteral("2.00")))
            return true;
        // Reached only while connected. A QM5 model, or a large one that failed the firmware test,
        // gets false here whatever is open; other models need everything in this list closed.
        return !isLargeOrQM5(s.model) && s.alarmHistoryOpen == 0 && s.currentAlarmsOpen == 0
               && s.fetchConfigOpen == 0 && !anyMonitorOpen && s.panelCount == 0 && s.schemaCount == 0
               && s.seraloTableOpen == 0 && s.shadowWriteOpen == 0 && s.shadowFetchOpen == 0
               && s.trendFetchOpen == 0;
    case 32871: // trend fetch
        return connected && seraloOff && s.trendFetchOpen == 0;
    case 32873: // trend export
        return s.trendExportOpen == 0;
    case 32877: // overviews
        return seraloOff && s.installationCount > 0;
    case 32884: // save
        // Only the value 1 counts as modified, not just any nonzero value.
        return (s.installationModified == 1 || s.subsystemModified == 1 || s.subgroupModified == 1)
               && s.installationPage == 0 && s.installationCount > 0;
    case 32886: // scheduler entries
        return s.agendaOpen == 0;
    default: // 32887, 32788, 32786, 32797, 32798
        return true;
    }
}
