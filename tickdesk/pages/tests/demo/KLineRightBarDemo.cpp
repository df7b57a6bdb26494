// The K-line page of the frame's demo beside the right information bar with its real panels,
// for a person to look at (scripts/screenshot.sh kline_right_bar_demo 10 values, or rights):
// the frame's page demo, started after the value, rights-issue and finance panels are
// installed, which only this folder can make.
#include <windows.h>
#include "tickdesk/pages/RightPanelMaker.h"

// The renamed entry keeps the C linkage that the system headers give WinMain.
extern "C" int WINAPI KLinePageDemoMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    InstallRightSmallPanels();
    return KLinePageDemoMain(instance, previous, commandLine, show);
}
