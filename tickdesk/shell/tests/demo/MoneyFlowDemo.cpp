// The top page, the main menu page and the workspace dialog, for a person to look at
// (scripts/screenshot.sh money_flow_demo 8 top|menu|workspaces). The top page shows the net
// amounts of a demo stock's day from a day file written beside the program.
#include <windows.h>
#include <cstring>
#include <string>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/PacketBytes.h"
#include "tickdesk/pageviews/MoneyFlowDay.h"
#include "tickdesk/pageviews/ViewMenuPage.h"
#include "tickdesk/pageviews/ViewTopPage.h"
#include "tickdesk/shell/WorkMan.h"

namespace {

class DemoHost : public CWnd {
public:
    CWnd* child = nullptr;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SIZE && child != nullptr && child->m_hWnd != NULL)
            child->MoveWindow(0, 0, LOWORD(lParam), HIWORD(lParam));
        if (message == WM_DESTROY)
            ::PostQuitMessage(0);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

CString ProgramFolder()
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(NULL, path, MAX_PATH);
    if (char* slash = std::strrchr(path, '\\'))
        slash[1] = '\0';
    return path;
}

// One day of 600000 in the file's order (super-large first): volumes and amounts of the
// buyers (A) and sellers (B); amounts in hundredths of ten thousand yuan.
void WriteDayFile(const CString& folder)
{
    const float buy[4] = {520000, 310000, 260000, 180000}, sell[4] = {380000, 350000, 200000, 240000};
    std::string r(kMoneyFlowDayRecordSize, '\0');
    auto* b = reinterpret_cast<uint8_t*>(&r[0]);
    PutValue<int32_t>(b, 0, 20261217);
    for (int c = 0; c < 4; ++c) {
        PutValue<int32_t>(b, 14 + 30 * c, 1000 * (c + 1));
        PutValue<int32_t>(b, 18 + 30 * c, 900 * (c + 2));
        PutValue<float>(b, 22 + 30 * c, buy[c]);
        PutValue<float>(b, 26 + 30 * c, sell[c]);
    }
    ::CreateDirectoryA(folder + "zjlxday", nullptr);
    HANDLE file = ::CreateFileA(folder + "zjlxday\\600000.zjlx", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(file, r.data(), static_cast<DWORD>(r.size()), &written, nullptr);
    ::CloseHandle(file);
}

int RunWindow(DemoHost& host)
{
    host.ShowWindow(SW_SHOW);
    CRect client;
    host.GetClientRect(&client);
    host.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    MSG msg;
    while (::GetMessageA(&msg, NULL, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR lpCmdLine, int)
{
    CWinApp app("MoneyFlowDemo");
    GetPublicData()->LoadDefaults();
    const std::string what = lpCmdLine != nullptr ? lpCmdLine : "";
    const CString folder = ProgramFolder();
    if (what == "workspaces") {
        const CString tabs = folder + "DemoWindowTab.ini";
        ::DeleteFileA(tabs);
        ::WritePrivateProfileStringA("行情", "沪深报价", "沪深报价", tabs);
        ::WritePrivateProfileStringA("行情", "分时走势", "分时走势", tabs);
        ::WritePrivateProfileStringA("分析", "技术分析", "技术分析", tabs);
        const CString pages = folder + "DemoPages.cfg";
        ::DeleteFileA(pages);
        const char* const names[][2] = {{"沪深报价", "1101"}, {"分时走势", "96"}, {"技术分析", "105"}};
        for (const auto& page : names) {
            ::WritePrivateProfileStringA(page[0], "页面ID", "30001", pages);
            ::WritePrivateProfileStringA(page[0], "快键", page[1], pages);
        }
        CWorkMan dialog(nullptr, tabs, pages);
        dialog.DoModal();
        return 0;
    }
    DemoHost host;
    if (!host.CreateEx(0, nullptr, what == "menu" ? "主菜单" : "锐盈实时监控", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 10, 10,
                       700, 480, NULL, NULL))
        return 1;
    app.m_pMainWnd = &host;
    if (what == "menu") {
        auto* menu = new CViewMenuPage;
        if (!menu->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 480), &host, 1, nullptr))
            return 1;
        menu->OnInitialUpdate();
        host.child = menu;
        return RunWindow(host);
    }
    WriteDayFile(folder);
    CViewTopPage::SetMoneyFlowFolderForTest(folder);
    auto* page = new CViewTopPage;
    if (!page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 480), &host, 1, nullptr))
        return 1;
    ChartOpenRequest request;
    request.openType = kTopPageNetAmount;
    page->OpenChart(request);
    StockEntry stock{};
    stock.key.type = 0x1101;
    std::memcpy(stock.key.code, "600000", 6);
    std::strcpy(stock.name, "浦发银行");
    page->ShowStock(&stock, 0, 0, nullptr);
    MoneyFlowCursor cursor{20261217, {'6', '0', '0', '0', '0', '0'}};
    CViewTopPage::SendMoneyFlowDate(cursor);  // as a K-line pane's cursor would
    host.child = page;
    return RunWindow(host);
}
