// The exported interface of Calcforge.dll as the main program binds it: the request record of
// VelOpenExpress, the identity number both sides compare, and the eight exports (plain names,
// standard calling convention; see Calcforge.def).
#pragma once
#include <cstdint>
#include <windows.h>
#include "formula/engine/OpenExpressRequest.h"
#include "shared/market/FormulaEngineIdentity.h"

// Request types.
enum OpenExpressType : uint16_t {
    kRequestUpdateFormula = 0x100,
    kRequestUsageNotes = 0x200,
    kRequestParamNotes = 0x300,
    kRequestFormulaTree = 0x400,
    kRequestPopupList = 0x500,
    kRequestKeyboardWizard = 0x600,
    kRequestNewFormula = 0xF00,
    kRequestSaveTrees = 0x2000,
    kRequestNothing = 0x3000,
};

// The exports' types, for a host that binds them with GetProcAddress.
typedef LRESULT(WINAPI* VelOpenCompileFn)(HWND mainWindow, int** showRequest, int openMode, int unused);
typedef int(WINAPI* VelCloseCompileFn)(int unused);
typedef LRESULT(WINAPI* VelOpenExpressFn)(int parentOrMode, OpenExpressRequest* request);
typedef int(WINAPI* VelOnMessageFn)(UINT message, WPARAM wParam, LPARAM lParam);
typedef void*(WINAPI* ZqShowExpressionFn)(const char* name);
typedef void*(WINAPI* ZqFindExpressionFn)(const char* name);
typedef void(WINAPI* SetControlColorFn)(int kind, void* colourBlock);
typedef int32_t(WINAPI* VelcedifExpressFn)();

// The export names, in the order the main program's binder looks them up.
inline constexpr const char* kCalcforgeExportNames[8] = {
    "VelCloseCompile", "VelOpenExpress", "VelcedifExpress", "VelOpenCompile",
    "VelOnMessage",    "ZqShowExpression", "ZqFindExpression", "SetControlColor",
};

extern "C" {
LRESULT WINAPI VelOpenCompile(HWND mainWindow, int** showRequest, int openMode, int unused);
int WINAPI VelCloseCompile(int unused);
LRESULT WINAPI VelOpenExpress(int parentOrMode, OpenExpressRequest* request);
int WINAPI VelOnMessage(UINT message, WPARAM wParam, LPARAM lParam);
void* WINAPI ZqShowExpression(const char* name);
void* WINAPI ZqFindExpression(const char* name);
void WINAPI SetControlColor(int kind, void* colourBlock);
int32_t WINAPI VelcedifExpress();
}
