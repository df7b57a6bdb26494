#include "shared/market/InfoPathResolve.h"
#include <windows.h>
#include <cstring>
#include <string>
#include "platform/classlib/StringArray.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/InfoProvider.h"
#include "shared/market/PathParts.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/SplitString.h"
#include "shared/market/WriteReadStandardConfig.h"

const char kDefaultInfoItemValue[] = "%s;%s;html";

namespace {

enum class Resolving { kText, kItem };

// The same rule as the key's local folder: one plain name once invalid characters are replaced.
bool IsFolderName(const CString& text)
{
    CString name = text;
    std::string bytes(static_cast<const char*>(name));
    MakeValidFileName(bytes.data(), '-');
    return IsPlainFileName(bytes.c_str());
}

CString FullPath(const CString& path)
{
    char full[MAX_PATH * 2] = "";
    const DWORD n = ::GetFullPathNameA(path, sizeof full, full, nullptr);
    return n > 0 && n < sizeof full ? CString(full) : CString();
}

bool IsUnder(const CString& path, const CString& folder)
{
    CString root = FullPath(folder);
    if (root.IsEmpty())
        return false;
    if (root[root.GetLength() - 1] != '\\')
        root += "\\";
    return path.GetLength() > root.GetLength() && path.Left(root.GetLength()).CompareNoCase(root) == 0;
}

bool IsWebAddress(const CString& path)
{
    return path.Left(7).CompareNoCase("http://") == 0 || path.Left(8).CompareNoCase("https://") == 0;
}

// A path from a server's file either is a web address or, normalised (a relative one taken
// in the program folder), lies inside the program folder or the information data folder.
bool IsAllowedPath(const CString& path)
{
    if (IsWebAddress(path))
        return true;
    if (path.IsEmpty())
        return false;
    CString local = path;
    local.Replace('/', '\\');
    const bool absolute = local[0] == '\\' || (local.GetLength() >= 2 && local[1] == ':');
    const CString full = FullPath(absolute ? local : GetModuleFolder() + local);
    return !full.IsEmpty() && (IsUnder(full, GetModuleFolder()) || IsUnder(full, GetFolderPath(kFolderInfoData)));
}

int Resolve(Resolving kind, const StockKey* stock, const InfoItem* item, const char* pattern, CString* path,
            CString* folder, const char* sectionText, const char* keyText, const char* iniText, CString* fileType)
{
    CString section(sectionText != nullptr ? sectionText : "");
    section.Trim();
    if (section.IsEmpty())
        section = GetInfoProvider();
    CString key(keyText != nullptr ? keyText : "");
    key.Trim();
    if (key.IsEmpty() && stock != nullptr)
        key = ReplaceFirstFormatField(pattern != nullptr ? pattern : "", GetInfoSourceName(stock->type, GetInfoProvider()));
    if (section.IsEmpty() || key.IsEmpty() || !IsFolderName(section) || !IsFolderName(key))
        return 0;
    CString iniFile(iniText != nullptr ? iniText : "");
    iniFile.Trim();
    if (path != nullptr || fileType != nullptr) {
        CString value;
        if (!iniFile.IsEmpty()) {
            if (!IsPlainFileName(iniFile))
                return 0;
            const CString file = GetFolderPath(kFolderSetting) + iniFile;
            ReadProfileString(section, key, value, file);
            if (value.IsEmpty()) {
                WriteProfileString(section, key, "", file);  // the entry for the administrator to fill
                return 0;
            }
        } else if (kind == Resolving::kItem) {
            value = kDefaultInfoItemValue;
        } else {
            return 0;
        }
        CStringArray fields;
        const int count = SplitString(value, ";", fields);
        const int field = kind == Resolving::kText ? 0 : 1;
        if (count <= field)
            return 0;
        if (path != nullptr && (kind == Resolving::kText || item != nullptr)) {
            CString resolved = SubstituteUrlVariables(fields[field], stock);
            if (resolved.Find("%s") >= 0) {
                if (kind == Resolving::kText && stock != nullptr) {
                    CString code(stock->GetCode());
                    code.Trim();
                    resolved = ReplaceFirstFormatField(resolved, code);
                } else if (kind == Resolving::kItem) {
                    const CString itemPath(item->path, static_cast<int>(strnlen(item->path, sizeof item->path)));
                    resolved = ReplaceFirstFormatField(resolved, iniFile.IsEmpty() ? itemPath : PathLastElement(itemPath));
                }
            }
            if (!IsAllowedPath(resolved))
                return 0;
            *path = resolved;
        }
        if (fileType != nullptr && count >= 3)
            *fileType = fields[2];
    }
    if (folder != nullptr) {
        CString made;
        if (GetStockInfoFolder(stock, pattern != nullptr ? pattern : "", section, key, made) == 0)
            return 0;
        *folder = made;
    }
    return 1;
}

}  // namespace

int ResolveInfoTextPath(const StockKey* stock, const char* pattern, CString* path, CString* folder,
                        const char* section, const char* key, const char* iniFile, CString* fileType)
{
    return Resolve(Resolving::kText, stock, nullptr, pattern, path, folder, section, key, iniFile, fileType);
}

int ResolveInfoItemPath(const StockKey* stock, const InfoItem* item, const char* pattern, CString* path,
                        CString* folder, const char* section, const char* key, const char* iniFile,
                        CString* fileType)
{
    return Resolve(Resolving::kItem, stock, item, pattern, path, folder, section, key, iniFile, fileType);
}
