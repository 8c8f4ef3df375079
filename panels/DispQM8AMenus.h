#pragma once

#include "panels/PanelScreen.h"

#include <QString>
#include <QStringList>
#include <array>

// The four line-key fields of the large-family panel when they carry a menu page.
using MenuLines = std::array<QString, 4>;

// What the menu pages are made from: the installation, the per-subsystem configuration texts
// and the panel's state at the time of the call.
struct DispQM8AMenuInput
{
    QString version;             // firmware, compared as text with "5.00"
    QString totCnf;              // below "5.00": "KL06ZO02..."
    int connectedSubsystem = 0;  // Connect_to_sys_nr
    int highestLanAddress = 0;   // the number of subsystems
    QStringList configs;         // from "5.00": entry n-1 is the text of subsystem n
    int screen = FunctionScreen;
    bool multiSubsystem = false;
    bool wholeSystem = true;
    int currentSubsystem = 0;
    QString exitLabel;
    QString groupList; // from "5.00": the mnemonics offered, concatenated
};

// The menu pages of the large-family panel: groups, subgroups and subsystems, in the older
// form (from Tot_cnf, below firmware "5.00") and the newer one (from the configuration texts).
// Pure: every operation works on its input and the lines it is given. A result of 0 leaves
// the lines as they were; direction 1 asks for the next (or first) page, 0 for the previous.
class DispQM8AMenus
{
public:
    static constexpr int kGroups = 24;
    static constexpr int kSubsystems = 96;

    explicit DispQM8AMenus(const DispQM8AMenuInput& input) : m_in(input) {}

    int BuildSubgroupPage(MenuLines& lines, int direction) const;
    int BuildSubgroupPageFromConfig(MenuLines& lines, int direction) const;
    // Items "%02d%s:%02d" (subsystem, group, subgroup), concatenated.
    int CollectSubgroups(int subsystem, int group, int localSubsystem, QString* out) const;
    int BuildGroupPage(MenuLines& lines, int* position, int direction, int screen) const;
    int BuildGroupPageFromConfig(MenuLines& lines, int* position, int direction, int screen) const;
    int CollectGroups(int subsystem, int localSubsystem, QString* out) const;
    int StepSubgroup(int* subsystem, int group, int* subgroup, bool allSubsystems,
                     int direction) const;
    int BuildSubsystemPage(MenuLines& lines, int* position, int direction) const;
    int BuildSubsystemPageFromConfig(MenuLines& lines, int* position, int direction) const;

    // The mnemonic of group 0 to 23; empty outside.
    static QString GroupMnemonic(int group);
    // The index of a mnemonic, 24 when it is none.
    static int GroupIndex(const QString& mnemonic);
    // KL, AL, SE and AI number their subgroups from 00, the others from 01.
    static int FirstSubgroup(int group);
    // The subgroups a configuration text names for a group, in bit or count order (numbers
    // above 99 are outside the address space and left out).
    static QList<int> SubgroupsOf(const QString& config, int group);
    static bool IsBitmapForm(const QString& config);

private:
    bool from500() const;
    // The configuration text of subsystem n (1 to 96), empty outside.
    QString config(int subsystem) const;
    // The subsystems a list covers and whether the wide rule of the input-function screen
    // applies.
    QList<int> subsystemsTaken(int* subsystem, int localSubsystem, bool* wide) const;
    QString itemText(const QString& item, int line, bool more) const;
    int totCnfCount(const QString& group, bool* found) const;

    DispQM8AMenuInput m_in;
};
