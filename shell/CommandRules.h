#pragma once

#include <QString>

// What the enable rules of the installation document read: the main window's connection
// state, flags and counts and the current installation's model, firmware and dialler type.
struct CommandState
{
    int linkState = 0;
    int seraloMode = 0;
    int currentAlarmsOpen = 0;
    int alarmHistoryOpen = 0;
    int fetchConfigOpen = 0;
    int installationTreeOpen = 0;
    int seraloTableOpen = 0;
    int shadowFetchOpen = 0;
    int shadowWriteOpen = 0;
    int terminalOpen = 0;
    int trendFetchOpen = 0;
    int trendExportOpen = 0;
    int subgroupMonitorCount = 0;
    int freeFunctionMonitorCount = 0;
    int panelCount = 0;
    int schemaCount = 0;
    int installationCount = 0;
    int installationModified = 0;
    int subsystemModified = 0;
    int subgroupModified = 0;
    int installationPage = 0;
    int agendaOpen = 0;
    QString model;      // Brix_type
    QString firmware;   // Versie
    QString dialerType; // TypeModemKiezer
};

// The enable rules of the installation, agenda and setup menus.
class CommandRules
{
public:
    // True when the rule of command `id` allows it now; a command without a rule is enabled.
    static bool enabled(unsigned id, const CommandState& s);

    // The models with the large-family panel and the binary terminal: QM8A, QM9A, QM8C, QM9B,
    // QM5A and QM5B.
    static bool isLargeOrQM5(const QString& model);
    static bool isLarge(const QString& model);
};
