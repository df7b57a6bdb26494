// The page box: its size by mode (one row rule for fitting and painting), collapsing to a
// tab and back, hiding on empty values, the labels, the time parts and the value colours.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <memory>
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/DC.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pages/CutPageBox.h"

namespace {

// Drives a real page box on a shown owner window. The owner is made once for the suite, while each
// test gets a fresh box in SetUp and drops it in TearDown. A mode, set directly or along with new
// values, fixes the row count and so the height; a click near the top right corner switches
// between the full box and the tab. The label, time and colour rules are static functions, so the
// last test checks them without a window.
class PageBoxTest : public ::testing::Test {
protected:
    // One shown top-level owner for the suite: showing one costs seconds under the display.
    static void SetUpTestSuite()
    {
        ownerWnd = new CWnd;
        ownerWnd->CreateEx(0, nullptr, "box owner", WS_POPUP | WS_VISIBLE, 0, 0, 400, 500, NULL, NULL);
    }
    static void TearDownTestSuite()
    {
        ownerWnd->DestroyWindow();
        delete ownerWnd;
        ownerWnd = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(owner.m_hWnd, nullptr);
        box = std::make_unique<CCutPageBox>(&owner, TRUE);
        ASSERT_TRUE(box->CreateBox(&owner, &owner));
    }
    void TearDown() override { box.reset(); }
    CRect WindowRect() const
    {
        CRect rc;
        box->GetWindowRect(&rc);
        owner.ScreenToClient(&rc);
        return rc;
    }
    // Gives out one static array, so a later call resizes and rewrites what an earlier call
    // returned. Item 0 is an eight-digit date and the rest are signed numbers.
    static CStringArray* Values(int count)
    {
        static CStringArray values;
        values.SetSize(count);
        for (int i = 0; i < count; ++i)
            values.SetAt(i, i == 0 ? CString("20261217") : CString("+1.25"));
        return &values;
    }

    static CWnd* ownerWnd;
    // Bound when each fixture object is constructed, which gtest does after SetUpTestSuite, so the
    // pointer is already set.
    CWnd& owner = *ownerWnd;
    std::unique_ptr<CCutPageBox> box;
};

CWnd* PageBoxTest::ownerWnd = nullptr;

TEST_F(PageBoxTest, HeightFollowsTheRowsOfTheMode)
{
    const int line = box->GetTextSize().cy;
    ASSERT_GT(line, 0);
    box->SetMode(kBoxKLine, &owner);
    // Eighteen text lines plus 2 pixels: a line height of 12 would give 12 * 18 + 2 = 218.
    EXPECT_EQ(WindowRect().Height(), line * 18 + 2);
    box->SetMode(kBoxTrend, &owner);
    EXPECT_EQ(WindowRect().Height(), line * 10 + 2);
    // Fitting to the texts keeps the same rule as the mode change.
    box->SetMode(kBoxFundKLine, &owner);
    EXPECT_EQ(WindowRect().Height(), line * 20 + 2);
    box->FitToText(FALSE);
    EXPECT_EQ(WindowRect().Height(), line * 20 + 2);
    box->SetMode(kBoxTick, &owner);
    box->FitToText(FALSE);
    EXPECT_EQ(WindowRect().Height(), line * 8 + 2);
    // The box is at least as wide as an eight-digit date.
    CClientDC dc(box.get());
    EXPECT_GE(WindowRect().Width(), 2 + 8);
    EXPECT_EQ(CCutPageBox::RowCount(kBoxBondKLine), 20);
    EXPECT_EQ(CCutPageBox::RowCount(kBoxIndexTrend), 8);
}

TEST_F(PageBoxTest, CollapsesToATabAndExpandsWhereItNowIs)
{
    box->UpdateValues(Values(9), nullptr, kBoxKLine, &owner);
    const CRect expanded = WindowRect();
    ASSERT_TRUE(box->IsWindowVisible());
    // The point is in the box's client coordinates, 6 pixels in from the right edge and 6 down
    // from the top.
    box->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(expanded.Width() - 6, 6));
    EXPECT_NE(box->GetFlags() & kBoxCollapsed, 0);
    EXPECT_EQ(WindowRect(), CRect(expanded.left, expanded.top, expanded.left + 30, expanded.top + 20));
    box->MoveWindow(50, 60, 30, 20);
    // The tab is 30 wide, so the same corner is now at x = 24. The tab was moved first to show
    // that expanding keeps the new place, (50, 60), and takes back the old size.
    box->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30 - 6, 6));
    EXPECT_EQ(box->GetFlags() & kBoxCollapsed, 0);
    EXPECT_EQ(WindowRect(), CRect(50, 60, 50 + expanded.Width(), 60 + expanded.Height()));
}

TEST_F(PageBoxTest, ValuesOfTheWidestModeAreKeptAndEmptyOnesHide)
{
    StockEntry stock;
    std::memcpy(stock.name, "浦发银行", 8);
    box->UpdateValues(Values(12), &stock, kBoxFundKLine, &owner);
    EXPECT_TRUE(box->IsWindowVisible());
    // The label at index 9 needs a tenth value, so a limit below ten would leave the last fund
    // label without one.
    ASSERT_EQ(box->GetValues().GetSize(), kBoxMaxLabels);
    EXPECT_STREQ(box->GetValues().GetAt(9), "+1.25");  // the tenth row of 净值
    EXPECT_STREQ(box->GetStock()->GetName(), "浦发银行");
    box->UpdateWindow();  // paints all twenty rows without reading past the values
    CStringArray none;
    // The array is empty rather than null. The box was visible just before, so it is this call
    // that hides it.
    box->UpdateValues(&none, nullptr, kBoxFundKLine, &owner);
    EXPECT_FALSE(box->IsWindowVisible());
}

TEST(PageBoxTexts, LabelsTimePartsAndColours)
{
    EXPECT_STREQ(CCutPageBox::LabelText(kBoxKLine, 1), "开盘");
    EXPECT_STREQ(CCutPageBox::LabelText(kBoxIndexTrend, 1), "指数");
    EXPECT_STREQ(CCutPageBox::LabelText(kBoxTrend, 3), "均价");
    EXPECT_STREQ(CCutPageBox::LabelText(kBoxTick, 3), "跳动量");
    EXPECT_STREQ(CCutPageBox::LabelText(kBoxFundKLine, 9), "净值");
    EXPECT_STREQ(CCutPageBox::LabelText(kBoxBondKLine, 9), "利息");
    CString first, second;
    // In K-line mode a short time comes out as two four-digit parts with leading zeros: 930 reads
    // as 00000930, giving 0000 and 0930.
    EXPECT_EQ(CCutPageBox::SplitTimeValue(kBoxKLine, "930", first, second), 2);
    EXPECT_STREQ(first, "0000");
    EXPECT_STREQ(second, "0930");
    EXPECT_EQ(CCutPageBox::SplitTimeValue(kBoxKLine, "12171430", first, second), 2);
    EXPECT_STREQ(first, "1217");
    EXPECT_STREQ(second, "1430");
    // Also eight digits, but a full date stays whole as one part, unlike 12171430 above, which is
    // month and day followed by a time.
    EXPECT_EQ(CCutPageBox::SplitTimeValue(kBoxKLine, "20261217", first, second), 1);
    EXPECT_STREQ(first, "20261217");
    // The trend mode neither pads nor splits the same text.
    EXPECT_EQ(CCutPageBox::SplitTimeValue(kBoxTrend, "930", first, second), 1);
    EXPECT_STREQ(first, "930");
    EXPECT_EQ(CCutPageBox::SignedColorId("+0.12"), 9);
    EXPECT_EQ(CCutPageBox::SignedColorId("-0.12"), 10);
    // A zero without a sign and an empty text share the colour id 11, apart from the ids of plus
    // and minus.
    EXPECT_EQ(CCutPageBox::SignedColorId("0.00"), 11);
    EXPECT_EQ(CCutPageBox::SignedColorId(""), 11);
}

}  // namespace
