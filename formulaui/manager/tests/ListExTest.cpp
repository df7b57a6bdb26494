// The coloured list: a row's colour comes in at the row's own pre-paint, and stays with its
// index when the rows move.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include "formulaui/manager/ListEx.h"

namespace {

// What the list answers its parent's reflected custom-draw notice at a stage.
LRESULT DrawStage(CWnd& host, CListEx& list, DWORD stage, int row, COLORREF* text) {
    NMLVCUSTOMDRAW draw{};
    draw.nmcd.hdr = {list.m_hWnd, 1, static_cast<UINT>(NM_CUSTOMDRAW)};
    draw.nmcd.dwDrawStage = stage;
    draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
    draw.clrText = RGB(1, 2, 3);
    const LRESULT answer = ::SendMessageA(host.m_hWnd, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&draw));
    if (text != nullptr) *text = draw.clrText;
    return answer;
}

}  // namespace

TEST(ListEx, RowsDrawInTheirColourAndTheColourStaysWithTheIndex) {
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "alerts", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    CListEx list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 280, 180), &host, 1));
    list.InsertColumn(0, "名称", LVCFMT_LEFT, 200);
    for (const char* row : {"甲", "乙", "丙"}) list.InsertItem(list.GetItemCount(), row);
    list.SetItemColor(1, RGB(255, 0, 0));

    EXPECT_EQ(DrawStage(host, list, CDDS_PREPAINT, 0, nullptr), CDRF_NOTIFYITEMDRAW);
    COLORREF text = 0;
    EXPECT_EQ(DrawStage(host, list, CDDS_ITEMPREPAINT, 1, &text), CDRF_DODEFAULT);
    EXPECT_EQ(text, RGB(255, 0, 0));
    DrawStage(host, list, CDDS_ITEMPREPAINT, 0, &text);
    EXPECT_EQ(text, RGB(1, 2, 3)) << "a row without a colour keeps the default";

    list.DeleteItem(0);
    DrawStage(host, list, CDDS_ITEMPREPAINT, 1, &text);
    EXPECT_EQ(text, RGB(255, 0, 0)) << "丙 moved into index 1 and takes its colour";
    list.DestroyWindow();
    host.DestroyWindow();
}
