// The formula library's module entry and its one application object.
#include <windows.h>
#include "formulaui/FormulaEngineApp.h"
#include "shared/skin/ModuleStampMark.h"

ZQ_MODULE_STAMP("公式管理动态库", "D011.14.05.13");

FormulaEngineApp theApp;

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    return AfxDllMain(instance, reason, reserved);
}
