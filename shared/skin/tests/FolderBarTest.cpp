// The folder bar under the virtual display: header and inside geometry, pressing and releasing
// headers, the context menu, the owner's notices and the folder change with and without sliding.
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>
#include "platform/classlib/TreeCtrl.h"
#include "shared/skin/DwrCoolOutBarCtrl.h"

namespace {

// Messages are noted and still passed to CWnd, so recording changes nothing in how the window
// behaves. Entries stand in order of arrival, and a test that wants only its own notices clears
// the list after the fixture is built.
class NoticeSink : public CWnd {
public:
    std::vector<LPARAM> notices;
    std::vector<WPARAM> commands;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kFolderBarNotify && wParam == kFolderBarNotice)
            notices.push_back(lParam);
        if (message == WM_COMMAND)
            commands.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The context menu is inspected and answered instead of tracked.
class ProbedBar : public CDwrCoolOutBarCtrl {
public:
    UINT answer = 0;
    UINT openState = 0;
    CString layoutText;

protected:
    UINT RunContextMenu(HMENU menu, CPoint) override
    {
        // The state and text are copied into members while the menu is at hand, so a test can
        // check them once the right-button message has returned.
        openState = ::GetMenuState(menu, kFolderBarOpen, MF_BYCOMMAND);
        char text[32] = {};
        ::GetMenuStringA(menu, kFolderBarLayout, text, sizeof text, MF_BYCOMMAND);
        layoutText = text;
        // The returned value stands for the command picked by the user. The default 0 picks
        // nothing, which lets a test look at the menu without changing the bar.
        return answer;
    }
};

// The destructor body runs before the members are destroyed, so the owner takes its child windows
// down while the bar and tree objects still exist. The owner is declared first and therefore
// destroyed last.
struct Fixture {
    NoticeSink owner;
    ProbedBar bar;
    CTreeCtrl trees[3];

    explicit Fixture(DWORD flags = 0)
    {
        owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 260, 360, nullptr, nullptr);
        CRect client;
        owner.GetClientRect(&client);
        bar.Create(WS_VISIBLE, CRect(0, 0, 200, 300), &owner, 5, flags);
        // The static edge takes from the window: make the client exactly 200 x 300.
        CRect inner;
        bar.GetClientRect(&inner);
        // MoveWindow sets the outer size, so the part lost to the edge is added back. If a 200 x
        // 300 window has a client of 198 x 298, it grows to 202 x 302 and the client becomes 200 x
        // 300, on which the pixel positions in the tests depend.
        bar.MoveWindow(0, 0, 200 + (200 - inner.Width()), 300 + (300 - inner.Height()));
        bar.SetOwnerWindow(&owner);
        const char* names[] = {"自选股", "板块", "指标"};
        for (int i = 0; i < 3; ++i) {
            // The trees start hidden and 10 x 10, so a visible or larger tree in a test must be
            // the bar's doing.
            trees[i].Create(WS_CHILD, CRect(0, 0, 10, 10), &owner, 100 + i);
            trees[i].InsertItem(names[i]);
            bar.AddFolderBar(names[i], &trees[i], 10 + i, &bar);
        }
    }
    ~Fixture() { owner.DestroyWindow(); }
    CRect Header(int i)
    {
        CRect r;
        bar.GetFolderRect(i, &r);
        return r;
    }
    CRect Inside()
    {
        CRect r;
        bar.GetInsideRect(&r);
        return r;
    }
};

TEST(FolderBar, GeometryStackedAndMaximised)
{
    Fixture f;
    CRect client;
    f.bar.GetClientRect(&client);
    ASSERT_EQ(client.Height(), 300);
    struct Row { int index; int top; int bottom; };
    // Headers are 22 high. Folder 0 is selected, so its header sits at the top from -1 to 21, and
    // the other two stack up from the bottom: 300 - 22 = 278, then 278 - 22 = 256. The inside is
    // what lies between, 21 to 256.
    for (const Row& r : {Row{0, -1, 21}, Row{1, 256, 278}, Row{2, 278, 300}}) {
        EXPECT_EQ(f.Header(r.index).top, r.top) << r.index;
        EXPECT_EQ(f.Header(r.index).bottom, r.bottom) << r.index;
    }
    EXPECT_EQ(f.Inside().top, 21);
    EXPECT_EQ(f.Inside().bottom, 256);
    CRect none;
    EXPECT_FALSE(f.bar.GetFolderRect(3, &none));
    EXPECT_FALSE(f.bar.GetFolderRect(-1, &none));

    int index = -1;
    EXPECT_EQ(f.bar.HitTest(CPoint(50, 260), &index), CDwrCoolOutBarCtrl::kHitHeader);
    EXPECT_EQ(index, 1);
    // The right end of a header answers as its button. This point is x 190, y 288, inside header
    // 2.
    EXPECT_EQ(f.bar.HitTest(CPoint(client.right - 10, 278 + 10), &index), CDwrCoolOutBarCtrl::kHitHeaderButton);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(f.bar.HitTest(CPoint(50, 100), &index), -1);

    f.bar.SetSelFolder(2);
    f.bar.ToggleStacked(2);
    EXPECT_FALSE(f.bar.IsStacked());
    EXPECT_EQ(f.Inside().top, 22);
    EXPECT_EQ(f.Header(2).top, -1) << "one header, at the top";
    EXPECT_EQ(f.bar.HitTest(CPoint(50, 10), &index), CDwrCoolOutBarCtrl::kHitHeader);
    EXPECT_EQ(index, 2) << "the one header shown is the selected folder's";
    CRect treeRect;
    f.trees[2].GetWindowRect(&treeRect);
    EXPECT_EQ(treeRect.Height(), 300 - 22);
    EXPECT_TRUE(f.trees[2].IsWindowVisible());
    // Index -1 means the selected folder, here 2, whose data was set to 10 + 2 = 12.
    EXPECT_EQ(f.bar.GetFolderChild(-1), &f.trees[2]);
    EXPECT_EQ(f.bar.GetFolderData(-1), 12u);
}

TEST(FolderBar, PressOnOneHeaderReleaseOverAnotherSelectsTheSecond)
{
    Fixture f;
    f.owner.notices.clear();
    ::PostMessageA(f.bar.GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 283));
    ::PostMessageA(f.bar.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(50, 283));
    // The press is handled by a loop that reads messages until the button is released, all inside
    // this call. The move and release must therefore be in the queue beforehand; posted afterwards
    // they would come too late to end it. The press at y 260 is on header 1, the release at y 283
    // on header 2.
    f.bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 260));
    EXPECT_EQ(f.bar.GetSelFolder(), 2);
    EXPECT_EQ(f.owner.notices, (std::vector<LPARAM>{2}));
    EXPECT_NE(::GetCapture(), f.bar.GetSafeHwnd());

    // Released away from any header: nothing changes.
    ::PostMessageA(f.bar.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(50, 150));
    f.bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 10));
    EXPECT_EQ(f.bar.GetSelFolder(), 2);

    // A quit seen by the loop is posted again for the loop that owns it.
    ::PostQuitMessage(7);
    // No release is queued this time, so the quit message alone has to end the loop, and the
    // capture must be given up on that path too.
    f.bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 10));
    MSG msg;
    // Removing the quit message also keeps it from ending a message loop in a later test.
    ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_NE(::GetCapture(), f.bar.GetSafeHwnd());
}

TEST(FolderBar, ContextMenuAndCommands)
{
    Fixture f;
    f.bar.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(50, 10));
    EXPECT_TRUE(f.bar.openState & MF_GRAYED) << "the selected folder cannot be opened";
    EXPECT_STREQ(f.bar.layoutText, "最大化");

    f.bar.answer = kFolderBarOpen;
    f.bar.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(50, 290));
    EXPECT_FALSE(f.bar.openState & MF_GRAYED);
    EXPECT_EQ(f.bar.GetSelFolder(), 2);

    f.bar.answer = kFolderBarLayout;
    f.bar.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(50, 10));
    EXPECT_FALSE(f.bar.IsStacked());
    f.bar.answer = 0;
    f.bar.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(50, 10));
    EXPECT_TRUE(f.bar.openState & MF_GRAYED) << "greyed while maximised";
    EXPECT_STREQ(f.bar.layoutText, "还原");

    // A command sent to the bar reaches the owner. The list holds this one entry, so the menu
    // choices above were not passed on as commands.
    f.bar.SendMessage(WM_COMMAND, 65300, 0);
    EXPECT_EQ(f.owner.commands, (std::vector<WPARAM>{65300}));
}

TEST(FolderBar, OneNoticeEachSelectionAndSlidingOnlyWhenAsked)
{
    Fixture still(0);
    still.owner.notices.clear();
    still.bar.SetSelFolder(1);
    EXPECT_EQ(still.bar.GetAnimationFrames(), 0) << "flag 0x80 clear: at once";
    // Selecting the folder that is already selected still sends a notice, while index 7 sends
    // none, hence exactly two entries.
    still.bar.SetSelFolder(1);
    still.bar.SetSelFolder(7);
    EXPECT_EQ(still.owner.notices, (std::vector<LPARAM>{1, 1})) << "out-of-range indexes are ignored";
    EXPECT_TRUE(still.trees[1].IsWindowVisible());
    EXPECT_FALSE(still.trees[0].IsWindowVisible());

    Fixture sliding(CDwrCoolOutBarCtrl::kAnimate);
    sliding.bar.SetStepDelay(0);
    sliding.bar.SetSelFolder(2);
    EXPECT_GT(sliding.bar.GetAnimationFrames(), 5);
    sliding.bar.SetSelFolder(0);
    EXPECT_GT(sliding.bar.GetAnimationFrames(), 5);
    EXPECT_EQ(sliding.bar.GetSelFolder(), 0);

    sliding.bar.SetHeaderHeight(0);
    sliding.bar.SetSelFolder(1);
    EXPECT_EQ(sliding.bar.GetAnimationFrames(), 0) << "no header step: no slide, no endless loop";
    EXPECT_EQ(sliding.bar.GetSelFolder(), 1);
}

TEST(FolderBar, PaintsHeadersWithTheirLayoutButton)
{
    Fixture f;
    // Painting is forced now, because the pixels are read straight from the window below.
    f.bar.UpdateWindow();
    HDC dc = ::GetDC(f.bar.GetSafeHwnd());
    const COLORREF face = ::GetSysColor(COLOR_SCROLLBAR);
    EXPECT_EQ(::GetPixel(dc, 30, 270), face) << "header 1 filled";
    // Header 1 starts at y 256 and its button at x 200 - 21 = 179, so the glyph is read at (189,
    // 264) and the transparent corner at (180, 257).
    EXPECT_EQ(::GetPixel(dc, 200 - 21 + 10, 256 + 1 + 7), RGB(64, 64, 64)) << "the button glyph";
    EXPECT_EQ(::GetPixel(dc, 200 - 21 + 1, 256 + 1 + 1), face) << "its transparent colour shows the header";
    ::ReleaseDC(f.bar.GetSafeHwnd(), dc);
}

} // namespace
