// The technical sort: for every stock of the range its statistic columns over its daily bars up
// to the end date and the last values of every drawn line of every indicator, one result per
// stock to the report table.
#include <memory>
#include <mutex>
#include <new>
#include <vector>
#include "chartlib/indicators/CalcColumns.h"
#include "chartlib/indicators/CalcConditions.h"
#include "chartlib/indicators/CalcGroup.h"
#include "chartlib/indicators/CalcNotices.h"
#include "chartlib/indicators/CalcStockItems.h"
#include "chartlib/indicators/CalcWorkers.h"
#include "chartlib/indicators/FormulaCalc.h"
#include "datastore/LocalDataSource.h"
#include "formula/engine/BlockColumn.h"
#include "formula/engine/CalcRequest.h"
#include "formula/engine/CalcResult.h"
#include "formula/engine/ColumnTable.h"
#include "formula/engine/ElementPool.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/StockEvaluationLock.h"
#include "formula/engine/UnionItem.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr int kDailyPeriod = 6;
constexpr int16_t kDayBaseUnit = 16;

// State of one sort run. The unique_ptr members own the tables and column copies, while tables,
// group and stocks hold plain pointers to objects owned elsewhere, so they are valid only as long
// as those owners live.
struct SortRun {
    std::unique_ptr<ColumnTable> statistics;
    std::vector<std::unique_ptr<BlockColumn>> columns;
    std::vector<std::unique_ptr<ColumnTable>> indicatorTables;
    CPtrArray tables;  // the statistic table first, then one per indicator
    // Owned by the calc state's group list once SetUpRun has added it; stays null when the request
    // carries no columns, and ComputeStock then does nothing beyond resetting.
    CalcGroup* group = nullptr;
    bool indicators = false;
    std::vector<StockEntry*> stocks;
};

// The window over the stock's bars: -1 for the end when it cannot be placed.
struct BarWindow {
    int start = 0;
    int end = -1;
    int length = 0;
};

// Turns the request's dates into bar indexes. Without a day span the start stays 0; a caller must
// test end for a negative value before using the other two fields.
BarWindow PlaceWindow(const CalcRequest& request, const BarBlock& bars) {
    BarWindow w;
    const int n = static_cast<int>(bars.size());
    if (request.daySpan > 0)
        w.start = FindBarByDate(PackedDateLessDays(request.endDate, request.daySpan), 0, bars.data(), n, 1);
    if (request.flags & kCalcSortFirstOnOrAfter) {
        w.end = FindBarAtOrAfter(request.endDate, 0, bars.data(), n);
        // When the search yields an index past the data, the last bar is taken: with 50 bars, 50
        // becomes 49.
        if (w.end >= n) w.end = n - 1;
    } else {
        w.end = FindBarByDate(request.endDate, 0, bars.data(), n, 0);
    }
    // A start that was not found voids the whole window, even if the end was placed.
    if (w.start < 0) w.end = -1;
    // Both ends count: start 40 and end 99 give 60 bars. Starts 0 and 1 are both counted from bar
    // 0, so either one with end 99 gives 100.
    if (w.end >= 0) w.length = w.end - (w.start < 2 ? 0 : w.start) + 1;
    return w;
}

// Builds the run's group, tables and column copies; false when the run must end.
bool SetUpRun(const CalcRequest& request, const CalcColumnRequest& columns, SortRun& run) {
    CalcState& calc = GetCalcState();
    auto group = std::make_unique<CalcGroup>();
    group->daySpan = request.daySpan;
    group->endDate = request.endDate;
    if (columns.columns == nullptr) {
        WriteCalcRunLog(__LINE__, "传入参数错误");
        return false;
    }
    run.statistics = std::make_unique<ColumnTable>();
    RegisterNewColumns(run.statistics.get(), columns.columns);
    for (INT_PTR i = 0; i < columns.columns->GetSize(); ++i) {
        auto copy = std::make_unique<BlockColumn>();
        copy->CopyFrom(static_cast<const BlockColumn*>(columns.columns->GetAt(i)));
        run.columns.push_back(std::move(copy));
    }
    run.tables.Add(run.statistics.get());
    // Null entries are skipped below and get no table, so positions in tables follow the formulas
    // actually used: for A, null, B the statistics are at 0, A at 1 and B at 2.
    const CPtrArray* formulas = columns.formulas;
    run.indicators = formulas != nullptr && formulas->GetSize() > 0;
    if (run.indicators) {
        for (INT_PTR i = 0; i < formulas->GetSize(); ++i) {
            const auto* source = static_cast<const UnionItem*>(formulas->GetAt(i));
            if (source == nullptr) continue;
            auto* copy = new UnionItem;
            copy->CopyFrom(source);
            auto item = std::make_unique<CalcItem>(copy, true);
            item->SetPeriod(kDailyPeriod);
            run.indicatorTables.push_back(std::make_unique<ColumnTable>());
            item->columnTable = run.indicatorTables.back().get();
            run.tables.Add(item->columnTable);
            group->items.push_back(std::move(item));
        }
    }
    // Also reached when every formula entry was null. ComputeStock takes the group's front item to
    // read bars, so the group must never stay empty; clearing the indicators flag keeps this item
    // from being bound or evaluated.
    if (group->items.empty()) {
        // Only reads the bars.
        auto item = std::make_unique<CalcItem>(nullptr, false);
        item->SetPeriod(kDailyPeriod);
        item->body.multiplier = 1;
        item->body.kind = kDayBaseUnit;
        group->items.push_back(std::move(item));
        run.indicators = false;
    }
    // The plain pointer is taken before release hands the group to the calc state, which keeps it
    // until ClearCalcGroups.
    run.group = group.get();
    calc.groups.Add(group.release());
    return true;
}

// The stock's values into the run's tables (left reset when its bars do not reach the window).
void ComputeStock(const CalcRequest& request, SortRun& run, const StockEntry* stock) {
    // The same tables serve all stocks in turn, so they are reset before any early return;
    // otherwise a stock without usable bars would be reported with the previous stock's values.
    for (INT_PTR t = 0; t < run.tables.GetSize(); ++t) static_cast<ColumnTable*>(run.tables.GetAt(t))->ResetValues();
    if (run.group == nullptr || stock == nullptr) return;
    CalcItem& first = *run.group->items.front();
    // Only the first item reads bars, and its bars and count serve the statistics and all
    // indicators. The key must be set before the packet is built from the item.
    first.SetStockKey(stock->key);
    first.result = 0;
    uint8_t packet[40];
    BuildItemBarPacket(first, packet);
    first.bars = GetCalcLocalSource()->ReadBars(packet, &first.body, kBarsWholeFile,
                                                (request.flags & kCalcReaderOption) ? 1 : 0);
    if (first.bars.empty()) return;
    const BarWindow w = PlaceWindow(request, first.bars);
    if (w.end < 0) return;
    // Bars after the window's end are not loaded: an end index of 99 passes 100 bars.
    const int count = w.end + 1;
    // Binding names the lines' columns (a send to the window): before the lock.
    if (run.indicators)
        for (auto& item : run.group->items) {
            const ItemTexts texts(*item);
            BindCalcItemOperands(item.get(), texts.name, texts.kind, texts.text1, texts.text2, texts.text3);
        }
    float record[kFinanceFloatCount];
    CZqDataSource::FetchStockRecord(&stock->key, record);
    // Held until the function returns, so loading the stock and evaluating its columns and
    // indicators happen under one hold.
    std::lock_guard<std::mutex> hold(GetStockEvaluationLock());
    LoadStockIntoSource(first, stock, record, first.bars.data(), count);
    for (auto& column : run.columns) {
        // With a day span, the first argument of each statistic column is overwritten with this
        // stock's window length. It is set anew per stock because the same span can cover a
        // different number of bars.
        if (request.daySpan > 0 && column->arguments != nullptr && column->arguments->GetSize() > 0)
            if (auto* node = static_cast<ExprNode*>(column->arguments->GetAt(0))) node->number = w.length;
        if (!CalcWindowExists()) break;
        EvaluateStockColumn(column.get(), run.statistics.get(), w.end);
    }
    if (!run.indicators) return;
    for (auto& item : run.group->items) {
        if (!CalcKeepsRunning()) break;
        const ItemTexts texts(*item);
        EvaluateCalcItem(texts.name, texts.kind, texts.text1, texts.text2, texts.text3, item.get(), 0, count, 0);
    }
}

void SortOverRange(const CalcRequest* request, SortRun& run) {
    const int total = static_cast<int>(run.stocks.size());
    CalcResult result;
    CalcResultDetail detail;
    result.count = total;
    result.detail = &detail;
    detail.value = kInvalidValue;
    detail.columnTables = &run.tables;
    // Each result goes with copies of the tables, without waiting for the window each time.
    CalcNotices notices;
    // The running check is repeated after ComputeStock, which can break off between indicators, so
    // a stock cut short by a stop is not sent.
    for (int s = 0; s < total && CalcKeepsRunning(); ++s) {
        StockEntry* stock = run.stocks[static_cast<size_t>(s)];
        // With a null request no values are computed, yet each stock of the range is still sent,
        // with an empty table list.
        if (request != nullptr) ComputeStock(*request, run, stock);
        if (!CalcKeepsRunning()) break;
        if (!CalcWindowExists()) {
            WriteCalcRunLog(__LINE__, "报表计算问题，窗口已不存在!");
            break;
        }
        // The index is the stock's position in the run's list; result and detail are reused, with
        // only index and item changing per stock.
        result.index = s;
        detail.item = stock;
        notices.Send(kCalcResultMessage, result, detail, nullptr, true);
    }
}

}  // namespace

// Thread function of the sort: set up, compute and send, then clean up. Failures are logged and
// the cleanup after the try block still runs; the return value is 0 in either case.
DWORD WINAPI TechSortCalc(LPVOID) {
    CalcState& calc = GetCalcState();
    BeginCalcRun();
    calc.columnCounter = kResetColumnId;
    const CalcRequest* request = calc.request;
    SortRun run;
    try {
        const auto* columns = request != nullptr ? static_cast<const CalcColumnRequest*>(request->columns) : nullptr;
        // A request without columns skips the setup and goes on; only a failed SetUpRun stops the
        // run here.
        const bool go = columns == nullptr || SetUpRun(*request, *columns, run);
        if (go) {
            EnsureCalcDataSources();
            for (INT_PTR i = 0; i < calc.range.GetSize(); ++i) run.stocks.push_back(static_cast<StockEntry*>(calc.range.GetAt(i)));
            // Both scopes end with this block, before the groups and tables are released below.
            ElementPoolScope pool;
            ThreadDataSourceScope own(GetCalcDataSource());
            SortOverRange(request, run);
        }
    } catch (const std::bad_alloc&) {
        WriteCalcRunLog(__LINE__, "排序计算内存异常");
    } catch (...) {
        WriteCalcExceptionLog(__LINE__, "TechSort other Exception: %s");
    }
    // The items point at the indicator tables: they go first.
    ClearCalcGroups();
    run.columns.clear();
    run.statistics.reset();
    run.indicatorTables.clear();
    run.tables.RemoveAll();
    EndCalcRun(true);
    return 0;
}
