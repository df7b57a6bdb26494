// The scroll view as a real child window: bars shown only when the drawing is larger than
// the window, the position kept in range, and the viewport origin that drawing sees.
#include <gtest/gtest.h>
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/ScrollView.h"
#include "PumpUntil.h"

namespace {

class CTestScrollView : public CScrollView {
public:
    void OnDraw(CDC*) override {}
};

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "scroll host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, NULL, NULL));
        view = new CTestScrollView;  // deletes itself with its window
        ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &parent,
                                 AFX_IDW_PANE_FIRST));
    }
    void TearDown() override { parent.DestroyWindow(); }

    CRect Client() const
    {
        CRect rc;
        view->GetClientRect(&rc);
        return rc;
    }

    CWnd parent;
    CTestScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, BarsAndPositionFollowTheTotalSize)
{
    ASSERT_TRUE(view->SetScrollSizes(MM_TEXT, CSize(500, 400)));
    EXPECT_NE(view->GetStyle() & WS_HSCROLL, 0u);
    EXPECT_NE(view->GetStyle() & WS_VSCROLL, 0u);
    const int maxX = 500 - Client().Width();
    const int maxY = 400 - Client().Height();

    // A scroll past the end stops at the end; the drawing's origin moves with it.
    EXPECT_TRUE(view->OnScrollBy(CSize(30, 5000)));
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(30, maxY));
    EXPECT_FALSE(view->OnScrollBy(CSize(0, 10)));
    {
        CClientDC dc(view);
        view->OnPrepareDC(&dc);
        EXPECT_EQ(dc.GetViewportOrg(), CPoint(-30, -maxY));
    }
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(maxX, 0));

    // A drawing that fits shows no bar and scrolls nowhere.
    ASSERT_TRUE(view->SetScrollSizes(MM_TEXT, CSize(100, 50)));
    EXPECT_EQ(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(0, 0));
    EXPECT_FALSE(view->OnScrollBy(CSize(10, 10)));
    EXPECT_FALSE(view->SetScrollSizes(MM_ANISOTROPIC, CSize(10, 10)));
    EXPECT_EQ(view->GetMapMode(), MM_TEXT);
}

TEST_F(ScrollViewTest, MetricModeSizesComeInTheModesUnits)
{
    // One inch in pixels as the display maps it.
    CClientDC screen(nullptr);
    screen.SetMapMode(MM_LOENGLISH);
    POINT inch = {0, -100};
    screen.LPtoDP(&inch);
    const int dpiY = inch.y;
    ASSERT_GT(dpiY, 10);
    // Ten inches high in hundredths of an inch: always taller than the 100-pixel window.
    ASSERT_TRUE(view->SetScrollSizes(MM_LOENGLISH, CSize(100, 1000)));
    EXPECT_NE(view->GetStyle() & WS_VSCROLL, 0u);
    EXPECT_EQ(view->GetStyle() & WS_HSCROLL, 0u);
    view->ScrollToPosition(CPoint(0, -100));  // one inch down (logical y grows upwards)
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(0, dpiY));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, -100));
    CClientDC dc(view);
    view->OnPrepareDC(&dc);
    EXPECT_EQ(dc.GetMapMode(), MM_LOENGLISH);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(0, -dpiY));
}

}  // namespace
