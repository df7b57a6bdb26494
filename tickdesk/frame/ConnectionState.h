// The connection indicator of the status bar and the icon of the system tray, which follow
// every change of a connection's state. The status bar and the tray belong to the main frame;
// it puts its indicators in place here.
#pragma once
#include <memory>

class ConnectionIndicators {
public:
    virtual ~ConnectionIndicators() = default;
    virtual void ShowStatusBarState(float state) {}
    // Icons 1 to 6 of the tray's set.
    virtual void ShowTrayIcon(int icon) {}
};
ConnectionIndicators& GetConnectionIndicators();
// Puts other indicators in place; the previous ones come back.
std::unique_ptr<ConnectionIndicators> ReplaceConnectionIndicators(std::unique_ptr<ConnectionIndicators> indicators);

// A connection's new state: 0 connected and idle, 1 receiving, other positive values
// transferring (the tray cycles icons 1-2-3), negative broken.
void SetConnectionState(float state);
// Forgets the last state and the cycle (tests).
void ResetConnectionState();
