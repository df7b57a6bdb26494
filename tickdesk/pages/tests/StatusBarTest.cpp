// The status bar: ticker texts and colours, the breadth bars and their trend codes, the
// index file, the rotation and blinking, the double click's ticker, and the pushed answers
// (short, lying counts, other markets' codes).
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <random>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/frame/ConnectionState.h"
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/pages/StatusTickerTexts.h"
#include "tickdesk/pages/ZqStatusBarWnd.h"

namespace {

// The eight static entries are handed out in rotation, so a returned pointer is good until the
// eighth call after it, which clears and refills the same entry. The name is left empty after
// ClearFields, which is what makes the expected names below come out as the code.
StockEntry* MakeEntry(MarketType word, const char* code, int previousClose)
{
    static StockEntry entries[8];
    static int next = 0;
    StockEntry* e = &entries[next++ % 8];
    e->ClearFields();
    e->key = FixtureKey(word, code);
    e->previousClose = previousClose;
    return e;
}

TEST(StatusTickerTexts, SignsTurnoverUnitsAndForexDecimals)
{
    struct Case {
        MarketType word;
        int close, price, unit;
        float turnover;
        const char* price_text;
        const char* change;
        const char* turnover_text;
    };
    // Prices are divided by the unit: 2990000 / 1000 gives 2990.00, and against a close of 3000000
    // the change is -10.00. The sign stands before the price as well as before the change. The
    // same turnover is printed in two ways: word 0x1100 shows 123456789 / 1000000 as 123.46亿,
    // while 0x1101 shows 123456789 / 10000 as 12345.68万. The 0x8100 rows keep five significant
    // digits, from 1.2000 to 12000, and the change of 11999.999 rounds to +12000.00.
    const Case cases[] = {
        {0x1100, 3000000, 2990000, 1000, 123456789.0f, "-2990.00 ", "-10.00", " 123.46亿"},
        {0x1101, 3000000, 3000000, 1000, 123456789.0f, "=3000.00 ", "=0.00", " 12345.68万"},
        {0x4201, 3000, 3100, 1000, 123456789.0f, "+3.10 ", "+0.10", " "},
        {0x2100, 0, 3100, 1000, 10000.0f, "=3.10 ", "=0.00", " 1.00万"},  // no close: no change
        {0x8100, 10, 120000000, 10000, 0.0f, "+12000 ", "+12000.00", " "},
        {0x8100, 0, 12000000, 10000, 0.0f, "=1200.0 ", "=0.00", " "},
        {0x8100, 0, 1200000, 10000, 0.0f, "=120.00 ", "=0.00", " "},
        {0x8100, 0, 120000, 10000, 0.0f, "=12.000 ", "=0.00", " "},
        {0x8100, 0, 12000, 10000, 0.0f, "=1.2000 ", "=0.00", " "},
    };
    for (const Case& c : cases) {
        // A fresh record for each row, so a text left from the row before cannot satisfy a check.
        TickerTexts texts;
        FormatTickerTexts(*MakeEntry(c.word, "X1", c.close), c.price, c.turnover, c.unit, texts);
        EXPECT_EQ(texts.items[kItemPrice], CString(c.price_text)) << c.word << " " << c.price;
        EXPECT_EQ(texts.items[kItemChange], CString(c.change)) << c.word << " " << c.price;
        EXPECT_EQ(texts.items[kItemTurnover], CString(c.turnover_text)) << c.word;
        EXPECT_EQ(texts.items[kItemName], CString(" X1")) << "the code stands in for an empty name";
    }
}

TEST(StatusTickerTexts, PercentageNeedsAPreviousClose)
{
    TickerTexts texts;
    // (1900000 - 2000000) / 2000000 is -0.05, hence -5.00%.
    FormatTickerTexts(*MakeEntry(0x1100, "1A0001", 2000000), 1900000, 0.0f, 1000, texts);
    EXPECT_EQ(texts.items[kItemPercent], CString("-5.00%"));
    // The same record still holds "-5.00%" here, so the formatter has to empty the item when there
    // is no close and not merely skip it.
    FormatTickerTexts(*MakeEntry(0x1100, "1A0001", 0), 1900000, 0.0f, 1000, texts);
    EXPECT_TRUE(texts.items[kItemPercent].IsEmpty()) << "no division by a missing close";
}

TEST(StatusTickerTexts, TrendCodesOfTheSixCases)
{
    struct Case {
        int a, b, c, bPrev, cPrev, code;
    };
    // In the first three rows a is above b and the code follows b against its previous value: 3
    // after 2 gives 1, 3 after 4 gives 2, 3 after 3 gives 3. In the last three a is below b and c
    // decides: 7 after 9 gives 4, 7 after 5 gives 5, 7 after 7 gives 6.
    const Case cases[] = {
        {5, 3, 0, 2, 0, 1}, {5, 3, 0, 4, 0, 2}, {5, 3, 0, 3, 0, 3},
        {1, 3, 7, 0, 9, 4}, {1, 3, 7, 0, 5, 5}, {1, 3, 7, 0, 7, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BreadthTrendCode(c.a, c.b, c.c, c.bPrev, c.cPrev), c.code) << c.a << c.b << c.c << c.bPrev << c.cPrev;
    // The top bit marks a counter as unusable: 0x8005 counts 0, not 5, while 0x7FFF, the largest
    // value without that bit, passes unchanged.
    EXPECT_EQ(BreadthCount(0x8005), 0);
    EXPECT_EQ(BreadthCount(0x7FFF), 0x7FFF);
}

// A pushed answer (0x0A02) of entries {key, price, turnover, counters}.
struct AnswerEntry {
    MarketType word;
    const char* code;
    int32_t price;
    float turnover;
    // The six words lie in this order at bytes 20 to 31 of the entry, so reordering them changes
    // what the bar reads.
    uint16_t counters[6];  // rising, falling, a, b, c, total
};
// Builds a 20-byte header with the type at 0 and the entry count at 16, followed by 32 bytes per
// entry; two entries make 84 bytes. A statedCount of 0 or more replaces the true count without
// changing the bytes, which gives an answer that claims more or fewer entries than it carries.
std::vector<uint8_t> MakeAnswer(std::initializer_list<AnswerEntry> entries, int statedCount = -1)
{
    std::vector<uint8_t> packet(20 + 32 * entries.size(), 0);
    WriteU16(packet.data(), 0x0A02);
    WriteU16(packet.data() + 16, static_cast<uint16_t>(statedCount >= 0 ? statedCount : static_cast<int>(entries.size())));
    uint8_t* p = packet.data() + 20;
    for (const AnswerEntry& e : entries) {
        const StockKey key = FixtureKey(e.word, e.code);
        // Within an entry the key takes bytes 0 to 7, the price 8 to 11 and the turnover 16 to 19.
        // Bytes 12 to 15 are not written and stay 0 from the vector's fill.
        std::memcpy(p, &key, 8);
        WriteU32(p + 8, static_cast<uint32_t>(e.price));
        std::memcpy(p + 16, &e.turnover, 4);
        for (int k = 0; k < 6; ++k)
            WriteU16(p + 20 + 2 * k, e.counters[k]);
        p += 32;
    }
    return packet;
}

// One owner window serves the whole suite, while the application object, the markets and the bar
// are made anew for each test. The program folder is a temporary one, so the index file a test
// writes stays out of the others.
class StatusBarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ownerWnd = new CWnd;
        ownerWnd->CreateEx(0, nullptr, "status owner", WS_POPUP | WS_VISIBLE, 0, 0, 900, 40, NULL, NULL);
    }
    static void TearDownTestSuite()
    {
        ownerWnd->DestroyWindow();
        delete ownerWnd;
        ownerWnd = nullptr;
    }
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        GetPublicData()->LoadDefaults();
        RegisterFixtureMarkets();
        app = new CWinApp("status");
        // The profile name is a C heap string owned by the application object. The old one is
        // freed before it is replaced, and the new one comes from _strdup so that it can be
        // released in the same way.
        free(const_cast<char*>(app->m_pszProfileName));
        app->m_pszProfileName = _strdup(folder.File("Peltomark.ini").c_str());
    }
    void TearDown() override
    {
        // The bar goes first, while the application object and the markets it may use still exist.
        DestroyBar();
        delete app;
        FreeAllMarkets();
        SetModuleFolder("");
    }
    CZqStatusBarWnd* MakeBar()
    {
        bar = new CZqStatusBarWnd(1);
        // EXPECT and not ASSERT, because a fatal assertion cannot stand in a function that returns
        // a value.
        EXPECT_TRUE(bar->CreateBar(ownerWnd, CRect(0, 0, 900, 26), 1001));
        return bar;
    }
    void DestroyBar()
    {
        // Makes a second call harmless: tests that end the bar themselves are followed by
        // TearDown, which calls this again.
        if (bar == nullptr)
            return;
        // The window is destroyed before the object behind it is deleted, so messages sent during
        // the destruction still find a live object.
        if (bar->m_hWnd != NULL)
            bar->DestroyWindow();
        delete bar;
        bar = nullptr;
    }
    // The bar drawn into a 32-bit memory bitmap; its pixels as 0x00BBGGRR.
    std::vector<uint32_t> Paint(int width = 900, int height = 26)
    {
        BITMAPINFO info = {};
        // The negative height makes the bitmap top-down, so pixel (x, y) is at y * width + x. With
        // a positive height the rows would come bottom first and the area counts would look at the
        // wrong ones.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HDC screen = ::GetDC(NULL);
        HDC memory = ::CreateCompatibleDC(screen);
        HBITMAP dib = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, NULL, 0);
        HGDIOBJ old = ::SelectObject(memory, dib);
        CDC dc;
        dc.Attach(memory);
        // Drawing also lays the bar out: the ticker edges and the number of drawn items that tests
        // read belong to the last paint. A test that changes settings or texts has to paint again
        // before asking for them.
        bar->DrawBar(&dc);
        // The handle is taken back before the CDC goes out of scope; otherwise its destructor
        // would delete the memory context that DeleteDC releases below.
        dc.Detach();
        ::GdiFlush();
        // The pixels are copied here because the bits belong to the bitmap and vanish with
        // DeleteObject. The flush before it matters too, since GDI may hold drawing back in a
        // batch.
        std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + width * height);
        ::SelectObject(memory, old);
        ::DeleteObject(dib);
        ::DeleteDC(memory);
        ::ReleaseDC(NULL, screen);
        // Swaps red and blue so that the tests can compare with COLORREF values: a red pixel
        // 0x00FF0000 becomes 0x000000FF.
        for (uint32_t& p : pixels)  // DIB pixels are 0x00RRGGBB
            p = ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
        return pixels;
    }
    // Counts exact matches only, so pixels blended at the edge of a letter do not count. Right and
    // bottom edges are exclusive, as in a Windows rectangle.
    static int CountColour(const std::vector<uint32_t>& pixels, int width, const CRect& area, uint32_t colour)
    {
        int n = 0;
        // The area is clipped to the picture. The 26 is Paint's default height, so the pixels
        // passed in must have at least that many rows.
        for (int y = std::max(0, static_cast<int>(area.top)); y < area.bottom && y < 26; ++y)
            for (int x = std::max(0, static_cast<int>(area.left)); x < area.right && x < width; ++x)
                n += pixels[static_cast<size_t>(y * width + x)] == colour;
        return n;
    }
    // Returns one static buffer of 24 bytes with the price in the first four and zeros behind it.
    // The next call overwrites it, so the pointer is only for immediate use.
    uint8_t* Values(int32_t price)
    {
        static uint8_t values[24];
        std::memset(values, 0, sizeof values);
        std::memcpy(values, &price, 4);
        return values;
    }

    MarketTempFolder folder;
    CWinApp* app = nullptr;
    CZqStatusBarWnd* bar = nullptr;
    static CWnd* ownerWnd;
};
CWnd* StatusBarTest::ownerWnd = nullptr;

TEST_F(StatusBarTest, DefaultsFillPageZeroAndFeedThePushRequests)
{
    MakeBar();
    std::vector<StockKey> keys;
    // Four, although 2A01 fills two slots: a stock listed twice is collected twice. The order is
    // that of the slots on page 0.
    ASSERT_EQ(CZqStatusBarWnd::CollectIndexStocks(keys), 4);
    const StockKey expected[] = {FixtureKey(0x1100, "1A0001"), FixtureKey(0x1200, "2A01"), FixtureKey(0x1100, "1B0007"),
                                 FixtureKey(0x1200, "2A01")};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(IsSameStock(keys[static_cast<size_t>(i)], expected[i])) << i;
    std::vector<uint8_t*> requests;
    std::vector<uint16_t> lengths;
    // The builder finds the bar without being given it, as the bar offers its stocks to the road
    // while it lives.
    ASSERT_GT(BuildPushRequests(requests, lengths), 0) << "the road asks the status bar";
    int stocks = 0;
    for (size_t i = 0; i < requests.size(); ++i) {
        // The stocks are summed over the requests from the count at byte 16, so the check holds
        // however the keys are spread over packets. The buffers come from new[] and belong to the
        // caller.
        stocks += ReadI16(requests[i] + 16);
        delete[] requests[i];
    }
    EXPECT_EQ(stocks, 4);
    DestroyBar();
    requests.clear();
    lengths.clear();
    EXPECT_EQ(BuildPushRequests(requests, lengths), 0) << "no provider once the bar is gone";
}

TEST_F(StatusBarTest, TransferStateComesFromTheConnection)
{
    MakeBar();
    // A new bar reports -1 until a connection state arrives, which keeps "not known yet" apart
    // from a real 0.
    EXPECT_EQ(bar->GetTransferState(), -1.0f);
    SetConnectionState(0.5f);
    EXPECT_EQ(bar->GetTransferState(), 0.5f);
    SetConnectionState(0.0f);
    EXPECT_EQ(bar->GetTransferState(), 0.0f);
    DestroyBar();
    SetConnectionState(0.25f);  // no bar: nothing to reach
    // The connection state is shared by the whole program and not held by the fixture, so it is
    // put back for the tests that follow.
    ResetConnectionState();
}

TEST_F(StatusBarTest, HiddenThirdAndFourthTickersLeaveTwoDrawn)
{
    MakeBar();
    bar->GetSettings().FillDefaultsWhenEmpty();
    // All four tickers get a stock, so the number drawn depends on the two flags alone.
    for (int t = 0; t < 4; ++t)
        bar->GetSettings().slots[0][t].entry.key = FixtureKey(0x1100, "1A0001");
    // The slots were changed directly, so the items built from them have to be rebuilt.
    bar->RebuildIndexItems();
    struct Case {
        uint8_t third, fourth;
        int drawn;
    };
    // A ticker draws four items, so two tickers give 8, three 12 and four 16. The last case shows
    // that the fourth flag has no effect without the third: 0 and 1 still gives 8.
    for (const Case& c : {Case{0, 0, 8}, Case{1, 0, 12}, Case{1, 1, 16}, Case{0, 1, 8}}) {
        bar->GetSettings().showThird = c.third;
        bar->GetSettings().showFourth = c.fourth;
        Paint();
        EXPECT_EQ(bar->GetDrawnItemCount(), c.drawn) << int(c.third) << int(c.fourth);
        EXPECT_GT(bar->GetTickerEdge(1), bar->GetTickerEdge(0));
        if (c.drawn == 8)
            EXPECT_EQ(bar->GetTickerEdge(2), 0) << "ticker 3 never reached";
    }
}

TEST_F(StatusBarTest, FallingIndexIsGreenUnchangedIsNeither)
{
    MakeBar();
    bar->GetSettings().FillDefaultsWhenEmpty();
    const StockKey sh = FixtureKey(0x1100, "1A0001");
    bar->UpdateIndexItem(&sh, Values(2990000));  // close 3000000 in the fixture
    EXPECT_EQ(bar->GetItem(1).text, CString("-2990.00 "));
    EXPECT_EQ(bar->GetItem(0).text, CString(" 上证指数"));
    std::vector<uint32_t> pixels = Paint();
    CRect first = bar->GetTickerArea();
    // Narrowed to ticker 1, so the colours of its neighbours cannot enter the count.
    first.right = bar->GetTickerEdge(0);
    EXPECT_GT(CountColour(pixels, 900, first, 0x008000), 0) << "the falling price and change in green";
    EXPECT_EQ(CountColour(pixels, 900, first, 0x0000FF), 0);

    // A price equal to the close takes the sign "=" and must leave both the rising and the falling
    // colour unused.
    bar->UpdateIndexItem(&sh, Values(3000000));
    EXPECT_EQ(bar->GetItem(1).text, CString("=3000.00 "));
    EXPECT_EQ(bar->GetItem(2).text, CString("=0.00"));
    pixels = Paint();
    // The texts have changed width, so the edge is read again after the new paint.
    first.right = bar->GetTickerEdge(0);
    EXPECT_EQ(CountColour(pixels, 900, first, 0x008000), 0);
    EXPECT_EQ(CountColour(pixels, 900, first, 0x0000FF), 0);

    bar->UpdateIndexItem(&sh, Values(3100000));
    pixels = Paint();
    EXPECT_GT(CountColour(pixels, 900, first, 0x0000FF), 0) << "a rise in red";
}

TEST_F(StatusBarTest, BothSlotsOfAStockOnThePageShowIt)
{
    MakeBar();
    bar->GetSettings().FillDefaultsWhenEmpty();
    const StockKey sz = FixtureKey(0x1200, "2A01");
    bar->UpdateIndexItem(&sz, Values(11000000));
    // A ticker owns five items, with the price at offset 1: ticker 2 has it at 5 + 1 = 6 and
    // ticker 4 at 15 + 1 = 16. One update has to reach both, so the search may not stop at the
    // first slot that matches.
    EXPECT_EQ(bar->GetItem(6).text, CString("=11000.00 ")) << "ticker 2 (no previous close)";
    EXPECT_EQ(bar->GetItem(16).text, CString("=11000.00 ")) << "ticker 4 holds the same index";
    const StockKey unknown = FixtureKey(0x1101, "600000");
    bar->UpdateIndexItem(&unknown, Values(100));
    // Ticker 1 has had no update in this test, so the placeholder must still be there.
    EXPECT_EQ(bar->GetItem(1).text, CString(TickerPlaceholder(kItemPrice))) << "a stock on no slot is ignored";
}

TEST_F(StatusBarTest, BreadthTakesOnlyTheFullKeysOfBothMarkets)
{
    MakeBar();
    const auto answer = MakeAnswer({{0x1100, "1A0001", 1, 0, {300, 200, 5, 3, 0, 800}},
                                    {0x1200, "2A01", 1, 0, {100, 150, 1, 3, 7, 400}}});
    bar->UpdateBreadth(answer.data(), static_cast<int>(answer.size()));
    EXPECT_EQ(bar->GetBreadth(0).rising, 300);
    EXPECT_EQ(bar->GetBreadth(0).total, 800);
    EXPECT_EQ(bar->GetBreadth(1).falling, 150);
    // Place 7 is the newest. Shanghai's 5, 3, 0 is judged by b, which rises from 0 to 3 and gives
    // 1; Shenzhen's 1, 3, 7 is judged by c, which rises from 0 to 7 and gives 5.
    EXPECT_EQ(bar->GetBreadth(0).trend[7], 1);
    EXPECT_EQ(bar->GetBreadth(1).trend[7], 5);
    // The 3 is what place 7 held before the answer, moved down by one.
    EXPECT_EQ(bar->GetBreadth(1).trend[6], 3) << "the history shifts";

    // Shenzhen's code on another market never moves the bars.
    const auto other = MakeAnswer({{0x1100, "1A0001", 1, 0, {10, 20, 9, 9, 9, 40}},
                                   {0x4200, "2A01", 1, 0, {10, 20, 9, 9, 9, 40}}});
    bar->UpdateBreadth(other.data(), static_cast<int>(other.size()));
    // Shanghai's own entry was valid, yet it is not taken: both markets must be found before
    // either is changed.
    EXPECT_EQ(bar->GetBreadth(0).rising, 300);
    EXPECT_EQ(bar->GetBreadth(1).total, 400);

    // A count beyond the bytes received reads only the entries there are.
    auto lying = MakeAnswer({{0x1100, "1A0001", 1, 0, {1, 1, 2, 2, 2, 9}}}, 2000);
    // The answer has 52 bytes, room for (52 - 20) / 32 = 1 entry, whatever the 2000 in the header
    // says.
    bar->UpdateBreadth(lying.data(), static_cast<int>(lying.size()));
    EXPECT_EQ(bar->GetBreadth(0).total, 800) << "Shenzhen is missing: nothing changes";
    auto negative = MakeAnswer({{0x1100, "1A0001", 1, 0, {1, 1, 2, 2, 2, 9}}, {0x1200, "2A01", 1, 0, {1, 1, 2, 2, 2, 9}}});
    // 0xFFFF reads as -1 in a signed 16-bit count. Both entries are complete, so only the count
    // can be the reason for leaving the bars alone.
    WriteU16(negative.data() + 16, 0xFFFF);
    bar->UpdateBreadth(negative.data(), static_cast<int>(negative.size()));
    EXPECT_EQ(bar->GetBreadth(0).total, 800) << "a negative count is refused";
}

TEST_F(StatusBarTest, BreadthPartsSkipFlaggedCountersAndEmptyTotals)
{
    MakeBar();
    // The first paint lays out the breadth area that the next line reads.
    Paint();
    const CRect area = bar->GetBreadthArea();
    ASSERT_FALSE(area.IsRectEmpty());
    // Shanghai's rising count has the top bit set and must count 0, not 16, with 100 of 100
    // falling. Shenzhen has counts but a total of 0, which must not become a divisor.
    const auto answer = MakeAnswer({{0x1100, "1A0001", 1, 0, {0x8010, 100, 1, 1, 1, 100}},
                                    {0x1200, "2A01", 1, 0, {50, 50, 1, 1, 1, 0}}});
    bar->UpdateBreadth(answer.data(), static_cast<int>(answer.size()));
    const std::vector<uint32_t> pixels = Paint();
    // Only the top five rows are looked at, which is where the bars are expected. Their green,
    // 0x00FF00, is not the 0x008000 of the falling ticker texts.
    CRect bars(area.left, area.top, area.right, area.top + 5);
    EXPECT_EQ(CountColour(pixels, 900, bars, 0x0000FF), 0) << "a flagged rising count counts 0; total 0 draws none";
    EXPECT_GT(CountColour(pixels, 900, bars, 0x00FF00), 0) << "Shanghai all falling";
}

TEST_F(StatusBarTest, RotationAndBlinkingAreApart)
{
    MakeBar();
    EXPECT_TRUE(bar->IsRotating()) << "5000 ms by default";
    // Windows gives the same number for the same string throughout a session, so registering the
    // name here yields the message the bar listens to. A wParam of 0 starts the blinking and 1
    // stops it.
    const UINT compileData = ::RegisterWindowMessageA("Compile Data");
    bar->SendMessage(compileData, 0, 0);
    EXPECT_TRUE(bar->IsBlinking());
    bar->SendMessage(compileData, 1, 0);
    EXPECT_FALSE(bar->IsBlinking());
    EXPECT_TRUE(bar->IsRotating()) << "stopping the blinking leaves the rotation";

    bar->GetSettings().FillDefaultsWhenEmpty();
    // Pages 1 and 4 get a single stock each, on page 4 in the last slot, so a page counts as
    // filled whichever slot is used.
    bar->GetSettings().slots[1][0].entry.key = FixtureKey(0x1100, "1A0002");
    bar->GetSettings().slots[4][3].entry.key = FixtureKey(0x1100, "1A0001");
    // The tick is called directly, so the test need not wait for the timer.
    bar->OnRotationTick();
    EXPECT_EQ(bar->GetSettings().currentPage, 1u);
    EXPECT_EQ(bar->GetItem(0).text, CString(" A股指数"));
    bar->OnRotationTick();
    EXPECT_EQ(bar->GetSettings().currentPage, 4u) << "pages without a stock are passed over";
    bar->OnRotationTick();
    EXPECT_EQ(bar->GetSettings().currentPage, 0u) << "wraps to 0";

    bar->ApplyIndexSettings(0, 0, 0);
    EXPECT_FALSE(bar->IsRotating());
    EXPECT_EQ(bar->GetSettings().currentPage, 0u) << "interval 0 keeps page 0";
    bar->ApplyIndexSettings(3, 0, 0);
    EXPECT_TRUE(bar->IsRotating());
    // Page 1 still has its stock, so an ordinary tick from page 0 would go there. After new
    // settings the first tick has to show page 0 instead of stepping on.
    bar->OnRotationTick();
    EXPECT_EQ(bar->GetSettings().currentPage, 0u) << "the next tick after the dialog shows page 0";
}

TEST_F(StatusBarTest, DoubleClickPicksTheTickerOfItsRange)
{
    MakeBar();
    IndexBarSettings& settings = bar->GetSettings();
    settings.FillDefaultsWhenEmpty();
    // With both flags set all four tickers are drawn and have a range to click in.
    settings.showThird = settings.showFourth = 1;
    // Ticker 3 is emptied but still drawn, which separates "the click hit a ticker" from "the
    // ticker has a stock".
    settings.slots[0][2].Clear();
    Paint();
    const CRect area = bar->GetTickerArea();
    StockKey key;
    EXPECT_EQ(bar->PickTicker(area.left + 1), 0);
    ASSERT_TRUE(bar->GetTickerStock(bar->PickTicker(area.left + 1), key));
    EXPECT_TRUE(IsSameStock(key, FixtureKey(0x1100, "1A0001")));
    // Edges are right-hand limits: one pixel past the edge of ticker 0 already belongs to ticker
    // 1.
    const int between = bar->GetTickerEdge(0) + 1;
    EXPECT_EQ(bar->PickTicker(between), 1);
    ASSERT_TRUE(bar->GetTickerStock(1, key));
    EXPECT_TRUE(IsSameStock(key, FixtureKey(0x1200, "2A01")));
    EXPECT_EQ(bar->PickTicker(bar->GetTickerEdge(1) + 1), 2);
    EXPECT_FALSE(bar->GetTickerStock(2, key)) << "an empty ticker opens nothing";
    EXPECT_EQ(bar->PickTicker(area.left - 1), -1);

    // A ticker empty on the page shown opens the one of the nearest earlier page.
    settings.currentPage = 2;
    // Ticker 0 is empty on pages 2 and 1 alike, so the search has to go back two pages, to page 0.
    EXPECT_TRUE(bar->GetTickerStock(0, key));
    EXPECT_TRUE(IsSameStock(key, FixtureKey(0x1100, "1A0001")));
}

TEST_F(StatusBarTest, IndexFileRoundTripAndBrokenFileSetAside)
{
    const CString path = GetFolderPath(kFileUserDefineIndex);
    {
        // The saved record lives in its own block and a second one is loaded, so the values
        // compared below can only have come from the file.
        IndexBarSettings settings;
        settings.rotationMs = 7000;
        settings.showThird = 1;
        settings.slots[3][2].entry.key = FixtureKey(0x1100, "1A0002");
        std::strcpy(settings.slots[3][2].entry.name, "A股指数");
        settings.slots[3][2].entry.previousClose = 1234;
        ASSERT_TRUE(settings.Save(path));
    }
    IndexBarSettings loaded;
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_EQ(loaded.rotationMs, 7000);
    EXPECT_EQ(loaded.showThird, 1);
    EXPECT_EQ(loaded.showFourth, 0);
    EXPECT_TRUE(IsSameStock(loaded.slots[3][2].entry.key, FixtureKey(0x1100, "1A0002")));
    EXPECT_EQ(loaded.slots[3][2].entry.GetName(), CString("A股指数"));
    EXPECT_EQ(loaded.slots[3][2].entry.previousClose, 1234);
    // Slots that were empty when saved stay empty: loading does not fill in the default stocks.
    EXPECT_FALSE(loaded.slots[0][0].IsSet());

    // Cut short: the file goes aside, the record keeps its defaults.
    HANDLE h = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // The file is opened without sharing, so the handle has to be closed before Load can open it
    // or move it. It is cut to 40 bytes.
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ::SetFilePointer(h, 40, nullptr, FILE_BEGIN);
    ::SetEndOfFile(h);
    ::CloseHandle(h);
    IndexBarSettings fresh;
    EXPECT_FALSE(fresh.Load(path));
    EXPECT_EQ(fresh.rotationMs, kDefaultRotationMs);
    EXPECT_FALSE(fresh.slots[0][0].IsSet());
    // The broken file is renamed with ".bad" added, so its bytes are kept and the next load does
    // not meet it again.
    EXPECT_TRUE(MarketTempFolder::Exists(std::string(path) + ".bad"));
    EXPECT_FALSE(MarketTempFolder::Exists(std::string(path)));
}

// Mutated index files and pushed answers: nothing crashes or reads past its bytes; a file
// that loads leaves a whole record, one that does not leaves the defaults.
TEST_F(StatusBarTest, MutatedFilesAndAnswersAreReadInBounds)
{
    const CString path = GetFolderPath(kFileUserDefineIndex);
    IndexBarSettings good;
    good.FillDefaultsWhenEmpty();
    ASSERT_TRUE(good.Save(path));
    std::vector<uint8_t> original;
    {
        HANDLE h = ::CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        original.resize(::GetFileSize(h, nullptr));
        DWORD read = 0;
        ::ReadFile(h, original.data(), static_cast<DWORD>(original.size()), &read, nullptr);
        ::CloseHandle(h);
    }
    // A fixed seed gives the same edits on each run, so a failing round number can be repeated.
    std::mt19937 random(1017);
    for (int round = 0; round < 600; ++round) {
        std::vector<uint8_t> bytes = original;
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits; ++e)
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        // About one round in three is also cut, to anything from 0 bytes to one less than the
        // whole.
        if (random() % 3 == 0)
            bytes.resize(random() % bytes.size());
        // CREATE_ALWAYS serves two cases: a failed load may have moved the file away, and a longer
        // file from the round before must not leave its tail behind.
        HANDLE h = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        ::CloseHandle(h);
        IndexBarSettings settings;
        // An edit may still leave a loadable file, so success is not an error. Only a refused file
        // is checked, and it must leave the default interval.
        if (!settings.Load(path))
            EXPECT_EQ(settings.rotationMs, kDefaultRotationMs) << round;
    }

    MakeBar();
    bar->GetSettings().FillDefaultsWhenEmpty();
    const auto base = MakeAnswer({{0x1100, "1A0001", 2990000, 5.0f, {1, 2, 3, 4, 5, 6}},
                                  {0x1200, "2A01", 11000000, 5.0f, {6, 5, 4, 3, 2, 20}}});
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = base;
        const int edits = static_cast<int>(random() % 8);
        for (int e = 0; e < edits; ++e)
            bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        // The length runs from 0 to the full 84 bytes, so empty answers and uncut ones both occur.
        bytes.resize(random() % (bytes.size() + 1));
        // Exactly the bytes received, on the heap, so that a read past them is caught.
        std::vector<uint8_t> exact(bytes);
        // Held by value, since the walk may change the bar's own record.
        const BreadthMarket before = bar->GetBreadth(0);
        // An empty vector need not return a null pointer from data(), so null is passed explicitly
        // to cover that case as well.
        WalkPushedIndexAnswer(exact.empty() ? nullptr : exact.data(), static_cast<int>(exact.size()));
        // 20 + 64 is the header and two entries. An answer of 83 bytes has only one whole entry,
        // so one market is missing and the counts may not move.
        if (exact.size() < 20 + 64) {
            EXPECT_EQ(bar->GetBreadth(0).total, before.total) << "a short answer lacks one market: " << round;
        }
    }
}

}  // namespace

namespace {

// The index tickers drawn into another window's band: inside the rectangle only, in the
// rising and falling colours, and the bar's own layout as it was.
TEST_F(StatusBarTest, IndexStripDrawsIntoAGivenRectangleOnly)
{
    MakeBar();
    bar->GetSettings().FillDefaultsWhenEmpty();
    const StockKey sh = FixtureKey(0x1100, "1A0001");
    bar->UpdateIndexItem(&sh, Values(2990000));
    // Gives the bar a layout of its own to compare with after the strip is drawn.
    Paint();
    const int edge = bar->GetTickerEdge(3);
    const CRect area = bar->GetTickerArea();
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 400, -40, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC screen = ::GetDC(NULL);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP dib = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ old = ::SelectObject(memory, dib);
    // The band leaves a margin of at least ten pixels on all sides of the 400 by 40 bitmap, so
    // drawing that spills over lands on pixels the test counts.
    const RECT band = {10, 10, 300, 30};
    bar->DrawIndexStrip(memory, band, 1);
    ::GdiFlush();
    const auto* pixels = static_cast<const uint32_t*>(bits);
    int inside = 0, outside = 0, green = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 400; ++x) {
            // The top byte is no part of the colour and is masked off, so it cannot make a black
            // pixel count as drawn.
            const uint32_t p = pixels[y * 400 + x] & 0xFFFFFF;
            const bool in = x >= band.left && x < band.right && y >= band.top && y < band.bottom;
            (in ? inside : outside) += p != 0 ? 1 : 0;
            green += in && p == 0x008000 ? 1 : 0;  // DIB order 0x00RRGGBB: green is the same
        }
    ::SelectObject(memory, old);
    ::DeleteObject(dib);
    ::DeleteDC(memory);
    ::ReleaseDC(NULL, screen);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(green, 0) << "the falling index in the bar's falling colour";
    // Double clicks are resolved by these edges, so drawing elsewhere must not replace them with
    // the strip's positions.
    EXPECT_EQ(bar->GetTickerEdge(3), edge);
    EXPECT_EQ(bar->GetTickerArea(), area);
}

}  // namespace
