// An out-data plug-in library bound by its path: its GetOutData export.
#pragma once
#include <windows.h>
#include "shared/market/OutDataBuffer.h"

class OutDataPlugin {
public:
    using GetOutDataProc = int(WINAPI*)(OutDataBuffer* buffer, void* arguments, int value);

    explicit OutDataPlugin(const char* libraryPath);
    OutDataPlugin(const OutDataPlugin&) = delete;
    OutDataPlugin& operator=(const OutDataPlugin&) = delete;

    // 1 when already loaded or loaded with its export; 0 when it cannot be loaded or lacks
    // the export (the library then stays loaded).
    int Load(const char* libraryPath);
    // The export's result; 0 when it is not bound.
    int GetOutData(OutDataBuffer* buffer, void* arguments, int value);
    // Frees the library and clears both fields.
    void Unload();

    HMODULE module;
    GetOutDataProc getOutData;
};
