// The binder of the trading-window library vava.dll, loaded from the program's own folder.
#pragma once
#include <windows.h>
#include "shared/market/ProgramLibrary.h"

class TradeWindowLibrary
{
public:
    TradeWindowLibrary() = default;
    virtual ~TradeWindowLibrary() { Release(); }
    TradeWindowLibrary(const TradeWindowLibrary&) = delete;
    TradeWindowLibrary& operator=(const TradeWindowLibrary&) = delete;

    // 1 when loaded (already, or now); 0 when the file cannot be loaded.
    int Load();
    bool IsLoaded() const { return library_.IsLoaded(); }
    // The window the export makes; null while unbound (no window).
    HWND CreateJyWindow(const char* first, const char* second);

private:
    void Release();

    ProgramLibrary library_;
    HWND(WINAPI* createJyWindow_)(const char*, const char*) = nullptr;
};

extern const char kTradeWindowLibraryFileName[];  // "vava.dll"
