// The Hong Kong options report over fixture option markets: the sheet titles with the empty
// prompt, the option kind toggle, the underlying limit, the T-shaped rows of test-filled
// tables and the refusal of a security outside Hong Kong.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <string>
#include <vector>
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/MarketTables.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/tools/FktQZReportDlg.h"
#include "tickdesk/tools/ToolMessageBox.h"

namespace {

// Registers three small markets for each test, opens the modeless options report and drives it
// with sent window messages, then reads the outcome back from its controls. Quotes and month
// ranges are written straight into the dialog's tables, so rows can be built without a data feed.
// Tool message boxes go to a recorder, which makes a refused drop visible as text. Each test
// closes the report with IDCANCEL before TearDown removes the markets whose entries its underlying
// lists point to.
std::vector<std::string> g_boxes;
int RecordBox(HWND, LPCSTR text, LPCSTR, UINT)
{
    // Keeps the text alone; caption and icon are not checked in these tests.
    g_boxes.push_back(text);
    return IDOK;
}

std::string Text(HWND hWnd)
{
    // Holds 63 bytes and the terminator. For the underlyings combo the window text is the selected
    // item, which is how the selection is checked.
    char text[64] = "";
    ::GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

std::vector<std::string> Titles(HWND list)
{
    std::vector<std::string> titles;
    const HWND header = ListView_GetHeader(list);
    for (int i = 0; i < ::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0); ++i) {
        char text[32] = "";
        HDITEMA item{};
        // HDI_TEXT asks the header to copy the title into the buffer; one longer than 31 bytes
        // would be cut.
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendMessageA(header, HDM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        titles.push_back(text);
    }
    return titles;
}

// strikeKey is what pairs a call with a put, while strike is the number shown. Fields not set here
// stay zero.
OptionQuoteRecord Quote(int32_t strikeKey, char kind, float strike, float bid, float ask)
{
    OptionQuoteRecord record{};
    record.strikeKey = strikeKey;
    record.kind = static_cast<uint8_t>(kind);
    record.strike = strike;
    record.bid = bid;
    record.ask = ask;
    record.bidQuantity = 10;
    record.askQuantity = 20;
    // Offset from the bid so that the two columns cannot be confused: a bid of 1.25 gives 2.25.
    record.standardSecond = bid + 1;
    return record;
}

class OptionsReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<FixtureStock> stocks;
        static std::vector<std::string> codes;
        // The static vector keeps the codes of the test before, so it is emptied first.
        codes.clear();
        // HK1000 to HK1024: five more than the twenty stock underlyings the report keeps, so the
        // limit is reached on opening.
        for (int i = 0; i < 25; ++i)
            codes.push_back("HK" + std::to_string(1000 + i));
        // A separate loop, because growing the vector can move its strings and leave earlier
        // c_str() pointers dangling.
        for (const std::string& code : codes)
            stocks.push_back({code.c_str(), "股票期权", "GPQQ", 0});
        RegisterMarketInfo(BuildStockOptions(stocks));
        RegisterMarketInfo(BuildMarket(0x2300, 20070305,
            {{"指数期权", 0x2300, 1000, 2, {{"HSI", "恒生指数", "HSZS", 0}, {"HHI", "国企指数", "GQZS", 0}}}}));
        // A real entry outside Hong Kong, for the drop that must be refused.
        RegisterMarketInfo(BuildMarket(0x1100, 20070305, {{"A股", 0x1101, 1000, 2, {{"600000", "浦发银行", "PFYH", 0}}}}));
        previousBox_ = SetToolMessageBox(&RecordBox);
        g_boxes.clear();
    }
    void TearDown() override
    {
        SetToolMessageBox(previousBox_);
        // The same three market words that SetUp registers, so the next test can register them
        // afresh.
        for (MarketType word : {0x2200, 0x2300, 0x1100})
            RemoveMarketInfo(word);
    }
    static MarketInfo* BuildStockOptions(const std::vector<FixtureStock>& stocks)
    {
        auto* market = new MarketInfo(0x2200);
        market->block.type = 0x2200;
        // Sized before the loop, which fills the entries in place through GetStock.
        market->ResizeStocks(static_cast<int>(stocks.size()));
        for (size_t i = 0; i < stocks.size(); ++i) {
            StockEntry* entry = market->GetStock(static_cast<int>(i));
            // The entries carry 0x2201 while the market itself is 0x2200; the lookup of HK1022
            // below uses the same word as the entries.
            entry->key = FixtureKey(0x2201, stocks[i].code);
            std::strncpy(entry->name, stocks[i].name, sizeof entry->name - 1);
            market->IndexStock(stocks[i].code, entry->GetName(), stocks[i].pinyin, static_cast<int16_t>(i));
        }
        return market;
    }
    ToolMessageBoxFn previousBox_ = nullptr;
};

}  // namespace

TEST_F(OptionsReportTest, SheetsTitlesAndTheEmptyPrompt)
{
    CFktQZReportDlg* dialog = ShowOptionsReport(nullptr);
    ASSERT_NE(dialog, nullptr);
    // A second call hands back the open window instead of creating another.
    EXPECT_EQ(ShowOptionsReport(nullptr), dialog) << "single";
    const HWND list = dialog->List().m_hWnd;
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"成交", "最新", "(张数)", "买入价", "(张数)", "卖出价", "(张数)", "行使价",
                                                       "买入价", "(张数)", "卖出价", "(张数)", "最新", "(张数)", "成交"}));
    // No quotes have been put in yet, so there are titles but no rows.
    EXPECT_EQ(dialog->List().GetItemCount(), 0);
    EXPECT_EQ(dialog->IndexUnderlyings().size(), 2u);
    // 25 stocks are registered and 20 are kept.
    EXPECT_EQ(dialog->StockUnderlyings().size(), 20u);
    const HWND combo = ::GetDlgItem(dialog->m_hWnd, kOptionsUnderlyings);
    EXPECT_EQ(::SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(Text(combo), "HSI 恒生指数");
    EXPECT_EQ(::SendDlgItemMessageA(dialog->m_hWnd, kOptionsSheets, CB_GETCOUNT, 0, 0), 6);

    // Called directly, without going through the sheet combo. Titles and widths are checked
    // together because both change with the sheet: 100 for the outermost columns here, 60 for
    // columns 2 and 12 on sheet 4.
    dialog->BuildReport(3);
    std::vector<std::string> titles = Titles(list);
    EXPECT_EQ(titles[0], "前未平仓合约");
    EXPECT_EQ(titles[2], "成交");
    EXPECT_EQ(titles[12], "成交");
    EXPECT_EQ(titles[14], "前未平仓合约");
    EXPECT_EQ(dialog->List().GetColumnWidth(0), 100);
    EXPECT_EQ(dialog->List().GetColumnWidth(14), 100);
    EXPECT_EQ(dialog->List().GetColumnWidth(7), 50);
    dialog->BuildReport(4);
    EXPECT_EQ(Titles(list)[12], "引伸波幅");
    EXPECT_EQ(dialog->List().GetColumnWidth(2), 60);
    EXPECT_EQ(dialog->List().GetColumnWidth(12), 60);
    // The list lies below the labels; the blue labels stand over their halves.
    RECT divider{}, area{};
    ::GetWindowRect(::GetDlgItem(dialog->m_hWnd, kOptionsDivider), &divider);
    ::GetWindowRect(list, &area);
    // Both rectangles are in screen coordinates, so they compare directly.
    EXPECT_GT(area.top, divider.bottom);

    // The kind toggles there and back.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(kOptionsKindButton, BN_CLICKED), 0);
    // The button names the kind now showing, and the combo is refilled to match: 20 stocks here,
    // against 2 indices before.
    EXPECT_EQ(Text(::GetDlgItem(dialog->m_hWnd, kOptionsKindButton)), "股票期权");
    EXPECT_EQ(Text(::GetDlgItem(dialog->m_hWnd, kOptionsBuild)), "股票期权报价");
    EXPECT_EQ(::SendMessageA(combo, CB_GETCOUNT, 0, 0), 20);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(kOptionsKindButton, BN_CLICKED), 0);
    EXPECT_EQ(Text(::GetDlgItem(dialog->m_hWnd, kOptionsKindButton)), "指数期权");
    EXPECT_EQ(Text(::GetDlgItem(dialog->m_hWnd, kOptionsBuild)), "指数期权报价");
    EXPECT_EQ(dialog->OptionKind(), 0);

    // A 21st stock underlying drops the oldest.
    StockKey key = FixtureKey(0x2201, "HK1022");
    const StockEntry* extra = FindStock(&key, false);
    ASSERT_NE(extra, nullptr);
    // Taken before the add, since the front entry is the one expected to go.
    const StockEntry* oldest = dialog->StockUnderlyings().front();
    // Index options are showing again, yet the entry lands in the stock list, so adding does not
    // depend on the kind on display.
    dialog->AddUnderlying(extra, 0x2201);
    ASSERT_EQ(dialog->StockUnderlyings().size(), 20u);
    EXPECT_EQ(dialog->StockUnderlyings().back(), extra);
    EXPECT_NE(dialog->StockUnderlyings().front(), oldest);

    // Drops: a Shanghai stock is refused, a Hong Kong one becomes the selected underlying.
    DragStockInfo info;
    info.Reset();
    StockKey pufa = FixtureKey(0x1101, "600000");
    info.SetCode(&pufa);
    // Windows gives the same id for the same string, so this matches a receiver that registers the
    // same name.
    const UINT drag = ::RegisterWindowMessageA("Compile Drag Data");
    AfxSendInProcess(dialog->m_hWnd, drag, 4096, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(g_boxes, (std::vector<std::string>{"请选择港股市场"}));
    StockKey hhi = FixtureKey(0x2300, "HHI");
    info.SetCode(&hhi);
    AfxSendInProcess(dialog->m_hWnd, drag, 4096, reinterpret_cast<LPARAM>(&info));
    // Still the one box from the Shanghai drop, so the Hong Kong one was not refused.
    EXPECT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(Text(combo), "HHI 国企指数");
    // HHI was already listed; dropping it selects it without adding a duplicate.
    EXPECT_EQ(dialog->IndexUnderlyings().size(), 2u);

    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
    // Closing also clears the single instance, so the next ShowOptionsReport starts with a new
    // window.
    EXPECT_EQ(GetOptionsReport(), nullptr);
}

TEST_F(OptionsReportTest, ACallAndAPutOfOneStrikeShareARow)
{
    CFktQZReportDlg* dialog = ShowOptionsReport(nullptr);
    ASSERT_NE(dialog, nullptr);
    // Four quotes with three strike keys make three rows: key 1 has both sides, key 2 a call only,
    // key 3 a put only.
    dialog->Quotes() = {Quote(1, 'C', 20.0f, 1.25f, 1.5f), Quote(1, 'P', 20.0f, 0.5f, 0.75f), Quote(2, 'C', 22.0f, 0.4f, 0.6f),
                        Quote(3, 'P', 24.0f, 2.0f, 2.5f)};
    // The last two numbers are the first and last quote index, both included: 0 to 3 covers all
    // four quotes, 2 to 1 is inverted, and 1 to 9 runs past the table. The position here matches
    // the month's position in the combo.
    dialog->Months() = {{0, 0, 3}, {0, 2, 1}, {0, 1, 9}};
    const HWND months = ::GetDlgItem(dialog->m_hWnd, kOptionsMonths);
    for (const char* month : {"2007-03", "2007-04", "2007-05"})
        ::SendMessageA(months, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(month));
    ::SendMessageA(months, CB_SETCURSEL, 0, 0);
    // CB_SETCURSEL sends no selection notice to the parent, so the build button is what starts the
    // rows.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(kOptionsBuild, BN_CLICKED), 0);
    CFktListCtrl& list = dialog->List();
    // An assert, because the cell checks below need these rows to exist.
    ASSERT_EQ(list.GetItemCount(), 3);
    const auto cell = [&](int row, int column) { return std::string(list.GetItemText(row, column)); };
    EXPECT_EQ(cell(0, 0), "1.25");   // the standard sheet's first field: the bid
    EXPECT_EQ(cell(0, 1), "2.25");
    EXPECT_EQ(cell(0, 3), "1.25");
    EXPECT_EQ(cell(0, 4), "10");
    EXPECT_EQ(cell(0, 5), "1.50");
    EXPECT_EQ(cell(0, 6), "20");
    EXPECT_EQ(cell(0, 7), "20.00");
    EXPECT_EQ(cell(0, 14), "0.50");  // the put of the same strike on the right
    // The put side mirrors the call side: call column c has its put value in column 14 - c. Column
    // 1 pairs with 13, here 0.5 + 1.
    EXPECT_EQ(cell(0, 13), "1.50");
    EXPECT_EQ(cell(0, 11), "0.50");
    EXPECT_EQ(cell(0, 10), "10");
    EXPECT_EQ(cell(0, 9), "0.75");
    EXPECT_EQ(cell(0, 8), "20");
    EXPECT_EQ(cell(1, 7), "22.00");
    // Key 2 has no put, so the right half stays blank rather than showing zeros.
    EXPECT_EQ(cell(1, 14), "");
    EXPECT_EQ(cell(2, 7), "") << "a put writes no strike";
    EXPECT_EQ(cell(2, 11), "2.00");
    // An inverted range and one past the table build no rows.
    for (int month : {1, 2}) {
        ::SendMessageA(months, CB_SETCURSEL, month, 0);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(kOptionsBuild, BN_CLICKED), 0);
        // Three rows stood here from the first build, so zero also proves that a refused range
        // clears the old ones; the titles remain.
        EXPECT_EQ(list.GetItemCount(), 0) << month;
        EXPECT_EQ(Titles(list).size(), 15u);
    }
    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
}
