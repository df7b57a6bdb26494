// The binder of the information-site download library Pullbay.dll, loaded from the
// program's own folder. Only OperatorA is called; the other entry points are bound.
#pragma once
#include <windows.h>
#include "shared/market/ProgramLibrary.h"

class DownloadLibrary
{
public:
    DownloadLibrary() = default;
    virtual ~DownloadLibrary() { Release(); }
    DownloadLibrary(const DownloadLibrary&) = delete;
    DownloadLibrary& operator=(const DownloadLibrary&) = delete;

    // 1 when loaded (already, or now); 0 when the file cannot be loaded.
    int Load();
    bool IsLoaded() const { return library_.IsLoaded(); }
    // The export's result; 0 while unbound.
    int OperatorA(void* request);

private:
    void Release();

    ProgramLibrary library_;
    FARPROC velStart_ = nullptr;
    FARPROC velEnd_ = nullptr;
    int(WINAPI* operatorA_)(void*) = nullptr;
    FARPROC velSetOption_ = nullptr;
};

extern const char kDownloadLibraryFileName[];  // "Pullbay.dll"
