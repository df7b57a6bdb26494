// The main program's entry: the one application object and the framework's start.
#include "tickdesk/shell/Tickdesk.h"

CTickdeskApp theApp;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    return AfxWinMain(instance, previous, commandLine, show);
}
