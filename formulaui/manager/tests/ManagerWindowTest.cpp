// The manager dialog as a real window: its template, tabs, buttons, trees and layout.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include "formula/engine/FormulaMainWindow.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "formulaui/manager/FormulaTree.h"

namespace {

std::string TextOf(HWND window) {
    char text[128] = {};
    ::GetWindowTextA(window, text, sizeof(text));
    return text;
}

// A manager made from template 139 as a pop-up, gone with the fixture.
class ManagerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SetFormulaMainWindow(NULL);
        manager_ = new CDlgFormulaMan(&cell_);
        cell_ = manager_;
        ASSERT_TRUE(manager_->Create(kFormulaManagerTemplate, NULL, WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
        window_ = manager_->GetSafeHwnd();
        tab_ = ::GetDlgItem(window_, kManagerTab);
        ASSERT_NE(nullptr, tab_);
    }
    void TearDown() override {
        if (cell_ != nullptr) cell_->DestroyWindow();
        EXPECT_EQ(nullptr, cell_);
        ResetSharedObjects();
    }
    RECT RectIn(HWND control, HWND parent) const {
        RECT r;
        ::GetWindowRect(control, &r);
        ::MapWindowPoints(NULL, parent, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    CDlgFormulaMan* cell_ = nullptr;
    CDlgFormulaMan* manager_ = nullptr;
    HWND window_ = NULL;
    HWND tab_ = NULL;
};

TEST_F(ManagerWindow, TemplateGivesTheCaptionTabsButtonsAndTreesOfTheTab) {
    EXPECT_EQ("公式管理", TextOf(window_));
    ASSERT_EQ(4, TabCtrl_GetItemCount(tab_));
    EXPECT_NE(nullptr, TabCtrl_GetImageList(tab_)) << "bitmap 264";
    for (int i = 0; i < 4; ++i) {
        char text[32] = {};
        TCITEMA item = {};
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        ASSERT_TRUE(::SendMessageA(tab_, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item)));
        EXPECT_STREQ(kManagerTabs[i].name, text);
        EXPECT_EQ(i, item.iImage);
        HWND tree = ::GetDlgItem(tab_, kManagerFirstTree + i);
        ASSERT_NE(nullptr, tree) << i;
        EXPECT_EQ(tab_, ::GetParent(tree));
        EXPECT_EQ(manager_->GetTreeAt(i)->GetSafeHwnd(), tree);
        EXPECT_EQ(manager_->GetTreeAt(i), manager_->GetTreeByType(kManagerTabs[i].type));
        EXPECT_EQ(manager_->GetTreeAt(i), manager_->FindTreeByName(kManagerTabs[i].name));
        EXPECT_NE(nullptr, TreeView_GetImageList(tree, TVSIL_NORMAL)) << "the library's own strip 28601";
    }
    EXPECT_EQ(nullptr, manager_->GetTreeByType(16));
    const struct { UINT id; const char* text; } buttons[] = {
        {7003, "查找&F"}, {1069, "新建&N"}, {1073, "修改&U"}, {1016, "删除&D"}, {1077, "注释&E"},
        {1093, "参数修改&P"}, {1084, "输出&O"}, {1083, "引入&I"}, {1085, "临时引入&T"}, {2, "关闭&C"}};
    for (const auto& b : buttons) {
        HWND button = ::GetDlgItem(window_, b.id);
        ASSERT_NE(nullptr, button) << b.id;
        EXPECT_EQ(b.text, TextOf(button));
    }
}

TEST_F(ManagerWindow, LayoutPlacesTabColumnRowAndTreeFromTheButtonSizes) {
    RECT e, f;
    ::GetWindowRect(::GetDlgItem(window_, kManagerExport), &e);
    ::GetWindowRect(::GetDlgItem(window_, kManagerFind), &f);
    const int ew = e.right - e.left, eh = e.bottom - e.top, fw = f.right - f.left, fh = f.bottom - f.top;
    ASSERT_GT(ew * eh * fw * fh, 0);
    const SIZE sizes[] = {{600, 400}, {800, 520}};
    for (const SIZE& size : sizes) {
        RECT wanted = {0, 0, size.cx, size.cy};
        ::AdjustWindowRectEx(&wanted, ::GetWindowLongA(window_, GWL_STYLE), FALSE, ::GetWindowLongA(window_, GWL_EXSTYLE));
        ::SetWindowPos(window_, NULL, 0, 0, wanted.right - wanted.left, wanted.bottom - wanted.top, SWP_NOMOVE | SWP_NOZORDER);
        RECT client;
        ::GetClientRect(window_, &client);
        const int w = client.right, h = client.bottom;
        const RECT tab = RectIn(tab_, window_);
        EXPECT_EQ(10, tab.left);
        EXPECT_EQ(10, tab.top);
        EXPECT_EQ(w - fw - 20, tab.right) << w;
        EXPECT_EQ(h - eh - 20, tab.bottom) << h;
        const UINT column[] = {7003, 1069, 1073, 1016, 1077, 1093};
        for (int i = 0; i < 6; ++i) {
            const RECT r = RectIn(::GetDlgItem(window_, column[i]), window_);
            EXPECT_EQ(tab.right + 10, r.left) << column[i];
            EXPECT_EQ(tab.bottom - (6 - i) * fh - (5 - i) * 5, r.top) << column[i];
            EXPECT_EQ(fw, r.right - r.left);
        }
        const UINT row[] = {1084, 1083, 1085, 2};
        for (int i = 0; i < 4; ++i) {
            const RECT r = RectIn(::GetDlgItem(window_, row[i]), window_);
            EXPECT_EQ(tab.bottom + 10, r.top) << row[i];
            EXPECT_EQ(tab.right - (4 - i) * ew - (3 - i) * 5, r.left) << row[i];
            EXPECT_EQ(eh, r.bottom - r.top);
        }
        RECT area, item;
        ::GetClientRect(tab_, &area);
        ASSERT_TRUE(TabCtrl_GetItemRect(tab_, 0, &item));
        area.top = item.bottom + 1;
        const RECT tree = RectIn(manager_->GetTreeAt()->GetSafeHwnd(), tab_);
        EXPECT_EQ(area.left, tree.left);
        EXPECT_EQ(area.top, tree.top);
        EXPECT_EQ(area.right, tree.right);
        EXPECT_EQ(area.bottom, tree.bottom);
    }
}

TEST_F(ManagerWindow, TabChangeShowsOnlyTheTreeOfTheTab) {
    manager_->Show(1);
    for (int i : {2, 0, 3}) {
        TabCtrl_SetCurSel(tab_, i);
        NMHDR header = {tab_, kManagerTab, static_cast<UINT>(TCN_SELCHANGE)};
        ::SendMessageA(window_, WM_NOTIFY, kManagerTab, reinterpret_cast<LPARAM>(&header));
        for (int t = 0; t < 4; ++t)
            EXPECT_EQ(t == i, ::IsWindowVisible(manager_->GetTreeAt(t)->GetSafeHwnd()) != FALSE) << i << " " << t;
    }
}

}  // namespace
