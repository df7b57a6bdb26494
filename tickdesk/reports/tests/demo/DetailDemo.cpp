// A detail table of a demo stock, fed offline from the demo market through the local data
// store, for a person to look at (scripts/screenshot.sh detail_demo). The first argument picks
// the table: "daily" (the default), "ticks", or "bidask" (the bid/ask history of the day before
// the market date).
#include <windows.h>
#include <cstring>
#include <memory>
#include <string>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/settings/PublicData.h"
#include "datastore/IntradayStore.h"
#include "datastore/LocalDataSource.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "tickdesk/grid/tests/CompositeParts.h"
#include "tickdesk/reports/GridHisBuySellOrder.h"
#include "tickdesk/reports/GridTechDetail.h"
#include "tickdesk/reports/GridTrendDetail.h"
#include "tools/demodata/DemoMarket.h"

namespace {
constexpr UINT kAnswerMessage = WM_APP + 7;

CGridTableDetailBase* g_table = nullptr;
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
    GetPublicData()->LoadDefaults();
    BuildColumnDictionary();
    const DemoSecurity* stock = nullptr;
    for (const DemoSecurity& s : market.Securities())
        if (s.kind == DemoKind::Share && (s.key.type & 0xF000) == 0x1000 && stock == nullptr)
            stock = &s;
    if (stock == nullptr)
        return 1;

    g_host.CreateEx(0, nullptr, "明细", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 790, 570, NULL, NULL);
    LocalDataSource source(g_host.GetSafeHwnd(), kAnswerMessage);
    g_source = &source;
    SetGridActiveFrameHandler([]() -> CWnd* { return &g_host; });
    SetDataRequestSender([](const void* composite, int length, uint32_t, int) {
        ForEachRequestOfComposite(composite, length, [](const uint8_t* request, size_t size) {
            std::string copy(reinterpret_cast<const char*>(request), size);
            g_source->HandleRequest(copy.data(), static_cast<int>(size), 1);
        });
    });
    std::unique_ptr<CGridTableDetailBase> table;
    ChartOpenRequest request = {};
    request.key = stock->key;
    if (kind == "ticks") {
        table = std::make_unique<CGridTrendDetail>();
        request.openType = 97;
    } else if (kind == "bidask") {
        table = std::make_unique<CGridHisBuySellOrder>();
        request.openType = 104;
    } else {
        table = std::make_unique<CGridTechDetail>();
        request.openType = 101;
        request.flags = 6;  // days
    }
    table->SetAutoDelete(false);
    RECT client;
    g_host.GetClientRect(&client);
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
    MSG msg;
    while (::GetMessageA(&msg, NULL, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
        if (!::IsWindow(g_host.GetSafeHwnd()))
            break;
    }
    g_table = nullptr;
    return 0;
}
