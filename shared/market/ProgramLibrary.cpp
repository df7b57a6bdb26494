#include "shared/market/ProgramLibrary.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"

bool ProgramLibrary::Load(const char* fileName)
{
    if (module_)
        return true;
    // Without a folder the name alone would be searched for.
    if (!IsPlainFileName(fileName) || GetModuleFolder().IsEmpty())
        return false;
    // Its own dependencies are looked for beside it too.
    module_ = LoadLibraryExA(PathOf(fileName), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    return module_ != nullptr;
}

void ProgramLibrary::Release()
{
    if (module_)
        FreeLibrary(module_);
    module_ = nullptr;
}

CString ProgramLibrary::PathOf(const char* fileName)
{
    return GetModuleFolder() + (fileName ? fileName : "");
}
