#include "tickdesk/shell/TrayWindows.h"

CVelSystemTray g_mainTray;
CVelSystemTray g_connectionTray;
