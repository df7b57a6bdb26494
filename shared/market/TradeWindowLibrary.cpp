#include "shared/market/TradeWindowLibrary.h"

const char kTradeWindowLibraryFileName[] = "vava.dll";

int TradeWindowLibrary::Load()
{
    if (library_.IsLoaded())
        return 1;
    if (!library_.Load(kTradeWindowLibraryFileName))
        return 0;
    library_.Bind("CreateJyWindow", createJyWindow_);
    return 1;
}

HWND TradeWindowLibrary::CreateJyWindow(const char* first, const char* second)
{
    return createJyWindow_ ? createJyWindow_(first, second) : nullptr;
}

void TradeWindowLibrary::Release()
{
    library_.Release();
    createJyWindow_ = nullptr;
}
