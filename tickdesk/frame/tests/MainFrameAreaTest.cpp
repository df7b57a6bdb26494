// The area the main frame's bars leave free, on real windows.
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include "platform/classlib/Rect.h"
#include "platform/classlib/Wnd.h"
#include "tickdesk/frame/MainFrameArea.h"

namespace {

// Creates a visible window that the caller owns. Without a parent it is a popup placed in screen
// coordinates. With one it is a child placed in the parent's client area, so a bar at x 60 in the
// main window at x 100 starts at screen x 160.
std::unique_ptr<CWnd> Window(CWnd* parent, const CRect& rect)
{
    auto wnd = std::make_unique<CWnd>();
    const DWORD style = (parent != nullptr ? WS_CHILD : WS_POPUP) | WS_VISIBLE;
    wnd->CreateEx(0, NULL, "bar", style, rect.left, rect.top, rect.Width(), rect.Height(),
                  parent != nullptr ? parent->GetSafeHwnd() : NULL, NULL);
    return wnd;
}

class StandInBars : public MainFrameBars {
public:
    CWnd* GetMainFrame() override { return main.get(); }
    CWnd* GetMemberBar(int index) override { return members[index].get(); }
    // Only the first member bar is told apart; whatever else is asked about gets the second style.
    DWORD GetBarStyle(CWnd* bar) override { return bar == members[0].get() ? styles[0] : styles[1]; }
    bool IsFloating(CWnd*) override { return floating; }
    CWnd* GetBar(UINT id, bool create) override
    {
        // Counts only the requests that allow creation; the window handed back is the same either
        // way.
        if (create)
            ++created;
        return id == kBottomBarId ? bottom.get() : tree.get();
    }
    CWnd* GetSideWindow() override { return side.get(); }
    uint32_t GetBarState(CWnd*) override { return 0xABCD; }
    // Members are destroyed in reverse order, so the bars go before the main window that is their
    // parent.
    std::unique_ptr<CWnd> main, members[2], bottom, tree, side;
    DWORD styles[2] = {};
    bool floating = false;
    int created = 0;
};

}  // namespace

TEST(MainFrameArea, TheBarsAreTakenOutSideBySide)
{
    StandInBars bars;
    RECT untouched{1, 2, 3, 4};
    SetMainFrameBars(&bars);
    GetMainFrameFreeArea(&untouched);
    EXPECT_EQ(untouched.right, 3) << "no main frame: unchanged";
    EXPECT_EQ(SaveBottomBarState(), 0);

    bars.main = Window(nullptr, CRect(100, 50, 900, 650));
    const int border = ::GetSystemMetrics(SM_CXFRAME);
    const int borderY = ::GetSystemMetrics(SM_CYFRAME);
    CRect free;
    GetMainFrameFreeArea(&free);
    // With no bars only the left and right sides lose a border; top and bottom stay at 50 and 650.
    EXPECT_EQ(free, CRect(100 + border, 50, 900 - border, 650));

    bars.members[0] = Window(bars.main.get(), CRect(0, 0, 60, 600));   // left, 60 wide
    bars.members[1] = Window(bars.main.get(), CRect(0, 560, 800, 600));  // bottom, 40 high
    bars.styles[0] = kDockLeft;
    bars.styles[1] = kDockBottom;
    bars.bottom = Window(bars.main.get(), CRect(0, 500, 800, 530));  // 30 high
    GetMainFrameFreeArea(&free);
    // The bar's width takes the place of the border instead of adding to it: 100 + 60 = 160.
    EXPECT_EQ(free.left, 100 + border + 60 - border);
    EXPECT_EQ(free.right, 900 - border);
    // Both bottom bars count, and one and a half borders are cut to whole pixels: with a border of
    // 4 this is 650 - 40 - 30 - 6 = 574.
    EXPECT_EQ(free.bottom, 650 - 40 - 30 - static_cast<int>(1.5 * borderY));
    EXPECT_EQ(free.top, 50);

    // The second bar in the first bar's dock row is not taken out again; in a row of its own
    // it is, without a second border.
    bars.styles[1] = kDockLeft;
    // Spans x 0 to 50, inside the first bar's 0 to 60, so the free area still starts at 160.
    bars.members[1] = Window(bars.main.get(), CRect(0, 300, 50, 600));
    bars.bottom.reset();
    GetMainFrameFreeArea(&free);
    EXPECT_EQ(free.left, 100 + 60);
    // Starts where the first bar ends, so its 50 pixels are added: 100 + 60 + 50 = 210.
    bars.members[1] = Window(bars.main.get(), CRect(60, 0, 110, 600));
    GetMainFrameFreeArea(&free);
    EXPECT_EQ(free.left, 100 + 60 + 50);
    bars.floating = true;
    GetMainFrameFreeArea(&free);
    EXPECT_EQ(free.left, 100 + border) << "floating bars take nothing";
    // The floating flag is still set, yet the tree counts: its right edge gives 250, with no
    // border added.
    bars.tree = Window(bars.main.get(), CRect(0, 0, 150, 600));
    GetMainFrameFreeArea(&free);
    EXPECT_EQ(free.left, 100 + 150) << "the information tree's right edge";

    bars.bottom = Window(bars.main.get(), CRect(0, 500, 800, 530));
    EXPECT_EQ(SaveBottomBarState(), 1);
    // The count covers the whole test, so neither the area calls nor the first save without a main
    // frame asked for creation.
    EXPECT_EQ(bars.created, 1) << "asked with the factory";
    EXPECT_EQ(GetSavedBottomBarState(), 0xABCDu);
    // The bars are a local object, so they are detached before they go out of scope.
    SetMainFrameBars(nullptr);
}
