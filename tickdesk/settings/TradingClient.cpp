#include "tickdesk/settings/TradingClient.h"
#include <windows.h>
#include <utility>
#include "platform/classlib/Wnd.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/frame/OutsideProgramEntries.h"
#include "tickdesk/settings/ClientRegistryInfo.h"

const char kDefaultTradingTitle[] = "默认交易委托";

namespace {

constexpr int32_t kFoundByTitle = 3;
constexpr int32_t kFoundInRegistry = 7;
constexpr UINT kFirstSearched = 29111;

TradingClientConfirm& Confirm()
{
    static TradingClientConfirm confirm;
    return confirm;
}

bool AskUser(CWnd* pOwner, const CString& path)
{
    if (Confirm())
        return Confirm()(pOwner, path);
    CString text;
    text.Format("交易委托程序登记为：\n%s\n\n要使用这个程序吗？", path.GetString());
    HWND owner = pOwner != nullptr ? pOwner->GetSafeHwnd() : NULL;
    return ::MessageBoxA(owner, text, "提示", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool IsReadableFile(const CString& path)
{
    if (path.IsEmpty())
        return false;
    const DWORD attributes = ::GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(file);
    return true;
}

// A text value of at most MAX_PATH - 1 bytes; false when missing, of another type or longer.
bool ReadText(HKEY hKey, const char* name, CString& out)
{
    char buffer[MAX_PATH] = "";
    DWORD type = 0;
    DWORD size = sizeof buffer - 1;
    if (::RegQueryValueExA(hKey, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    buffer[size < sizeof buffer ? size : sizeof buffer - 1] = '\0';
    out = buffer;
    return true;
}

bool FromTitles(ExternalProgramEntry& entry)
{
    for (UINT id = kFirstSearched; id <= kLastOutsideProgramCommand; ++id) {
        ExternalProgramEntry found;
        const CString title = GetOutsideProgramEntry(id, found);
        if (title.Find("交易") < 0 && title.Find("委托") < 0 && title.Find("下单") < 0)
            continue;
        entry.option = kFoundByTitle;
        entry.programPath = found.programPath;
        entry.workingFolder = found.workingFolder;
        entry.pluginNumber = found.pluginNumber;
        entry.parameters = found.parameters;
        entry.name = kDefaultTradingTitle;
        return true;
    }
    return false;
}

bool FromProgramFolder(ExternalProgramEntry& entry)
{
    const CString folder = GetModuleFolder();
    const CString path = folder + "Orderpad.exe";
    if (::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return false;
    entry.name = kDefaultTradingTitle;
    entry.option = kFoundByTitle;
    entry.programPath = path;
    entry.workingFolder = folder;
    return true;
}

bool FromRegistry(ExternalProgramEntry& entry, CWnd* pOwner)
{
    HKEY hKey = NULL;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ZqInfo\\JyClient\\", 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return false;
    CString name, title;
    const bool read = ReadText(hKey, "Name", name) && IsReadableFile(name) && ReadText(hKey, "Title", title);
    ::RegCloseKey(hKey);
    if (!read || !AskUser(pOwner, name))
        return false;
    entry.programPath = name;
    entry.name = title;
    entry.option = kFoundInRegistry;
    return true;
}

}  // namespace

TradingClientConfirm SetTradingClientConfirm(TradingClientConfirm confirm)
{
    return std::exchange(Confirm(), std::move(confirm));
}

int LocateTradingClient(ExternalProgramEntry& entry, CWnd* pOwner)
{
    if (!FromTitles(entry) && !FromProgramFolder(entry) && !FromRegistry(entry, pOwner)) {
        entry.name = kDefaultTradingTitle;
        return 0;
    }
    WriteClientRegistryInfo("");
    return 1;
}
