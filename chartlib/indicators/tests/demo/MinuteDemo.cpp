// The minute figures over the demo market's last day, fed from the local data store's minute
// answers: a stock's trend with its average line, its volume sticks and volume ratio, and an
// index's trend with strength bars over an ADL band, with the time and value cursor labels,
// for a person to look at (scripts/screenshot.sh minute_demo).
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/objects/tests/demo/DemoWindow.h"
#include "chartlib/indicators/ChartFigureServices.h"
#include "chartlib/objects/bench/DemoDayBars.h"
#include "chartlib/objects/CursorLabel.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/DrawTIndexADL.h"
#include "chartlib/objects/DrawTMajorIndexTrend.h"
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/objects/DrawTVolume.h"
#include "chartlib/objects/DrawTVolumeRatio.h"
#include "chartlib/objects/MinutePlot.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/PublicData.h"
#include "datastore/IntradayStore.h"
#include "datastore/LocalDataSource.h"
#include "platform/classlib/DC.h"
#include "shared/market/CommNotify.h"

namespace {

// Both ends of the day count: minute 0 is 9:30, 120 is 11:30, 121 is 13:01 and 240 is 15:00.
constexpr int kDayMinutes = 241;
constexpr int kCursorMinute = 96;

// The pane as the figures see it: automatic scale, and the security's name in the title strip.
class DemoPane : public CCutBase, public MinuteTrendOwner {
public:
    DemoPane() : CCutBase(CRect(0, 0, 800, 600)) {}
    // Hands out the address of a member, as does GetPaneFraction, so the pane has to live as long
    // as the figures that use it.
    uint8_t* GetPaneScaleMode() override { return &mode; }
    double* GetPaneFraction() override { return &fraction; }
    // Returns the width the text took, measured from the left edge of the strip: text ending at x
    // 130 in a strip starting at 10 gives 120. Without a request or figure nothing is drawn and
    // the width is 0.
    int BuildTitleItems(void* request, int) override
    {
        auto* title = static_cast<MinuteTitleRequest*>(request);
        if (title == nullptr || title->figure == nullptr)
            return 0;
        const RECT strip = MinuteTitleStrip(*title->figure);
        return DrawMinuteTitleItems(title->dc, strip, strip.left, {{text, ItemColour(6, RGB(255, 255, 0))}}) -
               strip.left;
    }
    uint8_t mode = kTrendScaleAuto;
    double fraction = 0;
    CString text;
};

// Collects the answers the local source sends to its owner window.
class AnswerWindow {
public:
    // Creates a message-only window, which is never shown and receives no broadcasts. The object's
    // address is stored after creation, so messages sent during CreateWindowExA find no object and
    // go to the default handler.
    AnswerWindow()
    {
        message = ::RegisterWindowMessageA("VEL Comm Data");
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "MinuteDemoAnswers";
        ::RegisterClassA(&wc);
        hwnd = ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~AnswerWindow() { ::DestroyWindow(hwnd); }
    // Copies the data of a complete notice into last, so that the answer remains after the sender
    // has finished with its buffer. Other notices with the registered message are acknowledged
    // with 1 and leave last as it was.
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp)
    {
        auto* self = reinterpret_cast<AnswerWindow*>(::GetWindowLongPtrA(h, GWLP_USERDATA));
        if (self != nullptr && msg == self->message && lp != 0) {
            const auto* notice = reinterpret_cast<const CommNotify*>(lp);
            if (notice->subKind == kCommComplete && notice->data != nullptr && notice->total > 0)
                self->last.assign(static_cast<const uint8_t*>(notice->data),
                                  static_cast<const uint8_t*>(notice->data) + notice->total);
            return 1;
        }
        return ::DefWindowProcA(h, msg, wp, lp);
    }
    HWND hwnd = nullptr;
    UINT message = 0;
    // The latest complete answer. DemoDay clears it before each request, so an empty vector
    // afterwards means that no data came.
    std::vector<uint8_t> last;
};

// Reads four bytes in the machine's byte order, through memcpy because the offset need not be
// aligned. Past the end it gives 0: with 24 bytes, offset 20 is read but offset 24 yields 0, so a
// short volume answer turns into minutes without volume.
int32_t Word(const std::vector<uint8_t>& bytes, size_t offset)
{
    int32_t v = 0;
    if (offset + 4 <= bytes.size())
        std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

// One security's day from the answers 0x0301 (price and average) and 0x060B (minute volumes).
struct DemoDay {
    const StockEntry* stock = nullptr;
    std::vector<unsigned char> prices;
    std::vector<int32_t> averages, volumes, ratios, strength, adl;
    // These lists hold the addresses of the vectors above. Resizing one of those after Load, or
    // copying the whole struct, would leave entries that point at the wrong storage.
    std::vector<void*> trendEntries, volumeEntries, indexEntries, adlEntries;
    int count = 0;

    // Asks the source for both answers, decodes them minute by minute and derives the ratio,
    // strength and ADL arrays. With no minutes it returns false and count stays 0, which lets
    // LoadDemoDays try another stock.
    bool Load(LocalDataSource& source, AnswerWindow& answers, const StockEntry* entry)
    {
        stock = entry;
        auto ask = [&](uint16_t type) {
            // The type is at offset 0, the stock key at 8, a 16-bit one at 16 and the key again at
            // 20, which ends exactly at byte 28.
            std::vector<uint8_t> packet(28, 0);
            std::memcpy(packet.data(), &type, 2);
            const int16_t one = 1;
            std::memcpy(packet.data() + 8, &entry->key, 8);
            std::memcpy(packet.data() + 16, &one, 2);
            std::memcpy(packet.data() + 20, &entry->key, 8);
            // Cleared first, so that a request without an answer cannot return the previous one.
            // The answer is read as soon as HandleRequest returns, so it has to be delivered
            // during the call.
            answers.last.clear();
            source.HandleRequest(packet.data(), static_cast<int>(packet.size()), 1);
            return answers.last;
        };
        const std::vector<uint8_t> trend = ask(0x0301);
        const std::vector<uint8_t> minuteVolumes = ask(0x060B);
        int16_t n = 0;
        // The minute records start after a 312-byte header with the 16-bit count at offset 16. A
        // shorter answer leaves n at 0.
        if (trend.size() >= 312)
            std::memcpy(&n, trend.data() + 16, 2);
        // Trusts the count only as far as the bytes reach: 1000 bytes hold (1000 - 312) / 8 = 86
        // records, whatever n says. The inner min keeps the unsigned subtraction from wrapping on
        // a short answer, and the clamp turns a negative n into 0.
        count = std::clamp<int>(std::min<int>(n, static_cast<int>((trend.size() - std::min<size_t>(trend.size(), 312)) / 8)),
                                0, kDayMinutes);
        if (count == 0)
            return false;
        // Raw bytes for count price points, filled and read through SetPointPrice and PointPrice.
        prices.assign(static_cast<size_t>(count) * sizeof(MinutePricePoint), 0);
        averages.resize(static_cast<size_t>(count));
        volumes.assign(static_cast<size_t>(count), 0);
        ratios.resize(static_cast<size_t>(count));
        strength.resize(static_cast<size_t>(count));
        adl.resize(static_cast<size_t>(count));
        double total = 0;
        int32_t line = 0;
        // A usual day's volume spread over 240 trading minutes. The floor of 1 keeps a stock
        // without an average from causing a division by zero below.
        const double perMinute = std::max(1, entry->averageVolume) / 240.0;
        for (int i = 0; i < count; ++i) {
            // Each record is eight bytes, price first and average four bytes later: minute 2 has
            // its price at 328 and its average at 332.
            const int32_t price = Word(trend, 312 + 8 * static_cast<size_t>(i));
            SetPointPrice(reinterpret_cast<MinutePricePoint*>(prices.data()), i, price);
            averages[static_cast<size_t>(i)] = Word(trend, 316 + 8 * static_cast<size_t>(i));
            // Volumes are packed four bytes apart after a 20-byte header, so minute 2 is at offset
            // 28.
            volumes[static_cast<size_t>(i)] = Word(minuteVolumes, 20 + 4 * static_cast<size_t>(i));
            total += std::max(0, volumes[static_cast<size_t>(i)]);
            // Mean volume per minute so far against the usual one, in hundredths. With 1000 usual
            // per minute and 15000 traded in the first ten minutes, the ratio is 1500 / 1000 * 100
            // = 150.
            ratios[static_cast<size_t>(i)] = static_cast<int32_t>(total / (i + 1) / perMinute * 100);
            // The demo has no advance and decline counts: the strength follows the minute's move,
            // full scale (200) at a move of 0.2 % of the previous close.
            const int32_t before = i > 0 ? PointPrice(reinterpret_cast<MinutePricePoint*>(prices.data()), i - 1) : price;
            // With a previous close of 10000 the full move is 20, so a rise of 5 gives strength 50
            // and a rise of 30 is cut from 300 to 200. The first minute is compared with itself
            // and gives 0.
            const double fullMove = std::max(1, entry->previousClose) / 500.0;
            strength[static_cast<size_t>(i)] =
                static_cast<int32_t>(std::clamp((price - before) * 200.0 / fullMove, -200.0, 200.0));
            // The ADL line is the running sum of the strengths: 50 followed by -20 gives 50 and
            // then 30.
            line += strength[static_cast<size_t>(i)];
            adl[static_cast<size_t>(i)] = line;
        }
        // The addresses are taken last, once the vectors have their final size. The order within
        // each list matters, since the figures receive the arrays by position only.
        trendEntries = {prices.data(), averages.data()};
        volumeEntries = {volumes.data(), prices.data()};
        indexEntries = {prices.data(), averages.data(), strength.data()};
        adlEntries = {adl.data()};
        return true;
    }
    // The result only points into this day's arrays, so the day must stay unchanged while the
    // series is in use. High and low both start at the previous close, not at the day's extremes.
    MinuteSeries Series(std::vector<void*>& entries) const
    {
        MinuteSeries s;
        s.count = count;
        s.reference = stock->previousClose;
        s.high = s.low = stock->previousClose;
        s.entryCount = static_cast<int>(entries.size());
        s.entries = entries.data();
        return s;
    }
};

struct DemoCharts {
    PlainHost host{CRect(0, 0, 800, 600)};
    DemoPane stockPane, indexPane;
    std::unique_ptr<CDrawTStockTrend> trend;
    std::unique_ptr<CDrawTVolume> volume;
    std::unique_ptr<CDrawTVolumeRatio> ratio;
    std::unique_ptr<CDrawTMajorIndexTrend> index;
    std::unique_ptr<CDrawTIndexADL> adl;
    CCursorLabel timeLabel{CRect()}, valueLabel{CRect()};
    DemoDay stockDay, indexDay;

    // Needs both days loaded, since it hands their arrays to the figures. The steps build on each
    // other: create the figures, set owners, bar counts and divisors, pass the data, then place
    // the labels by the trend's finished scale.
    void Build(const RECT& client)
    {
        // The stock's figures take 62 percent of the width, 496 of 800 pixels, and the index's the
        // rest.
        const int split = client.right * 62 / 100;
        trend = std::make_unique<CDrawTStockTrend>(RECT{0, 0, split, 300}, &host, 0x20000);
        volume = std::make_unique<CDrawTVolume>(RECT{0, 300, split, 420}, &host, 0);
        ratio = std::make_unique<CDrawTVolumeRatio>(RECT{0, 420, split, client.bottom}, &host);
        index = std::make_unique<CDrawTMajorIndexTrend>(RECT{split, 0, client.right, 360}, &host, 0x20000);
        adl = std::make_unique<CDrawTIndexADL>(RECT{split, 360, client.right, client.bottom}, &host);
        trend->owner = volume->owner = &stockPane;
        index->owner = &indexPane;
        for (CDrawTechKLine* figure : std::initializer_list<CDrawTechKLine*>{trend.get(), volume.get(), ratio.get(),
                                                                             index.get(), adl.get()}) {
            figure->SetBarCount(kDayMinutes);
            // The two trends get eight rows, the smaller figures below them two.
            figure->SetRows(figure == trend.get() || figure == index.get() ? 8 : 2, 1);
        }
        for (CDrawTechKLine* figure : {static_cast<CDrawTechKLine*>(trend.get()), static_cast<CDrawTechKLine*>(index.get())}) {
            // Prices are in thousandths, so 12340 is shown as 12.34. The ADL below is a plain sum
            // and keeps a divisor of 1 with no decimals.
            figure->priceDivisor = 1000;
            figure->priceDecimals = 2;
        }
        adl->priceDivisor = 1;
        adl->priceDecimals = 0;
        trend->SetTrendSeries(stockDay.Series(stockDay.trendEntries), &stockPane.fraction, &host);
        volume->SetVolumeSeries(stockDay.Series(stockDay.volumeEntries), &host);
        int32_t* pair[2] = {stockDay.ratios.data(), nullptr};
        MinuteDataDescriptor ratios;
        ratios.count = stockDay.count;
        ratios.arrays = pair;
        ratio->SetData(ratios, &host);
        MinuteSeries indexSeries = indexDay.Series(indexDay.indexEntries);
        index->OnUpdate(&indexSeries, &host);
        adl->SetIndicatorSeries(indexDay.Series(indexDay.adlEntries), &host);

        // The labels at a minute of the morning: its time under the trend, its price at the axis.
        const int minute = std::min(kCursorMinute, stockDay.count - 1);
        const int x = static_cast<int>(trend->GetBarX(minute));
        const int32_t price = PointPrice(reinterpret_cast<MinutePricePoint*>(stockDay.prices.data()), minute);
        const SymmetricScale scale = trend->GetSymmetricScale();
        // Maps the price linearly onto the plot, with y growing downwards. With a scale of 9000 to
        // 11000 and a plot from 20 to 280, a price of 10000 lies 130 pixels above the bottom, at y
        // 150. An empty scale would divide by zero, so the label then goes to the top.
        const int y = scale.top > scale.bottom ? trend->plotRect.bottom - static_cast<int>((price - scale.bottom) *
                                                     (trend->plotRect.bottom - trend->plotRect.top) /
                                                     static_cast<double>(scale.top - scale.bottom))
                                               : trend->plotRect.top;
        // Minutes since midnight, skipping the 90-minute midday break after minute 120. Minute 96
        // is 570 + 96 = 666, or 11:06; minute 121 is 570 + 211 = 781, or 13:01.
        const int clock = 9 * 60 + 30 + (minute <= 120 ? minute : minute + 90);
        CString time, value;
        time.Format("%02d:%02d", clock / 60, clock % 60);
        value.Format("%.2f", price / 1000.0);
        timeLabel.AddStyle(kLabelTime);
        timeLabel.SetText(time);
        const CRect timeAt(x, trend->plotRect.bottom, x + 200, trend->plotRect.bottom + 20);
        timeLabel.Place(&timeAt, &host);
        valueLabel.AddStyle(kLabelValue);
        valueLabel.SetText(value);
        // Sixteen pixels high and centred on the price's y, in the 56 pixels to the left of the
        // plot.
        const CRect valueAt(trend->plotRect.left - 56, y - 8, trend->plotRect.left, y + 8);
        valueLabel.Place(&valueAt, &host);
    }
    void Paint(CDC* dc)
    {
        for (CDrawTechKLine* figure : std::initializer_list<CDrawTechKLine*>{trend.get(), volume.get(), ratio.get(),
                                                                             index.get(), adl.get()})
            figure->Draw(dc, CRect());
        // The cursor minute's title values under the trend.
        ratio->SetCursorAndTitle(kCursorMinute, nullptr, dc);
        timeLabel.Draw(dc, CRect());
        valueLabel.Draw(dc, CRect());
    }
};

// The result is false whatever the text, so a loader can report and give up in one return
// statement.
bool Fail(const char* text)
{
    ::MessageBoxA(nullptr, text, "minute_demo", MB_OK);
    return false;
}

// The demo market's Shanghai list with its intraday store: the first share and the index with
// minutes of the last day.
bool LoadDemoDays(DemoCharts& charts, LocalDataSource& source, AnswerWindow& answers)
{
    // A folder of this demo's own under the program folder. The result of creating it is not
    // looked at, since on a second run it already exists.
    const std::string folder = DemoProgramFolder() + "minutedemo\\";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    if (!WriteDemoMarket(folder))
        return Fail("The demo data program did not write the demo market.");
    // The module folder is changed before the data folders are reset and set up again, so that the
    // market file path and the store requests below lead to the demo market.
    SetModuleFolder(folder.c_str());
    ResetDataFolders();
    InitDataFolders();
    auto* info = new MarketInfo(MarketType(0x1100));
    // Registration is tried only after a successful read. The list is deleted here only when one
    // of the two fails; once registered it stays alive, and the days keep pointers to its stocks.
    if (ReadMarketFile(info, GetMarketFilePath(MarketType(0x1100))) != 1 || RegisterMarketInfo(info) != 1) {
        delete info;
        return Fail("The demo market has no Shanghai list.");
    }
    BuildMarketCodeIndex(info, false);
    // Takes the first entry of each kind that has minutes. A failed Load leaves count at 0, so the
    // next code starting with 6 gets its turn, while a loaded day is not replaced.
    for (int i = 0; i < info->GetStockCount(); ++i) {
        const StockEntry* stock = info->GetStock(i);
        if (stock == nullptr)
            continue;
        const CString code = stock->key.GetCode();
        if (charts.indexDay.count == 0 && code == "1A0001")
            charts.indexDay.Load(source, answers, stock);
        else if (charts.stockDay.count == 0 && code[0] == '6')
            charts.stockDay.Load(source, answers, stock);
    }
    if (charts.stockDay.count == 0 || charts.indexDay.count == 0)
        return Fail("The demo market's store answered no minutes.");
    // The pane's title strip draws this text through BuildTitleItems.
    charts.stockPane.text.Format("%s %s", (LPCSTR)charts.stockDay.stock->key.GetCode(),
                                 (LPCSTR)charts.stockDay.stock->GetName());
    charts.indexPane.text.Format("%s %s", (LPCSTR)charts.indexDay.stock->key.GetCode(),
                                 (LPCSTR)charts.indexDay.stock->GetName());
    return true;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    GetPublicData()->LoadDefaults();
    InstallChartFigureServices();
    AnswerWindow answers;
    // Declared after the answer window and so destroyed before it, which keeps the window handle
    // valid for the source's whole life.
    LocalDataSource source(answers.hwnd, answers.message);
    DemoCharts charts;
    if (!LoadDemoDays(charts, source, answers))
        return 1;
    CString caption;
    caption.Format("分时走势 - %s", (LPCSTR)charts.stockPane.text);
    // The client area is first known inside the paint callback, so the figures are built on the
    // first paint and only drawn on later ones.
    bool built = false;
    RunDemoWindow(instance, show, "MinuteDemo", caption, [&](CDC* dc, const RECT& client) {
        if (!built)
            charts.Build(client);
        built = true;
        charts.Paint(dc);
    });
    return 0;
}
