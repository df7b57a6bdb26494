#include "shared/market/DealcaseLibrary.h"

const char kDealcaseFileName[] = "Dealcase.dll";

int DealcaseLibrary::Load(const char* fileName)
{
    if (!library_.IsLoaded()) {
        if (!library_.Load(fileName)) {
            ::GetLastError();
            return 0;
        }
        library_.Bind("DLLDealcase", create_);
        library_.Bind("Login", login_);
        library_.Bind("LoginEx", loginEx_);
        library_.Bind("KillDealcase", kill_);
    }
    return create_ != nullptr && login_ != nullptr ? 1 : 0;
}

HWND DealcaseLibrary::CreateContainer(HWND parent)
{
    if (create_ == nullptr)
        return NULL;
    try {
        return create_(parent);
    } catch (...) {
        return NULL;
    }
}

void DealcaseLibrary::Release()
{
    create_ = nullptr;
    login_ = nullptr;
    loginEx_ = nullptr;
    kill_ = nullptr;
    container_ = NULL;
    library_.Release();
}

DealcaseLibrary& GetDealcaseLibrary()
{
    static DealcaseLibrary library;
    return library;
}
