#include "shared/market/OutDataPlugin.h"

OutDataPlugin::OutDataPlugin(const char* libraryPath) : module(nullptr), getOutData(nullptr)
{
    Load(libraryPath);
}

int OutDataPlugin::Load(const char* libraryPath)
{
    if (module)
        return 1;
    if (!libraryPath || !*libraryPath)
        return 0;
    module = LoadLibraryA(libraryPath);
    if (!module)
        return 0;
    getOutData = reinterpret_cast<GetOutDataProc>(reinterpret_cast<void*>(GetProcAddress(module, "GetOutData")));
    return getOutData ? 1 : 0;
}

int OutDataPlugin::GetOutData(OutDataBuffer* buffer, void* arguments, int value)
{
    return getOutData ? getOutData(buffer, arguments, value) : 0;
}

void OutDataPlugin::Unload()
{
    // The fields are cleared, so that no call reaches a freed library.
    if (module)
        FreeLibrary(module);
    module = nullptr;
    getOutData = nullptr;
}
