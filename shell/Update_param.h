#pragma once

#include "platform/CObject.h"

#include <QString>

// The object that travels with a view-update hint of the installation document. A receiver
// reads only the fields its hint code defines.
class Update_param : public platform::CObject
{
public:
    QString a;          // as a rule the installation name, or the new text of a tree item
    QString b;          // subsystem entry of the tree: "%s  %2d"
    QString c;          // subgroup entry of the tree: "%s %s"
    int flag = 0;
    int subsystem = -1;
    int id = 0;
};

// The hint codes and what they mean; 9, 10, 16, 19 and 20 are not used.
namespace Hint {
enum : long {
    InstallationSelected = 1,
    InstallationRenamedImplicitly = 2,
    AboutToConnect = 3,
    SessionEnded = 4,
    SubsystemRenamedImplicitly = 5,
    SubgroupRenamedImplicitly = 6,
    InstallationAdded = 7,
    InstallationDeleted = 8,
    ConfigurationRead = 11,
    SubgroupChosen = 12,
    NoSubgroupChosen = 13,
    GoToSubgroup = 14,
    AlarmHistorySelection = 15,
    AddInstallation = 17,
    DeleteInstallation = 18,
    ShowInstallationPage = 21,
    ShowShadowPage = 22,
    NoSender = 23,
    PrintPane = 24,
    OverviewChosen = 25,
    SaveInstallation = 26,
    InstallationSaved = 27,
    SaveSubsystem = 28,
    SubsystemSaved = 29,
    SaveSubgroup = 30,
    SubgroupSaved = 31,
    ExportFunctions = 32,
};
} // namespace Hint
