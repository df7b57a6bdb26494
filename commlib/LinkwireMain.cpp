// The communication library's module entry and its one application object.
#include "commlib/LinkwireApp.h"

CLinkwireApp theApp;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    return AfxDllMain(instance, reason, reserved);
}
