// The report list over a real parent: its row images, style and the double-click to the parent.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <vector>
#include "formulaui/manager/ReportListCtrl.h"

namespace {

class RowHost : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> picked;
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_USER + 101) picked.push_back({wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class ReportList : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host_.CreateEx(0, AfxRegisterWndClass(0), "rows", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200,
                                   NULL, NULL));
        ASSERT_TRUE(list_.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 280, 160), &host_, 1104));
        list_.InsertColumn(0, "名称", LVCFMT_LEFT, 100);
        for (int i = 0; i < 3; ++i) {
            list_.InsertItem(i, "MA", 0);
            list_.SetItemData(i, 70 + i);
        }
    }
    void TearDown() override {
        list_.DestroyWindow();
        host_.DestroyWindow();
    }
    RowHost host_;
    CReportListCtrl list_;
};

TEST_F(ReportList, RowImagesAreMadeOnceWithTheFixedStyle) {
    const HIMAGELIST first = list_.GetRowImages().GetSafeHandle();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(first), 4);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(::SendMessageA(list_.m_hWnd, LVM_GETIMAGELIST, LVSIL_SMALL, 0)), first);
    EXPECT_EQ(::SendMessageA(list_.m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), 0x30);
    list_.InitImageList();
    EXPECT_EQ(list_.GetRowImages().GetSafeHandle(), first);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(::SendMessageA(list_.m_hWnd, LVM_GETIMAGELIST, LVSIL_SMALL, 0)), first);
}

TEST_F(ReportList, DoubleClickHandsTheMarkedRowsDataToTheParent) {
    ::SendMessageA(list_.m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(200, 150));
    EXPECT_TRUE(host_.picked.empty());
    list_.SetSelectionMark(1);
    ::SendMessageA(list_.m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(200, 150));
    ASSERT_EQ(host_.picked.size(), 1u);
    EXPECT_EQ(host_.picked[0].first, 0u);
    EXPECT_EQ(host_.picked[0].second, 71);
}

}  // namespace
