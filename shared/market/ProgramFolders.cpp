#include "shared/market/ProgramFolders.h"
#include "shared/market/LocalStaticRecord.h"
#include <windows.h>
#include <mutex>
#include "platform/classlib/WinApp.h"
#include "shared/market/RunLog.h"

namespace {
struct FolderCaches {
    std::mutex lock;
    CString moduleFolder;
    bool moduleFolderAsked = false;  // filled by a first use, not set by a host
    CString infoDataPath;
    CString advanceFilePath;
    CString runLogPath;
};

FolderCaches& Caches()
{
    static FolderCaches* caches = new FolderCaches;  // lives until the process ends
    return *caches;
}

CString AskModuleFolder()
{
    HMODULE module = nullptr;
    // The module this code is linked into: the program, or Linkwire when linked there.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&AskModuleFolder), &module);
    char name[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameA(module, name, MAX_PATH);
    CString path(name, static_cast<int>(length < MAX_PATH ? length : MAX_PATH));
    const int slash = path.ReverseFind('\\');
    return slash >= 0 ? path.Left(slash + 1) : path;
}

CString ModuleFolderLocked(FolderCaches& caches)
{
    if (caches.moduleFolder.IsEmpty()) {
        caches.moduleFolder = AskModuleFolder();
        caches.moduleFolderAsked = true;
        NoteLocalStaticBuilt("GetAppFolder");
    }
    return caches.moduleFolder;
}

const char* FolderName(int id)
{
    static const char* const names[] = {
        nullptr,                // 0: market group prefix + Block
        "SaveDrawInfo\\", "SaveGridInfo\\", "SavePageInfo\\", "Setting\\", "SelfDir\\",
        "SelfMenu\\", "SelfTemp\\", "DownloadDataTemp\\", "Default\\", "InfoData\\",
        nullptr,                // 11: information data path
        "QQBasePath\\", "Memo\\", "FinancialData\\", "html\\", "Keyboard\\",
        "UserDefineIndex\\", "FenshiDat\\", "InitDat\\", "XiaDan\\", "修改数据\\",
        "板块指数\\", "ExternDll\\", "SplitDir\\", "SplitRestoreDir\\", "SplitSetting\\",
        nullptr,                // 27: same as 0
        "Face\\", "SplitTempletDir\\", "SplitStockPoolDir\\", "blockdll\\", "Block\\",
        "noticeset\\", "data\\",
    };
    if (id < 0 || id >= static_cast<int>(sizeof(names) / sizeof(names[0])))
        return "Default\\";
    return names[id];
}

void CreateFolderWhenMissing(const CString& path)
{
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        CreateDirectoryA(path, nullptr);  // a failure shows when a file is opened there
}

CString WithBackslash(CString path)
{
    if (path.IsEmpty() || path[path.GetLength() - 1] != '\\')
        path += '\\';
    return path;
}

CString InfoDataPath()
{
    FolderCaches& caches = Caches();
    {
        std::lock_guard<std::mutex> guard(caches.lock);
        if (!caches.infoDataPath.IsEmpty())
            return caches.infoDataPath;
    }
    CWinApp* app = AfxGetApp();
    if (!app)
        return CString();
    CString value = app->GetProfileString("数据读取路径", "当前缺省资讯数据路径", "wsat");
    if (value.IsEmpty())
        value = "wsat";  // an empty value counts as the default
    std::lock_guard<std::mutex> guard(caches.lock);
    if (caches.infoDataPath.IsEmpty())
        caches.infoDataPath = WithBackslash(value);
    return caches.infoDataPath;
}

// A file of the Setting folder, its path worked out once.
CString CachedSettingFile(CString FolderCaches::*slot, const char* name)
{
    FolderCaches& caches = Caches();
    {
        std::lock_guard<std::mutex> guard(caches.lock);
        if (!(caches.*slot).IsEmpty())
            return caches.*slot;
    }
    const CString path = GetFolderPath(kFolderSetting) + name;
    std::lock_guard<std::mutex> guard(caches.lock);
    if ((caches.*slot).IsEmpty())
        caches.*slot = path;
    return caches.*slot;
}
}  // namespace

int InitModuleFolder()
{
    return GetModuleFolder().IsEmpty() ? 1 : 0;
}

CString GetModuleFolder()
{
    FolderCaches& caches = Caches();
    std::lock_guard<std::mutex> guard(caches.lock);
    return ModuleFolderLocked(caches);
}

void SetModuleFolder(const char* folder)
{
    FolderCaches& caches = Caches();
    std::lock_guard<std::mutex> guard(caches.lock);
    caches.moduleFolder = folder && *folder ? WithBackslash(folder) : CString();
    caches.moduleFolderAsked = false;
    caches.infoDataPath.Empty();
    caches.advanceFilePath.Empty();
    caches.runLogPath.Empty();
}

bool IsModuleFolderAsked()
{
    FolderCaches& caches = Caches();
    std::lock_guard<std::mutex> guard(caches.lock);
    return caches.moduleFolderAsked;
}

bool IsInfoDataPathKept()
{
    FolderCaches& caches = Caches();
    std::lock_guard<std::mutex> guard(caches.lock);
    return !caches.infoDataPath.IsEmpty();
}

CString GetMarketGroupPrefix(MarketType market)
{
    switch (MarketGroupOf(market)) {
    case kGroupShSz: return "HQ";
    case kGroupHongKong: return "GG";
    case kGroupFutures: return "QH";
    case kGroupForex: return "WH";
    default: return "";
    }
}

CString GetFolderPath(int id, MarketType market)
{
    if (id == kFolderInfoDataPath)
        return InfoDataPath();
    CString path = GetModuleFolder();
    if (id == kFolderBlock || id == kFolderBlockArchive)
        path += GetMarketGroupPrefix(market) + "Block\\";
    else
        path += FolderName(id);
    CreateFolderWhenMissing(path);
    if (id == kFileUserDefineIndex)
        path += "UserDefineIndex.dat";
    return path;
}

CString GetSettingsArchiveName(int id)
{
    switch (id) {
    case 4: return "_selfSetting.zip";
    case 5: return "_selfSelfDir.zip";
    case 23: return "_selfExternDll.zip";
    case 24: return "_selfSplitDir.zip";
    case 25: return "_selfSplitRestoreDir.zip";
    case 26: return "_selfSplitSetting.zip";
    case 27: return "selfBlock.zip";
    case 28: return "_selfFace.zip";
    case 29: return "_selfSplitTempletDir.zip";
    case 30: return "_selfSplitStockPoolDir.zip";
    default: return "";
    }
}

CString GetAdvanceFilePath()
{
    NoteLocalStaticBuilt("GetAdvanceFilePath");
    return CachedSettingFile(&FolderCaches::advanceFilePath, "AdvanceFile.cfg");
}

CString GetRunLogPath()
{
    NoteLocalStaticBuilt("WriteRunLog");
    return CachedSettingFile(&FolderCaches::runLogPath, "runlog.dat");
}
