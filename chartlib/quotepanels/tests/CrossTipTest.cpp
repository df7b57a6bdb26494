// The chart value box: its pairs for each kind of chart, how it grows with its values, and
// the floating value window that takes the pairs in its place.
#include <string>
#include "TableFixture.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/quotepanels/DrawRCrossTip.h"
#include "chartlib/quotepanels/FloatingValueWindow.h"
#include "chartlib/quotepanels/TableMeasureDC.h"
#include "platform/classlib/InProcessMessage.h"

namespace {

// Filled by the window procedure and kept between tests, so a test clears it before counting.
std::vector<std::string> g_received;

// The floating value window's part: it reads the text only when it came from this process.
LRESULT CALLBACK ValueWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // RegisterWindowMessage returns the same number for the same string, so sender and receiver
    // agree without sharing a constant.
    static const UINT compileData = ::RegisterWindowMessageA("Compile Data");
    if (message == compileData) {
        // wParam carries the text's length, so the string is built from pointer and length and
        // needs no terminating zero.
        if (AfxCameFromThisProcess(window, message, wParam, lParam))
            g_received.emplace_back(reinterpret_cast<const char*>(lParam), wParam);
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeValueWindow()
{
    // Registering the same class name twice in a process fails; the static keeps later calls from
    // trying again.
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = ValueWindowProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "QpFloatingValues";
        return ::RegisterClassA(&wc) != 0;
    }();
    (void)registered;
    return ::CreateWindowExA(0, "QpFloatingValues", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                             ::GetModuleHandleA(nullptr), nullptr);
}

// Rows come in pairs: the label row at an even index and its value row, with an empty label, right
// after it. Counting from 0, pair i lies at rows 2i and 2i + 1.
std::vector<std::string> RowLabels(const CDrawRCrossTip& box)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < box.rowDefs.size(); i += 2) {
        out.emplace_back(box.rowDefs[i]->label);
        EXPECT_STREQ("", box.rowDefs[i + 1]->label);
    }
    return out;
}

std::vector<std::string> Labels(const CDrawRCrossTip& box)
{
    return std::vector<std::string>(box.labels.begin(), box.labels.end());
}

class CrossTip : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadSettingsOnce();
        box.SetHost(&host);
        // The display flags are shared by the whole process, so a changed option would reach later
        // tests unless TearDown puts it back.
        savedFlags = GetPublicData()->m_displayFlags[0];
    }
    void TearDown() override
    {
        GetPublicData()->m_displayFlags[0] = savedFlags;
        SetFloatingValueWindow(NULL);
    }
    PlainHost host;
    CDrawRCrossTip box{nullptr};
    uint32_t savedFlags = 0;
};

TEST_F(CrossTip, IsHiddenWithItsStyle)
{
    EXPECT_EQ(kCrossTipStyle, box.GetStyle() & kCrossTipStyle);
    EXPECT_EQ(0, box.IsVisible());
    EXPECT_EQ(1, box.chartFlags);
}

TEST_F(CrossTip, ThePairsFollowTheChartFlags)
{
    using L = std::vector<std::string>;
    const struct {
        int32_t flags;
        L labels;
    } cases[] = {
        {0x02, {"日期", "时间", "最新", "涨跌", "均价", "手数"}},
        {0x03, {"日期", "时间", "最新", "涨跌", "均价", "成交"}},
        {0x04, {"日期", "开盘", "最高", "最低", "收盘", "成交", "金额", "涨跌", "换手", "振幅", "数值"}},
        {0x00, {"日期", "指数", "涨跌", "手数"}},
        {0x40, {"日期", "最新", "涨跌    ", "跳动量"}},
        {0x44, {"日期", "开盘", "最高", "最低", "收盘", "涨跌", "振幅", "数值"}},
        {0x80, {"日期", "市值", "净值", "成本", "利率"}},
        {0x102, {"日期", "时间", "最新", "涨跌", "均价", "手数", "总持"}},
        {0x104, {"日期", "开盘", "最高", "最低", "收盘", "成交", "总持", "涨跌", "振幅", "数值"}},
        {0x204, {"日期", "开盘", "最高", "最低", "收盘", "成交", "金额", "涨跌", "振幅", "数值"}},
        {0x30, {"日期", "开盘", "最高", "最低", "收盘", "成交", "金额", "涨跌", "换手", "净值", "利率", "振幅",
                "数值"}},
    };
    for (const auto& c : cases) {
        // One box is rebuilt for all cases, so rows left over from the case before would show up
        // in the labels. For 0x02, six labels make 12 filled rows.
        EXPECT_EQ(1, box.BuildRows(&host, c.flags));
        EXPECT_EQ(c.labels, RowLabels(box)) << std::hex << c.flags;
        EXPECT_EQ(c.labels, Labels(box)) << std::hex << c.flags;
        EXPECT_EQ(static_cast<int>(c.labels.size() * 2), box.filledRows);
        EXPECT_EQ(c.flags, box.chartFlags);
    }
}

TEST_F(CrossTip, TheSecondPriceRowIsMarkedUnlessTheFlagsAreExactlyADailyKLine)
{
    box.BuildRows(&host, 0x04);
    // 0x0a is kLineValue with kLineEqual; the 0x2a below adds kLineMark. Row 5 is the value row of
    // the third pair, 最高, since 2 * 2 + 1 = 5.
    EXPECT_EQ(0x0a, box.rowDefs[5]->flags);
    box.BuildRows(&host, 0x14);
    EXPECT_EQ(0x2a, box.rowDefs[5]->flags);
    box.BuildRows(&host, 0x02);
    // For 0x02 the marked row is 7, the value row of the fourth pair, 涨跌: 2 * 3 + 1 = 7.
    EXPECT_EQ(0x2a, box.rowDefs[7]->flags);
    // Date and time values in the code colour, the others by their sign.
    EXPECT_NE(nullptr, box.rowDefs[1]->valueColor);
    EXPECT_NE(nullptr, box.rowDefs[3]->valueColor);
    EXPECT_EQ(nullptr, box.rowDefs[5]->valueColor);
}

TEST_F(CrossTip, AWideValueGrowsTheBoxToItsWidthPlusEight)
{
    GetPublicData()->m_displayFlags[0] &= ~kCrossTipRightAnchorOption;
    box.BuildRows(&host, 0x04);
    // 50 pixels wide, less than the long text needs, so ShowValues has to widen the box.
    const RECT start{100, 10, 150, 300};
    box.SetBounds(&start, &host);
    const CString wide = " 2026-12-19 wide value text";
    std::vector<CString> values = {wide, "+10.00", "-9.00"};
    box.ShowValues(values, &host, nullptr);
    // Measured with the box's own label font, since another font could give a different width.
    TableMeasureDC measure(&host);
    measure.Use(box.labelFont->font);
    const int width = measure.Get()->GetTextExtent(wide).cx + 8;
    EXPECT_EQ(100, box.bounds.left);
    EXPECT_EQ(100 + width, box.bounds.right);
    CString cell;
    // Cell 3 is the value row of the second pair.
    box.GetCellText(3, cell);
    EXPECT_STREQ("+10.00", cell);

    // The right anchor of a K-line box: the left edge moves.
    GetPublicData()->m_displayFlags[0] |= kCrossTipRightAnchorOption;
    // The first ShowValues already widened the box, so the narrow rectangle is set again to make
    // it grow once more, this time to the left from 150.
    box.SetBounds(&start, &host);
    box.ShowValues(values, &host, nullptr);
    EXPECT_EQ(150, box.bounds.right);
    EXPECT_EQ(150 - width, box.bounds.left);
}

TEST_F(CrossTip, DrawsOnlyWhileVisible)
{
    box.BuildRows(&host, 0x02);
    const RECT rect{0, 0, 100, 200};
    box.SetBounds(&rect, &host);
    MemoryCanvas hidden(120, 220);
    box.Draw(&hidden.dc, box.bounds);
    EXPECT_EQ(0, hidden.CountNot(CRect(0, 0, 120, 220), RGB(0, 0, 0)));
    box.SetVisible(true, &host);
    MemoryCanvas shown(120, 220);
    box.ShowValues({" 2026-12-19", " 10:30", "+10.00"}, &host, &shown.dc);
    EXPECT_GT(shown.CountNot(CRect(0, 0, 120, 220), RGB(0, 0, 0)), 50);
}

TEST_F(CrossTip, WithAFloatingValueWindowTheBoxSendsItsPairsAndNeverPaints)
{
    HWND window = MakeValueWindow();
    ASSERT_NE(nullptr, window);
    SetFloatingValueWindow(window);
    g_received.clear();
    box.BuildRows(&host, 0x02);
    const RECT rect{0, 0, 100, 200};
    box.SetBounds(&rect, &host);
    box.SetVisible(true, &host);
    // Drops whatever redraws the set-up calls asked for, so that those of ShowValues and Draw are
    // what is checked.
    host.redraws.clear();
    MemoryCanvas canvas(120, 220);
    box.ShowValues({"20261219", "1030", "+10.00"}, &host, &canvas.dc);
    box.Draw(&canvas.dc, box.bounds);
    EXPECT_EQ(0, canvas.CountNot(CRect(0, 0, 120, 220), RGB(0, 0, 0)));
    EXPECT_TRUE(host.redraws.empty());
    ASSERT_EQ(1u, g_received.size());
    // Three values for six pairs: the text ends after the third and leaves out the labels that
    // have no value.
    EXPECT_EQ("|日期=20261219|时间=1030|最新=+10.00", g_received[0]);
    // The same message from elsewhere (a plain send) is not read.
    const char other[] = "|x=y";
    ::SendMessageA(window, ::RegisterWindowMessageA("Compile Data"), 4, reinterpret_cast<LPARAM>(other));
    EXPECT_EQ(1u, g_received.size());
    ::DestroyWindow(window);
    // A destroyed window no longer counts as the floating value window.
    EXPECT_EQ(nullptr, GetFloatingValueWindow());
}

TEST_F(CrossTip, IsThePanesValueBoxMaker)
{
    InstallCrossTipMaker();
    CZqDrawObj* made = MakeFloatBox(0x04, &host);
    auto* box = dynamic_cast<CDrawRCrossTip*>(made);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(0x04, box->chartFlags);
    // Eleven pairs for 0x04, with two rows each.
    EXPECT_EQ(22u, box->rowDefs.size());
    delete made;
    // The installed maker would outlast this test, so it is taken out again.
    SetFloatBoxMaker(nullptr);
}

}  // namespace
