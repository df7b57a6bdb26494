// The formula library's module entry and its one application object.
#include <windows.h>
#include "formulaui/FormulaEngineApp.h"

FormulaEngineApp theApp;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    return AfxDllMain(instance, reason, reserved);
}
