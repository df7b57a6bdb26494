// The screen capture dialog for a person to look at: a sample window behind it, then the
// capture over the frozen screen with a selection and its help window.
#include <windows.h>
#include "shared/skin/CatchScreenDlg.h"

namespace {

class CDemoCatchDlg : public CCatchScreenDlg {
public:
    BOOL OnInitDialog() override
    {
        const BOOL result = CCatchScreenDlg::OnInitDialog();
        SetSelection(CRect(220, 160, 560, 400));
        return result;
    }
};

LRESULT CALLBACK BackdropProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(hWnd, &ps);
        RECT client;
        ::GetClientRect(hWnd, &client);
        for (int i = 0; i < 8; ++i) {
            RECT band = {0, client.bottom * i / 8, client.right, client.bottom * (i + 1) / 8};
            HBRUSH brush = ::CreateSolidBrush(RGB(30 + i * 25, 60 + i * 15, 160));
            ::FillRect(hDC, &band, brush);
            ::DeleteObject(brush);
        }
        ::SetBkMode(hDC, TRANSPARENT);
        ::SetTextColor(hDC, RGB(255, 255, 255));
        ::TextOutA(hDC, 240, 200, "上证指数 3088.16  +0.52%", 24);
        ::EndPaint(hWnd, &ps);
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = BackdropProc;
    wc.hInstance = hInstance;
    wc.lpszClassName = "CaptureBackdrop";
    ::RegisterClassA(&wc);
    HWND backdrop = ::CreateWindowA("CaptureBackdrop", "行情", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 600, 420,
                                    NULL, NULL, hInstance, NULL);
    ::UpdateWindow(backdrop);
    ::Sleep(500);
    CDemoCatchDlg dlg;
    const int result = static_cast<int>(dlg.DoModal());
    ::DestroyWindow(backdrop);
    return result;
}
