// The communication library's module entry and its one application object.
#include "commlib/LinkwireApp.h"
#include "shared/skin/ModuleStampMark.h"

ZQ_MODULE_STAMP("通讯管理动态库", "D011.14.05.10");

CLinkwireApp theApp;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    return AfxDllMain(instance, reason, reserved);
}
