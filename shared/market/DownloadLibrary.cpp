#include "shared/market/DownloadLibrary.h"

const char kDownloadLibraryFileName[] = "Pullbay.dll";

int DownloadLibrary::Load()
{
    if (library_.IsLoaded())
        return 1;
    if (!library_.Load(kDownloadLibraryFileName))
        return 0;
    library_.Bind("VelStart", velStart_);
    library_.Bind("VelEnd", velEnd_);
    library_.Bind("OperatorA", operatorA_);
    library_.Bind("VelSetOption", velSetOption_);
    return 1;
}

int DownloadLibrary::OperatorA(void* request)
{
    return operatorA_ ? operatorA_(request) : 0;
}

void DownloadLibrary::Release()
{
    library_.Release();
    velStart_ = nullptr;
    velEnd_ = nullptr;
    operatorA_ = nullptr;
    velSetOption_ = nullptr;
}
