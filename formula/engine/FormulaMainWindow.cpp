#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "platform/classlib/InProcessMessage.h"

namespace {
HWND g_mainWindow = nullptr;
}  // namespace

void SetFormulaMainWindow(HWND window) { g_mainWindow = window; }
HWND GetFormulaMainWindow() { return g_mainWindow; }
bool HasFormulaMainWindow() { return g_mainWindow != nullptr && IsWindow(g_mainWindow); }

LRESULT SendCompileData(WPARAM code, LPARAM argument) {
    if (!HasFormulaMainWindow()) return 0;
    // Entered in the program's register: the main window acts only on requests of its process.
    return AfxSendInProcess(g_mainWindow, g_msgCompileData, code, argument);
}

StockEntry* FindStockFromMain(LPCSTR code) {
    if (code == nullptr) return nullptr;
    // The service takes the address of the text pointer.
    LPCSTR text = code;
    return reinterpret_cast<StockEntry*>(SendCompileData(kServiceFindByCode, reinterpret_cast<LPARAM>(&text)));
}
