// The dialog bar bases: no non-client painting, docked or floating (read back from the window
// DC), auto-delete, and the docking bar's creation and sizing hook.
#include <gtest/gtest.h>
#include <windows.h>
#include "platform/classlib/Wnd.h"
#include "shared/skin/DialogBarBase.h"
#include "shared/skin/ExtControlBarVel.h"

namespace {

constexpr UINT kBarTemplate = 29660;
// Painting in the mark's own colour would read back as no painting, so this has to be a colour
// that a frame or caption does not use.
constexpr COLORREF kMark = RGB(255, 0, 255);

// Runs five rounds with a 20 ms sleep after each, so messages that come a little late are handled
// too; it waits for no condition.
void Pump()
{
    MSG msg;
    for (int i = 0; i < 5; ++i) {
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(20);
    }
}

struct Frame {
    explicit Frame(bool visible = false)
    {
        EXPECT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
                                 "frame", WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0), 10, 10, 500, 300, NULL, NULL));
    }
    ~Frame()
    {
        if (wnd.m_hWnd != NULL)
            wnd.DestroyWindow();
    }
    CWnd wnd;
};

// Marks the whole window through its window DC, asks it to paint its frame and reads the
// corner pixel back: the mark stays when nothing was painted there.
COLORREF CornerAfterNcPaint(HWND hWnd)
{
    ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // The show's own painting has to be over before the mark goes on; a frame painted late would
    // cover the mark and count as an answer to the WM_NCPAINT below.
    Pump();
    RECT rc = {};
    ::GetWindowRect(hWnd, &rc);
    HDC dc = ::GetWindowDC(hWnd);
    HBRUSH mark = ::CreateSolidBrush(kMark);
    // The window DC takes in the frame and has its origin at the window's own corner, so the
    // screen rectangle is turned into one that starts at 0, 0.
    RECT all = {0, 0, rc.right - rc.left, rc.bottom - rc.top};
    ::FillRect(dc, &all, mark);
    ::DeleteObject(mark);
    ::GdiFlush();
    ::SendMessageA(hWnd, WM_NCPAINT, 1, 0);
    ::GdiFlush();
    const COLORREF corner = ::GetPixel(dc, 0, 0);
    const COLORREF caption = ::GetPixel(dc, all.right / 2, 4);
    ::ReleaseDC(hWnd, dc);
    // The mark comes back only if both points kept it: a changed corner is returned at once,
    // otherwise the point 4 pixels down in the middle of the top edge decides.
    return corner != kMark ? corner : caption;
}

template <typename Bar>
void CheckNonClientPainting(bool expectUntouched)
{
    // The frame has to be visible: a child of a hidden window has no visible area, so nothing
    // drawn on it could be read back.
    Frame frame(true);
    Bar bar;
    ASSERT_TRUE(bar.Create(&frame.wnd, kBarTemplate, CBRS_ALIGN_TOP, 0xE81B));
    bar.MoveWindow(0, 0, 300, 40);
    const COLORREF docked = CornerAfterNcPaint(bar.m_hWnd);
    ASSERT_TRUE(bar.FloatBar(&frame.wnd, CPoint(60, 60), CSize(300, 80)));
    const COLORREF floating = CornerAfterNcPaint(bar.m_hWnd);
    if (expectUntouched) {
        EXPECT_EQ(kMark, docked);
        EXPECT_EQ(kMark, floating);
    } else {
        EXPECT_TRUE(docked != kMark || floating != kMark);
    }
}

TEST(DialogBarBase, PaintsNoNonClientAreaDockedOrFloating)
{
    CheckNonClientPainting<CDialogBarBase>(true);
    CheckNonClientPainting<CDialogBar>(false);  // the plain bar does, so the check can see it
}

struct CountedBar : public CDialogBarBase {
    explicit CountedBar(bool* deleted) : m_deleted(deleted) {}
    ~CountedBar() override { *m_deleted = true; }
    bool* m_deleted;
};

TEST(DialogBarBase, AutoDeleteDeletesTheBarAfterItsWindow)
{
    Frame frame;
    bool deleted = false;
    auto* bar = new CountedBar(&deleted);
    // With this set the bar frees itself when its window goes, so it must come from new, and
    // afterwards only the flag may be read, not the pointer.
    bar->m_bAutoDelete = TRUE;
    ASSERT_TRUE(bar->Create(&frame.wnd, kBarTemplate, CBRS_ALIGN_TOP, 0xE81C));
    ::DestroyWindow(bar->m_hWnd);
    EXPECT_TRUE(deleted);

    bool kept = false;
    auto* owned = new CountedBar(&kept);
    ASSERT_TRUE(owned->Create(&frame.wnd, kBarTemplate, CBRS_ALIGN_TOP, 0xE81D));
    ::DestroyWindow(owned->m_hWnd);
    EXPECT_FALSE(kept);
    // Without auto-delete the object outlives its window with a cleared handle, and the test has
    // to delete it.
    EXPECT_EQ(nullptr, owned->m_hWnd);
    delete owned;
    EXPECT_TRUE(kept);
}

struct HookedBar : public CExtControlBarVel {
    // Records the client size as it is at the moment of the call, so a hook run before the new
    // size is in place would leave the old numbers here.
    void RecalcLayout() override
    {
        ++hooks;
        seenClient = {};
        ::GetClientRect(m_hWnd, &seenClient);
        lastWidth = seenClient.right;
        lastHeight = seenClient.bottom;
    }
    int hooks = 0;
    int lastWidth = 0, lastHeight = 0;
    RECT seenClient{};
};

TEST(ExtControlBarVel, CreatesInItsFrameAndCallsTheHookAfterSizing)
{
    Frame frame;
    HookedBar bar;
    ASSERT_TRUE(bar.Create("信息树", &frame.wnd, 0xE81E));
    EXPECT_TRUE(bar.IsKindOf(RUNTIME_CLASS(CControlBar)));
    ::SetWindowPos(bar.m_hWnd, NULL, 0, 0, 120, 90, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_GE(bar.hooks, 1);
    EXPECT_EQ(120, bar.lastWidth);
    EXPECT_EQ(90, bar.lastHeight);
    EXPECT_EQ(120, bar.seenClient.right);  // the layout runs once the size is in place
    // The bar already has its window, so a second Create is refused although the title and the
    // frame are good.
    EXPECT_FALSE(bar.Create("again", &frame.wnd, 0xE81F));

    // Without a frame window the bar cannot be made: its creation answers -1.
    HookedBar orphan;
    EXPECT_FALSE(orphan.Create("孤立", nullptr, 0xE820));
    EXPECT_FALSE(orphan.CreateEx(0, AfxRegisterWndClass(0), "orphan", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    EXPECT_EQ(nullptr, orphan.m_hWnd);
    CObject* made = RUNTIME_CLASS(CExtControlBarVel)->CreateObject();
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CExtControlBarVel)));
    delete made;
}

}  // namespace
