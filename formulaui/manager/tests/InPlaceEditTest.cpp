// The cell editor over a real parent window, and the wizard's input line.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "formulaui/manager/VelInPlaceEdit.h"
#include "platform/grid/GridEditRecord.h"

namespace {

// Drives the cell editor with key messages over a real window and checks what it reports back.
// GridProc plays the grid: it turns end-of-edit notifications into g_ended and relayed keys into
// g_relayed, which are global because a window procedure knows no fixture and are emptied in
// SetUp. A case sends keys straight to the editor and, once an edit has ended, pumps the queue
// before looking at the results. The last case uses the same class as an input line that passes
// keys on instead of ending an edit.
struct Ended { int row, column; std::string text; UINT key; };
std::vector<Ended> g_ended;
std::vector<std::pair<WPARAM, LPARAM>> g_relayed;

LRESULT CALLBACK GridProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_NOTIFY) {
        auto* n = reinterpret_cast<const GridEditNotify*>(lp);
        // The text pointer is used only when the mask says it is filled in, and the text is
        // copied, since the editor it comes from is about to close.
        if (static_cast<int>(n->header.code) == kGridEndEdit && (n->item.mask & kGridItemText))
            g_ended.push_back({n->item.row, n->item.column, n->item.text, static_cast<UINT>(n->item.lParam)});
        return 0;
    }
    if (m == WM_USER + 10) {
        g_relayed.push_back({wp, lp});
        return 0;
    }
    return ::DefWindowProcA(w, m, wp, lp);
}

// Empties the queue and returns without waiting, so whatever the editor posted to itself while
// closing is done afterwards.
void Pump() {
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

class InPlaceEdit : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &GridProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "InPlaceGrid";
        ::RegisterClassA(&wc);
        grid_ = ::CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 120, NULL, NULL, wc.hInstance, nullptr);
        ::SetActiveWindow(grid_);
        // The wrapper only borrows the handle. TearDown detaches it before the raw DestroyWindow,
        // so the window has one owner.
        gridWnd_.Attach(grid_);
        g_ended.clear();
        g_relayed.clear();
    }
    void TearDown() override {
        // Lets an editor that was told to end finish closing while its parent still exists; the
        // widening case sends its Enter without pumping and relies on this.
        Pump();
        gridWnd_.Detach();
        ::DestroyWindow(grid_);
    }
    // The editor deletes itself when it closes, so no caller deletes the pointer or uses it after
    // the edit has ended. Row 3 and column 4 come back in the notification.
    CVelInPlaceEdit* Start(UINT firstKey, const char* text = "12.5") {
        return new CVelInPlaceEdit(&gridWnd_, CRect(10, 10, 60, 30), 0, 77, 3, 4, text, firstKey);
    }
    static std::string Text(HWND edit) {
        char buffer[256] = {};
        ::GetWindowTextA(edit, buffer, sizeof(buffer));
        return buffer;
    }
    HWND grid_ = NULL;
    CWnd gridWnd_;
};

TEST_F(InPlaceEdit, TheFirstKeyReplacesOrKeepsTheText) {
    CVelInPlaceEdit* digit = Start('7');
    // The handle is kept because the object is gone by the time IsWindow is asked.
    HWND edit = digit->GetSafeHwnd();
    EXPECT_EQ("7", Text(edit)) << "typing replaces the cell";
    ::SendMessageA(edit, WM_KEYUP, VK_RETURN, 0);
    Pump();
    EXPECT_FALSE(::IsWindow(edit)) << "closed and deleted";
    ASSERT_EQ(1u, g_ended.size());
    EXPECT_EQ(3, g_ended[0].row);
    EXPECT_EQ(4, g_ended[0].column);
    EXPECT_EQ("7", g_ended[0].text);
    EXPECT_EQ(static_cast<UINT>(VK_RETURN), g_ended[0].key);

    g_ended.clear();
    CVelInPlaceEdit* click = Start(VK_LBUTTON);
    edit = click->GetSafeHwnd();
    EXPECT_EQ("12.5", Text(edit));
    DWORD start = 0, end = 0;
    ::SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // The caret stands behind the four characters of 12.5 with nothing selected; the Left key then
    // moves it to 3.
    EXPECT_EQ(4u, start);
    EXPECT_EQ(4u, end);
    ::SendMessageA(edit, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_TRUE(::IsWindow(edit)) << "after a click the arrows move the caret";
    ::SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(3u, start);
    EXPECT_TRUE(g_ended.empty());
    ::SendMessageA(edit, WM_KEYUP, VK_TAB, 0);
    Pump();
    ASSERT_EQ(1u, g_ended.size());
    EXPECT_EQ(static_cast<UINT>(VK_TAB), g_ended[0].key);
    EXPECT_EQ("12.5", g_ended[0].text);
}

TEST_F(InPlaceEdit, ArrowsEndAKeyStartedEditAndEscapeRestores) {
    // Started by a digit, the edit ends at the first arrow key, while the one started by a click
    // above took the arrow for its caret.
    CVelInPlaceEdit* typed = Start('9');
    ::SendMessageA(typed->GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0);
    Pump();
    ASSERT_EQ(1u, g_ended.size());
    EXPECT_EQ(static_cast<UINT>(VK_DOWN), g_ended[0].key);
    EXPECT_EQ("9", g_ended[0].text);

    g_ended.clear();
    CVelInPlaceEdit* escaped = Start('5');
    EXPECT_EQ("5", Text(escaped->GetSafeHwnd()));
    ::SendMessageA(escaped->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
    ASSERT_EQ(1u, g_ended.size()) << "Escape still notifies";
    // The 5 had already replaced the cell's text, so the editor must have kept 12.5 from before to
    // report it here.
    EXPECT_EQ("12.5", g_ended[0].text) << "the text before the edit";
    EXPECT_EQ(static_cast<UINT>(VK_ESCAPE), g_ended[0].key);
}

TEST_F(InPlaceEdit, ALongTextWidensUpToTheGridsRightEdge) {
    CVelInPlaceEdit* edit = Start(VK_LBUTTON, "");
    HWND window = edit->GetSafeHwnd();
    RECT before;
    ::GetWindowRect(window, &before);
    for (int i = 0; i < 6; ++i) ::SendMessageA(window, WM_CHAR, 'W', 0);
    RECT wider;
    ::GetWindowRect(window, &wider);
    EXPECT_GT(wider.right - wider.left, before.right - before.left);
    // Far more text than the 300 pixel window can show, so the width has to stop at the edge of
    // the client area.
    for (int i = 0; i < 80; ++i) ::SendMessageA(window, WM_CHAR, 'W', 0);
    RECT widest, area;
    ::GetWindowRect(window, &widest);
    ::MapWindowPoints(NULL, grid_, reinterpret_cast<POINT*>(&widest), 2);
    ::GetClientRect(grid_, &area);
    EXPECT_EQ(area.right, widest.right) << "no further than the grid";
    // The rectangle was mapped to the grid's coordinates, so the left edge can be compared with
    // the 10 given in Start.
    EXPECT_EQ(10, widest.left);
    ::SendMessageA(window, WM_KEYUP, VK_RETURN, 0);
}

TEST_F(InPlaceEdit, RelayModeKeepsFiveKeysAndRelaysTheRest) {
    // Made on the stack with the default constructor, so it must not delete itself; it is
    // destroyed by hand before the scope ends.
    CVelInPlaceEdit line;
    ASSERT_TRUE(line.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &gridWnd_, 5));
    HWND focusBack = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 40, 50, 20, grid_, NULL, NULL, nullptr);
    line.SetReturnWindow(focusBack);
    line.SetWindowText("ab");
    line.SetSel(2, 2);
    for (UINT key : {VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_DELETE}) ::SendMessageA(line.GetSafeHwnd(), WM_KEYDOWN, key, 0);
    EXPECT_TRUE(g_relayed.empty()) << "handled by the line itself";
    ::SendMessageA(line.GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0);
    ::SendMessageA(line.GetSafeHwnd(), WM_KEYDOWN, VK_BACK, 0);
    ASSERT_EQ(2u, g_relayed.size());
    EXPECT_EQ(static_cast<WPARAM>(VK_DOWN), g_relayed[0].first);
    // The relay carries the key in wParam and the address of the editor object in lParam.
    EXPECT_EQ(reinterpret_cast<LPARAM>(&line), g_relayed[0].second);
    EXPECT_EQ(static_cast<WPARAM>(VK_BACK), g_relayed[1].first) << "Backspace with text is relayed";

    g_relayed.clear();
    ::PostMessageA(line.GetSafeHwnd(), WM_CHAR, '\r', 0);
    ::SendMessageA(line.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0);
    MSG msg;
    // The character was posted before the key was sent, as TranslateMessage would leave it in the
    // queue. Handling Enter has to take it out again, and peeking without removal shows that it is
    // gone.
    EXPECT_FALSE(::PeekMessageA(&msg, line.GetSafeHwnd(), WM_CHAR, WM_CHAR, PM_NOREMOVE)) << "the Enter character dropped";
    EXPECT_EQ(1u, g_relayed.size());

    g_relayed.clear();
    line.SetWindowText("");
    ::SendMessageA(line.GetSafeHwnd(), WM_KEYDOWN, VK_BACK, 0);
    EXPECT_TRUE(g_relayed.empty());
    // With the field empty, Backspace is not relayed: the parent is hidden and the focus goes to
    // the window set by SetReturnWindow.
    EXPECT_FALSE(::IsWindowVisible(grid_)) << "the wizard hides";
    EXPECT_EQ(focusBack, ::GetFocus());
    line.DestroyWindow();
}

}  // namespace
