// The tab strip and the splitter for a person to look at (scripts/screenshot.sh split_demo): a
// top-placed dark strip (as the main window's) with the 沪深, 港股 and 板块 tabs, six page tabs
// with the third selected and the 页面, 下单 and 设置 buttons, above a 2 x 2 splitter of the
// page frames' style (4).
#include <windows.h>
#include <string>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/WinApp.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pages/ZqSplitterWnd.h"
#include "tickdesk/pageviews/VelCoolTab.h"

namespace {

// A stand-in pane: white with its place written in it.
class StandInPane : public CWnd {
    DECLARE_DYNCREATE(StandInPane)
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_PAINT)
            return CWnd::WindowProc(message, wParam, lParam);
        PAINTSTRUCT ps;
        HDC hdc = ::BeginPaint(m_hWnd, &ps);
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        ::FillRect(hdc, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        const int id = ::GetDlgCtrlID(m_hWnd) - 0xE900;
        const std::string name = "窗格 " + std::to_string(id / 16 + 1) + "-" + std::to_string(id % 16 + 1);
        ::DrawTextA(hdc, name.c_str(), -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    void PostNcDestroy() override { delete this; }
};
IMPLEMENT_DYNCREATE(StandInPane, CWnd)

// The page: the strip along the top, the splitter below it.
class DemoPage : public CWnd {
public:
    CVelCoolTab* strip = nullptr;
    CZqSplitterWnd splitter;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SIZE && strip != nullptr) {
            CRect bar;
            strip->CalcBarRect(bar);
            const int width = LOWORD(lParam);
            const int height = HIWORD(lParam);
            strip->MoveWindow(0, 0, width, bar.Height());
            if (splitter.m_hWnd != NULL)
                splitter.MoveWindow(0, bar.Height(), width, height - bar.Height());
            return 0;
        }
        if (message == WM_DESTROY)
            ::PostQuitMessage(0);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    CWinApp app("SplitDemo");
    GetPublicData()->LoadDefaults();
    RegisterProgramMessages();
    DemoPage page;
    if (!page.CreateEx(0, nullptr, "页签与拆分窗口", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 10, 10, 760, 520, NULL,
                       NULL))
        return 1;
    app.m_pMainWnd = &page;
    page.strip = CVelCoolTab::CreateVelCoolTab(&page,
                                               kTabAtTop | kTabDark | kTabShowPages | kTabShowOrder | kTabShowSettings);
    if (page.strip == nullptr)
        return 1;
    page.strip->AddMarketTabs(0x1 | 0x2 | 0x20);
    const char* pages[] = {"分时走势", "技术分析", "行情报价", "个股资料", "板块指数", "自选股"};
    for (const char* name : pages)
        page.strip->InsertItem(0, -1, name, -1, nullptr);
    page.strip->SetCurSel(2);
    if (!page.splitter.CreateStatic(&page, 2, 2))
        return 1;
    page.splitter.SetSplitterStyle(4);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            page.splitter.CreateView(row, col, RUNTIME_CLASS(StandInPane), SIZE{470, 240}, nullptr);
    page.ShowWindow(SW_SHOW);
    RECT client{};
    page.GetClientRect(&client);
    page.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    page.strip->Invalidate(TRUE);
    MSG msg;
    while (::GetMessageA(&msg, NULL, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    delete page.strip;
    return 0;
}
