// Two analysis units side by side in a style-5 splitter, for a person to look at
// (scripts/screenshot.sh unit_demo): the left one empty with its hint and its context menu
// open on "插入内容", the right one with two tabbed stand-in contents under its caption bar.
#include <windows.h>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/WinApp.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pages/InsertContentMenus.h"
#include "tickdesk/pages/ZqSplitViewBase.h"
#include "tickdesk/pages/ZqSplitterWnd.h"
#include "tickdesk/shell/SuperTitle.h"

namespace {

// A stand-in content: a coloured page with its name.
class DemoContentPage : public CViewCutPage {
    DECLARE_DYNCREATE(DemoContentPage)
public:
    void OnDraw(CDC* pDC) override
    {
        CRect rc;
        GetClientRect(&rc);
        CString text;
        GetWindowText(text);
        ::SaveDC(pDC->GetSafeHdc());
        ::SetMapMode(pDC->GetSafeHdc(), MM_TEXT);
        ::SetViewportOrgEx(pDC->GetSafeHdc(), 0, 0, nullptr);
        ::SetWindowOrgEx(pDC->GetSafeHdc(), 0, 0, nullptr);
        pDC->FillSolidRect(&rc, RGB(16, 24, 48));
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(RGB(255, 220, 80));
        pDC->DrawText(text, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::RestoreDC(pDC->GetSafeHdc(), -1);
    }
    void GetTitleText(CString* out) const override { GetWindowText(*out); }
};
IMPLEMENT_DYNCREATE(DemoContentPage, CViewCutPage)

constexpr UINT kOpenMenuMessage = WM_APP + 1;
constexpr UINT_PTR kMenuKeysTimer = 7;

class DemoPage : public CWnd {
public:
    CZqSplitterWnd splitter;
    CZqSplitViewBase* left = nullptr;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SIZE && splitter.m_hWnd != NULL) {
            splitter.MoveWindow(0, 0, LOWORD(lParam), HIWORD(lParam));
            splitter.SetColumnInfo(0, LOWORD(lParam) / 2, 10);
            splitter.RecalcLayout();
            return 0;
        }
        if (message == kOpenMenuMessage && left != nullptr) {
            // Once the menu runs: the last item (插入内容) and its pop-up.
            ::SetTimer(m_hWnd, kMenuKeysTimer, 600, nullptr);
            left->TrackUnitMenu(CPoint(60, 60));
            return 0;
        }
        if (message == WM_TIMER && wParam == kMenuKeysTimer) {
            ::KillTimer(m_hWnd, kMenuKeysTimer);
            for (BYTE key : {BYTE(VK_UP), BYTE(VK_RIGHT)}) {
                ::keybd_event(key, 0, 0, 0);
                ::keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
            }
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
    CWinApp app("UnitDemo");
    GetPublicData()->LoadDefaults();
    RegisterProgramMessages();
    ConnectPageTitleStrips();
    BuildInsertContentMenus();
    DemoPage page;
    if (!page.CreateEx(0, nullptr, "分析单元", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 10, 10, 760, 520, NULL, NULL))
        return 1;
    app.m_pMainWnd = &page;
    if (!page.splitter.CreateStatic(&page, 1, 2))
        return 1;
    page.splitter.SetSplitterStyle(5);
    for (int col = 0; col < 2; ++col)
        page.splitter.CreateView(0, col, RUNTIME_CLASS(CZqSplitViewBase), SIZE{370, 480}, nullptr);
    auto* left = static_cast<CZqSplitViewBase*>(page.splitter.GetPane(0, 0));
    auto* right = static_cast<CZqSplitViewBase*>(page.splitter.GetPane(0, 1));
    page.left = left;
    for (CZqSplitViewBase* unit : {left, right})
        unit->OnInitialUpdate();
    right->SetFlag(kUnitCaptionShown, FALSE);
    for (const char* name : {"走势图", "成交明细表"}) {
        if (CViewCutPage* content = right->AddTabView(RUNTIME_CLASS(DemoContentPage), name, TRUE, -1))
            content->SetWindowText(CString(name) + "（替身内容）");
    }
    page.ShowWindow(SW_SHOW);
    RECT client{};
    page.GetClientRect(&client);
    page.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    right->LayoutContent(CRect());
    right->SendMessage(WM_SIZE, SIZE_RESTORED, 0);
    page.PostMessage(kOpenMenuMessage, 0, 0);
    MSG msg;
    while (::GetMessageA(&msg, NULL, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}
