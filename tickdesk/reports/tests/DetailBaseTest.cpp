// The detail tables' base rules: sections in the page frame, the rows of a page refill, the
// stock bound once, Escape.
#include <gtest/gtest.h>
#include <vector>
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/reports/DetailEscape.h"
#include "tickdesk/reports/DetailPaging.h"
#include "tickdesk/reports/DetailSections.h"
#include "tickdesk/reports/DetailStockBinding.h"

namespace {

// Checks four rules of the detail tables: how many sections suit a page frame, which grid rows a
// page refill covers, what Escape does, and how a stock is bound. The section and paging tests
// pass plain numbers and compare results. The Escape test uses a hidden window that counts
// WM_MDINEXT, and the stock test registers fixture markets and frees them at the end.
TEST(DetailSectionsRule, PageTypeLayoutAndDisplayBits)
{
    // Each row changes one fact of the frame, so a failure points to one rule. The last number
    // holds display bits: 0x80 or 0x04 alone keeps two sections, while 0x7B, which is every other
    // bit of the low byte, falls back to one.
    struct Case {
        const char* what;
        int configured;
        DetailFrameFacts frame;
        int expected;
    } cases[] = {
        {"no frame", 2, {false, 100, false, false, 0}, 1},
        {"one configured", 1, {true, 100, false, false, 0}, 1},
        {"plain page", 2, {true, 100, false, false, 0}, 2},
        {"split frame", 2, {true, 100, true, false, 0}, 1},
        {"split frame, page 30066", 2, {true, 30066, true, false, 0}, 2},
        {"split frame, page -1", 2, {true, -1, true, false, 0}, 2},
        {"26043 layout 0", 2, {true, kDetailPageType, false, false, 0}, 1},
        {"26043 layout 21", 2, {true, kDetailPageType, false, false, 0}, 1},
        {"26043 layout 5", 2, {true, kDetailPageType, false, true, 0}, 2},
        {"26043 bit 0x80", 2, {true, kDetailPageType, false, false, 0x80}, 2},
        {"26043 bit 0x04", 2, {true, kDetailPageType, false, false, 0x04}, 2},
        {"26043 other bits", 2, {true, kDetailPageType, false, false, 0x7B}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ChooseDetailSectionCount(c.configured, c.frame)) << c.what;
}

TEST(DetailPagingRule, ARefillPastTheLastRecordFillsExistingRecordsOnly)
{
    // A page of 2 sections x 5 rows showing data rows 11..20 of 15 records (one heading row).
    const auto slots = DetailPaging::PlanRefill(11, 20, 1, 2, 5);
    // Fatal on purpose, because front() and back() below are undefined on an empty vector.
    ASSERT_EQ(10u, slots.size());
    EXPECT_EQ(1, slots.front().gridRow);
    EXPECT_EQ(11, slots.front().dataRow);
    EXPECT_EQ(10, slots.back().gridRow);
    int filled = 0;
    for (const DetailRowSlot& slot : slots)
        if (DetailPaging::RecordIndex(slot.dataRow, 1, 15) >= 0)
            ++filled;
    EXPECT_EQ(5, filled);  // records 10..14; rows for data rows 16..20 stay cleared
    // A record index is the data row less the heading rows: 15 - 1 = 14 is the last of 15 records,
    // and 16 - 1 = 15 is already past the end.
    EXPECT_EQ(14, DetailPaging::RecordIndex(15, 1, 15));
    EXPECT_EQ(-1, DetailPaging::RecordIndex(16, 1, 15));
    EXPECT_EQ(-1, DetailPaging::RecordIndex(0, 1, 15));
    // The page holds at most sections x rows; a bad range fills nothing.
    EXPECT_EQ(6u, DetailPaging::PlanRefill(1, 100, 1, 2, 3).size());
    EXPECT_TRUE(DetailPaging::PlanRefill(5, 4, 1, 2, 3).empty());
    EXPECT_TRUE(DetailPaging::PlanRefill(-1, 4, 1, 2, 3).empty());
    // The smallest int must be turned down before the heading row is subtracted, since that
    // subtraction would overflow.
    EXPECT_EQ(-1, DetailPaging::RecordIndex(-2147483647 - 1, 1, 15));
}

// A window procedure is a plain function pointer and can't capture a test's local, so the count
// lives outside the test. Nothing resets it.
int g_mdiNexts = 0;

struct Client {
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_MDINEXT)
            ++g_mdiNexts;
        // WM_MDINEXT is counted and still passed on. WM_NCCREATE has to reach the default
        // procedure too, or the window would not be created.
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    }
};

TEST(DetailEscapeRule, ASortIsClearedFirstThenTheNextPageWindowIsActivated)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &Client::Proc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZqReportsMdiClientStandIn";
    ::RegisterClassA(&wc);
    HWND client = ::CreateWindowExA(0, wc.lpszClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                    wc.hInstance, nullptr);
    ASSERT_NE(nullptr, client);
    bool sorted = true;
    int resumed = 0;
    // Returns whether there was a sort to clear: true on the first call, false from then on. That
    // answer decides which of the two Escape steps runs.
    auto clearSort = [&]() {
        const bool was = sorted;
        sorted = false;
        return was;
    };
    auto resume = [&]() { ++resumed; };
    EXPECT_TRUE(HandleDetailEscape(clearSort, client, resume));
    EXPECT_FALSE(sorted);
    EXPECT_EQ(0, g_mdiNexts);
    EXPECT_EQ(0, resumed);
    EXPECT_TRUE(HandleDetailEscape(clearSort, client, resume));
    // The test runs no message loop between the call and this check, so the count shows that the
    // message was sent directly and not left in a queue.
    EXPECT_EQ(1, g_mdiNexts);
    EXPECT_EQ(1, resumed);
    ::DestroyWindow(client);
}

StockKey Key(MarketType type, const char* code)
{
    StockKey key;
    key.type = type;
    key.SetCode(code);
    return key;
}

TEST(DetailStockRule, TheFirstFoundStockStaysAndAnUnknownKeyBindsNothing)
{
    RegisterFixtureMarkets();
    {
        // The inner scope destroys the binding before the markets are freed.
        DetailStockBinding binding;
        EXPECT_FALSE(binding.BindOnce(Key(0x1101, "699999")));
        EXPECT_EQ(nullptr, binding.Get());
        // The code alone is not the stock: 600000 is listed in 0x1101, not in 0x1201.
        EXPECT_FALSE(binding.BindOnce(Key(0x1201, "600000")));
        // The two failed tries above don't use up the single binding; the first key that is found
        // still takes it.
        ASSERT_TRUE(binding.BindOnce(Key(0x1101, "600000")));
        EXPECT_EQ("浦发银行", std::string(binding.Get()->GetName()));
        EXPECT_EQ(10000, binding.Get()->previousClose);
        // A copy: the table's stock outlives changes of the stock tables.
        EXPECT_NE(FindStock(&binding.Get()->key, false), binding.Get());
        // True here means that a stock is bound, not that this key was taken: 600000 stays.
        EXPECT_TRUE(binding.BindOnce(Key(0x1101, "600001")));
        EXPECT_EQ("600000", std::string(binding.Get()->GetCode()));
    }
    FreeAllMarkets();
}

}  // namespace
