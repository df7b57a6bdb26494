// A sample skinned property sheet of two pages, run modal, with a pinned help tip over it as
// the help button shows one, for looking at the strip, the tabs and the shaded buttons.
#include <windows.h>
#include "shared/skin/VelPropertyPage.h"
#include "shared/skin/ZqDataTip.h"
#include "shared/skin/ZqPropertySheetBase.h"

namespace {

CZqPropertySheetBase* g_pSheet = nullptr;

void CALLBACK ShowHelpTip(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(NULL, id);
    if (g_pSheet == nullptr || g_pSheet->m_hWnd == NULL)
        return;
    CRect rc;
    g_pSheet->GetWindowRect(&rc);
    // A help tip stands at the mouse, as after a click on the help button.
    ::SetCursorPos(rc.left + rc.Width() / 2, rc.top + 90);
    ShowDataTip(rc.left + rc.Width() / 2, rc.top + 90, g_pSheet->GetHelpKey(), "在这一页设置行情图的网格和按钮。",
                kTipShowPinned, nullptr, FALSE);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    CVelPropertyPage general(29611, 0);
    CVelPropertyPage colours(29612, 0);
    CZqPropertySheetBase sheet("系统设置");
    sheet.m_dwSheetStyle |= WS_MINIMIZEBOX;
    sheet.AddPage(&general);
    sheet.AddPage(&colours);
    g_pSheet = &sheet;
    ::SetTimer(NULL, 0, 1500, ShowHelpTip);
    return static_cast<int>(sheet.DoModal());
}
