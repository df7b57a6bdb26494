// The report list over a real parent: its row images, style and the double-click to the parent.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "shared/skin/VelMenu.h"
#include "formula/engine/FieldNameMap.h"
#include "formula/engine/FormulaMessages.h"
#include "formulaui/manager/AnalysisHeaderCtrl.h"
#include "formulaui/manager/ReportListCtrl.h"
#include "shared/skin/VelMenuTracking.h"

namespace {

class RowHost : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> picked;
    std::vector<std::pair<WPARAM, LPARAM>> services;
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_USER + 101) picked.push_back({wParam, lParam});
        if (message == g_msgCompileData) services.push_back({wParam, lParam});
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

// The ids and texts of a menu, sub-menus as "title[...]".
std::string Describe(HMENU menu) {
    std::string out;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char text[64] = {};
        ::GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        if (!out.empty()) out += " ";
        if (HMENU sub = ::GetSubMenu(menu, i))
            out += std::string(text) + "[" + Describe(sub) + "]";
        else
            out += std::to_string(::GetMenuItemID(menu, i)) + ":" + text;
    }
    return out;
}

class AnalysisHeader : public ReportList {
protected:
    void SetUp() override {
        ReportList::SetUp();
        for (int i = 1; i < 4; ++i) list_.InsertColumn(i, "列", LVCFMT_LEFT, 40);
        SetVelMenuChooser([this](HMENU menu, UINT) {
            shown.push_back(Describe(menu));
            return 0;
        });
    }
    void TearDown() override {
        SetVelMenuChooser(nullptr);
        ReportList::TearDown();
    }
    // A right click in the middle of a column of the header.
    void RightClick(int column) {
        HWND header = reinterpret_cast<HWND>(::SendMessageA(list_.m_hWnd, LVM_GETHEADER, 0, 0));
        RECT item;
        ASSERT_TRUE(::SendMessageA(header, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&item)));
        ::SendMessageA(header, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM((item.left + item.right) / 2, 5));
    }
    std::vector<std::string> shown;
};

TEST_F(AnalysisHeader, ColumnMenuOnlyFromTheThirdColumnAfterTellingTheOwner) {
    ASSERT_TRUE(list_.AttachHeader(CAnalysisHeaderCtrl::kColumnMenu));
    EXPECT_FALSE(list_.AttachHeader(CAnalysisHeaderCtrl::kColumnMenu)) << "one header only";
    RightClick(0);
    RightClick(1);
    EXPECT_TRUE(host_.services.empty());
    EXPECT_TRUE(shown.empty());
    RightClick(2);
    ASSERT_EQ(1u, host_.services.size());
    EXPECT_EQ(10u, host_.services[0].first);
    EXPECT_EQ(2, host_.services[0].second);
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ("32784:增加新列 32785:编辑本列 32786:删除本列", shown[0]);
    list_.DestroyWindow();
    EXPECT_EQ(nullptr, list_.GetAnalysisHeader()) << "the header goes with the list";
}

TEST_F(AnalysisHeader, LinkedMenuHoldsOnlyTheMapsIdsInRangeOrder) {
    FieldNameMap names;
    FieldNameGroup& group = names.AddGroup("联动分析");
    group.Add(11266, "其他一");
    group.Add(11223, "A一");
    group.Add(11271, "总");
    group.Add(11252, "H二");
    group.Add(11224, "A二");
    group.Add(9000, "不在");
    CVelMenu menu;
    ASSERT_TRUE(AttachNewMenu(menu));
    ASSERT_TRUE(CAnalysisHeaderCtrl::BuildLinkedFieldMenu(&names, menu.GetSafeHmenu()));
    EXPECT_EQ("11271:总 A股[11223:A一 11224:A二] H股[11252:H二] 其他[11266:其他一]", Describe(menu.GetSafeHmenu()));

    FieldNameMap empty;
    empty.AddGroup("联动分析");
    CVelMenu none;
    ASSERT_TRUE(AttachNewMenu(none));
    EXPECT_FALSE(CAnalysisHeaderCtrl::BuildLinkedFieldMenu(&empty, none.GetSafeHmenu()));
    EXPECT_FALSE(CAnalysisHeaderCtrl::BuildLinkedFieldMenu(nullptr, none.GetSafeHmenu()));
    EXPECT_EQ(0, ::GetMenuItemCount(none.GetSafeHmenu()));
}

TEST_F(AnalysisHeader, LinkedModeWithoutFieldNamesShowsNothing) {
    ASSERT_TRUE(list_.AttachHeader(CAnalysisHeaderCtrl::kLinkedFieldMenu));
    RightClick(3);
    EXPECT_TRUE(host_.services.empty());
    EXPECT_TRUE(shown.empty());
}

}  // namespace
