// A detail table of a demo stock, fed offline from the demo market through the local data
// store, for a person to look at (scripts/screenshot.sh detail_demo 6 KIND). The argument picks
// the table: "daily" (the default), "ticks", "bidask" (the bid/ask history of the day before
// the market date), "spread" (the price distribution), "index" and "index5" (the Shanghai
// index's minutes, every minute or every fifth), or "finance" (the finance table in a stand-in
// of the right-hand chart pane; offline the store answers no limits and zero figures).
#include <windows.h>
#include <cstring>
#include <memory>
#include <string>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/settings/PublicData.h"
#include "datastore/IntradayStore.h"
#include "datastore/LocalDataSource.h"
#include "shared/market/CommNotify.h"
#include "shared/market/FinanceFile.h"
#include "shared/market/MarketFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "tickdesk/grid/tests/CompositeParts.h"
#include "platform/classlib/WinApp.h"
#include "tickdesk/reports/GridFinance.h"
#include "tickdesk/reports/GridHisBuySellOrder.h"
#include "tickdesk/reports/GridMajorIndexDetail.h"
#include "tickdesk/reports/GridSpread.h"
#include "tickdesk/reports/RightPaneHost.h"
#include "tickdesk/reports/GridTechDetail.h"
#include "tickdesk/reports/GridTrendDetail.h"
#include "tools/demodata/DemoMarket.h"

namespace {
constexpr UINT kAnswerMessage = WM_APP + 7;

CZqGridTable* g_table = nullptr;
LocalDataSource* g_source = nullptr;

// The local store's answers arrive here and go to the table.
class DemoHost : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kAnswerMessage) {
            const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
            if (g_table != nullptr && notify != nullptr && notify->subKind == kCommComplete)
                g_table->OnCommData(const_cast<CommNotify*>(notify));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

DemoHost g_host;

// Until the chart pages' right-hand panes exist, the finance table sits in a stand-in of the
// pane class it answers in.
class CDefRightChartValue : public CWnd, public RightPaneHost {
    DECLARE_DYNAMIC(CDefRightChartValue)
public:
    const StockEntry* GetPaneStock() override { return stock; }
    const StockEntry* stock = nullptr;
};
IMPLEMENT_DYNAMIC(CDefRightChartValue, CWnd)
CDefRightChartValue g_pane;

void RunDemo()
{
    MSG msg;
    while (::GetMessageA(&msg, NULL, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
        if (!::IsWindow(g_host.GetSafeHwnd()))
            break;
    }
    g_table = nullptr;
}
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    const std::string kind = commandLine != nullptr && *commandLine ? commandLine : "daily";
    char temp[MAX_PATH] = {};
    ::GetTempPathA(sizeof temp, temp);
    const std::string folder = std::string(temp) + "detail_demo\\";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    DemoMarketOptions options;
    options.endDate = 20240105;
    options.years = 1;
    options.sharesPerMarket = 10;
    options.fundsPerMarket = 1;
    options.indicesPerMarket = 1;
    const DemoMarket market(options);
    if (market.Write(folder) <= 0)
        return 1;
    for (MarketType word : {MarketType(0x1100), MarketType(0x1200)}) {
        auto* info = new MarketInfo(word);
        if (ReadMarketFile(info, GetMarketFilePath(word)) != 1 || RegisterMarketInfo(info) != 1)
            delete info;
    }
    BuildAllMarketIndexes();
    LoadFinanceFile("");
    GetPublicData()->LoadDefaults();
    BuildColumnDictionary();
    const bool index = kind == "index" || kind == "index5";
    const DemoSecurity* stock = nullptr;
    for (const DemoSecurity& s : market.Securities())
        if (s.kind == (index ? DemoKind::Index : DemoKind::Share) && (s.key.type & 0xF000) == 0x1000 && stock == nullptr)
            stock = &s;
    if (stock == nullptr)
        return 1;

    CWinApp app("detail demo");
    g_host.CreateEx(0, nullptr, "明细", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 790, 570, NULL, NULL);
    app.m_pMainWnd = &g_host;
    LocalDataSource source(g_host.GetSafeHwnd(), kAnswerMessage);
    g_source = &source;
    SetGridActiveFrameHandler([]() -> CWnd* { return &g_host; });
    SetDataRequestSender([](const void* composite, int length, uint32_t, int) {
        ForEachRequestOfComposite(composite, length, [](const uint8_t* request, size_t size) {
            std::string copy(reinterpret_cast<const char*>(request), size);
            g_source->HandleRequest(copy.data(), static_cast<int>(size), 1);
        });
    });
    RECT client;
    g_host.GetClientRect(&client);
    if (kind == "finance") {
        g_pane.CreateEx(0, nullptr, "pane", WS_CHILD | WS_VISIBLE, 0, 0, 240, client.bottom, g_host.m_hWnd, NULL);
        g_pane.stock = FindStock(&stock->key, false);
        auto finance = std::make_unique<CGridFinance>();
        finance->SetAutoDelete(false);
        finance->Create(RECT{0, 0, 240, client.bottom}, &g_pane, 0);
        finance->SetColumns(nullptr);
        g_table = finance.get();
        g_host.SetWindowText(finance->GetTitle() + " " + stock->key.GetCode());
        finance->RequestData(-1);
        RunDemo();
        return 0;
    }
    std::unique_ptr<CGridTableDetailBase> table;
    ChartOpenRequest request = {};
    request.key = stock->key;
    if (kind == "ticks") {
        table = std::make_unique<CGridTrendDetail>();
        request.openType = 97;
    } else if (kind == "bidask") {
        table = std::make_unique<CGridHisBuySellOrder>();
        request.openType = 104;
    } else if (kind == "spread") {
        table = std::make_unique<CGridSpread>();
        request.openType = 98;
    } else if (index) {
        table = std::make_unique<CGridMajorIndexDetail>();
        request.openType = kind == "index" ? 102 : 103;
    } else {
        table = std::make_unique<CGridTechDetail>();
        request.openType = 101;
        request.flags = 6;  // days
    }
    table->SetAutoDelete(false);
    table->Create(client, &g_host, 0);
    g_table = table.get();
    table->SetReportRequest(&request);
    table->SetColumns(nullptr);
    // The bid/ask table names its day in the window's caption itself.
    g_host.SetWindowText(table->GetName());
    if (auto* orders = dynamic_cast<CGridHisBuySellOrder*>(table.get()))
        orders->OnTableCommand(kHisOrderPreviousDay);
    else
        table->RequestData(-1);
    RunDemo();
    return 0;
}
