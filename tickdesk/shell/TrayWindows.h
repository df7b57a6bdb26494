// The main program's two notification-icon windows. Nothing in the program puts an icon into
// the notification area, so they stay without windows until code that shows one creates them.
#pragma once
#include "shared/skin/VelSystemTray.h"

extern CVelSystemTray g_mainTray;        // the program's icon: a click brings the main window forward
extern CVelSystemTray g_connectionTray;  // the connection-state icon
