#pragma once

class CMainFrame;

// Menu 129 of the main window: File, the installation menu (the second popup), agenda, setup,
// window and help, every item an action of its command id.
class MainMenu
{
public:
    static constexpr int InstallationMenuIndex = 1;
    static void build(CMainFrame& frame);
};
