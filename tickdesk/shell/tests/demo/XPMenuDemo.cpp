// The flat menus over the flat tool bar, for a person to look at (scripts/screenshot.sh
// xp_menu_demo): a pop-up with images from the bar, a checked item, a disabled item with its
// grey silhouette and accelerators, under the bar, whose second button is hot. The items are
// drawn by the menu functions into the window itself (the first one selected), as the pop-up
// draws them; a real pop-up follows on the timer.
#include <windows.h>
#include <algorithm>
#include <vector>
#include "platform/bars/DockLayout.h"
#include "platform/classlib/WinApp.h"
#include "tickdesk/shell/MenuXP.h"
#include "tickdesk/shell/XPStyleToolBar.h"

namespace {

constexpr UINT kOpenMenuMessage = WM_APP + 1;
constexpr UINT_PTR kMenuKeysTimer = 7;

class DemoWindow : public CWnd {
public:
    CXPStyleToolBar bar;
    CDockLayout layout{this};

    HMENU preview = NULL;

    static HMENU BuildMenu()
    {
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenuA(menu, MF_STRING, 9301, "打开页面(&O)\tCtrl+O");
        ::AppendMenuA(menu, MF_STRING, 9302, "保存页面(&S)\tCtrl+S");
        ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuA(menu, MF_STRING | MF_CHECKED, 9306, "显示工具条(&T)");
        ::AppendMenuA(menu, MF_STRING | MF_GRAYED | MF_DISABLED, 9303, "打印(&P)\tCtrl+P");
        ::AppendMenuA(menu, MF_STRING, 9307, "退出(&X)");
        return menu;
    }

    void DrawMenuPreview(HDC dc)
    {
        if (preview == NULL) {
            preview = BuildMenu();
            MenuXPInitPopup(m_hWnd, preview, TRUE, FALSE);
        }
        int y = 80;
        const int x = 40;
        int width = 0;
        std::vector<MEASUREITEMSTRUCT> sizes;
        for (int i = 0; i < ::GetMenuItemCount(preview); ++i) {
            MENUITEMINFOA mii = {sizeof mii};
            mii.fMask = MIIM_DATA;
            ::GetMenuItemInfoA(preview, static_cast<UINT>(i), TRUE, &mii);
            MEASUREITEMSTRUCT mis = {};
            mis.CtlType = ODT_MENU;
            mis.itemData = mii.dwItemData;
            MenuXPMeasureItem(&mis);
            width = std::max<int>(width, static_cast<int>(mis.itemWidth));
            sizes.push_back(mis);
        }
        for (int i = 0; i < ::GetMenuItemCount(preview); ++i) {
            DRAWITEMSTRUCT dis = {};
            dis.CtlType = ODT_MENU;
            dis.itemID = ::GetMenuItemID(preview, i);
            dis.itemState = i == 0 ? ODS_SELECTED : 0;
            dis.hwndItem = reinterpret_cast<HWND>(preview);
            dis.hDC = dc;
            dis.rcItem = {x, y, x + width, y + static_cast<int>(sizes[static_cast<size_t>(i)].itemHeight)};
            MenuXPDrawItem(&dis, m_hWnd);
            y = dis.rcItem.bottom;
        }
        HBRUSH frame = ::CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW));
        RECT border = {x - 1, 79, x + width + 1, y + 1};
        ::FrameRect(dc, &border, frame);
        ::DeleteObject(frame);
    }

    void OpenMenu()
    {
        HMENU menu = BuildMenu();
        ::SetTimer(m_hWnd, kMenuKeysTimer, 500, nullptr);
        RECT rc;
        GetWindowRect(&rc);
        ::TrackPopupMenu(menu, TPM_LEFTALIGN, rc.left + 300, rc.top + 70, 0, m_hWnd, nullptr);
        ::DestroyMenu(menu);
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(m_hWnd, &ps);
            DrawMenuPreview(dc);
            ::EndPaint(m_hWnd, &ps);
            return 0;
        }
        case WM_SIZE:
            layout.Layout(CRect(0, 0, LOWORD(lParam), HIWORD(lParam)));
            return 0;
        case WM_INITMENUPOPUP:
            MenuXPInitPopup(m_hWnd, reinterpret_cast<HMENU>(wParam), IsMenuXPWindow(m_hWnd), FALSE);
            return 0;
        case WM_MEASUREITEM:
            MenuXPMeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_DRAWITEM:
            if (MenuXPDrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam), m_hWnd))
                return TRUE;
            break;
        case kOpenMenuMessage:
            OpenMenu();
            return 0;
        case WM_TIMER:
            if (wParam == kMenuKeysTimer) {
                // The first item selected, the second button of the bar hot.
                ::KillTimer(m_hWnd, kMenuKeysTimer);
                ::keybd_event(VK_DOWN, 0, 0, 0);
                ::keybd_event(VK_DOWN, 0, KEYEVENTF_KEYUP, 0);
                ::SendMessageA(bar.m_hWnd, TB_SETHOTITEM, 2, 0);
                bar.Invalidate();
                return 0;
            }
            break;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            break;
        default:
            break;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    CWinApp app("XPMenuDemo");
    DemoWindow window;
    if (!window.CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorA(NULL, IDC_ARROW),
                                                reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1)),
                         "XP 风格菜单", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 20, 20, 640, 420, NULL, NULL))
        return 1;
    app.m_pMainWnd = &window;
    SetMenuXPWindow(window.m_hWnd, TRUE);
    if (!window.bar.CreateEx(&window, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 59700) ||
        !window.bar.LoadToolBar(kInfoBrowserToolBarResource))
        return 1;
    window.bar.SetButtonStyle(3, BTNS_DROPDOWN | (TBSTATE_ENABLED << 16));
    window.layout.EnableDocking(CBRS_ALIGN_ANY);
    window.bar.EnableDocking(CBRS_ALIGN_ANY);
    window.layout.DockBar(&window.bar, kBarSideTop);
    SetMenuXPImageSource(window.bar.m_hWnd);
    window.ShowWindow(SW_SHOW);
    RECT client{};
    window.GetClientRect(&client);
    window.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    ::SendMessageA(window.bar.m_hWnd, TB_SETHOTITEM, 2, 0);
    MSG msg;
    while (::GetMessageA(&msg, NULL, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}
