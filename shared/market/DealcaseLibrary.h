// The binder of the outside order-entry library Dealcase.dll, loaded from the program's own
// folder. The library makes its container window inside a window of ours; the program reads
// that window's handle wherever it sends order data.
#pragma once
#include <windows.h>
#include "shared/market/ProgramLibrary.h"

extern const char kDealcaseFileName[];  // "Dealcase.dll"

class DealcaseLibrary
{
public:
    DealcaseLibrary() = default;
    ~DealcaseLibrary() { Release(); }
    DealcaseLibrary(const DealcaseLibrary&) = delete;
    DealcaseLibrary& operator=(const DealcaseLibrary&) = delete;

    // 1 when loaded (also when it already was) with DLLDealcase and Login; 0 otherwise. A
    // library without those two stays loaded but makes no container.
    int Load(const char* fileName = kDealcaseFileName);
    // The container made by DLLDealcase(parent); null when the entry is missing or throws.
    HWND CreateContainer(HWND parent);
    // Frees the library and forgets its entries and window.
    void Release();

    bool IsLoaded() const { return library_.IsLoaded(); }
    HWND GetContainerWindow() const { return container_; }
    void SetContainerWindow(HWND window) { container_ = window; }

private:
    ProgramLibrary library_;
    HWND(WINAPI* create_)(HWND parent) = nullptr;
    int(WINAPI* login_)() = nullptr;
    int(WINAPI* loginEx_)() = nullptr;
    int(WINAPI* kill_)() = nullptr;
    HWND container_ = NULL;
};

// The one binder of the program, released at exit.
DealcaseLibrary& GetDealcaseLibrary();
