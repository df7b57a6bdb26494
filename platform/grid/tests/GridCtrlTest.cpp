// The grid window under the virtual display: its shape, cells drawn into a memory DC, auto-size,
// the focus cell moved by keys and the mouse, and a cell edit started by a key and ended by
// Enter or Escape with the end-of-edit notification.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "platform/grid/GridCtrl.h"
#include "platform/grid/GridEditRecord.h"

namespace {

class CHostWnd : public CWnd {
public:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == static_cast<UINT>(kGridEndEdit)) {
            const auto* notify = reinterpret_cast<const GridEditNotify*>(lParam);
            ends.push_back({notify->item.row, notify->item.column, notify->item.text});
            return TRUE;
        }
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
    struct End {
        int row, column;
        std::string text;
    };
    std::vector<End> ends;
};

void Pump() {
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

class GridCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host_.CreateEx(0, nullptr, "grid host", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, NULL,
                                   NULL));
        grid_ = new CGridCtrl(6, 4, 1, 1);
        ASSERT_TRUE(grid_->Create(CRect(0, 0, 500, 300), &host_, 1025));
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 4; ++c) grid_->SetItemText(r, c, (std::to_string(r) + "," + std::to_string(c)).c_str());
    }
    void TearDown() override {
        CGridCtrl::SetBackgroundSource(nullptr);
        CGridCtrl::SetRowHeightRule(nullptr);
        host_.DestroyWindow();
        delete grid_;
    }
    void Key(HWND window, UINT key) {
        ::SendMessageA(window, WM_KEYDOWN, key, 0);
        ::SendMessageA(window, WM_KEYUP, key, 0);
    }
    CHostWnd host_;
    CGridCtrl* grid_ = nullptr;
};

TEST_F(GridCtrlTest, CountsAndFixedCellsFollowTheShape) {
    EXPECT_EQ(6, grid_->GetRowCount());
    EXPECT_EQ(4, grid_->GetColumnCount());
    EXPECT_EQ(1, grid_->GetFixedRowCount());
    EXPECT_EQ(1, grid_->GetFixedColumnCount());
    EXPECT_FALSE(grid_->SetItemText(6, 0, "x"));
    EXPECT_FALSE(grid_->SetItemText(0, 4, "x"));
    EXPECT_EQ("", std::string(grid_->GetItemText(-1, 0).GetString()));
    grid_->SetRowCount(3);
    EXPECT_EQ("2,3", std::string(grid_->GetItemText(2, 3).GetString())) << "kept rows keep their cells";
    grid_->SetColumnCount(6);
    EXPECT_EQ("", std::string(grid_->GetItemText(2, 5).GetString()));
    grid_->SetFixedRowCount(4);
    EXPECT_EQ(4, grid_->GetRowCount()) << "a fixed count above the rows adds rows";
    // The focus never lands on a fixed cell.
    grid_->SetFocusCell(0, 0);
    EXPECT_EQ(-1, grid_->GetFocusRow());
}

TEST_F(GridCtrlTest, ACellIsDrawnInTheBackgroundColourWithItsText) {
    CGridCtrl::SetBackgroundSource([](COLORREF* colour) {
        *colour = RGB(10, 200, 30);
        return true;
    });
    grid_->SetItemText(2, 2, "WWWW");
    grid_->SetItemFormat(2, 2, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    grid_->SetColumnWidth(2, 80);
    grid_->SetRowHeight(2, 24);
    RECT cell;
    ASSERT_TRUE(grid_->GetCellRect(2, 2, &cell));
    RECT client;
    grid_->GetClientRect(&client);
    HDC screen = ::GetDC(NULL);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
    ::ReleaseDC(NULL, screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    grid_->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    // The right part of the cell past the text is background; the text's part has ink.
    EXPECT_EQ(RGB(10, 200, 30), ::GetPixel(dc, cell.right - 6, (cell.top + cell.bottom) / 2));
    int ink = 0;
    for (int x = cell.left; x < cell.left + 40; ++x)
        for (int y = cell.top + 2; y < cell.bottom - 2; ++y)
            if (::GetPixel(dc, x, y) == ::GetSysColor(COLOR_WINDOWTEXT)) ++ink;
    EXPECT_GT(ink, 10) << "the text is drawn";
    // An empty cell has none, and the fixed cells take the same background.
    grid_->SetItemText(2, 2, "");
    grid_->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    int left = 0;
    for (int x = cell.left; x < cell.left + 40; ++x)
        for (int y = cell.top + 2; y < cell.bottom - 2; ++y)
            if (::GetPixel(dc, x, y) == ::GetSysColor(COLOR_WINDOWTEXT)) ++left;
    EXPECT_EQ(0, left);
    RECT fixed;
    ASSERT_TRUE(grid_->GetCellRect(0, 0, &fixed));
    EXPECT_EQ(RGB(10, 200, 30), ::GetPixel(dc, fixed.right - 4, fixed.bottom - 4));
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

TEST_F(GridCtrlTest, AutoSizeTakesTheWidestCellAndTheRowRule) {
    grid_->SetItemText(3, 1, "a much longer text than the others");
    grid_->AutoSize();
    const int longWidth = grid_->GetCellExtent(3, 1).cx;
    EXPECT_EQ(longWidth, grid_->GetColumnWidth(1));
    EXPECT_LT(grid_->GetColumnWidth(2), longWidth);
    EXPECT_EQ(grid_->GetCellExtent(3, 1).cy, grid_->GetRowHeight(3));
    CGridCtrl::SetRowHeightRule([](int extent) { return extent / 5 * 4; });
    grid_->AutoSize();
    EXPECT_EQ(grid_->GetCellExtent(3, 1).cy / 5 * 4, grid_->GetRowHeight(3));
}

TEST_F(GridCtrlTest, ArrowsTabAndClicksMoveTheFocusCell) {
    grid_->SetFocusCell(1, 1);
    struct Step {
        UINT key;
        int row, column;
    } steps[] = {{VK_RIGHT, 1, 2}, {VK_DOWN, 2, 2}, {VK_LEFT, 2, 1}, {VK_LEFT, 2, 1}, {VK_UP, 1, 1},
                 {VK_UP, 1, 1},    {VK_TAB, 1, 2},  {VK_TAB, 1, 3},  {VK_TAB, 2, 1},   {VK_END, 2, 3}};
    for (const Step& step : steps) {
        Key(grid_->GetSafeHwnd(), step.key);
        EXPECT_EQ(step.row, grid_->GetFocusRow()) << step.key;
        EXPECT_EQ(step.column, grid_->GetFocusColumn()) << step.key;
    }
    RECT cell;
    ASSERT_TRUE(grid_->GetCellRect(4, 2, &cell));
    grid_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left + 3, cell.top + 3));
    EXPECT_EQ(4, grid_->GetFocusRow());
    EXPECT_EQ(2, grid_->GetFocusColumn());
    EXPECT_FALSE(grid_->IsEditing()) << "the first click only focuses";
    grid_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left + 3, cell.top + 3));
    EXPECT_TRUE(grid_->IsEditing()) << "a click on the focus cell edits it";
}

TEST_F(GridCtrlTest, ADownKeyScrollsAFocusCellBelowTheWindowIntoView) {
    grid_->SetRowCount(60);
    grid_->SetFocusCell(1, 1);
    for (int i = 0; i < 50; ++i) Key(grid_->GetSafeHwnd(), VK_DOWN);
    EXPECT_EQ(51, grid_->GetFocusRow());
    EXPECT_GT(grid_->GetTopRow(), 0);
    RECT cell, client;
    grid_->GetClientRect(&client);
    ASSERT_TRUE(grid_->GetCellRect(51, 1, &cell));
    EXPECT_LE(cell.bottom, client.bottom);
    EXPECT_EQ(grid_->GetTopRow(), ::GetScrollPos(grid_->GetSafeHwnd(), SB_VERT));
}

TEST_F(GridCtrlTest, ADigitStartsTheEditorAndEnterStoresWhileEscapeKeeps) {
    ::SetForegroundWindow(host_.GetSafeHwnd());
    grid_->SetFocus();
    grid_->SetFocusCell(2, 1);
    ::SendMessageA(grid_->GetSafeHwnd(), WM_CHAR, '7', 0);
    ASSERT_TRUE(grid_->IsEditing());
    HWND editor = ::GetFocus();
    char text[64] = {};
    ::GetWindowTextA(editor, text, sizeof(text));
    EXPECT_STREQ("7", text) << "the digit replaces the text";
    ::SendMessageA(editor, WM_CHAR, '5', 0);
    Key(editor, VK_RETURN);
    Pump();
    EXPECT_FALSE(grid_->IsEditing());
    EXPECT_EQ("75", std::string(grid_->GetItemText(2, 1).GetString()));
    ASSERT_EQ(1u, host_.ends.size());
    EXPECT_EQ(2, host_.ends[0].row);
    EXPECT_EQ(1, host_.ends[0].column);
    EXPECT_EQ("75", host_.ends[0].text);

    grid_->SetFocus();
    Key(grid_->GetSafeHwnd(), VK_F2);
    ASSERT_TRUE(grid_->IsEditing());
    editor = ::GetFocus();
    ::SendMessageA(editor, WM_CHAR, '9', 0);
    Key(editor, VK_ESCAPE);
    Pump();
    EXPECT_FALSE(grid_->IsEditing());
    EXPECT_EQ("75", std::string(grid_->GetItemText(2, 1).GetString())) << "Escape keeps the old text";
}

}  // namespace
