// End to end: Peltomark.exe's K-line chart of a share against the loopback server. A pushed
// quote shows on the newest candle at once; each item of the period label's menu and F8 ask
// the server for that period's bars, and the candles shown are the server's day bars grouped
// by calendar week and month.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"
#include "PushLog.h"
#include "ScreenPixels.h"
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/BarAggregation.h"
#include "shared/market/CommNotify.h"
#include "shared/market/KLineRequestBody.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr char kGridWindowClass[] = "VELGridCtrl";

// A visible pop-up menu of the process.
HWND ShownMenu(DWORD process)
{
    struct Search {
        DWORD process;
        HWND found = nullptr;
    } search{process};
    EnumWindows(
        [](HWND top, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            DWORD owner = 0;
            GetWindowThreadProcessId(top, &owner);
            char name[16] = {};
            GetClassNameA(top, name, sizeof name);
            if (owner == s->process && IsWindowVisible(top) && std::string(name) == "#32768")
                s->found = top;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// One bar request as the server logs it.
struct BarAsk {
    int multiplier = 0;
    int kind = 0;
    std::string key;
};

std::vector<BarAsk> BarAsks(InProcessServer& server)
{
    std::vector<BarAsk> asks;
    for (const std::string& line : server.Log()) {
        const size_t at = line.find(" bars: multiplier ");
        if (at == std::string::npos)
            continue;
        BarAsk ask;
        char key[32] = {};
        if (std::sscanf(line.c_str() + at, " bars: multiplier %d kind %d key %31s", &ask.multiplier, &ask.kind, key) == 3) {
            ask.key = key;
            asks.push_back(ask);
        }
    }
    return asks;
}

// The key of the stock whose minutes the program asked for last, as the server logs it.
std::string LastMinuteKey(InProcessServer& server)
{
    std::string key;
    for (const std::string& line : server.Log()) {
        const size_t at = line.find(" minutes: key ");
        if (at != std::string::npos)
            key = line.substr(at + 14);
    }
    return key;
}

// The key as the server logs it: the market word in hex, a colon, the code.
StockKey ParseKey(const std::string& text)
{
    StockKey key{};
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return key;
    key.type = static_cast<MarketType>(std::strtoul(text.substr(0, colon).c_str(), nullptr, 16));
    key.SetCode(text.substr(colon + 1).c_str());
    return key;
}

// The pane files nothing: the demo folder is shared by the whole run.
class NoFilingData : public MainDataObject {
public:
    LocalDataSource* GetPaneDataService() const override { return nullptr; }
};

// The server's day bars of the stock, as it answers a day chart's request of this process.
std::vector<BarRecord> ServerDayBars(uint16_t port, const StockKey& key)
{
    TestClient client;
    if (!client.Connect(port) || !client.LogIn("alice", "pw-alice"))
        return {};
    PlainHost host;
    NoFilingData data;
    host.SetDataObject(&data);
    StockEntry record;
    record.key = key;
    auto pane = std::make_unique<CCutTechAnalysis>();
    pane->host = &host;
    pane->SetStockRecord(&record);
    pane->mainDataSet->stockKey = key;
    pane->periodType = 6;
    pane->periodBlock = KLineRequestBody{};
    const uint8_t sequence = AdvanceRequestSequence(1);
    int length = 0;
    std::unique_ptr<uint8_t[]> packet(pane->BuildKLineRequest(&length, &key, sequence, 1));
    // Every day of the year the demo holds, more than any chart of weeks or months shows.
    const int16_t wanted = 2000;
    if (length >= kKLineRequestBodyOffset + 10)
        std::memcpy(packet.get() + kKLineRequestBodyOffset + 8, &wanted, sizeof wanted);
    std::vector<BarRecord> bars;
    if (length > 0 && client.Send(Bytes(packet.get(), packet.get() + length)) &&
        client.WaitFor([&] { return !client.OfType(0x0402).empty(); })) {
        Bytes answer = client.OfType(0x0402).back();
        CommNotify notice{};
        notice.event = kCommReceived;
        notice.subKind = kCommComplete;
        notice.total = static_cast<int>(answer.size());
        notice.data = answer.data();
        pane->OnUpdate(&notice, &host);
        const KLineDataSet* set = pane->mainDataSet;
        bars.assign(set->rawBars.begin(), set->rawBars.begin() + set->rawBarCount);
    }
    pane.reset();
    host.SetDataObject(nullptr);
    return bars;
}

// One candle as the screen shows it: its columns and the rows of its wick and body.
struct Candle {
    int left = 0, right = 0;     // columns, inclusive
    int top = 0, bottom = 0;     // the wick's ends
    int bodyTop = 0, bodyBottom = 0;
    bool rising = false;
    // The indicator lines are drawn over the candles: an end that a line touches may lie
    // under the line, and only a clean end tells the price.
    bool topClean = true, bottomClean = true;
};

constexpr uint32_t kBackground = 0x000000;
constexpr uint32_t kNoCandle = 0xFFFFFFFF;  // no colour of a screen pixel

// What the candle reader sees of the plot: the two candle colours, the background, and
// everything else (indicator lines, grid dots, texts) as foreign pixels.
struct CandlePixels {
    const ScreenPixels& pixels;
    RECT area;
    uint32_t up, down;

    bool Foreign(int x, int y) const
    {
        const uint32_t c = pixels.At(x, y);
        return c != kBackground && c != up && c != down;
    }

    // The candle colour the column holds, kNoCandle for none.
    uint32_t ColumnColour(int x) const
    {
        for (int y = area.top; y < area.bottom; ++y)
            if (const uint32_t c = pixels.At(x, y); c == up || c == down)
                return c;
        return kNoCandle;
    }

    // Whether a line lies over every column between the two candles, in the rows they span:
    // where it covers all of a candle's pixels in a column, it splits the candle in two.
    bool CrossedBetween(const Candle& a, const Candle& b) const
    {
        const int top = std::min(a.top, b.top), bottom = std::max(a.bottom, b.bottom);
        for (int x = a.right + 1; x < b.left; ++x) {
            bool crossed = false;
            for (int y = top; y <= bottom && !crossed; ++y)
                crossed = Foreign(x, y);
            if (!crossed)
                return false;
        }
        return true;
    }

    // The candle of the columns: a row with pixels of the colour in more than one column is
    // body, a row with one is wick. An end is clean when the pixel beyond it in each of its
    // columns is background.
    Candle Measure(int left, int right, uint32_t colour) const
    {
        Candle candle;
        candle.left = left;
        candle.right = right;
        candle.rising = colour == up;
        candle.top = area.bottom;
        candle.bottom = -1;
        candle.bodyTop = area.bottom;
        candle.bodyBottom = -1;
        for (int y = area.top; y < area.bottom; ++y) {
            int n = 0;
            for (int x = left; x <= right; ++x)
                n += pixels.At(x, y) == colour;
            if (n == 0)
                continue;
            candle.top = std::min(candle.top, y);
            candle.bottom = std::max(candle.bottom, y);
            if (n > 1 || left == right) {
                candle.bodyTop = std::min(candle.bodyTop, y);
                candle.bodyBottom = std::max(candle.bodyBottom, y);
            }
        }
        if (candle.bottom < candle.top)
            return candle;
        candle.topClean = candle.top > area.top;
        candle.bottomClean = candle.bottom + 1 < area.bottom;
        for (int x = left; x <= right; ++x) {
            if (candle.topClean && pixels.At(x, candle.top) == colour && Foreign(x, candle.top - 1))
                candle.topClean = false;
            if (candle.bottomClean && pixels.At(x, candle.bottom) == colour && Foreign(x, candle.bottom + 1))
                candle.bottomClean = false;
        }
        return candle;
    }
};

// The candles of the area, left to right: runs of columns that hold the rise or fall colour,
// where two runs of one colour that a line parts and that together are no wider than a
// candle are one candle, so that the lines neither add candles nor shift the older ones.
std::vector<Candle> ReadCandles(const ScreenPixels& pixels, const RECT& area, COLORREF rise, COLORREF fall)
{
    const auto rgb = [](COLORREF c) -> uint32_t { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); };
    const CandlePixels screen{pixels, area, rgb(rise), rgb(fall)};
    std::vector<Candle> runs;
    for (int x = area.left; x < area.right;) {
        const uint32_t colour = screen.ColumnColour(x);
        if (colour == kNoCandle) {
            ++x;
            continue;
        }
        const int left = x;
        while (x + 1 < area.right && screen.ColumnColour(x + 1) == colour)
            ++x;
        const Candle run = screen.Measure(left, x++, colour);
        if (run.bottom >= run.top)
            runs.push_back(run);
    }
    if (runs.empty())
        return runs;
    std::vector<int> widths;
    for (const Candle& run : runs)
        widths.push_back(run.right - run.left + 1);
    std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
    // Where the candles' pitch is not a whole number of columns, their widths differ by one.
    const int widest = widths[widths.size() / 2] + 1;
    std::vector<Candle> candles;
    for (const Candle& run : runs) {
        if (!candles.empty()) {
            const Candle& last = candles.back();
            if (last.rising == run.rising && run.right - last.left + 1 <= widest && screen.CrossedBetween(last, run)) {
                candles.back() = screen.Measure(last.left, run.right, run.rising ? screen.up : screen.down);
                continue;
            }
        }
        candles.push_back(run);
    }
    return candles;
}

// The straight line y = a + b * price through the clean wick ends of the candles against the
// bars they show (newest last on both sides, the newest of each left out: pushes move it).
struct PriceScale {
    double a = 0, b = 0;
    double worst = 1e9;  // the largest distance of a wick end from the line, pixels
    size_t ends = 0;     // the wick ends it lies through
    double Y(double price) const { return a + b * price; }
    double Price(double y) const { return b != 0 ? (y - a) / b : 0; }
};

// skip: candles at the right that no bar stands for (a day the pushes began).
PriceScale FitScale(const std::vector<Candle>& candles, const std::vector<BarRecord>& bars, size_t skip = 0)
{
    PriceScale scale;
    if (candles.size() <= skip)
        return scale;
    const size_t n = std::min(candles.size() - skip, bars.size());
    if (n < 3)
        return scale;
    std::vector<std::pair<double, double>> points;  // price, y
    for (size_t i = 1; i < n; ++i) {
        const Candle& c = candles[candles.size() - 1 - skip - i];
        const BarRecord& bar = bars[bars.size() - 1 - i];
        if (c.topClean)
            points.emplace_back(bar.high, c.top);
        if (c.bottomClean)
            points.emplace_back(bar.low, c.bottom);
    }
    // Most ends are clean; a line through a few proves nothing.
    if (points.size() < n - 1)
        return scale;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& [p, y] : points) {
        sx += p;
        sy += y;
        sxx += p * p;
        sxy += p * y;
    }
    const double m = static_cast<double>(points.size());
    const double d = m * sxx - sx * sx;
    if (d == 0)
        return scale;
    scale.b = (m * sxy - sx * sy) / d;
    scale.a = (sy - scale.b * sx) / m;
    scale.ends = points.size();
    scale.worst = 0;
    for (const auto& [p, y] : points)
        scale.worst = std::max(scale.worst, std::abs(scale.Y(p) - y));
    return scale;
}

// The close a candle shows: the top of a rising body, the bottom of a falling one.
double CloseOf(const Candle& c, const PriceScale& scale)
{
    return scale.Price(c.rising ? c.bodyTop : c.bodyBottom);
}

class PeltomarkEndToEndKLine : public ::testing::Test {
protected:
    // Starts the program, opens the first report row's chart page and turns it to the day
    // K-line with F5; the chart page's view, or null when something failed.
    HWND OpenDayChart()
    {
        EXPECT_TRUE(server.Started());
        std::string error;
        EXPECT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
        if (!program.Start(folder.Path()))
            return nullptr;
        HWND report = nullptr;
        if (!WaitUntil([&] { return (report = program.FindChild(kGridWindowClass)) != nullptr; }, 60000)) {
            ADD_FAILURE() << "the program shows no grid";
            return nullptr;
        }
        const auto askedForQuotes = [&] {
            for (const QuoteServer::SessionInfo& session : server.Server().Sessions())
                if (session.loggedIn)
                    for (uint16_t type : session.requestTypes)
                        if (type == 0x0201 || type == 0x0203)
                            return true;
            return false;
        };
        if (!WaitUntil(askedForQuotes, 30000)) {
            ADD_FAILURE() << "the quote report asked for nothing";
            return nullptr;
        }
        if (!WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000)) {
            ADD_FAILURE() << "the program's start-up windows stay open";
            return nullptr;
        }
        // The test display runs no window manager, and the screen may show a maximized window
        // at its restored size while Win32 lays it out full width: the chart's right end and
        // its period label would lie off the screen. A restored window of a size the screen
        // holds is shown as Win32 has it.
        if (!ShowWithin(program.MainWindow(), RECT{0, 0, 1200, 960})) {
            ADD_FAILURE() << "the main window does not take its place on the screen";
            return nullptr;
        }
        HWND client = MdiClientOf(report);
        const HWND reportPage = client != nullptr ? ActivePage(client) : nullptr;
        if (reportPage == nullptr) {
            ADD_FAILURE() << "the report is not on a page frame";
            return nullptr;
        }
        const LPARAM firstRow = MAKELPARAM(40, 27 + 10);
        PostMessageA(report, WM_LBUTTONDOWN, MK_LBUTTON, firstRow);
        PostMessageA(report, WM_LBUTTONUP, 0, firstRow);
        PostMessageA(report, WM_KEYDOWN, VK_RETURN, 1);
        HWND page = nullptr;
        if (!WaitUntil([&] { return (page = ActivePage(client)) != nullptr && page != reportPage; }, 20000)) {
            ADD_FAILURE() << "Enter opened no chart page";
            return nullptr;
        }
        if (!WaitUntil([&] { return !LastMinuteKey(server).empty(); }, 20000)) {
            std::string lines;
            for (const std::string& line : server.Log())
                lines += line + "\n";
            ADD_FAILURE() << "Enter opened no minute chart; the server's log:\n" << lines;
            return nullptr;
        }
        key = LastMinuteKey(server);
        HWND view = LargestChild(page);
        if (view == nullptr) {
            ADD_FAILURE() << "the chart page has no view";
            return nullptr;
        }
        EXPECT_TRUE(PeltomarkProgram::KeepOnTop(view));
        PostMessageA(view, WM_KEYDOWN, VK_F5, 1);
        if (!WaitForAsk(1, 16)) {
            std::string lines;
            for (const std::string& line : server.Log())
                lines += line + "\n";
            ADD_FAILURE() << "F5 asked for no day bars of " << key << "; the server's log:\n" << lines;
            return nullptr;
        }
        // F5 may bring up a K-line page of its own over the minute page.
        pages = client;
        this->reportPage = reportPage;
        if ((view = ChartView()) == nullptr)
            ADD_FAILURE() << "no K-line page is active after F5";
        return view;
    }

    static bool ShowWithin(HWND main, const RECT& place)
    {
        if (main == nullptr)
            return false;
        if (IsZoomed(main))
            SendMessageTimeoutA(main, WM_SYSCOMMAND, SC_RESTORE, 0, SMTO_NORMAL, 10000, nullptr);
        SetWindowPos(main, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return WaitUntil([&] {
            RECT r = {};
            return !IsZoomed(main) && GetWindowRect(main, &r) && EqualRect(&r, &place);
        }, 10000);
    }

    // Whether a bar request of the stock with this multiplier and kind is logged after the
    // first `after` requests.
    bool WaitForAsk(int multiplier, int kind, size_t after = 0, ULONGLONG ms = 15000)
    {
        return WaitUntil([&] {
            const std::vector<BarAsk> asks = BarAsks(server);
            for (size_t i = after; i < asks.size(); ++i)
                if (asks[i].key == key && asks[i].multiplier == multiplier && asks[i].kind == kind)
                    return true;
            return false;
        }, ms);
    }

    // The chart: the view of the active chart page. A period's pick or key may bring up
    // another page over the one that had it, maximized or not, so every look asks again
    // rather than trusting a window, its place or its width from before.
    HWND ChartView() const
    {
        const HWND page = pages != nullptr ? ActivePage(pages) : nullptr;
        return page != nullptr && page != reportPage ? LargestChild(page) : nullptr;
    }

    bool Capture(ScreenPixels& pixels)
    {
        const HWND view = ChartView();
        if (view == nullptr)
            return false;
        RECT r = {};
        GetClientRect(view, &r);
        MapWindowPoints(view, nullptr, reinterpret_cast<POINT*>(&r), 2);
        return pixels.Capture(r);
    }

    // The main figure: the upper part of the view, where the candles are, left of the quote
    // panel beside the chart (its prices are drawn in the same rise and fall colours). The
    // chart's right edge is where the pane separators end: the longest run of one colour
    // that starts at the view's left edge in the lower part of the view.
    static RECT PlotArea(const ScreenPixels& pixels)
    {
        return RECT{0, 0, ChartRight(pixels), pixels.Height() * 3 / 5};
    }

    static int ChartRight(const ScreenPixels& pixels)
    {
        int right = pixels.Width();
        int longest = 0;
        for (int y = pixels.Height() / 2; y < pixels.Height(); ++y)
            for (int start = 0; start < 20 && start < pixels.Width(); ++start) {
                const uint32_t colour = pixels.At(start, y);
                if (colour == 0)
                    continue;
                int x = start;
                while (x < pixels.Width() && pixels.At(x, y) == colour)
                    ++x;
                if (x - start > longest) {
                    longest = x - start;
                    right = x;
                }
                break;
            }
        return longest >= pixels.Width() / 3 ? right : pixels.Width();
    }

    // The period name's yellow box: the bounds of the longest run of its colour in a row.
    static RECT FindPeriodBox(const ScreenPixels& pixels)
    {
        RECT box{0, 0, 0, 0};
        int longest = 0;
        for (int y = pixels.Height() - 1; y >= 0; --y)
            for (int x = 0; x < pixels.Width();) {
                if (pixels.At(x, y) != 0xFFFF00) {
                    ++x;
                    continue;
                }
                const int start = x;
                while (x < pixels.Width() && pixels.At(x, y) == 0xFFFF00)
                    ++x;
                if (x - start > longest && x - start >= 20) {
                    longest = x - start;
                    box = RECT{start, y, x, y + 1};
                }
            }
        if (longest == 0)
            return box;
        while (box.top > 0 && pixels.At(box.left, box.top - 1) == 0xFFFF00)
            --box.top;
        while (box.bottom < pixels.Height() && pixels.At(box.left, box.bottom) == 0xFFFF00)
            ++box.bottom;
        return box;
    }

    // The chart's own window under the period label, and the label's centre in its client
    // coordinates: the page view lies inside the window captured, beside the side panels.
    HWND ChartUnderLabel(POINT* at)
    {
        ScreenPixels pixels;
        HWND view = nullptr;
        if (!WaitUntil([&] {
                view = ChartView();
                return view != nullptr && Capture(pixels) && view == ChartView() && FindPeriodBox(pixels).right > 0;
            }, 10000))
            return nullptr;
        const RECT box = FindPeriodBox(pixels);
        POINT point{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
        ClientToScreen(view, &point);
        HWND chart = WindowFromPoint(point);
        if (chart != nullptr)
            ScreenToClient(chart, &point);
        *at = point;
        return chart;
    }

    // The candles of the period shown against the server's days grouped by the period: every
    // candle but the newest, which the pushes move, lies on one price line within 2.5 pixels.
    void ExpectGroupedCandles(std::vector<BarRecord> days, int period)
    {
        BarPeriod p;
        p.type = period;
        days.resize(static_cast<size_t>(AggregateBarsToPeriod(days.data(), static_cast<int>(days.size()), p)));
        // The oldest group may have lost days to the window of the day bars.
        days.erase(days.begin());
        ScreenPixels pixels;
        std::vector<Candle> candles;
        PriceScale scale;
        const bool matched = WaitUntil([&] {
            if (!Capture(pixels))
                return false;
            candles = ReadCandles(pixels, PlotArea(pixels), rise, fall);
            scale = FitScale(candles, days);
            if (const PriceScale another = FitScale(candles, days, 1); another.worst < scale.worst)
                scale = another;
            return candles.size() >= std::min<size_t>(days.size(), 10) && scale.worst <= 2.5;
        }, 15000);
        if (!matched)
            pixels.SaveAsPpm("PeltomarkEndToEndKLinePeriod" + std::to_string(period) + ".ppm");
        EXPECT_TRUE(matched) << "period " << period << ": " << candles.size() << " candles for " << days.size()
                             << " groups, off by " << scale.worst << " pixels at " << scale.ends
                             << " clean wick ends (see PeltomarkEndToEndKLinePeriod"
                             << period << ".ppm)";
    }

    COLORREF rise = RGB(255, 60, 60);
    COLORREF fall = RGB(0, 255, 230);
    PushLog pushes;  // before the server, whose thread fills it until the server stops
    InProcessServer server{[this](QuoteServerConfig& c) {
        c.acceptAny = true;
        c.pushed = [this](int, const std::vector<uint8_t>& push) { pushes.Add(push); };
    }};
    MarketTempFolder folder;
    PeltomarkProgram program;
    std::string key;
    HWND pages = nullptr;       // the main window's MDI client
    HWND reportPage = nullptr;  // the quote report's page
};

TEST_F(PeltomarkEndToEndKLine, APushedPriceShowsOnTheNewestCandleAtOnce)
{
    HWND view = OpenDayChart();
    ASSERT_NE(nullptr, view);
    const std::vector<BarRecord> days = ServerDayBars(server.Port(), ParseKey(key));
    ASSERT_GT(days.size(), 30u);
    ScreenPixels pixels;
    std::vector<Candle> candles;
    PriceScale scale;
    // The chart once it shows the server's bars.
    const bool shown = WaitUntil([&] {
        if (!Capture(pixels))
            return false;
        candles = ReadCandles(pixels, PlotArea(pixels), rise, fall);
        // The pushes may have begun a day of their own beside the server's last.
        scale = FitScale(candles, days);
        if (const PriceScale another = FitScale(candles, days, 1); another.worst < scale.worst)
            scale = another;
        return candles.size() >= 30 && scale.worst <= 2.5;
    }, 20000);
    if (!shown)
        pixels.SaveAsPpm("PeltomarkEndToEndKLine.ppm");
    ASSERT_TRUE(shown) << candles.size() << " candles, off by " << scale.worst << " pixels at " << scale.ends
                       << " clean wick ends (see PeltomarkEndToEndKLine.ppm)";
    const double shownClose = CloseOf(candles.back(), scale);
    const double pixel = std::abs(1.0 / scale.b);  // the price of one pixel
    // The server's walk may not stray three pixels in the wait, least of all on a wide chart
    // whose scale spans an ex-rights drop: a price set from the control port, which holds,
    // moves the newest candle a known way, into the larger room the plot has beside the close
    // so that the scale stays.
    int top = candles.front().top, bottom = candles.front().bottom;
    for (size_t i = 0; i + 1 < candles.size(); ++i) {
        top = std::min(top, candles[i].top);
        bottom = std::max(bottom, candles[i].bottom);
    }
    const double highest = std::max(scale.Price(top), scale.Price(bottom));
    const double lowest = std::min(scale.Price(top), scale.Price(bottom));
    const bool up = highest - shownClose >= shownClose - lowest;
    const double room = up ? highest - shownClose : shownClose - lowest;
    const double move = std::min(shownClose * 0.03, room / 2);
    ASSERT_GT(move, 5 * pixel) << "the plot leaves no room beside the close " << shownClose;
    const int32_t target = static_cast<int32_t>(shownClose + (up ? move : -move));
    std::string market = key;
    std::replace(market.begin(), market.end(), ':', ' ');
    // A pushed price three pixels and more from the close shown, and what the candle shows
    // within a second of it.
    const ULONGLONG from = GetTickCount64();
    ASSERT_EQ("ok", server.Control("price " + market + " " + std::to_string(target)));
    double seen = shownClose;
    int32_t pushed = 0;
    const bool moved = WaitUntil([&] {
        const std::vector<PushLog::Price> prices = pushes.PricesOf(ParseKey(key));
        for (const PushLog::Price& p : prices)
            if (p.at > from && std::abs(p.price - shownClose) > 3 * pixel && GetTickCount64() > p.at + 1000) {
                if (!Capture(pixels))
                    return false;
                const std::vector<Candle> now = ReadCandles(pixels, PlotArea(pixels), rise, fall);
                if (now.empty())
                    return false;
                seen = CloseOf(now.back(), scale);
                pushed = prices.back().price;
                if (std::abs(seen - shownClose) <= 2 * pixel)
                    return false;
                // Any price pushed since: the screen may be one push behind the log.
                for (const PushLog::Price& q : prices)
                    if (q.at >= p.at && std::abs(seen - q.price) <= 1.5 * pixel)
                        return true;
                return false;
            }
        return false;
    }, 30000);
    std::printf("%zu candles within %.1f pixels at %zu clean wick ends; the newest closed at %.0f, then at %.0f\n",
                candles.size(), scale.worst, scale.ends, shownClose, seen);
    if (!moved)
        pixels.SaveAsPpm("PeltomarkEndToEndKLinePush.ppm");
    EXPECT_TRUE(moved) << "the newest candle closes at " << seen << " (before the pushes " << shownClose
                       << "), the server pushed " << pushed << " (see PeltomarkEndToEndKLinePush.ppm)";
}

// The period label's menu: a right click on the yellow box of the period name at the end
// of the time axis, then the item's mnemonic.
TEST_F(PeltomarkEndToEndKLine, EachPeriodItemAndF8AskForTheirPeriodAndShowTheGroupedDays)
{
    HWND view = OpenDayChart();
    ASSERT_NE(nullptr, view);
    const std::vector<BarRecord> days = ServerDayBars(server.Port(), ParseKey(key));
    ASSERT_GT(days.size(), 200u);
    struct Item {
        char letter;
        int period, multiplier, kind;
    };
    // As the period table gives them; 多日图 asks for its length in a dialog first.
    const Item items[] = {{'W', 7, 7, 16}, {'M', 8, 30, 16}, {'1', 1, 1, 192}, {'5', 2, 1, 48}, {'Q', 3, 3, 48},
                          {'3', 4, 6, 48}, {'6', 5, 12, 48}, {'D', 6, 1, 16}};
    for (const Item& item : items) {
        SCOPED_TRACE(std::string("item ") + item.letter);
        POINT point{};
        HWND chart = ChartUnderLabel(&point);
        ASSERT_NE(nullptr, chart) << "no period label";
        const LPARAM at = MAKELPARAM(point.x, point.y);
        PostMessageA(chart, WM_RBUTTONDOWN, MK_RBUTTON, at);
        PostMessageA(chart, WM_RBUTTONUP, 0, at);
        HWND menu = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (menu = ShownMenu(program.ProcessId())) != nullptr; }, 10000))
            << "the period label shows no menu";
        const size_t before = BarAsks(server).size();
        PostMessageA(menu, WM_CHAR, static_cast<WPARAM>(item.letter), 0);
        EXPECT_TRUE(WaitForAsk(item.multiplier, item.kind, before))
            << "no request of multiplier " << item.multiplier << " and kind " << item.kind;
        ASSERT_TRUE(WaitUntil([&] { return ShownMenu(program.ProcessId()) == nullptr; }, 5000));
        if (item.period == 7 || item.period == 8)
            ExpectGroupedCandles(days, item.period);
    }
    // F8 on the day chart: the next period, weeks.
    POINT point{};
    HWND chart = ChartUnderLabel(&point);
    ASSERT_NE(nullptr, chart);
    const size_t before = BarAsks(server).size();
    PostMessageA(chart, WM_KEYDOWN, VK_F8, 1);
    EXPECT_TRUE(WaitForAsk(7, 16, before)) << "F8 on the day chart asked for no weeks";
    ExpectGroupedCandles(days, 7);
}

}  // namespace
