/*
 * Decides where local market data lives and builds the path of each data file. InitDataFolders
 * must run first: it reads the after-hours, intraday and information roots, fills in defaults and
 * creates the folders. The roots are shared state behind one mutex, and the getters return copies
 * of them. File names are then composed from a market or caller's folder, a sub-folder and
 * extension chosen by kind and period, and the cleaned stock code.
 */
#include "datastore/LocalDataFolders.h"
#include <windows.h>
#include <mutex>
#include "platform/classlib/WinApp.h"
#include "shared/market/FolderCreation.h"
#include "shared/market/MarketTypeName.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {

const char kSection[] = "数据读取路径";

struct DataRoots {
    std::mutex lock;
    bool ready = false;
    CString afterHours;
    CString intraday;
    CString info;
};

DataRoots& Roots()
{
    // Never deleted, so the mutex and the roots stay usable by code that runs while other static
    // objects are being destroyed.
    static DataRoots* roots = new DataRoots;  // lives until the process ends
    return *roots;
}

// An empty path stays empty; InitDataFolders relies on that to see that a root is not configured.
CString WithBackslash(CString path)
{
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '\\')
        path += '\\';
    return path;
}

// The value of the key; an empty one is written back as an empty entry.
CString ReadRoot(const char* key, const CString& file)
{
    CString value;
    ReadProfileString(kSection, key, value, file);
    // Leaves the key visible in the settings file for someone to fill in. The default folder
    // itself is not stored, so it is worked out again from the program folder on the next read.
    if (value.IsEmpty())
        WriteProfileString(kSection, key, "", file);
    return WithBackslash(value);
}

CString InfoProfileValue()
{
    CWinApp* app = AfxGetApp();
    CString value = app ? app->GetProfileString(kSection, "当前缺省资讯数据路径", "wsat") : CString("wsat");
    // Covers an entry that exists but is empty; the default passed above covers a missing one.
    // Without a name the information root would be the parent folder itself.
    return value.IsEmpty() ? CString("wsat") : value;
}

void CreateInfoFolders(const CString& info)
{
    for (const char* exchange : {"SHASE\\", "SZNSE\\"}) {
        const CString base = info + exchange;
        CreateFolderPath(base, false);
        for (const char* sub : {"INFO2\\", "INFO1\\", "F10\\"})
            CreateFolderPath(base + sub, false);
    }
    CreateFolderPath(info + "spec\\", false);
}

struct KindPart {
    const char* folder;
    const char* extension;
};

// Sub-folder and extension of a kind and period; null parts for the kinds without them.
KindPart KindParts(int16_t kind, const int16_t* period)
{
    // A missing period counts as 0 and takes the default branch: daily bars or the plain min
    // folder.
    const int p = period ? *period : 0;
    switch (kind) {
    case kDataDayBars:
        switch (p) {
        case 7: return {"week\\", ".week"};
        case 30: return {"month\\", ".month"};
        case 90: return {"season\\", ".season"};
        case 360: return {"year\\", ".year"};
        default: return {"day\\", ".day"};
        }
    case kDataMinuteBars:
        // The period counts five-minute bars: 3 is 15 minutes, 12 is 60 and 24 is 120.
        switch (p) {
        case 3: return {"min15\\", ".15"};
        case 6: return {"min30\\", ".30"};
        case 12: return {"min60\\", ".60"};
        case 24: return {"min120\\", ".120"};
        default: return {"min\\", ".nmn"};
        }
    // Same extension as the five-minute files; only the folder keeps the two apart.
    case kDataOneMinuteBars: return {"min1\\", ".nmn"};
    case kDataMassFolder:
    case kDataMassFolder2: return {"OTHER\\", nullptr};
    case kDataTrendHistory:
    case kDataTrendHistory2: return {"tend\\", ".ten"};
    case kDataTicks: return {"TICK\\", ".tik"};
    case kDataDayHistory: return {"tend\\", ".bso"};
    case kDataFinance: return {"FINANCE\\", ".fin"};
    case kDataBaseText: return {"BASE\\", ".txt"};
    default: return {nullptr, nullptr};
    }
}

const char* FixedName(int16_t kind)
{
    switch (kind) {
    case kDataNotice: return "notice.txt";
    case kDataShNew: return "shNew.txt";
    case kDataSzNew: return "szNew.txt";
    case kDataQlNew: return "qlNew.txt";
    case kDataQsNew: return "qsNew.txt";
    case kDataQtNew: return "qtNew.txt";
    default: return nullptr;
    }
}

bool IsBarKind(int16_t kind)
{
    return kind == kDataDayBars || kind == kDataMinuteBars || kind == kDataOneMinuteBars;
}

// The code as a file name: codes come from packets, so characters that would make the name
// reach another folder are replaced.
CString FileCode(const StockKey& key, int form)
{
    CString code = key.GetCode();
    // The short code drops the first two of six characters, so "600000" becomes "0000". Other
    // markets keep the whole code even with form 1.
    if (form == 1 && MarketOf(key.type) == 0x1200)
        code = code.Mid(2, 4);
    for (int i = 0; i < code.GetLength(); ++i) {
        const char c = code[i];
        // The test for c > 0 leaves bytes of 0x80 and above alone where char is signed, so Chinese
        // characters are not taken for control characters.
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
            c == '|' || (c > 0 && c < ' '))
            code.SetAt(i, '_');
    }
    return code;
}

}  // namespace

void InitDataFolders()
{
    DataRoots& roots = Roots();
    // Held through the whole set-up, so a second thread waits for finished roots. The mutex is not
    // recursive: code in here must use the members of roots and not call GetAfterHoursRoot or the
    // other getters, which lock it again.
    std::lock_guard<std::mutex> guard(roots.lock);
    if (roots.ready)
        return;
    const CString file = GetFolderPath(kFolderSetting) + "Calcforge.INI";
    roots.afterHours = ReadRoot("盘后数据", file);
    roots.intraday = ReadRoot("盘中数据", file);
    // Each root falls back on its own, so one may be configured while the other uses the program
    // folder.
    if (roots.afterHours.IsEmpty() || roots.intraday.IsEmpty()) {
        const CString program = GetModuleFolder();
        if (roots.afterHours.IsEmpty())
            roots.afterHours = program + "data\\";
        if (roots.intraday.IsEmpty())
            roots.intraday = program + "LOND\\dat\\";
    }
    CreateFolderPath(roots.afterHours + "qsinfo\\", true);
    CreateFolderPath(roots.afterHours + "OTHER\\", true);
    CreateFolderPath(roots.intraday, true);
    roots.info = WithBackslash(GetFolderPath(kFolderInfoData) + InfoProfileValue());
    CreateFolderPath(roots.info, true);
    CreateInfoFolders(roots.info);
    // Set last, so a set-up cut short by an exception is repeated by the next call.
    roots.ready = true;
}

void ResetDataFolders()
{
    DataRoots& roots = Roots();
    std::lock_guard<std::mutex> guard(roots.lock);
    roots.ready = false;
    roots.afterHours.Empty();
    roots.intraday.Empty();
    roots.info.Empty();
}

CString GetAfterHoursRoot()
{
    DataRoots& roots = Roots();
    std::lock_guard<std::mutex> guard(roots.lock);
    return roots.afterHours;
}

CString GetIntradayRoot()
{
    DataRoots& roots = Roots();
    std::lock_guard<std::mutex> guard(roots.lock);
    return roots.intraday;
}

CString GetInfoDataFolder()
{
    DataRoots& roots = Roots();
    std::lock_guard<std::mutex> guard(roots.lock);
    return roots.info;
}

CString GetMarketFolder(MarketType word)
{
    // Before InitDataFolders the root is empty and the result is a relative path.
    return GetAfterHoursRoot() + GetMarketTypeName(word) + "\\";
}

namespace {

// Builds the path for both public functions, which differ only in createSubFolder. Example for
// daily bars of 600000 with the folder "X:\bars\": form 2 gives "X:\bars\day\600000.day", form 0
// gives "X:\bars\600000".
CString ComposeLocalDataFileName(CString& out, const StockKey* key, int16_t kind, int form, const char* folder,
                                 const int16_t* period, bool createSubFolder)
{
    const bool noFolder = folder == nullptr || *folder == '\0';
    // These kinds are single files in the after-hours root; key, form, folder and period play no
    // part.
    if (const char* fixed = FixedName(kind)) {
        out = GetAfterHoursRoot() + fixed;
        return out;
    }
    // A caller's folder is used as it stands and must end in a backslash, since none is added.
    // With neither folder nor key the path starts empty.
    CString path = noFolder && key ? GetMarketFolder(key->type) : CString(noFolder ? "" : folder);
    const KindPart part = KindParts(kind, period);
    const bool withSubFolder = form == 2 || noFolder;
    if (part.folder != nullptr && withSubFolder) {
        path += part.folder;
        if (createSubFolder)
            CreateFolderPath(path, true);
    }
    // For the two mass kinds the result is the folder itself, without a stock code.
    const bool named = kind != kDataMassFolder && kind != kDataMassFolder2;
    if (key != nullptr && named)
        path += FileCode(*key, form);
    // Runs before the extension is added, so a code padded with blanks leaves none inside the file
    // name.
    path.TrimRight();
    // Bar files placed directly in a caller's folder get no extension; the other kinds keep theirs
    // wherever they go.
    if (part.extension != nullptr && (!IsBarKind(kind) || withSubFolder))
        path += part.extension;
    out = path;
    return out;
}

}  // namespace

CString GetLocalDataFileName(CString& out, const StockKey* key, int16_t kind, int form, const char* folder,
                             const int16_t* period)
{
    return ComposeLocalDataFileName(out, key, kind, form, folder, period, true);
}

CString GetLocalDataFilePath(CString& out, const StockKey* key, int16_t kind, int form, const char* folder,
                             const int16_t* period)
{
    return ComposeLocalDataFileName(out, key, kind, form, folder, period, false);
}

std::unique_ptr<CFile> OpenLocalFile(const char* path, bool existing)
{
    if (path == nullptr || *path == '\0')
        return nullptr;
    auto file = std::make_unique<CFile>();
    // With existing false, a file already at the path loses its contents.
    const UINT mode = CFile::modeReadWrite | CFile::typeBinary | CFile::shareDenyNone |
                      (existing ? 0u : static_cast<UINT>(CFile::modeCreate));
    if (!file->Open(path, mode))
        return nullptr;
    return file;
}

// Asks the file system without opening the file. A folder also gives 0, and a caller can't tell an
// empty file from a missing one.
uint64_t GetLocalFileSize(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (path == nullptr || !GetFileAttributesExA(path, GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return 0;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}
