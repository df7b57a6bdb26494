// The position gauge in its three styles side by side, from the program folder's
// Setting\stockclock.ini (the demo market's file, as the loopback quote server hands it out,
// is written there when none is present), with a button that opens the folder dialog.
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
#include <cstring>
#include "chartlib/settings/PositionGaugeDrawing.h"
#include "platform/classlib/Button.h"
#include "platform/classlib/MsgMap.h"
#include "platform/classlib/PaintDC.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/ProgramFolders.h"
#include "shared/skin/FolderBrowseDlg.h"

namespace {

constexpr UINT kBrowseButton = 1001;
constexpr int kGaugeWidth = 262;
constexpr int kGaugeHeight = 500;

// The demo market's stockclock.ini (tools/quoteserver serves the same text).
const char kDemoSettings[] =
    "[stockclock]\r\nopen=0930\r\nclose=1500\r\nnoon=1130\r\nafternoon=1300\r\n"
    "[仓位马力表]\r\n画图类型=0\r\n仓位=62.5\r\n"
    "[提示内容]\r\n演示市场：指数站上均线，仓位六成左右，逢低加仓。\r\n";

void EnsureSettingsFile(const CString& path)
{
    if (::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES)
        return;
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return;
    std::fwrite(kDemoSettings, 1, sizeof kDemoSettings - 1, file);
    std::fclose(file);
}

class CGaugeDemoWnd : public CWnd {
public:
    CGaugeDemoWnd()
        : m_gauges{{CRect(0, 0, kGaugeWidth, kGaugeHeight), kGaugePieStyle},
                   {CRect(kGaugeWidth, 0, 2 * kGaugeWidth, kGaugeHeight), kGaugeRingStyle},
                   {CRect(2 * kGaugeWidth, 0, 3 * kGaugeWidth, kGaugeHeight), 1}}
    {
        const CString path = GetFolderPath(kFolderSetting) + "stockclock.ini";
        EnsureSettingsFile(path);
        const int styles[3] = {kGaugePieStyle, kGaugeRingStyle, 1};
        for (int i = 0; i < 3; ++i) {
            m_gauges[i].LoadSettings();
            m_gauges[i].m_drawType = styles[i];  // one of each, whatever the file says
        }
    }

    BOOL Make()
    {
        LPCSTR cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursorA(NULL, IDC_ARROW),
                                         static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        if (!CreateEx(0, cls, "仓位马力表", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 3 * kGaugeWidth + 16, 590, NULL,
                      NULL))
            return FALSE;
        return m_browse.Create("浏览文件夹...", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 515, 130, 543), this,
                               kBrowseButton);
    }

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        for (auto& gauge : m_gauges)
            gauge.DrawGauge(&dc);
    }
    afx_msg void OnBrowse()
    {
        // Not owned by the demo window: owned, it stays unpainted under Wine's X driver here.
        CString folder;
        CFolderBrowseDlg dlg(nullptr, &folder);
        if (dlg.DoModal() == IDOK && !folder.IsEmpty())
            SetWindowText("仓位马力表 - " + folder);
    }
    afx_msg void OnDestroy()
    {
        CWnd::OnDestroy();
        ::PostQuitMessage(0);
    }
    DECLARE_MESSAGE_MAP()

private:
    CPositionGaugeDrawing m_gauges[3];
    CButton m_browse;
};

BEGIN_MESSAGE_MAP(CGaugeDemoWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_BN_CLICKED(kBrowseButton, OnBrowse)
END_MESSAGE_MAP()

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR lpCmdLine, int)
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_TREEVIEW_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);
    CGaugeDemoWnd wnd;
    if (!wnd.Make())
        return 1;
    // "--browse" opens the folder dialog at once, for a screenshot of it.
    if (lpCmdLine != nullptr && std::strstr(lpCmdLine, "--browse") != nullptr)
        ::PostMessageA(wnd.m_hWnd, WM_COMMAND, MAKEWPARAM(kBrowseButton, BN_CLICKED), 0);
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}
