// The road a user walks on the demo market: the program opens on the quote report, the arrow
// keys pick a row, Enter opens the chart page of that row's stock on the installed minute
// pane, whose minute request leaves through the request dispatcher, Page Down shows (and asks
// for) the next row's stock and Escape brings the report back with the same row selected.
// Pages and pointer messages from another process change nothing.
#include "tools/quoteserver/tests/demo/DemoWindowMarket.h"  // first: it brings the sockets header
#include <gtest/gtest.h>
#include "OutsideSenderRun.h"
#include "PagePicture.h"
#include "PageTestApp.h"
#include "RoadPump.h"
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/DrawTStockTrend.h"
#include "chartlib/objects/DrawTVolume.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/settings/DisplayItems.h"
#include "shared/market/BarRecord.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "datastore/IntradayStore.h"
#include "shared/market/MarketFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/ProgramClosing.h"
#include "tickdesk/pages/PagesByName.h"
#include "tickdesk/pageviews/CutPageCommandTarget.h"
#include "tickdesk/pageviews/PageDetailOpen.h"
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/ViewDetail.h"
#include "tickdesk/pageviews/ViewReport.h"
#include "tickdesk/reports/GridTableReport.h"
#include "tools/demodata/DemoMarket.h"
#include "tools/quoteserver/ServerRequests.h"

namespace {

// The minute requests (0x0301) that left through the request road, entry by entry.
std::vector<std::vector<uint8_t>> g_minuteRequests;

void RecordMinuteRequests(const void* composite, int length, uint32_t, int)
{
    std::vector<std::pair<const uint8_t*, size_t>> parts;
    if (length <= 0 || !SplitComposite(static_cast<const uint8_t*>(composite), static_cast<size_t>(length), parts))
        return;
    for (const auto& [bytes, size] : parts)
        if (size >= 2 && ValueAt<uint16_t>(bytes, 0) == kMinuteRequestDay)
            g_minuteRequests.emplace_back(bytes, bytes + size);
}

// The recorder, then the program's own road, so that the local store answers offline.
void RecordAndSend(const void* composite, int length, uint32_t flags, int kind)
{
    RecordMinuteRequests(composite, length, flags, kind);
    SendRequestToServer(composite, length, flags, kind);
}

// Whether one minute request of the stock left: 28 bytes, the whole key in the header and
// again as the one entry.
bool MinuteRequestLeft(const StockKey& key)
{
    FlushPendingRequests();
    for (const auto& packet : g_minuteRequests) {
        if (packet.size() != 28 || ValueAt<int16_t>(packet.data(), 16) != 1)
            continue;
        if (std::memcmp(packet.data() + 8, &key, sizeof key) == 0 && std::memcmp(packet.data() + 20, &key, sizeof key) == 0)
            return true;
    }
    return false;
}

using demo_road::Pump;
using demo_road::PumpUntil;

class ChartPageRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Markets an earlier test of the process registered would stand in for this folder's.
        FreeAllMarkets();
        folder = MakeProgramFolder("road");
        SetModuleFolder(folder.c_str());
        ASSERT_GT(DemoMarket(DemoWindowMarketOptions()).Write(folder), 0);
        SetProgramClosing(false);
        app = new CTickdeskApp;
        app->SetCurrentHandles(AfxGetModuleInstance());
        ASSERT_TRUE(app->InitInstance());
        // The first frame of the process read the market files once; this folder's are read here.
        ReadStockFiles("");
        BuildAllMarketIndexes();
        // The request road ends at a recorder here; the minute pane is the installed one.
        previousSender = GetDataRequestSender();
        SetDataRequestSender(RecordMinuteRequests);
    }
    void TearDown() override
    {
        FlushPendingRequests();
        SetDataRequestSender(previousSender);
        g_minuteRequests.clear();
        if (app == nullptr)
            return;
        if (OptionItem* option = GetPublicData()->FindOptionByKey(26211))
            option->value = "0";  // no question at close
        if (app->m_pMainWnd != nullptr)
            app->m_pMainWnd->SendMessage(WM_CLOSE);
        app->ExitInstance();
        ClearPageTemplates();
        delete app;
        FreeAllMarkets();
        SetModuleFolder("");
        SetProgramClosing(false);
    }

    // The program's first frame is the quote report; the arrow keys pick its third row.
    void PickThirdRow()
    {
        report = GetActiveChildFrame();
        ASSERT_NE(report, nullptr);
        ASSERT_EQ(report->m_nPageType, 26201);
        auto* reportPage = dynamic_cast<CViewReport*>(report->GetActiveCutPage());
        ASSERT_NE(reportPage, nullptr);
        grid = reportPage->GetReportTable();
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return grid->GetRowStockCount() >= 6; })) << "the demo market's rows";
        grid->SetFocus();
        grid->SetFocusCell(grid->GetFixedRowCount(), grid->GetFocusCell().col < 0 ? 0 : grid->GetFocusCell().col);
        grid->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
        grid->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    }

    // Enter on the third row with the requests recorded: the row's stock and the page of the
    // chart frame it activates.
    void OpenThirdRowsChart(const StockEntry** stock, CViewCutPage** page)
    {
        ASSERT_NO_FATAL_FAILURE(PickThirdRow());
        *stock = grid->GetSelectedStock();
        ASSERT_NE(*stock, nullptr);
        SetDataRequestSender(RecordAndSend);
        grid->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
        Pump();
        CZqChildFrame* chart = GetActiveChildFrame();
        ASSERT_NE(chart, nullptr);
        ASSERT_NE(chart, report);
        *page = chart->GetActiveCutPage();
        ASSERT_NE(*page, nullptr);
    }

    std::string folder;
    CTickdeskApp* app = nullptr;
    DataRequestSender previousSender = nullptr;
    CZqChildFrame* report = nullptr;
    CGridTableReport* grid = nullptr;
};

}  // namespace

TEST_F(ChartPageRoad, EnterOpensTheRowsChartPageDownStepsAndEscapeComesBack)
{
    ASSERT_NO_FATAL_FAILURE(PickThirdRow());
    const int row = grid->GetFocusCell().row;
    ASSERT_EQ(row, grid->GetFixedRowCount() + 2);
    const StockEntry* third = grid->GetSelectedStock();
    const StockEntry* fourth = grid->GetRowStock(row + 1);
    ASSERT_NE(third, nullptr);
    ASSERT_NE(fourth, nullptr);
    ASSERT_FALSE(third->key == fourth->key);

    // Enter: the default chart page frame shows the row's minute trend. (With display style
    // bit 1, on by default, Shanghai and Shenzhen stocks open their Level-2 page instead.)
    const uint32_t flags = GetPublicData()->m_displayFlags[0];
    GetPublicData()->m_displayFlags[0] &= ~0x2u;
    FlushPendingRequests();
    g_minuteRequests.clear();
    grid->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    Pump();
    GetPublicData()->m_displayFlags[0] = flags;
    CZqChildFrame* chart = GetActiveChildFrame();
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(chart, report);
    EXPECT_EQ(chart->m_nPageType, -1);
    CViewCutPage* page = chart->GetActiveCutPage();
    ASSERT_NE(page, nullptr);
    const ChartOpenRequest* request = page->GetOpenRequest();
    EXPECT_EQ(request->openType, 96);
    EXPECT_EQ(request->subType, 48u);
    EXPECT_TRUE(request->stock == third->key) << "the row's whole key";
    EXPECT_EQ(page->GetPaneKind(), 3);
    auto* pane = dynamic_cast<CCutStockTrend*>(page->GetActivePane());
    ASSERT_NE(pane, nullptr) << "the minute pane the program installs";
    EXPECT_NE(page->GetDataObject(), nullptr) << "the page frame's data object";
    EXPECT_TRUE(MinuteRequestLeft(third->key)) << "the page asked for the row's minutes";
    EXPECT_FALSE(MinuteRequestLeft(fourth->key));

    // Page Down: the report's next row, and its minutes.
    g_minuteRequests.clear();
    page->SendMessage(WM_KEYDOWN, VK_NEXT, 1);
    EXPECT_TRUE(page->GetOpenRequest()->stock == fourth->key);
    EXPECT_TRUE(PumpUntil([&] { return MinuteRequestLeft(fourth->key); })) << "asked for once the key rests";

    // Escape: the pane host has nothing to close, so the next page frame, the report, comes back.
    page->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    Pump();
    EXPECT_EQ(GetActiveChildFrame(), report);
    EXPECT_EQ(grid->GetFocusCell().row, row) << "the same row stays selected";
    EXPECT_TRUE(grid->GetSelectedStock()->key == third->key);
}

namespace {

// A page that records what reaches its handlers of address-carrying messages.
class DropRecordingPage : public CViewCutPage {
public:
    LRESULT OnCompileDragData(WPARAM code, LPARAM data) override
    {
        ++dragData;
        return CViewCutPage::OnCompileDragData(code, data);
    }
    LRESULT OnStockDropMessage(const PageStockDrop*) override { return ++drops; }
    int dragData = 0;
    int drops = 0;
};

}  // namespace

TEST(PageMessages, DragDataAndDropsFromAnotherProcessChangeNothing)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, NULL, "host", WS_POPUP, 0, 0, 200, 200, NULL, NULL));
    auto* page = new DropRecordingPage;
    ASSERT_TRUE(page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &host, 0xE900, nullptr));

    const std::string names = " \"Compile Drag Data\" #" + std::to_string(kPageStockDropMessage) + " #" +
                              std::to_string(kPagePaneMessage);
    const DWORD exitCode = RunOutsideSender(page->GetSafeHwnd(), names, Pump);
    EXPECT_EQ(exitCode, 0u) << "every send was answered";
    EXPECT_EQ(page->dragData, 0) << "the bogus address was never read";
    EXPECT_EQ(page->drops, 0);

    // The same messages from this process are heard.
    PageStockDrop drop{1, nullptr, nullptr};
    EXPECT_EQ(AfxSendInProcess(page->GetSafeHwnd(), kPageStockDropMessage, 0, reinterpret_cast<LPARAM>(&drop)), 1);
    AfxSendInProcess(page->GetSafeHwnd(), ::RegisterWindowMessageA("Compile Drag Data"), 4111, 0);
    EXPECT_EQ(page->dragData, 1);
    host.DestroyWindow();
}

// The started program's road with its default display style: Enter on a row opens the row's
// chart page, the local store answers the minute request offline and the page paints the
// day's price line.
TEST_F(ChartPageRoad, TheChartPagePaintsTheRowsMinutePriceLine)
{
    const StockEntry* stock = nullptr;
    CViewCutPage* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenThirdRowsChart(&stock, &page));
    auto* pane = dynamic_cast<CCutStockTrend*>(page->GetActivePane());
    ASSERT_NE(pane, nullptr) << "the row's minute pane";
    EXPECT_TRUE(MinuteRequestLeft(stock->key));
    CDrawTStockTrend* trend = pane->trendFigure;
    ASSERT_NE(trend, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return trend->pointCount > 10 && trend->prices != nullptr; }))
        << "the local store's minutes reached the pane (" << trend->pointCount << " points; page open mode "
        << PageOpenMode << ", store session " << GetLocalStoreSession() << ")";

    // The answer itself made the page repaint: only what is invalid is painted here.
    page->UpdateWindow();
    PagePicture picture;
    ASSERT_TRUE(picture.Read(page)) << "the page painted through its back buffer";
    // The background: the colour at the trend area's top-left inside corner.
    CClientDC dc(page);
    page->OnPrepareDC(&dc);
    CRect area(trend->bounds);
    area.NormalizeRect();
    dc.LPtoDP(&area);
    area.NormalizeRect();
    const uint32_t background = picture.At(area.left + 3, area.top + 3);
    ASSERT_NE(background, ~0u);
    // Every fifth minute of the price and average lines, and of the volume bars below them:
    // a bar is a vertical run of painted pixels (the dotted grid rows are one pixel high).
    ASSERT_NE(trend->averages, nullptr);
    CRect volumeArea(pane->volumeFigure->bounds);
    volumeArea.NormalizeRect();
    dc.LPtoDP(&volumeArea);
    volumeArea.NormalizeRect();
    int samples = 0, onPrice = 0, onAverage = 0, bars = 0, traded = 0;
    for (int i = 1; i < trend->pointCount; i += 5) {
        POINT price = trend->AnchorToPoint(i, trend->prices[i].price);
        POINT average = trend->AnchorToPoint(i, trend->averages[i]);
        dc.LPtoDP(&price);
        dc.LPtoDP(&average);
        ++samples;
        onPrice += picture.PaintedNear(price, background) ? 1 : 0;
        onAverage += picture.PaintedNear(average, background) ? 1 : 0;
        if (pane->volumes[static_cast<size_t>(i)] <= 0)
            continue;
        ++traded;
        int run = 0, longest = 0;
        for (int y = volumeArea.top; y < volumeArea.bottom; ++y) {
            const uint32_t pixel = picture.At(price.x, y);
            run = pixel != background && pixel != ~0u ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        bars += longest >= 3 ? 1 : 0;
    }
    EXPECT_GE(onPrice * 10, samples * 9) << onPrice << " of " << samples << " points of the price line painted";
    EXPECT_GE(onAverage * 10, samples * 9) << onAverage << " of " << samples << " points of the average line painted";
    ASSERT_GT(traded, samples / 2) << "the day's minutes carry their volumes";
    EXPECT_GE(bars * 10, traded * 9) << bars << " of " << traded << " volume bars painted";
}

// 技术分析 on the row's chart page: the same security's day K-line in the same page, its bars
// answered by the local store and painted; 分时走势 brings the minute page back.
TEST_F(ChartPageRoad, TechAnalysisOpensTheRowsDayBarsAndTrendComesBack)
{
    const uint32_t flags = GetPublicData()->m_displayFlags[0];
    GetPublicData()->m_displayFlags[0] &= ~0x2u;
    const StockEntry* stock = nullptr;
    CViewCutPage* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenThirdRowsChart(&stock, &page));
    ASSERT_NE(dynamic_cast<CCutStockTrend*>(page->GetActivePane()), nullptr);

    page->SendMessage(WM_COMMAND, 30222, 0);
    Pump();
    GetPublicData()->m_displayFlags[0] = flags;
    page = GetActiveChildFrame() != nullptr ? GetActiveChildFrame()->GetActiveCutPage() : nullptr;
    ASSERT_NE(page, nullptr);
    const ChartOpenRequest* request = page->GetOpenRequest();
    EXPECT_EQ(request->openType, 105);
    EXPECT_EQ(request->subType & 0xFFFFu, 6u) << "the day period";
    EXPECT_TRUE(request->stock == stock->key) << "the row's whole key";
    auto* pane = dynamic_cast<CCutTechAnalysis*>(page->GetActivePane());
    ASSERT_NE(pane, nullptr) << "the installed K-line pane";
    ASSERT_TRUE(PumpUntil([&] { return pane->mainDataSet != nullptr && pane->mainDataSet->barCount > 10; }))
        << "the local store's day bars reached the pane";

    page->Invalidate(FALSE);
    page->UpdateWindow();
    PagePicture picture;
    ASSERT_TRUE(picture.Read(page));
    CDrawTechKLine* main = pane->GetMainFigure();
    ASSERT_NE(main, nullptr);
    const KLineDataSet* set = pane->mainDataSet;
    const int last = set->barCount - 1;
    const BarRecord& bar = set->bars[static_cast<size_t>(last)];
    const bool rising = last == 0 || bar.close >= set->bars[static_cast<size_t>(last) - 1].close;
    const ColorItem* item = GetPublicData()->GetColorMember(rising ? 41 : 42);
    ASSERT_NE(item, nullptr);
    const uint32_t ink = (GetRValue(item->color) << 16) | (GetGValue(item->color) << 8) | GetBValue(item->color);
    CClientDC dc(page);
    page->OnPrepareDC(&dc);
    POINT high = main->AnchorToPoint(last, bar.high);
    POINT low = main->AnchorToPoint(last, bar.low);
    dc.LPtoDP(&high);
    dc.LPtoDP(&low);
    int inked = 0;
    for (int y = std::min(high.y, low.y) - 1; y <= std::max(high.y, low.y) + 1; ++y)
        for (int dx = -1; dx <= 1; ++dx)
            inked += picture.At(high.x + dx, y) == ink ? 1 : 0;
    EXPECT_GT(inked, 0) << "the last candle in the " << (rising ? "rise" : "fall") << " colour at x " << high.x;

    page->SendMessage(WM_COMMAND, 30223, 0);
    Pump();
    page = GetActiveChildFrame() != nullptr ? GetActiveChildFrame()->GetActiveCutPage() : nullptr;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetOpenRequest()->openType, 96);
    EXPECT_TRUE(page->GetOpenRequest()->stock == stock->key);
    EXPECT_NE(dynamic_cast<CCutStockTrend*>(page->GetActivePane()), nullptr) << "the minute page again";
}

// The frames' default chart page: the report frame switches it to its row's security, and it
// shows that security's day K-line (the opener the program puts in place at start-up).
TEST_F(ChartPageRoad, TheReportsDefaultChartPageShowsTheRowsDayChart)
{
    ASSERT_NO_FATAL_FAILURE(PickThirdRow());
    const StockEntry* stock = grid->GetSelectedStock();
    ASSERT_NE(stock, nullptr);
    CViewCutPage* reportPage = report->GetActiveCutPage();
    ASSERT_NE(reportPage, nullptr);
    // The report's request names its market alone: its security is the selected row's.
    const StockEntry* shown = reportPage->GetSelectedStock();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->key == stock->key);
    ASSERT_FALSE(reportPage->GetCurrentStock(0)->key == stock->key) << "the fallback security is another";

    CViewCutPage* chart = report->OpenInDefaultChartPage(nullptr);
    ASSERT_NE(chart, nullptr);
    Pump();
    CFrameWnd* chartFrame = chart->GetChildFrame();
    ASSERT_NE(chartFrame, nullptr);
    ASSERT_NE(chartFrame, report);
    EXPECT_EQ(static_cast<CZqChildFrame*>(chartFrame)->m_nPageType, -1);
    const ChartOpenRequest* request = chart->GetOpenRequest();
    EXPECT_EQ(request->openType, 105) << "the technical chart";
    EXPECT_EQ(request->subType & 0xFFu, 6u) << "of day bars";
    EXPECT_EQ((request->subType >> 16) & 0xFFu, 3u) << "in the page's own display mode";
    EXPECT_TRUE(request->stock == stock->key) << "of the row's whole key";
    EXPECT_NE(dynamic_cast<CCutTechAnalysis*>(chart->GetActivePane()), nullptr) << "on the K-line pane";
    EXPECT_EQ(report->OpenInDefaultChartPage(nullptr) == nullptr, false) << "the same page again";
}

namespace {

int g_pageDialogs = 0;
int CountPageDialog(int, LPCSTR, LPCSTR, PageDefinition*)
{
    ++g_pageDialogs;
    return IDCANCEL;
}

}  // namespace

// With a plain display style 技术分析 has a command page (股票技术). The first time there is
// none: the current page is stored under that name without a question, opened, and the day
// chart opens in the default chart page.
TEST_F(ChartPageRoad, TheFirstTechAnalysisStoresItsCommandPageWithoutAsking)
{
    CPublicData* data = GetPublicData();
    const int32_t style = data->m_currentPageStyle.id;
    const uint32_t flags = data->m_displayFlags[0];
    data->m_displayFlags[0] &= ~0x2u;
    const StockEntry* stock = nullptr;
    CViewCutPage* page = nullptr;
    OpenThirdRowsChart(&stock, &page);
    data->m_currentPageStyle.id = style & ~0x7;
    g_pageDialogs = 0;
    SetNewPageDialog(CountPageDialog);
    const CString cfg = CPageSettings().GetPath();
    PageDefinition before;
    before.name = "股票技术";
    const bool existed = page != nullptr && CPageSettings().PageExists(&before) != 0;
    if (page != nullptr) {
        page->SendMessage(WM_COMMAND, 30222, 0);
        Pump();
    }
    data->m_currentPageStyle.id = style;
    data->m_displayFlags[0] = flags;
    SetNewPageDialog(nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(existed) << "no command page before";
    EXPECT_EQ(g_pageDialogs, 0) << "stored without the page dialog";

    PageDefinition stored;
    ASSERT_EQ(CPageSettings().ReadPageDefinition("股票技术", stored), 1) << "the definition in " << cfg;
    EXPECT_EQ(stored.pageId, -1) << "reopens as a chart page";
    EXPECT_NE(::GetFileAttributesA(stored.GetFilePath(".qte")), INVALID_FILE_ATTRIBUTES) << "the page file";

    EXPECT_NE(FindPageFrameByName("股票技术"), nullptr) << "the command page is open";
    CZqChildFrame* frame = GetActiveChildFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->m_nPageType, -1) << "the chart opens in the default chart page";
    page = frame->GetActiveCutPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetOpenRequest()->openType, 105);
    EXPECT_EQ(page->GetOpenRequest()->subType & 0xFFu, 6u);
    EXPECT_TRUE(page->GetOpenRequest()->stock == stock->key);

    // Again: the page exists now; it is opened, not stored a second time.
    const auto writeTime = [&] {
        WIN32_FILE_ATTRIBUTE_DATA attributes{};
        ::GetFileAttributesExA(stored.GetFilePath(".qte"), GetFileExInfoStandard, &attributes);
        return (static_cast<uint64_t>(attributes.ftLastWriteTime.dwHighDateTime) << 32) |
               attributes.ftLastWriteTime.dwLowDateTime;
    };
    const uint64_t written = writeTime();
    ::Sleep(20);
    data->m_currentPageStyle.id = style & ~0x7;
    page->SendMessage(WM_COMMAND, 30222, 0);
    Pump();
    data->m_currentPageStyle.id = style;
    EXPECT_EQ(GetActiveChildFrame(), frame);
    EXPECT_EQ(writeTime(), written) << "the stored page is not written again";
    EXPECT_EQ(g_pageDialogs, 0);
}

// From the row's minute chart the trade detail (kind 112) and the price table (113) of the
// same security open in the detail page.
TEST_F(ChartPageRoad, TheChartPagesDetailKindsOpenInTheDetailPage)
{
    const uint32_t flags = GetPublicData()->m_displayFlags[0];
    GetPublicData()->m_displayFlags[0] &= ~0x2u;
    const StockEntry* stock = nullptr;
    CViewCutPage* page = nullptr;
    OpenThirdRowsChart(&stock, &page);
    GetPublicData()->m_displayFlags[0] = flags;
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetOpenRequest()->openType, 96);

    struct Case {
        bool top;
        int openType;
    };
    for (const Case c : {Case{false, 97}, Case{true, 98}}) {
        CutPageCommandTarget target(page);
        // No request and no other page: the request of the frame's main cut page.
        const int result = c.top ? OpenInTopPage(target, nullptr, nullptr) : OpenInQuotePage(target, nullptr, nullptr);
        EXPECT_EQ(result, kHandledNoResult);
        Pump();
        CZqChildFrame* detail = GetActiveChildFrame();
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->m_nPageType, 26023);
        auto* view = dynamic_cast<CViewDetail*>(detail->GetActiveView());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetShownOpenType(), c.openType);
        ASSERT_NE(view->GetLastShownStock(), nullptr);
        EXPECT_TRUE(*view->GetLastShownStock() == stock->key) << "the row's whole key";
        EXPECT_EQ(page->GetOpenRequest()->openType, 96) << "the chart page keeps its own chart";
    }
}

// F5 on the row's chart page brings its K-line page forward; Escape brings the chart page
// back with its price line still there.
TEST_F(ChartPageRoad, EscapeOnTheKLineBringsTheChartPageBackWithItsPriceLine)
{
    // As the program starts: Shanghai and Shenzhen stocks open their Level-2 page.
    const uint32_t flags = GetPublicData()->m_displayFlags[0];
    GetPublicData()->m_displayFlags[0] |= 0x2u;
    const StockEntry* stock = nullptr;
    CViewCutPage* page = nullptr;
    OpenThirdRowsChart(&stock, &page);
    GetPublicData()->m_displayFlags[0] = flags;
    ASSERT_NE(page, nullptr);
    CZqChildFrame* chart = GetActiveChildFrame();
    auto* pane = dynamic_cast<CCutStockTrend*>(page->GetActivePane());
    ASSERT_NE(pane, nullptr);
    CDrawTStockTrend* trend = pane->trendFigure;
    ASSERT_NE(trend, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return trend->pointCount > 10 && trend->hasData != 0; }));

    page->SendMessage(WM_KEYDOWN, VK_F5, 1);
    Pump();
    CZqChildFrame* kline = GetActiveChildFrame();
    ASSERT_NE(kline, nullptr);
    CViewCutPage* klinePage = kline->GetActiveCutPage();
    ASSERT_NE(klinePage, nullptr);
    EXPECT_EQ(klinePage->GetOpenRequest()->openType, 105);
    klinePage->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    Pump();
    ASSERT_EQ(GetActiveChildFrame(), chart);
    page = chart->GetActiveCutPage();
    ASSERT_NE(page, nullptr);
    pane = dynamic_cast<CCutStockTrend*>(page->GetActivePane());
    ASSERT_NE(pane, nullptr);
    trend = pane->trendFigure;
    ASSERT_NE(trend, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return trend->pointCount > 10 && trend->hasData != 0 && trend->barCount > 0; }))
        << "the price line's minutes (" << trend->pointCount << " points, " << trend->barCount << " bars)";
}
