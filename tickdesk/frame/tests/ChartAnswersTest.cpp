// A chart pane's own requests through the dispatcher, answered offline by the local data store
// and online by the loopback quote server: the day bars (0x0402) draw as candles in a K-line
// figure, and the minute answer (0x0301) as the price line of a trend figure.
#include "tickdesk/frame/tests/QuoteServerProgramFixture.h"
#include "tools/quoteserver/tests/demo/DemoWindowMarket.h"
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "chartlib/indicators/tests/CandleColours.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/ZqDrawObj.h"
#include "chartlib/objects/tests/MinuteAnswerSeries.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "datastore/BarRequest.h"
#include "datastore/LocalDataSource.h"
#include "formula/engine/ElementPool.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/ZqBaseView.h"

namespace {

constexpr DWORD kAnswerWait = 10000;
constexpr COLORREF kPrice = RGB(240, 240, 20);
constexpr COLORREF kAverage = RGB(20, 200, 240);

StockKey ShareKey(const char* code)
{
    StockKey key{};
    key.type = 0x1101;
    key.SetCode(code);
    return key;
}

// A chart pane as far as its requests go: it asks through the dispatcher and keeps the
// answers addressed to it, opened when they came deflated.
class TestPane : public CZqDrawObj {
public:
    int OnUpdate(void* data, CZqView*) override
    {
        const std::vector<uint8_t> packet = loopback::OpenedNotice(data);
        if (packet.empty())
            return 0;
        if (IsTargetOf(packet.data()) != 0)
            answers[ReadU16(packet.data())] = packet;
        return 0;
    }
    // The day bars, as the K-line pane asks for them.
    void AskDayBars(uint32_t flags)
    {
        BarRequest body{};
        body.multiplier = 1;
        body.count = 120;
        body.kind = 16;
        body.key = stock->key;
        std::vector<uint8_t> bytes(sizeof body + 4, 0);  // room for the three key slots
        std::memcpy(bytes.data(), &body, sizeof body);
        Ask(0x0402, 3, bytes, flags);
    }
    void AskMinutes(uint32_t flags)
    {
        std::vector<uint8_t> key(sizeof(StockKey));
        std::memcpy(key.data(), &stock->key, sizeof(StockKey));
        Ask(0x0301, 1, key, flags);
    }
    const std::vector<uint8_t>* Answer(uint16_t type) const
    {
        const auto found = answers.find(type);
        return found != answers.end() ? &found->second : nullptr;
    }

private:
    void Ask(uint16_t type, int16_t count, const std::vector<uint8_t>& body, uint32_t flags)
    {
        DispatchArgs args(AdvanceRequestSequence(1), flags);
        const int length = 20 + static_cast<int>(body.size());
        auto* p = new uint8_t[static_cast<size_t>(length)]();
        WriteU16(p, type);
        p[2] = static_cast<uint8_t>(args.sequence);
        p[3] = 1 << 2;
        std::memcpy(p + 4, &id, 4);  // the requester word: the pane's id
        std::memcpy(p + 8, &stock->key, 8);
        std::memcpy(p + 16, &count, 2);
        std::memcpy(p + 20, body.data(), body.size());
        args.AddPacket(p, length);
        args.stocks = {stock};
        DispatchDataRequests(args);
    }
    std::map<uint16_t, std::vector<uint8_t>> answers;
};

// The bars of a history answer: its count bounded by the bytes that came.
std::vector<BarRecord> AnsweredBars(const std::vector<uint8_t>& answer)
{
    int32_t count = 0;
    std::memcpy(&count, answer.data() + 16, 4);
    const size_t whole = (answer.size() - 20) / kBarWireSize;
    std::vector<BarRecord> bars(std::min(static_cast<size_t>(std::max(count, 0)), whole));
    for (size_t i = 0; i < bars.size(); ++i)
        std::memcpy(&bars[i], answer.data() + 20 + i * kBarWireSize, kBarWireSize);
    return bars;
}

// The answer's bars handed to a K-line figure and drawn: the last bars' candles stand at
// their slots in the rising and falling colours of their closes.
void ExpectAnsweredCandles(const std::vector<uint8_t>& answer)
{
    FigureServicesScope services;
    ElementPoolScope pool;
    PlainHost host;
    DayBarSet days;
    days.bars = AnsweredBars(answer);
    ASSERT_GT(days.bars.size(), 20u) << "the answer brought the demo's days";
    for (size_t i = 1; i < days.bars.size(); ++i)
        ASSERT_LT(days.bars[i - 1].date, days.bars[i].date) << "oldest first, " << i;
    CDrawTechKLine figure(CRect(0, 0, 1024, 600), &host, "KLINE", 10, nullptr, nullptr);
    figure.dataSet = &days;
    const int n = days.GetBarCount();
    figure.SetBarData(BarDelivery{0x0402, n, 0, days.GetBars()}, &host, 0);
    ASSERT_EQ(n, figure.barCount);
    ASSERT_EQ(days.GetBars(), figure.bars);
    Canvas canvas(1024, 600);
    figure.Draw(&canvas.cdc, CRect(0, 0, 1024, 600));
    const CandleCount candles = ExpectCandleColours(figure, days.bars, canvas.dc, 20);
    EXPECT_GT(candles.rising, 0) << "a rising close among the last days";
    EXPECT_GT(candles.falling, 0) << "a falling close among the last days";
}

// The minute answer as a trend figure's series: every minute's price lies on its line.
void ExpectAnsweredTrend(const std::vector<uint8_t>& answer, int32_t previousClose)
{
    FixedColours colours{{{30, kPrice}, {32, kAverage}}};
    MinuteAnswerSeries fed(answer, previousClose);
    ASSERT_GT(fed.series.count, 10) << "the answer brought the day's minutes";
    TrendOnCanvas drawn(fed.series);
    ASSERT_TRUE(drawn.trend.GetSymmetricScale().Drawable());
    EXPECT_EQ(fed.series.count, drawn.MinutesOnPriceLine(fed.priceWords, kPrice)) << "every minute's price is on the line";
    EXPECT_GT(drawn.canvas.Count(kAverage), 0);
}

// Messages pumped until the condition holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, DWORD timeout)
{
    const ULONGLONG until = ::GetTickCount64() + timeout;
    MSG msg;
    while (!done()) {
        if (::GetTickCount64() > until)
            return false;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

LocalDataSource* g_source = nullptr;

void AnswerLocally(const void* composite, int length, uint32_t, int)
{
    if (g_source != nullptr)
        g_source->AnswerRequest(composite, length, 1);
}

TEST(ChartAnswers, DayBarsOfTheLocalStoreReachTheKLineFigureAsCandles)
{
    GetPublicData()->LoadDefaults();
    const CString savedFolder = GetModuleFolder();
    ServerMarket market;
    const std::string folder = DemoWindowMarketFolder("kline_store_answer");
    ::CreateDirectoryA(folder.c_str(), nullptr);
    std::string error;
    ASSERT_TRUE(market.Open(folder, DemoWindowMarketOptions(), error)) << error;
    const StockKey key = ShareKey("600000");
    ASSERT_NE(nullptr, FindStock(&key, false));

    CWnd frame;
    frame.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 600, 400, NULL, NULL);
    auto* view = new CZqBaseView;  // deletes itself, and the pane, with its window
    view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &frame, AFX_IDW_PANE_FIRST);
    MainDataObject data;
    view->SetDataObject(&data);
    view->OnInitialUpdate();
    auto* pane = new TestPane;
    view->m_objects.AddTail(pane);
    pane->SetStockRecord(FindStock(&key, false));

    LocalDataSource source(view->GetSafeHwnd(), GetCommDataMessage());
    g_source = &source;
    const DataRequestSender savedSender = GetDataRequestSender();
    SetDataRequestSender(AnswerLocally);
    pane->AskDayBars(kDispatchAtOnce);
    const bool answered = PumpUntil([&] { return pane->Answer(0x0402) != nullptr; }, kAnswerWait);
    SetDataRequestSender(savedSender);
    g_source = nullptr;
    EXPECT_TRUE(answered) << "the store never answered the day bars";
    if (answered) {
        // The answer holds the store's own newest days.
        uint8_t request[44] = {};
        std::memcpy(request + kBarRequestOffset, &key, sizeof key);
        const BarBlock stored = LoadHistoryRecords(source, request);
        const std::vector<BarRecord> bars = AnsweredBars(*pane->Answer(0x0402));
        ASSERT_FALSE(stored.empty());
        ASSERT_FALSE(bars.empty());
        EXPECT_EQ(stored.back().date, bars.back().date);
        EXPECT_EQ(stored.back().close, bars.back().close);
        ExpectAnsweredCandles(*pane->Answer(0x0402));
    }
    frame.DestroyWindow();
    market.Close();
    SetModuleFolder(savedFolder);
}

// The chart pane on a page of the frame logged in to quoteserver.exe over the real library.
class ChartAnswersOnline : public loopback::ServerProgramFixture {
protected:
    void TearDown() override
    {
        if (view != nullptr && view->IsWindow())
            view->DestroyWindow();  // deletes the view and its pane
        loopback::ServerProgramFixture::TearDown();
    }

    // The pane on the active page, with 600000 once the login brought the market.
    void OpenPane()
    {
        World().main->MDIActivate(frame);
        view = new CZqBaseView;
        ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), frame, 0xE900, nullptr));
        frame->SetActiveView(view);
        pane = new TestPane;
        view->m_objects.AddTail(pane);
        frame->ConnectToServers();
        const StockKey key = ShareKey("600000");
        ASSERT_TRUE(Pump([&] { return FindStock(&key, false) != nullptr; }, 20000))
            << "the login never brought the market";
        pane->SetStockRecord(FindStock(&key, false));
    }

    CZqBaseView* view = nullptr;
    TestPane* pane = nullptr;
};

TEST_F(ChartAnswersOnline, DayBarsOfTheServerReachTheKLineFigureAsCandles)
{
    OpenPane();
    if (HasFatalFailure())
        return;
    pane->AskDayBars(0);
    ASSERT_TRUE(Pump([&] { return pane->Answer(0x0402) != nullptr; }, kAnswerWait)) << log;
    EXPECT_TRUE(Pump([&] { return log.find(" bars: multiplier 1 kind 16 key 1101:600000") != std::string::npos; },
                     kAnswerWait))
        << log;
    ExpectAnsweredCandles(*pane->Answer(0x0402));
}

TEST_F(ChartAnswersOnline, MinutesOfTheServerDrawTheTrendsPriceLine)
{
    OpenPane();
    if (HasFatalFailure())
        return;
    pane->AskMinutes(0);
    ASSERT_TRUE(Pump([&] { return pane->Answer(0x0301) != nullptr; }, kAnswerWait)) << log;
    EXPECT_TRUE(Pump([&] { return log.find(" composite: 0x0301") != std::string::npos; }, kAnswerWait)) << log;
    ExpectAnsweredTrend(*pane->Answer(0x0301), pane->GetStockRecord()->previousClose);
}

}  // namespace
