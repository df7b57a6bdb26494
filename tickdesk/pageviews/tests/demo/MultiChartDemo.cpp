// The multi-chart page, for a person to look at (scripts/screenshot.sh multi_chart_demo): the
// multi-stock layout over the demo market's first four shares, each cell a day K-line chart
// answered by the local data store; "minute" shows the cells' minute charts, "periods" one
// share at eight periods, "ranking" the composite ranking page with its nine rankings, which
// the demo answers from the market's quotes as the quote server does.
#include "tools/quoteserver/tests/demo/DemoWindowMarket.h"
#include <cstring>
#include <vector>
#include "chartlib/indicators/ChartFigureServices.h"
#include "chartlib/indicators/bench/IndicatorShelf.h"
#include "chartlib/objects/CompositeRequest.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/FigurePorts.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/panes/TechAnalysisPane.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "commlib/LinkwireMessages.h"
#include "datastore/LocalDataSource.h"
#include "formula/engine/ElementPool.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/VelGridTableSpe.h"
#include "tickdesk/pageviews/ViewMulti.h"
#include "tools/quoteserver/RankingAnswer.h"

namespace {

// Both pointers refer to locals of WinMain. They are global because the request sender is a plain
// function with a fixed signature; g_source is null until the data source exists and again before
// it is destroyed.
LocalDataSource* g_source = nullptr;
const ServerMarket* g_market = nullptr;

// The ranking request's answer, from every share's quote of the demo market.
void AnswerRanking(const uint8_t* request, size_t length)
{
    std::vector<RankedStock> stocks;
    ForEachMarket([&](MarketType, MarketInfo* info) {
        for (int i = 0; i < info->GetStockCount(); ++i) {
            const StockEntry* stock = info->GetStock(i);
            RankedStock ranked;
            // The order of the tests matters: MemberFigures fills the quote that the last one
            // reads. Shares without figures or with a latest price of zero or less stay out of the
            // ranking.
            if (stock == nullptr || !g_market->MemberFigures(stock->key, ranked.quote) || ranked.quote.latest <= 0)
                continue;
            ranked.key = stock->key;
            ranked.previousClose = stock->previousClose;
            ranked.averageVolume = stock->averageVolume;
            stocks.push_back(ranked);
        }
        return true;
    });
    // An empty result means there is nothing to send, so no answer is posted.
    const std::vector<uint8_t> answer = BuildRankingAnswer(request, length, stocks);
    if (!answer.empty() && g_source != nullptr)
        g_source->PostAnswer(answer.data(), static_cast<int>(answer.size()));
}

// The parts of a composite request (each after its timing head when it has one).
void AnswerLocally(const void* packet, int length, uint32_t, int)
{
    const auto* bytes = static_cast<const uint8_t*>(packet);
    // A negative length becomes 0; converted directly to the unsigned type it would turn into a
    // huge size and pass the checks below.
    const size_t size = length > 0 ? static_cast<size_t>(length) : 0;
    if (size >= kCompositeHeadSize && ValueAt<uint16_t>(bytes, 0) == kCompositeRequestType) {
        const size_t count = ValueAt<uint16_t>(bytes, 16);
        // The head is followed by one two-byte length per part, and then by the parts themselves.
        // With three parts the first one starts 6 bytes after the head.
        size_t at = kCompositeHeadSize + 2 * count;
        for (size_t i = 0; i < count && kCompositeHeadSize + 2 * i + 2 <= size; ++i) {
            // Lengths are signed in the packet. A negative one counts as 0, so the position never
            // moves backwards, and a part that would run past the end of the packet stops the
            // walk.
            const auto part = static_cast<size_t>(std::max<int16_t>(0, ValueAt<int16_t>(bytes, kCompositeHeadSize + 2 * i)));
            if (at + part > size)
                break;
            size_t body = at, bodyLength = part;
            if (part >= kCompositeSubHeaderSize && ValueAt<uint16_t>(bytes, at) == kCompositeSubHeaderType) {
                // Start and length move by the same amount, so the body still ends where its part
                // ends. The size test above keeps the subtraction from going below zero.
                body += kCompositeSubHeaderSize;
                bodyLength -= kCompositeSubHeaderSize;
            }
            if (bodyLength >= 2 && ValueAt<uint16_t>(bytes, body) == kRankingRequest)
                AnswerRanking(bytes + body, bodyLength);
            // Moves on by the whole part, timing head included, and not by the shortened body
            // length.
            at += part;
        }
    } else if (size >= 2 && ValueAt<uint16_t>(bytes, 0) == kRankingRequest) {
        // A ranking request on its own is finished here. A composite one goes on to the data
        // source below, because its other parts still need their answers.
        AnswerRanking(bytes, size);
        return;
    }
    if (g_source != nullptr)
        g_source->AnswerRequest(packet, length, 1);
}

int RunMessages(CWnd& frame)
{
    MSG msg;
    // GetMessage gives 0 for WM_QUIT and -1 for an error, and both end the loop. The window is
    // checked after a message has been fetched, so the loop also ends once the frame is closed.
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0 && frame.IsWindow()) {
        // The scope covers a single message and ends after its dispatch, instead of lasting as
        // long as the window is open.
        ElementPoolScope pool;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return 0;
}

// A plain, case-sensitive search for the word anywhere in the command line; without a command line
// no word is found and the day charts are shown.
bool Has(LPCSTR commandLine, const char* word) { return commandLine != nullptr && std::strstr(commandLine, word) != nullptr; }

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    GetPublicData()->LoadDefaults();
    // Two by two gives four cells, matching the limit of four shares below. It is set before the
    // page is created.
    if (OptionItem* option = GetPublicData()->FindOptionByKey(kMultiChartOptionKey))
        option->value = "2*2";
    ServerMarket market;
    if (!OpenDemoWindowMarket(market, "multi_chart_demo"))
        return 1;
    g_market = &market;
    // The report's stocks: the first shares of the Shanghai A-share category.
    std::vector<StockEntry*> shares;
    // The type of each entry is compared as well, so that only shares of this category are taken
    // from the market's list. Fewer than four are accepted, but none at all ends the demo.
    if (MarketInfo* info = GetMarketInfo(0x1101))
        for (int i = 0; i < info->GetStockCount() && shares.size() < 4; ++i)
            if (StockEntry* stock = info->GetStock(i); stock != nullptr && stock->key.type == 0x1101)
                shares.push_back(stock);
    if (shares.empty()) {
        ::MessageBoxA(nullptr, "The demo market has no Shanghai shares.", "multi_chart_demo", MB_OK);
        return 1;
    }
    IndicatorShelf shelf;
    shelf.Add("VOL", "VOLUME:VOL,VOLSTICK;MA5:MA(VOLUME,5);MA10:MA(VOLUME,10);", {});
    InstallChartFigureServices();
    InstallTechAnalysisPane();
    InstallStockTrendPane();

    CWnd frame;
    frame.CreateEx(0, nullptr, "多图组合", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 580, NULL, NULL);
    auto* page = new CViewMulti;  // deletes itself with its window
    CRect client;
    frame.GetClientRect(&client);
    page->Create(nullptr, "", WS_CHILD | WS_VISIBLE, client, &frame, AFX_IDW_PANE_FIRST);
    MainDataObject data;
    page->SetDataObject(&data);
    page->OnInitialUpdate();
    // Needs the page's window handle for its answers, so the page must have been created. The
    // sender is installed only after g_source is set.
    LocalDataSource source(page->GetSafeHwnd(), GetCommDataMessage());
    g_source = &source;
    SetDataRequestSender(AnswerLocally);

    ChartOpenRequest request;
    request.key = shares.front()->key;
    CString title;
    {
        // Covers the opening and the flush only, and ends before the message loop starts making
        // its own scopes.
        ElementPoolScope pool;
        // The words are tried in this order, so "ranking" wins over "periods", and "periods" over
        // "minute".
        if (Has(commandLine, "ranking")) {
            // The ranking is for a whole category: the first share's key is replaced by an empty
            // one that carries just the type.
            request.key = StockKey{};
            request.key.type = 0x1101;
            page->ShowMultiChart(RUNTIME_CLASS(CVelGridTableSpe), kRankingPageCommand, &request, nullptr);
        } else if (Has(commandLine, "periods")) {
            request.openType = 96;
            page->ShowMultiChart(RUNTIME_CLASS(CViewMulti), kMultiPeriodCommand, &request, nullptr);
        } else {
            request.openType = Has(commandLine, "minute") ? 96 : 105;
            request.subType = Has(commandLine, "minute") ? 48 : 6;
            page->ShowMultiChart(RUNTIME_CLASS(CViewMulti), kMultiStockCommand, &request, &shares);
        }
        // Sends what the opening has gathered, which is why the sender is installed before the
        // page opens its charts.
        FlushPendingRequests();
    }
    page->GetTitleText(&title);
    frame.SetWindowText(title);
    RunMessages(frame);
    // The sender goes first, then the pointer it uses, since the data source and the market are
    // destroyed when this function returns.
    SetDataRequestSender(nullptr);
    g_source = nullptr;
    SetFigureServices(nullptr);
    return 0;
}
