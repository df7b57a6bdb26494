// An analysis table over the demo market, for a person to look at
// (scripts/screenshot.sh analysis_demo 8 KIND): "interval" (the default) is the interval
// report of the change over the last 30 days, its values worked out here from the demo bars in
// place of the calculation; "mass" is the big-order list answered offline by the local store
// from the demo market's 901.MSS.
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/settings/PublicData.h"
#include "datastore/IntradayStore.h"
#include "datastore/LocalDataSource.h"
#include "formula/engine/BlockColumn.h"
#include "formula/engine/CalcResult.h"
#include "formula/engine/ColumnTable.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "tickdesk/reports/GridMassData.h"
#include "tickdesk/reports/GridPhaseReport.h"
#include "tools/demodata/DemoMarket.h"

namespace {
// The number is shared by two sides: LocalDataSource is told to post its answers under it, and
// DemoHost::WindowProc picks them out by it.
constexpr UINT kAnswerMessage = WM_APP + 7;
// Borrowed from the table that WinMain owns, and set only for "mass". While it is null the host
// drops every answer that arrives.
CGridMassData* g_mass = nullptr;

class DemoHost : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kAnswerMessage) {
            const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
            // Only a completed answer is passed on; other notices under this number are swallowed
            // with the same 0.
            if (g_mass != nullptr && notify != nullptr && notify->subKind == kCommComplete)
                g_mass->TakeAnswer(static_cast<const uint8_t*>(notify->data), static_cast<size_t>(notify->total));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
DemoHost g_host;

// The lParam often carries the address of a local in FillInterval, so the table has to be done
// with that record by the time this call returns.
LRESULT Send(CWnd* table, WPARAM code, LPARAM lParam)
{
    return SendInProcess(table->GetSafeHwnd(), GetRegisteredMessageId(kMsgCompileData), code, lParam);
}

// The interval figures of the last 30 bars, as the calculation would hand them.
void FillInterval(CGridPhaseReport& table, const DemoMarket& market)
{
    // The order of messages matters: the kind comes first, since the session's columns are read
    // next, then the column ids, one progress message for each stock, and the end.
    Send(&table, kIntervalGainKind, 0);
    ColumnTable names;
    const CPtrArray& items = table.Session().GetColumns();
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        auto* item = static_cast<BlockColumn*>(items[i]);
        // Ids run on from 11324 in column order, and endId is the last one used, not one past it:
        // 14 columns take 11324 to 11337. The values below are filed under the same ids.
        item->id = 11324 + static_cast<int>(i);
        names.AddName(item->id, item->name);
    }
    ColumnNamingRecord record;
    record.firstId = 11324;
    record.endId = 11324 + static_cast<int>(items.GetSize()) - 1;
    record.table = &names;
    Send(&table, kAnalysisColumns, reinterpret_cast<LPARAM>(&record));
    for (const DemoSecurity& s : market.Securities()) {
        StockEntry* stock = FindStock(&s.key, false);
        // The window takes 30 bars and the change needs the close before them, hence at least 31.
        // Indices and securities that the market tables don't know are left out.
        if (stock == nullptr || s.days.size() < 31 || s.kind == DemoKind::Index)
            continue;
        // With exactly 31 bars, first is bar 1 and before is bar 0, so stepping back one stays
        // inside the vector.
        const auto first = s.days.end() - 30;
        const BarRecord& before = *(first - 1);
        const BarRecord& last = s.days.back();
        double low = first->low, high = first->high, volume = 0, amount = 0;
        for (auto bar = first; bar != s.days.end(); ++bar) {
            low = std::min<double>(low, bar->low);
            high = std::max<double>(high, bar->high);
            volume += bar->volume;
            amount += bar->amount;
        }
        ColumnTable values;
        // Prices in yuan, as the calculation gives them.
        const double unit = 1000.0;
        // The position decides the column: entry 0 goes to id 11324, entry 11 to 11335. The change
        // is measured from the close before the window, not from its first open: 10000 to 10500
        // gives 5. Ratios need no division by unit because it cancels out.
        const double values14[] = {first->open / unit, last.close / unit, low / unit, high / unit, volume / 100.0, amount,
                                   (last.close - before.close) * 100.0 / before.close,
                                   volume / 1e7, (high - low) * 100.0 / low, 0.05, 0, volume / 3e6};
        for (int i = 0; i < 12; ++i)
            values.SetValue(11324 + i, values14[i]);
        // The dates of the first and last bar go in as text, under 11336 and 11337.
        values.SetText(11324 + 12, std::to_string(first->date).c_str());
        values.SetText(11324 + 13, std::to_string(last.date).c_str());
        // The array holds a bare pointer to values, and detail and progress point on in turn, so
        // all of them must stay in scope until Send returns.
        CPtrArray tables;
        tables.Add(&values);
        CalcResultDetail detail;
        detail.columnTables = &tables;
        detail.item = stock;
        CalcResult progress;
        progress.count = 1;
        progress.index = 1;
        progress.detail = &detail;
        Send(&table, kAnalysisProgressCode, reinterpret_cast<LPARAM>(&progress));
    }
    Send(&table, kAnalysisEnd, 0);
}
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    // The whole command line is the kind. Any text other than "mass" ends up in the interval
    // branch.
    const std::string kind = commandLine != nullptr && *commandLine ? commandLine : "interval";
    char temp[MAX_PATH] = {};
    ::GetTempPathA(sizeof temp, temp);
    // GetTempPathA ends its result with a backslash, so the folder name follows directly.
    const std::string folder = std::string(temp) + "analysis_demo\\";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    DemoMarketOptions options;
    options.endDate = 20240315;
    options.years = 1;
    options.sharesPerMarket = 20;
    options.fundsPerMarket = 1;
    options.indicesPerMarket = 1;
    const DemoMarket market(options);
    if (market.Write(folder) <= 0)
        return 1;
    for (MarketType word : {MarketType(0x1100), MarketType(0x1200)}) {
        // A MarketInfo that was read and registered is left to the market tables; one that failed
        // either step is still owned here and deleted.
        auto* info = new MarketInfo(word);
        if (ReadMarketFile(info, GetMarketFilePath(word)) != 1 || RegisterMarketInfo(info) != 1)
            delete info;
    }
    // The indexes are built after the loop so that they cover both markets.
    BuildAllMarketIndexes();
    GetPublicData()->LoadDefaults();
    BuildColumnDictionary();

    CWinApp app("analysis demo");
    g_host.CreateEx(0, nullptr, kind == "mass" ? "大单" : "区间分析-涨跌幅度", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                    790, 570, NULL, NULL);
    app.m_pMainWnd = &g_host;
    // The source needs the window that receives its answers, so the host is created first.
    LocalDataSource source(g_host.GetSafeHwnd(), kAnswerMessage);
    RECT client;
    g_host.GetClientRect(&client);
    std::unique_ptr<CGridReportAnalysisBase> table;
    if (kind == "mass") {
        auto mass = std::make_unique<CGridMassData>();
        mass->SetClasses(1, 100);
        // The unique_ptr owns the table. If the table also deleted itself with its window, it
        // would be freed twice.
        mass->SetAutoDelete(false);
        mass->Create(client, &g_host, 0);
        mass->SetColumns(nullptr);
        // Set before the request goes out, otherwise an answer would find no table and be lost.
        g_mass = mass.get();
        StockKey key{};
        key.type = 0x1101;
        // The loop runs to the end, so the last security of type 0x1101 is the one asked for.
        for (const DemoSecurity& s : market.Securities())
            if (s.key.type == 0x1101)
                key = s.key;
        std::vector<uint8_t> request = mass->BuildRequest(FindStock(&key, false), 1, true);
        source.HandleRequest(request.data(), static_cast<int>(request.size()), 1);
        table = std::move(mass);
    } else {
        auto interval = std::make_unique<CGridPhaseReport>();
        interval->SetAutoDelete(false);
        interval->Create(client, &g_host, 0);
        interval->SetColumns(nullptr);
        interval->Session().SetKind(kIntervalGainKind);
        FillInterval(*interval, market);
        table = std::move(interval);
    }
    MSG msg;
    while (::GetMessageA(&msg, NULL, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
        // Closing the host ends the loop even if no WM_QUIT is posted.
        if (!::IsWindow(g_host.GetSafeHwnd()))
            break;
    }
    // The table is destroyed on return, so the host's pointer to it is dropped first.
    g_mass = nullptr;
    return 0;
}
