// The main window that answers the library's "Compile Data" requests.
#pragma once
#include <cstdint>
#include <windows.h>

// Data services of the main window (wParam of "Compile Data").
enum CompileDataService : WPARAM {
    kServiceFindByCode = 65537,     // lParam: pointer to a code-text pointer -> StockEntry*
    kServicePriceUnit = 65538,      // lParam: StockKey* -> price unit
    kServicePriceDecimals = 65539,  // lParam: StockKey* -> decimals (16-bit, sign-extended)
    kServiceBars = 65540,           // lParam: 28-byte request -> BarRecordsAnswer*
    kServiceFinance = 65541,        // lParam: StockKey* -> 160-byte finance block
    kServiceExRights = 65542,       // lParam: StockKey* -> CPtrArray* of ex-rights records
    kServiceQuote = 65543,          // lParam: code text -> StockSummary* (real-time record)
    kServiceStockEntry = 65544,     // lParam: StockKey* -> StockEntry*
};

// The answer of kServiceBars: the 40-byte bar records and their number.
struct BarRecordsAnswer {
    const void* records;
    int32_t count;
};

void SetFormulaMainWindow(HWND window);
HWND GetFormulaMainWindow();
// True when the main window is set and still exists.
bool HasFormulaMainWindow();
// Sends "Compile Data" synchronously; 0 when the window does not exist.
LRESULT SendCompileData(WPARAM code, LPARAM argument);

class StockEntry;
// The security of a code (service 65537), or null without a window or for an unknown code.
StockEntry* FindStockFromMain(LPCSTR code);
