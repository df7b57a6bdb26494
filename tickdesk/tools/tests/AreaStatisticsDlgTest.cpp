// The interval statistics as real windows: the K-line variant's figures, pickers and stage
// ranking, the tick variant's request, answers, big-order list and threshold, and what the
// paint puts on the screen (the texts in their places, the pie's slices, the legend).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cmath>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>
#include "chartlib/objects/FigurePorts.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/tools/AreaStatisticsDlg.h"
#include "tickdesk/tools/AreaTickExchange.h"
#include "tickdesk/tools/PieLayout.h"
#include "tickdesk/tools/tests/ModalDriver.h"
#include "tickdesk/tools/tests/ToolFrameStandIn.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

// Hands the dialog a fixed list of bars without a chart behind it. The pointer from GetBars leads
// into the vector, so bars must not change size while a dialog reads it; an empty set gives null
// with a count of 0.
class BarSet : public FigureDataSet {
public:
    int GetBarCount() const override { return static_cast<int>(bars.size()); }
    BarRecord* GetBars() const override { return bars.empty() ? nullptr : const_cast<BarRecord*>(bars.data()); }
    FigureHostPane* GetHostPane() const override { return nullptr; }
    std::vector<BarRecord> bars;
};

// Prices are in thousandths of a yuan, so 10200 is 10.20; fields not named here stay zero.
BarRecord Bar(int32_t date, int open, int high, int low, int close, int32_t amount, uint32_t volume)
{
    BarRecord bar{};
    bar.date = date;
    bar.open = open;
    bar.high = high;
    bar.low = low;
    bar.close = close;
    bar.amount = amount;
    bar.volume = volume;
    return bar;
}

// The sell price is set 10 above the trade, so the side follows from the buy price alone: price
// 10050 with bid 10040 counts as a sell, price 10100 with bid 10100 as a buy. total is a running
// sum, not the tick's own volume.
TickRecord Tick(int16_t minute, int price, uint32_t total, int bid)
{
    TickRecord tick{};
    tick.minute = minute;
    tick.price = price;
    tick.total = total;
    tick.bid = bid;
    tick.ask = price + 10;
    return tick;
}

// A white 32-bit picture that a paint draws into, read back pixel by pixel.
class MemoryPicture {
public:
    MemoryPicture(int width, int height) : width(width), height(height)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height makes the rows run from the top down, so pixel (x, y) lies at y *
        // width + x, the index At uses. Rows of 32-bit pixels need no padding.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc = ::CreateCompatibleDC(NULL);
        bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), NULL, 0);
        // A bitmap should not be deleted while it is selected into a device context, so the old
        // object is kept for the destructor to put back first.
        old = ::SelectObject(dc, bitmap);
        RECT all{0, 0, width, height};
        ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    }
    ~MemoryPicture()
    {
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
    }
    // GDI may hold drawing calls back in a batch, so the flush comes before the memory is read.
    // The section keeps a pixel as 0xRRGGBB while COLORREF is 0xBBGGRR, hence the swap: 0xFF0000
    // in memory is red and comes back as 0x0000FF. The coordinates are used as given and must lie
    // inside the picture.
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        const uint32_t p = bits[static_cast<size_t>(y) * width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // Columns of the rectangle that hold a pixel other than white; -1 when none.
    int LastInkColumn(const RECT& r) const
    {
        // Scanning starts at the right edge, so the first hit is the rightmost drawn column. The
        // right and bottom of the rectangle are exclusive, as in GDI.
        for (int x = r.right - 1; x >= r.left; --x)
            for (int y = r.top; y < r.bottom; ++y)
                if (At(x, y) != kWhite)
                    return x;
        return -1;
    }
    int Count(COLORREF colour) const
    {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += At(x, y) == colour ? 1 : 0;
        return n;
    }
    int width, height;
    HDC dc = NULL;
    HBITMAP bitmap = NULL;
    HGDIOBJ old = NULL;
    uint32_t* bits = nullptr;
};

// Maps both corners to the dialog's client coordinates, the ones PaintStatistics draws in, so the
// rectangle can be looked up directly in a MemoryPicture of the paint.
RECT RectIn(HWND dialog, int id)
{
    RECT rect{};
    const HWND control = ::GetDlgItem(dialog, id);
    ::GetClientRect(control, &rect);
    ::MapWindowPoints(control, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Pixels of a control's place on the dialog's screen unlike its top left one: none when the
// dialog's own erase wiped the control.
int ScreenInk(HWND dialog, int id)
{
    const RECT rect = RectIn(dialog, id);
    const HDC dc = ::GetDC(dialog);
    // The corner stands for the background. When the whole place is clipped away GetPixel gives
    // CLR_INVALID for the corner and the rest alike, and the count is 0.
    const COLORREF corner = ::GetPixel(dc, rect.left, rect.top);
    int ink = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            ink += ::GetPixel(dc, x, y) != corner ? 1 : 0;
    ::ReleaseDC(dialog, dc);
    return ink;
}

std::string Text(HWND window, int id)
{
    char text[256] = {};
    ::GetDlgItemTextA(window, id, text, sizeof text);
    return text;
}

std::string Caption(HWND window)
{
    char text[256] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

// Sets the picker and then sends the dialog the change notification itself, so the dialog's
// handler runs as for a date chosen by hand. Both are sent, not posted: the handler has finished
// on return, and PickerDate reads the date it left. 20231201 splits into year 2023, month 12 and
// day 1.
void SetPickerDate(HWND dialog, int id, int yyyymmdd)
{
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(yyyymmdd / 10000);
    time.wMonth = static_cast<WORD>(yyyymmdd / 100 % 100);
    time.wDay = static_cast<WORD>(yyyymmdd % 100);
    const HWND picker = ::GetDlgItem(dialog, id);
    ::SendMessageA(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
    NMDATETIMECHANGE change{};
    change.nmhdr = {picker, static_cast<UINT_PTR>(id), DTN_DATETIMECHANGE};
    change.st = time;
    ::SendMessageA(dialog, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&change));
}

int PickerDate(HWND dialog, int id)
{
    SYSTEMTIME time{};
    ::SendMessageA(::GetDlgItem(dialog, id), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time));
    return time.wYear * 10000 + time.wMonth * 100 + time.wDay;
}

void Click(HWND window, int id)
{
    ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(window, id)));
}

// The frame: a window of the test's as the active frame, and the requests recorded.
class RecordingFrame : public ToolFrameStandIn {
public:
    RecordingFrame() { frame = ::CreateWindowA("STATIC", "frame", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL); }
    ~RecordingFrame() override { ::DestroyWindow(frame); }
    void SendRequestToServer(const void* packet, int length, uint32_t, int serverKind) override
    {
        // The packet is copied since the caller's buffer need not outlive the call. kinds grows in
        // step with requests, so equal indices belong to one request until a test clears one of
        // the lists.
        const auto* bytes = static_cast<const uint8_t*>(packet);
        requests.emplace_back(bytes, bytes + length);
        kinds.push_back(serverKind);
    }
    void AddNotifyWindow(CWnd* pWnd) override { notified.push_back(pWnd); }
    void RemoveNotifyWindow(CWnd* pWnd) override { removed.push_back(pWnd); }
    std::vector<std::vector<uint8_t>> requests;
    std::vector<int> kinds;
    std::vector<CWnd*> notified, removed;
};

// Plays a finished transfer: total and done are equal, and the data is the caller's packet, not a
// copy, which is enough because the packet lives until this call returns. The result is the
// dialog's own: 1 for an answer it took, 0 for one meant for another owner.
LRESULT Deliver(HWND window, const std::vector<uint8_t>& packet)
{
    CommNotify notify{};
    notify.size = sizeof notify;
    notify.event = kCommReceived;
    notify.subKind = kCommComplete;
    notify.total = notify.done = static_cast<int32_t>(packet.size());
    notify.data = packet.data();
    return AfxSendInProcess(window, ::RegisterWindowMessageA("VEL Comm Data"), 0, reinterpret_cast<LPARAM>(&notify));
}

// Builds the 20-byte header and the records after it: type at 0, owner at 4, count at 16, the
// other header bytes zero. Six ticks of 24 bytes make 164 bytes. The owner decides which dialog
// takes the answer.
std::vector<uint8_t> TickAnswer(uint32_t owner, const std::vector<TickRecord>& ticks)
{
    std::vector<uint8_t> packet(20 + ticks.size() * sizeof(TickRecord));
    const uint16_t type = kAreaTicksRequest;
    std::memcpy(packet.data(), &type, 2);
    std::memcpy(packet.data() + 4, &owner, 4);
    const int32_t count = static_cast<int32_t>(ticks.size());
    std::memcpy(packet.data() + 16, &count, 4);
    // An empty vector may give a null pointer, which memcpy must not get even for a length of 0.
    if (!ticks.empty())
        std::memcpy(packet.data() + 20, ticks.data(), ticks.size() * sizeof(TickRecord));
    return packet;
}

// The markets are registered before the test body and removed after it, so pointers from Stock
// must not be kept beyond a test. Google Test builds a new fixture for each test, so the frame's
// records start out empty.
class AreaStatisticsWindow : public ::testing::Test {
protected:
    void SetUp() override { RegisterFixtureMarkets(); }
    void TearDown() override
    {
        for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100})
            RemoveMarketInfo(word);
    }
    static const StockEntry* Stock(MarketType word, const char* code)
    {
        const StockKey key = FixtureKey(word, code);
        return FindStock(&key, false);
    }
    RecordingFrame frame;
};

BarSet DayBars()
{
    BarSet set;
    // Volumes in shares, amounts in thousands of yuan, as the bar files keep them.
    set.bars = {Bar(20240102, 10000, 10500, 9900, 10200, 1010, 100000), Bar(20240103, 10200, 10800, 10100, 10700, 1254, 120000),
                Bar(20240104, 10700, 11200, 10600, 11000, 1411, 130000), Bar(20240105, 11000, 11100, 10400, 10500, 1183, 110000),
                Bar(20240108, 10500, 10600, 10000, 10100, 927, 90000)};
    return set;
}

}  // namespace

// The driver calls the first lambda again as long as it returns false, and step picks the stage:
// first paint, pickers, then the ranking dialog. step++ moves on before the stage's work, so a
// call that arrives during it lands in the next case.
TEST_F(AreaStatisticsWindow, KLineVariantPaintsThePassFiguresKeepsItsPickersInsideTheBarsAndHandsTheDatesOn)
{
    const StockEntry* stock = Stock(0x1101, "600000");
    ASSERT_NE(stock, nullptr);
    BarSet bars = DayBars();
    const AreaStockUnits units = AreaStockUnitsOf(stock);
    const KLineAreaStatistics expected = ComputeKLineAreaStatistics(bars.bars.data(), 5, AreaDateMode::Day, 20240103, 20240105, units);
    ASSERT_TRUE(expected.computed);
    CAreaStatisticsDlg dialog(stock, &bars, 1, nullptr);
    dialog.m_nShowMode = 2;
    dialog.SetInterval({20240103, 20240105, 0, 0});
    int step = 0;
    std::string stageCaption;
    int stageStart = 0, stageEnd = 0;
    ModalDriver::During(
        [&](HWND window) {
            switch (step++) {
            case 0: {
                EXPECT_EQ(Caption(window), std::string(stock->GetName()) + " 区间统计");
                // The paints leave the controls on the screen: the dialog's own never takes
                // their pending paints.
                ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
                EXPECT_GT(ScreenInk(window, kAreaStageRanking), 0);
                EXPECT_GT(ScreenInk(window, kAreaStartPicker), 0);
                RECT client{};
                ::GetClientRect(window, &client);
                MemoryPicture picture(client.right, client.bottom);
                dialog.PaintStatistics(picture.dc);
                for (int k = 0; k < 10; ++k)
                    EXPECT_EQ(dialog.KLinePass().texts[k], expected.texts[k]) << k;
                // 3848 thousand yuan over 360000 shares (3600 hands).
                EXPECT_EQ(dialog.KLinePass().texts[4], "3600");
                // 3848000 / 360000 is 10.688..., shown rounded to two places.
                EXPECT_EQ(dialog.KLinePass().texts[6], "10.69");
                EXPECT_EQ(Text(window, kAreaBarCount), "3个");
                EXPECT_EQ(PickerDate(window, kAreaStartPicker), 20240103);
                EXPECT_EQ(PickerDate(window, kAreaEndPicker), 20240105);
                // Each text right-aligned, 3 pixels in from its place's right edge.
                for (int k = 0; k < 10; ++k) {
                    if (expected.texts[k].empty())
                        continue;  // no financial data: no turnover
                    const RECT place = RectIn(window, kAreaFirstValue + k);
                    // Text that stops 3 pixels before an exclusive right edge can reach column
                    // right - 4 at the most; a glyph with blank space on its right ends a little
                    // earlier.
                    const int last = picture.LastInkColumn(place);
                    EXPECT_GE(last, place.right - 12) << k;  // the glyphs' own side bearings
                    EXPECT_LE(last, place.right - 4) << k;
                }
                ::PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
                ::PostMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
                // The keys are posted, not sent, so they go through the message loop, where a
                // dialog turns Esc and Enter into commands; false lets the loop run before the
                // next stage looks at the window.
                return false;
            }
            case 1:
                EXPECT_TRUE(::IsWindowVisible(window)) << "Esc and Enter leave it open";
                // Before the first bar: the first bar's day; after the end: the end.
                SetPickerDate(window, kAreaStartPicker, 20231201);
                EXPECT_EQ(PickerDate(window, kAreaStartPicker), 20240102);
                SetPickerDate(window, kAreaEndPicker, 20240301);
                EXPECT_EQ(PickerDate(window, kAreaEndPicker), 20240108);
                SetPickerDate(window, kAreaStartPicker, 20240109);
                EXPECT_EQ(PickerDate(window, kAreaStartPicker), 20240108);
                SetPickerDate(window, kAreaStartPicker, 20240104);
                {
                    MemoryPicture picture(400, 400);
                    dialog.PaintStatistics(picture.dc);
                    // 2024-01-04 to the snapped end 2024-01-08: three bars.
                    EXPECT_EQ(dialog.KLinePass().count, 3) << "the pickers lead after the first paint";
                    // The open is that of the 4 January bar and the close that of 8 January, so
                    // both ends of the interval are taken in.
                    EXPECT_EQ(dialog.KLinePass().open, 10700);
                    EXPECT_EQ(dialog.KLinePass().close, 10100);
                }
                Click(window, kAreaStageRanking);
                return false;
            default:
                if (Caption(window) != "阶段排序")
                    return false;
                stageCaption = Caption(window);
                stageStart = PickerDate(window, 1781);
                stageEnd = PickerDate(window, 1782);
                ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
                return true;
            }
        },
        [&] { dialog.DoModal(); });
    EXPECT_EQ(stageCaption, "阶段排序");
    EXPECT_EQ(stageStart, 20240104);
    EXPECT_EQ(stageEnd, 20240108);
    EXPECT_EQ(frame.notified.size(), 1u);
}

TEST_F(AreaStatisticsWindow, ADomesticIndexLeavesTheAveragePriceAndTurnoverEmpty)
{
    const StockEntry* index = Stock(0x1100, "1A0001");
    ASSERT_NE(index, nullptr);
    BarSet bars = DayBars();
    CAreaStatisticsDlg dialog(index, &bars, 1, nullptr);
    dialog.m_nShowMode = 2;
    ModalDriver::During(
        [&](HWND window) {
            RECT client{};
            ::GetClientRect(window, &client);
            MemoryPicture picture(client.right, client.bottom);
            dialog.PaintStatistics(picture.dc);
            EXPECT_EQ(dialog.KLinePass().count, 5) << "no interval: every bar";
            for (int k = 0; k < 10; ++k) {
                // Places 6 and 9 are the average price and the turnover. Comparing "no ink" with
                // blank checks both directions: these two stay white and the other eight are
                // drawn.
                const bool blank = k == 6 || k == 9;
                EXPECT_EQ(picture.LastInkColumn(RectIn(window, kAreaFirstValue + k)) < 0, blank) << k;
            }
            ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
        [&] { dialog.DoModal(); });
}

TEST_F(AreaStatisticsWindow, TickVariantAsksTheTicksAndListsTheBigOrdersOfItsThreshold)
{
    const StockEntry* stock = Stock(0x1101, "600000");
    ASSERT_NE(stock, nullptr);
    // Running totals in shares; buys trade at the buy price. Hands: 5, 6, 4, 9, 3, 2.
    const std::vector<TickRecord> ticks = {Tick(0, 10000, 500, 10000),     Tick(30, 10050, 1100, 10040),
                                           Tick(60, 10100, 1500, 10100),   Tick(121, 10080, 2400, 10080),
                                           Tick(122, 10060, 2700, 10050),  Tick(200, 10040, 2900, 10040)};
    CAreaStatisticsDlg dialog(stock, nullptr);
    dialog.m_nShowMode = 2;
    // Here the last two numbers carry the window as HHMM clock times; the K-line test uses the
    // first two as dates.
    dialog.SetInterval({0, 0, 1000, 1400});
    TickAreaInput input = TickAreaInputOf(stock);
    input.windowStart = 1000;
    input.windowEnd = 1400;
    input.threshold = 5;
    const time_t now = std::time(nullptr);
    tm local{};
    localtime_s(&local, &now);
    input.month = local.tm_mon + 1;
    input.day = local.tm_mday;
    int step = 0;
    std::vector<int> rows;
    std::vector<std::string> firstRow;
    ModalDriver::During(
        [&](HWND window) {
            switch (step++) {
            case 0: {
                EXPECT_EQ(Deliver(window, TickAnswer(dialog.OwnerId() + 1, ticks)), 0) << "another owner's answer";
                EXPECT_TRUE(dialog.Ticks().empty());
                EXPECT_EQ(Deliver(window, TickAnswer(dialog.OwnerId(), ticks)), 1);
                EXPECT_EQ(dialog.Ticks().size(), ticks.size());
                ::SetDlgItemTextA(window, kAreaThresholdEdit, "5");
                Click(window, kAreaModifyThreshold);
                const HWND list = ::GetDlgItem(window, kAreaBigOrderList);
                // Of the window's 6, 4, 9 and 3 hands, two reach the threshold of 5.
                rows.push_back(static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)));
                MemoryPicture picture(500, 500);
                dialog.PaintStatistics(picture.dc);
                dialog.PaintStatistics(picture.dc);
                rows.push_back(static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)));
                char text[64] = {};
                for (int sub = 0; sub < 5; ++sub) {
                    LVITEMA item{};
                    item.iSubItem = sub;
                    item.pszText = text;
                    item.cchTextMax = sizeof text;
                    ::SendMessageA(list, LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&item));
                    firstRow.push_back(text);
                }
                // Window 10:00 to 14:00 holds offsets 30 to 240: the first tick is outside, and
                // the second takes its volume as the difference to it.
                const TickAreaStatistics expected = ComputeTickAreaStatistics(ticks.data(), static_cast<int>(ticks.size()), input);
                for (int k = 0; k < 18; ++k)
                    EXPECT_EQ(dialog.TickPass().texts[k], expected.texts[k]) << k;
                // Volumes are differences of running totals: the second tick has 1100 - 500 = 600
                // shares, or 6 hands. The tick at 0 serves as the base and is not counted, and the
                // one at 200 is too late, so four remain.
                EXPECT_EQ(dialog.TickPass().count, 4);
                EXPECT_EQ(dialog.TickPass().texts[13], "4");
                ::SetDlgItemTextA(window, kAreaThresholdEdit, "7");
                Click(window, kAreaModifyThreshold);
                dialog.PaintStatistics(picture.dc);
                // Only the 9 hands reach 7, so a row must also leave the list.
                rows.push_back(static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)));
                // The tab being left decides whether the list shows.
                NMHDR change{::GetDlgItem(window, kAreaTabs), static_cast<UINT_PTR>(kAreaTabs), static_cast<UINT>(TCN_SELCHANGING)};
                ::SendMessageA(window, WM_NOTIFY, kAreaTabs, reinterpret_cast<LPARAM>(&change));
                // TCN_SELCHANGING arrives before the selection moves, so the handler still finds
                // the tab being left as the current one, and leaving it brings up the list.
                EXPECT_TRUE(::IsWindowVisible(list));
                ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
                return true;
            }
            default:
                return true;
            }
        },
        [&] { dialog.DoModal(); });
    ASSERT_EQ(frame.requests.size(), 1u);
    const std::vector<uint8_t>& request = frame.requests[0];
    ASSERT_EQ(request.size(), 36u);
    EXPECT_EQ(request[0] | request[1] << 8, 0x0601);
    uint32_t owner = 0;
    std::memcpy(&owner, request.data() + 4, 4);
    EXPECT_EQ(owner, dialog.OwnerId());
    // The request carries the stock's 8-byte key twice, at 8 and at 20, within its 36 bytes.
    EXPECT_EQ(std::memcmp(request.data() + 8, &stock->key, 8), 0);
    EXPECT_EQ(std::memcmp(request.data() + 20, &stock->key, 8), 0);
    EXPECT_EQ(frame.kinds[0], 1);
    // Hands in the window (offsets 30 to 122; 200 is 14:19): 6 sell, 4 buy, 9 buy, 3 sell;
    // threshold 5, then 7.
    // 修改 repaints at once; a later paint adds nothing.
    EXPECT_EQ(rows, (std::vector<int>{2, 2, 1}));
    // Entries 3 and 4 are set against themselves, so this line pins the side, the price and the
    // hands; the next one checks the time, where offset 30 reads as 10:00.
    EXPECT_EQ(firstRow, (std::vector<std::string>{"主卖", "10.05", "6", firstRow[3], firstRow[4]}));
    EXPECT_EQ(firstRow[4], " 10:00");
}

TEST_F(AreaStatisticsWindow, RandomAnswersNeverReadPastThePacket)
{
    const StockEntry* stock = Stock(0x1101, "600000");
    CAreaStatisticsDlg dialog(stock, nullptr);
    dialog.m_nShowMode = 2;
    std::mt19937 random(169);
    ModalDriver::During(
        [&](HWND window) {
            MemoryPicture picture(400, 500);
            const uint16_t types[] = {kAreaTicksRequest, kAreaTicksAnswerB, kAreaTicksAnswerC};
            for (int round = 0; round < 300; ++round) {
                const size_t length = random() % 65536;
                // The packet ends at the heap block's end, so a read past it would trap.
                std::vector<uint8_t> packet(length);
                for (uint8_t& b : packet)
                    b = static_cast<uint8_t>(random());
                // From 28 bytes up the header gets a known type and the right owner, because
                // random ones would hardly ever match and the code that reads records would not be
                // tried. Shorter packets go out as plain noise.
                if (length >= 28) {
                    const uint16_t type = types[round % 3];
                    std::memcpy(packet.data(), &type, 2);
                    const uint32_t owner = dialog.OwnerId();
                    std::memcpy(packet.data() + 4, &owner, 4);
                    // The count of 1 to 4096 is drawn apart from the length: 4096 records of 24
                    // bytes would need 98304 bytes, more than a packet here can have, so the
                    // dialog must go by the length as well. It is written at 16 and again at 24,
                    // because the records start at 20 in one layout and at 28 in the others.
                    const int32_t zero = 0, count = static_cast<int32_t>(1 + random() % 4096);
                    std::memcpy(packet.data() + 16, &count, 4);
                    // Types turn every three rounds and this zero every two, so six rounds go
                    // through each type with and without it.
                    if (round % 2 == 0)
                        std::memcpy(packet.data() + 20, &zero, 4);
                    std::memcpy(packet.data() + 24, &count, 4);
                }
                Deliver(window, packet);
                if (length < 28)
                    continue;
                const size_t record = packet.size() >= 2 && (packet[0] | packet[1] << 8) == kAreaTicksRequest ? 24 : 96;
                const size_t offset = record == 24 ? 20 : 28;
                // The whole records that fit are the upper bound: 1000 bytes hold (1000 - 20) / 24
                // = 40 of the first kind or (1000 - 28) / 96 = 10 of the second. Fewer are fine,
                // as when the count is smaller.
                EXPECT_LE(dialog.Ticks().size(), length > offset ? (length - offset) / record : 0) << round;
                dialog.PaintStatistics(picture.dc);
                for (int p : dialog.TickPass().percents) {
                    EXPECT_GE(p, 0);
                    EXPECT_LE(p, 100);
                }
            }
            ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
        [&] { dialog.DoModal(); });
}

TEST(AreaStatisticsPie, SlicesAreDrawnInTheirColoursAndTheZeroSliceIsLeftOut)
{
    MemoryPicture picture(220, 220);
    const int percents[5] = {60, 25, 10, 5, 0};
    // DrawPie is called on the class, so no dialog is needed. The frame from 10 to 210 puts the
    // centre at 110 and the radius at 100.
    CAreaStatisticsDlg::DrawPie(picture.dc, 10, 10, 210, 210, percents, kAreaPieColours, 6);
    const double kPercent = 2 * 22.0 / 7 / 100;
    // Samples at 70 of the 100 pixels of radius. Angles start at three o'clock and run
    // anticlockwise, with 22/7 for pi; the sine is subtracted because y grows downwards. For 20
    // percent the angle is 1.257, which gives the pixel (131, 44).
    const auto colourAt = [&](double percent) {
        const double a = percent * kPercent;
        return picture.At(110 + static_cast<int>(std::cos(a) * 70), 110 - static_cast<int>(std::sin(a) * 70));
    };
    // Middles away from the labels, which sit at half the radius.
    EXPECT_EQ(colourAt(20), kAreaPieColours[0]);
    EXPECT_EQ(colourAt(75), kAreaPieColours[1]);
    EXPECT_EQ(colourAt(90), kAreaPieColours[2]);
    EXPECT_EQ(colourAt(97.5), kAreaPieColours[3]) << "the fourth slice reaches 100 %";
    EXPECT_EQ(picture.Count(kAreaPieColours[4]), 0) << "the zero slice";
    // The 60 % label sits at half the radius of its middle (30 %), in the default black.
    const double a = 30 * kPercent;
    // Truncates before halving: 30 percent gives -30 / 2 and 95 / 2, so the label is looked for
    // around (95, 63), in a field of 60 by 40 pixels.
    const int lx = 110 + static_cast<int>(std::cos(a) * 100) / 2, ly = 110 - static_cast<int>(std::sin(a) * 100) / 2;
    int black = 0;
    for (int y = ly - 20; y < ly + 20; ++y)
        for (int x = lx - 30; x < lx + 30; ++x)
            black += picture.At(x, y) == 0 ? 1 : 0;
    EXPECT_GT(black, 0);
}

TEST(AreaStatisticsPie, AWideFrameDrawsACircleAtItsRightEdge)
{
    MemoryPicture picture(120, 100);
    // The frame is 100 wide and 80 high, so the square keeps the height and the right edge: 30 to
    // 110.
    const PieRect frame = SquarePieFrame({10, 10, 110, 90});
    const int percents[5] = {100, 0, 0, 0, 0};
    CAreaStatisticsDlg::DrawPie(picture.dc, frame.left, frame.top, frame.right, frame.bottom, percents, kAreaPieColours, 6);
    // Inside the white outline of the 80-wide circle from 30 to 110.
    int first = -1, last = -1;
    for (int x = 0; x < 120; ++x)
        for (int y = 0; y < 100; ++y)
            if (picture.At(x, y) == kAreaPieColours[0]) {
                first = first < 0 ? x : first;
                last = x;
            }
    EXPECT_GE(first, 30);
    EXPECT_LE(first, 32);
    EXPECT_GE(last, 107);
    EXPECT_LE(last, 109);
}

// A Hong Kong share's ticks are asked of the Hong Kong server (kind 5), others of kind 1; a
// dialog without a stock asks nothing.
TEST_F(AreaStatisticsWindow, TheTickRequestGoesToTheServerOfTheStocksGroup)
{
    // This market is not among those TearDown removes, so the test takes it away itself after the
    // loop, when no dialog uses its stock any more.
    RegisterMarketInfo(BuildMarket(0x2100, 20070305, {{"港股", 0x2101, 1000, 3, {{"00001", "演示港股", "YSGG", 0}}}}));
    struct Case {
        const StockEntry* stock;
        std::vector<int> kinds;
    };
    const Case cases[] = {{Stock(0x2101, "00001"), {5}}, {Stock(0x1201, "000001"), {1}}, {nullptr, {}}};
    for (const Case& c : cases) {
        // One frame serves the three cases, so the kinds of the case before are dropped.
        frame.kinds.clear();
        CAreaStatisticsDlg dialog(c.stock, nullptr);
        dialog.m_nShowMode = 2;
        ModalDriver::During(
            [&](HWND window) {
                ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
                return true;
            },
            [&] { dialog.DoModal(); });
        EXPECT_EQ(frame.kinds, c.kinds) << (c.stock != nullptr ? c.stock->GetCode().GetString() : "none");
    }
    RemoveMarketInfo(0x2100);
}
