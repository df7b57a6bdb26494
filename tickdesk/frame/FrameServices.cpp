#include "tickdesk/frame/FrameServices.h"
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/RegisteredMessage.h"
#include "platform/classlib/WinThread.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MarketBlock.h"
#include "shared/market/LocalStaticRecord.h"
#include "shared/market/OutDataPlugin.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockKey.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"

namespace {

constexpr MarketType kOpeningMarket = 0x1100;

using PluginMap = std::map<std::string, std::unique_ptr<OutDataPlugin>>;

PluginMap& Plugins()
{
    static PluginMap plugins;
    return plugins;
}

std::unique_ptr<OutDataPlugin>& InfoPlugin()
{
    static std::unique_ptr<OutDataPlugin> plugin;
    return plugin;
}

// A name that cannot leave the program folder: no separators, drive or parent step.
bool IsPlainFileName(const char* name)
{
    if (name == nullptr || name[0] == '\0' || std::strpbrk(name, "\\/:") != nullptr)
        return false;
    return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

std::string Lowered(const char* text)
{
    std::string s = text;
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

int ShowErrorPrompt(LPCSTR lpszText)
{
    const CString text = lpszText != nullptr ? lpszText : "";
    CZqChildFrame* pFrame = GetActiveChildFrame();
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == NULL) {
        ::MessageBoxA(NULL, text, NULL, MB_OK);
        return 0;
    }
    PromptMessage prompt;
    prompt.text = "错误提示...\r\n\r\n" + text;
    static const UINT message = AfxRegisterWindowMessage("VEL_DOWNLOADDATA_MSG");
    AfxSendInProcess(pFrame->GetSafeHwnd(), message, kDownloadPromptText, reinterpret_cast<LPARAM>(&prompt));
    return 1;
}

int GetLinkOpenMode(LPCSTR lpszKeyword)
{
    if (lpszKeyword == nullptr)
        return 0;
    static const char* const kModes[] = {"url", "urlie", "txt", "xiadan", "urlnotbar"};
    const std::string word = Lowered(lpszKeyword);
    for (int i = 0; i < 5; ++i)
        if (word == kModes[i])
            return i + 1;
    return 0;
}

int ReportKindOfCommand(int nCommand)
{
    if (nCommand >= 30074 && nCommand <= 30078)
        return 137;
    if (nCommand >= 30123 && nCommand <= 30126)
        return 136;
    switch (nCommand) {
    case 30080:
        return 134;
    case 30082:
    case 30106:
        return 144;
    case 30107:
        return 135;
    default:
        return -1;
    }
}

int DragItemCommand(const DraggedItem* pItem)
{
    if (pItem == nullptr)
        return -1;
    if (pItem->kind == 130)
        return 26201;
    if (pItem->kind == 272)
        return pItem->second == 'J' ? 30066 : 26201;
    return -1;
}

int PlaceWindowByMainFrame(CWnd* pWnd, int nPlacement)
{
    CWnd* pMain = AfxGetMainWnd();
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == NULL || pMain == nullptr || pMain->GetSafeHwnd() == NULL)
        return 0;
    CRect main;
    CRect rect;
    pMain->GetWindowRect(&main);
    pWnd->GetWindowRect(&rect);
    CPoint to(main.left, main.top);
    if (nPlacement == 1)
        to = CPoint(main.left + (main.Width() - rect.Width()) / 2, main.top + (main.Height() - rect.Height()) / 2);
    else if (nPlacement == 2)
        to = CPoint(main.right, main.bottom);
    else if (nPlacement != 0)
        return 0;
    HWND hParent = ::GetParent(pWnd->GetSafeHwnd());
    if (hParent != NULL && (::GetWindowLongA(pWnd->GetSafeHwnd(), GWL_STYLE) & WS_CHILD) != 0)
        ::ScreenToClient(hParent, &to);
    return ::SetWindowPos(pWnd->GetSafeHwnd(), NULL, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)
               ? 1
               : 0;
}

int IsSameMarketGroup(const StockKey* pHostStock, int nCode, const StockKey* pStock)
{
    if (nCode != 4096 || pStock == nullptr)
        return 1;
    if (pHostStock == nullptr)
        return 0;
    return (pHostStock->type >> 12) == (pStock->type >> 12) ? 1 : 0;
}

int IsBeforeMarketOpenAt(int nMinuteOfDay)
{
    int count = 0;
    const TradingSession* pSessions = GetCategorySessions(kOpeningMarket, &count);
    if (pSessions == nullptr || count < 1 || pSessions[0].open < 0)
        return 0;
    return nMinuteOfDay < pSessions[0].open ? 1 : 0;
}

int IsBeforeMarketOpen()
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return IsBeforeMarketOpenAt(now.wHour * 60 + now.wMinute);
}

OutDataPlugin* GetOutDataPlugin(LPCSTR lpszFileName)
{
    // Names come from settings and information items: only a library of the program folder
    // is loaded, by its full path, never one the search path would find elsewhere.
    if (!IsPlainFileName(lpszFileName))
        return nullptr;
    const std::string key = Lowered(lpszFileName);
    PluginMap& plugins = Plugins();
    auto found = plugins.find(key);
    if (found != plugins.end())
        return found->second.get();
    const CString path = GetModuleFolder() + lpszFileName;
    auto plugin = std::make_unique<OutDataPlugin>(path.GetString());
    OutDataPlugin* result = plugin.get();
    plugins.emplace(key, std::move(plugin));
    return result;
}

OutDataPlugin* GetInfoPlugin()
{
    std::unique_ptr<OutDataPlugin>& plugin = InfoPlugin();
    if (!plugin) {
        const CString path = GetModuleFolder() + "Briefkit.dll";
        plugin = std::make_unique<OutDataPlugin>(path.GetString());
        NoteLocalStaticBuilt("GetInfoPlugin");
    }
    return plugin.get();
}

int CountOutDataPlugins() { return static_cast<int>(Plugins().size()) + (InfoPlugin() ? 1 : 0); }

void ReleaseOutDataPlugins()
{
    for (auto& entry : Plugins())
        entry.second->Unload();
    Plugins().clear();
    if (InfoPlugin()) {
        InfoPlugin()->Unload();
        InfoPlugin().reset();
    }
}
