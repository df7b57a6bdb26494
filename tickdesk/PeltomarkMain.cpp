// The main program's entry: the one application object and the framework's start.
#include "tickdesk/shell/Tickdesk.h"
#include "shared/skin/ModuleStampMark.h"

ZQ_MODULE_STAMP("客户端主程序", "E011.14.05.10");

CTickdeskApp theApp;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    return AfxWinMain(instance, previous, commandLine, show);
}
