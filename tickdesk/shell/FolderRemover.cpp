#include "tickdesk/shell/FolderRemover.h"
#include "shared/market/ProgramFolders.h"

namespace {

DataStoreRootFn g_rootProvider = nullptr;

}  // namespace

void SetDataStoreRootProvider(DataStoreRootFn fn) { g_rootProvider = fn; }

CString GetDataStoreRootForClose()
{
    if (g_rootProvider != nullptr)
        return g_rootProvider();
    return GetModuleFolder() + "data\\";
}

void EmptyShellDataFolder() { DeleteFolderTreeSparing(GetModuleFolder() + "data", GetDataStoreRootForClose()); }
