// The result lists on real list controls under the display.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "BacktestTestUtil.h"
#include "formulaui/backtest/ExchListViews.h"
#include "platform/classlib/ImageList.h"
#include "platform/classlib/ListCtrl.h"

namespace {

struct Column {
    std::string title;
    int width;
    int format;
};

// Every case gets a real parent window, a report list as its child and the two result images. The
// parent has to be made first, and destroying it in TearDown takes the child list with it, so the
// list needs no call of its own.
class ExchListViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRunWide();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "results", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr, nullptr));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 580, 380), &parent, 100));
        ASSERT_TRUE(CreateExchResultImages(images));
    }
    void TearDown() override { parent.DestroyWindow(); }

    // Reads the layout back from the control itself: the header supplies the column count, then
    // each column is asked for its title, width and format.
    std::vector<Column> Columns() {
        std::vector<Column> columns;
        const int count = static_cast<int>(::SendMessageA(list.GetHeaderHandle(), HDM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[64] = {};
            LVCOLUMNA c{};
            c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
            c.pszText = text;
            c.cchTextMax = sizeof text;
            ::SendMessageA(list.GetSafeHwnd(), LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&c));
            // The mask drops the format bits that are not alignment, so the value compares
            // directly with LVCFMT_RIGHT.
            columns.push_back({text, c.cx, c.fmt & LVCFMT_JUSTIFYMASK});
        }
        return columns;
    }
    std::vector<std::string> Row(int row) {
        std::vector<std::string> cells;
        // Six cells are read because both layouts under test have six columns.
        for (int c = 0; c < 6; ++c) cells.emplace_back(list.GetItemText(row, c).GetString());
        return cells;
    }

    CWnd parent;
    CListCtrl list;
    CImageList images;
};

TEST_F(ExchListViewsTest, TheImagesAreAGreenAndARedBurstOnAMask) {
    ASSERT_EQ(2, images.GetImageCount());
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 32, 16);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    RECT all{0, 0, 32, 16};
    // Blue occurs in neither burst, so a pixel still blue after drawing shows that the mask let
    // the background through.
    HBRUSH blue = ::CreateSolidBrush(RGB(0, 0, 255));
    ::FillRect(dc, &all, blue);
    ::DeleteObject(blue);
    ImageList_Draw(images, 0, dc, 0, 0, ILD_TRANSPARENT);
    ImageList_Draw(images, 1, dc, 16, 0, ILD_TRANSPARENT);
    // The second image is drawn 16 pixels to the right, so x = 23 is its column 7, the same spot
    // as x = 7 in the first.
    const COLORREF green = ::GetPixel(dc, 7, 7), red = ::GetPixel(dc, 23, 7);
    EXPECT_GT(GetGValue(green), 120);
    EXPECT_LT(GetRValue(green), 60);
    EXPECT_GT(GetRValue(red), 180);
    EXPECT_LT(GetGValue(red), 80);
    EXPECT_EQ(RGB(0, 0, 255), ::GetPixel(dc, 0, 0));  // white is transparent
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

TEST_F(ExchListViewsTest, SetupReplacesEveryColumnAndRow) {
    // Two stale columns and a row are put in first; without a full clear they would add to the
    // counts below.
    list.InsertColumn(0, "old0");
    list.InsertColumn(1, "old1");
    list.InsertItem(0, "row");
    SetupTradeListColumns(list, &images);
    EXPECT_EQ(0, list.GetItemCount());
    const std::vector<Column> trade = Columns();
    const std::vector<std::pair<std::string, int>> expected = {{"成交日期", 80}, {"股票代码", 80}, {"交易类型", 70},
                                                               {"成交价", 70},   {"成交量", 70},   {"收益(元)", 80}};
    ASSERT_EQ(6u, trade.size());
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(expected[i].first, trade[i].title);
        EXPECT_EQ(expected[i].second, trade[i].width);
        // Column 0 is left out because a Windows list view keeps its first column left-aligned
        // whatever format is asked for.
        if (i > 0) {
            EXPECT_EQ(LVCFMT_RIGHT, trade[i].format);
        }
    }
    EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
    EXPECT_EQ(images.GetSafeHandle(), list.GetImageList(LVSIL_SMALL));

    // Runs over the trade columns just made, so a setup that only appended would leave twelve
    // columns instead of six.
    SetupStatisticsListColumns(list, &images);
    const std::vector<Column> statistics = Columns();
    ASSERT_EQ(6u, statistics.size());
    const char* titles[] = {"股票代码", "利润率", "年回报", "胜率", "交易数", "成功率"};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(titles[i], statistics[i].title);
        EXPECT_EQ(80, statistics[i].width);
    }
    EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_FLATSB);
}

TEST_F(ExchListViewsTest, TheTradeListOfAllBooksRunsByDateAndOfOneBookInStoredOrder) {
    auto run = FixtureRun();
    SetupTradeListColumns(list, &images);
    // Book index -1 asks for the trades of all books, merged by date; an index from 0 up asks for
    // a single book.
    run->m_books.FillTradeList(list, -1);
    ASSERT_EQ(6, list.GetItemCount());
    std::vector<std::string> dates;
    for (int i = 0; i < 6; ++i) dates.push_back(list.GetItemText(i, 0).GetString());
    EXPECT_EQ((std::vector<std::string>{"20200102", "20200105", "20200110", "20200120", "20200201", "20200203"}), dates);
    EXPECT_EQ((std::vector<std::string>{"20200102", "演示发展", "买入", "20.00", "500", ""}), Row(0));
    EXPECT_EQ((std::vector<std::string>{"20200110", "演示银行", "卖出", "11.00", "1000", "930.00"}), Row(2));
    EXPECT_EQ(1, list.GetItemImage(0));
    // The sale carries image 0, the green burst, although it gained 930.00, while the purchase in
    // row 0 carries the red one.
    EXPECT_EQ(0, list.GetItemImage(2));
    EXPECT_EQ(20200102u, list.GetItemData(0));
    EXPECT_EQ(0, list.GetSelectionMark());

    // One book keeps the order it was made in, even against the dates.
    ExchStockTrades* book = run->m_books.GetAt(0);
    // The oldest date is added last: sorting would move it to row 0, while stored order leaves it
    // in row 4.
    AddTo(*book, Trade(kExchTradeBuy, 20190101, 9.0, 100, 0, 1));
    run->m_books.FillTradeList(list, 0);
    ASSERT_EQ(5, list.GetItemCount());
    EXPECT_STREQ("20200105", list.GetItemText(0, 0));
    EXPECT_STREQ("20190101", list.GetItemText(4, 0));
    EXPECT_STREQ("止损", list.GetItemText(3, 2));
    EXPECT_STREQ("-450.00", list.GetItemText(3, 5));
}

TEST_F(ExchListViewsTest, TheStatisticsListStartsWithTheWholeMarket) {
    auto run = FixtureRun();
    SetupStatisticsListColumns(list, &images);
    run->m_statistics.FillList(list);
    ASSERT_EQ(3, list.GetItemCount());
    const ExchStatistics& whole = run->m_statistics.m_whole;
    CString rate;
    // The expected text is built from the stored figure, so the case checks formatting and
    // placement and not the rate calculation. The doubled percent sign prints one.
    rate.Format("%.2f%%", +whole.netProfitRate);
    EXPECT_STREQ("全市场", list.GetItemText(0, 0));
    EXPECT_STREQ(rate, list.GetItemText(0, 1));
    EXPECT_STREQ("3次", list.GetItemText(0, 4));
    EXPECT_STREQ("600000", list.GetItemText(1, 0));
    EXPECT_STREQ("000001", list.GetItemText(2, 0));
    EXPECT_STREQ("66.67%", list.GetItemText(0, 3));  // 2 of 3 trades won
    EXPECT_STREQ("50.00%", list.GetItemText(1, 3));
    EXPECT_STREQ("50.00%", list.GetItemText(1, 5));  // 1 of 2 signals
    EXPECT_STREQ("1次", list.GetItemText(2, 4));
    EXPECT_EQ(1, list.GetItemImage(0));
    // Row 0 is the whole market, so record 1 is shown in row 2. A negative net profit has to turn
    // its image from 1 to 0 at the next fill.
    run->m_statistics.m_records[1]->netProfit = -1;
    run->m_statistics.FillList(list);
    EXPECT_EQ(0, list.GetItemImage(2));
    EXPECT_EQ(0, list.GetSelectionMark());

    // The run row: its parameters, the whole-market figures and the run number as item data.
    list.DeleteAllItems();
    // The list is emptied first, so the count of one proves that FillRow adds a single row, which
    // reuses the statistics columns with the parameters in place of the code.
    run->FillRow(list);
    ASSERT_EQ(1, list.GetItemCount());
    EXPECT_STREQ("(12,26.5)", list.GetItemText(0, 0));
    EXPECT_STREQ(rate, list.GetItemText(0, 1));
    EXPECT_STREQ("3次", list.GetItemText(0, 4));
    EXPECT_EQ(3u, list.GetItemData(0));
    EXPECT_EQ(1, list.GetItemImage(0));
}

}  // namespace
