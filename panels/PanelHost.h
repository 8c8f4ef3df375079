#pragma once

// What a keyboard/display panel asks of the window it sits in, for both families.
class PanelHost
{
public:
    virtual ~PanelHost() = default;
    virtual void ArmTimer(int milliseconds) = 0;
    virtual void KillTimer() = 0;
    // Closes the panel's frame; the view goes once the events that are running have returned.
    virtual void CloseFrame() = 0;
};
