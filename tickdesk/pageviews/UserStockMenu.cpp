#include "tickdesk/pageviews/UserStockMenu.h"
#include "shared/market/SeamRegistry.h"
#include "tickdesk/pageviews/SplitText.h"
#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdlib>
#include "platform/classlib/StringArray.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {

constexpr const char* kSection = "新增菜单";

UserStockMenuHost* g_pHost = nullptr;

CString MenuFile() { return GetFolderPath(kFolderSetting) + "STockMenu.ini"; }

bool Open(const CString& address)
{
    if (g_pHost == nullptr || !IsUserStockMenuAddress(address))
        return false;
    g_pHost->OpenInfoAddress(address);
    return true;
}

bool StartsNoCase(const CString& text, const char* prefix)
{
    const int length = static_cast<int>(std::strlen(prefix));
    return text.GetLength() >= length && text.Left(length).CompareNoCase(prefix) == 0;
}

// The base of a bound item: a web address, or a local folder (its last part has no
// extension), so that the suffix cannot turn a program into a page.
bool IsUserStockMenuBase(CString base)
{
    base.Trim();
    if (StartsNoCase(base, "http://") || StartsNoCase(base, "https://"))
        return true;
    const int slash = std::max(base.ReverseFind('\\'), base.ReverseFind('/'));
    return !base.IsEmpty() && base.Mid(slash + 1).Find('.') < 0 && base.Find('"') < 0;
}

}  // namespace

std::vector<UserStockMenuEntry> ReadUserStockMenuEntries()
{
    std::vector<UserStockMenuEntry> entries;
    const CString path = MenuFile();
    if (::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return entries;
    CStringArray keys;
    ReadProfileKeys(kSection, keys, path);
    for (INT_PTR i = 0; i < keys.GetSize(); ++i)
        entries.push_back({SplitText(ReadProfileValue(kSection, keys[i], "", path), ',')});
    return entries;
}

UserStockMenuHost* GetUserStockMenuHost() { return g_pHost; }

ZQ_SEAM(UserStockMenuHost);
UserStockMenuHost* SetUserStockMenuHost(UserStockMenuHost* pHost)
{
    ZQ_SEAM_SET(UserStockMenuHost, pHost);
    UserStockMenuHost* pOld = g_pHost;
    g_pHost = pHost;
    return pOld;
}

bool IsUserStockMenuAddress(const CString& address)
{
    CString text = address;
    text.Trim();
    if (text.IsEmpty() || text.Find('"') >= 0)
        return false;
    if (StartsNoCase(text, "http://") || StartsNoCase(text, "https://"))
        return true;
    // A local page: its path, less a query or the browser's ";" options, ends as a page.
    int end = text.GetLength();
    for (const char stop : {'?', ';', '#'}) {
        const int at = text.Find(stop);
        if (at >= 0 && at < end)
            end = at;
    }
    CString path = text.Left(end);
    path.MakeLower();
    if (StartsNoCase(path, "file:"))
        path = path.Mid(5);
    for (const char* suffix : {".htm", ".html", ".mht", ".mhtml"}) {
        const int length = static_cast<int>(std::strlen(suffix));
        if (path.GetLength() > length && path.Right(length) == suffix)
            return true;
    }
    return false;
}

bool IsUserStockMenuCode(const CString& code)
{
    if (code.IsEmpty() || code.GetLength() > 6)
        return false;
    for (int i = 0; i < code.GetLength(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(code[i])))
            return false;
    }
    return true;
}

int RunUserStockMenuItem(int nPosition)
{
    const std::vector<UserStockMenuEntry> entries = ReadUserStockMenuEntries();
    if (nPosition < 0 || nPosition >= static_cast<int>(entries.size()) || !entries[nPosition].IsItem())
        return 0;
    return Open(entries[nPosition].fields[2]) ? 1 : 0;
}

int OpenBoundUserStockItems(int nBound, LPCSTR lpszCode)
{
    const CString code = lpszCode != nullptr ? lpszCode : "";
    if (!IsUserStockMenuCode(code))
        return 0;
    int opened = 0;
    for (const UserStockMenuEntry& entry : ReadUserStockMenuEntries()) {
        if (!entry.IsItem() || std::atoi(entry.fields[1]) != nBound)
            continue;
        if (!IsUserStockMenuBase(entry.fields[2]))
            continue;
        if (Open(entry.fields[2] + "/" + code + ".html?;urlnotbar"))
            ++opened;
    }
    return opened;
}

int ExecUserStockMenuCommand(LPCSTR lpszCode)
{
    OpenBoundUserStockItems(kUserStockBoundFirst, lpszCode);
    return kUserStockMenuHandled;
}

int ExecUserStockMenuItem(LPCSTR lpszCode)
{
    OpenBoundUserStockItems(kUserStockBoundSecond, lpszCode);
    return kUserStockMenuHandled;
}
