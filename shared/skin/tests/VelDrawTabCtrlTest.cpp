// Trapezoid tabs drawn into a memory DC: background and top line alone without tabs; the
// pressed tab in the selected fill, the others in the plain fill.
#include <gtest/gtest.h>
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Pen.h"
#include "shared/skin/VelDrawTabCtrl.h"

namespace {

constexpr COLORREF kBack = RGB(10, 20, 30);
constexpr COLORREF kFill = RGB(200, 180, 160);
constexpr COLORREF kSelFill = RGB(90, 160, 220);
constexpr COLORREF kLine = RGB(250, 0, 0);
constexpr COLORREF kText = RGB(0, 0, 0);

class CTestTabs : public CVelDrawTabCtrl {
public:
    const COLORREF* GetTabTextColor() override { return &kText; }
    const COLORREF* GetTabFillColor() override { return &kFill; }
    const COLORREF* GetTabBackColor() override { return &kBack; }
    const COLORREF* GetSelTabTextColor() override { return &kText; }
    const COLORREF* GetSelTabFillColor() override { return &kSelFill; }
    void CreateTabPen(CPen* pPen) override { pPen->CreatePen(PS_SOLID, 1, kLine); }
};

class DrawTabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, NULL, "tabs", WS_POPUP, 0, 0, 400, 200, NULL, NULL));
        ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 60), &parent, 100));
        EXPECT_TRUE(tabs.GetStyle() & TCS_OWNERDRAWFIXED);
        CDC screen;
        screen.Attach(::GetDC(NULL));
        mem.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, 300, 60);
        old = mem.SelectObject(&bitmap);
        ::ReleaseDC(NULL, screen.Detach());
    }
    void TearDown() override
    {
        mem.SelectObject(old);
        parent.DestroyWindow();
    }
    CWnd parent;
    CTestTabs tabs;
    CDC mem;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

TEST_F(DrawTabTest, NoTabsPaintsBackgroundAndTopLine)
{
    tabs.PaintTabs(&mem);
    EXPECT_EQ(mem.GetPixel(150, 30), kBack);
    EXPECT_EQ(mem.GetPixel(150, 0), kLine);
}

TEST_F(DrawTabTest, PressedTabIsDrawnInTheSelectedFill)
{
    tabs.InsertItem(0, "甲");
    tabs.InsertItem(1, "乙");
    TCITEMA item = {};
    item.mask = TCIF_STATE;
    item.dwStateMask = TCIS_BUTTONPRESSED;
    item.dwState = TCIS_BUTTONPRESSED;
    tabs.SetItem(1, &item);
    tabs.PaintTabs(&mem);
    RECT r0, r1;
    ASSERT_TRUE(tabs.GetItemRect(0, &r0));
    ASSERT_TRUE(tabs.GetItemRect(1, &r1));
    EXPECT_EQ(mem.GetPixel(r0.right - 8, r0.top + 4), kFill);
    EXPECT_EQ(mem.GetPixel(r1.right - 8, r1.top + 4), kSelFill);
    // The selected tab joins the page: its top line is in the fill colour.
    EXPECT_EQ(mem.GetPixel((r1.left + r1.right) / 2, r1.top), kSelFill);
}

}  // namespace
