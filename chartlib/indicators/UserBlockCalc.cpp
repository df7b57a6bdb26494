// The user-defined block calculation: for every stock of the range the last values of the
// combined condition's items and the stock's circulating shares, sent to the page frame, which
// decides the membership.
#include <mutex>
#include <vector>
#include "chartlib/indicators/CalcConditions.h"
#include "chartlib/indicators/CalcGroup.h"
#include "chartlib/indicators/CalcStockItems.h"
#include "chartlib/indicators/CalcWorkers.h"
#include "chartlib/indicators/FormulaCalc.h"
#include "datastore/LocalDataSource.h"
#include "formula/engine/CalcRequest.h"
#include "formula/engine/CalcResult.h"
#include "formula/engine/ElementPool.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/StockEvaluationLock.h"
#include "shared/market/StockEntry.h"

namespace {

// Walks the range stock by stock on a worker thread and sends one row of numbers per stock through
// SendCalcMessage. UserBlockCalc prepares the run, its groups and its data sources; RunStocks then
// fills each row with ItemLastValue for every item and CirculatingSharesOf for the final slot.
// Both helpers load the stock and read the result under a single hold of the stock evaluation
// lock. CalcKeepsRunning is asked between steps, and a stopped run ends without the closing
// message.
constexpr int kDailyPeriod = 6;

// Line 1's value at the last bar, or 0.
double ItemLastValue(CalcItem& item, const StockEntry* stock) {
    item.SetStockKey(stock->key);
    uint8_t packet[40];
    BuildItemBarPacket(item, packet);
    item.bars = GetCalcLocalSource()->ReadBars(packet, &item.body, kBarsWholeFile, 0);
    // A failure anywhere in this function becomes 0 instead of a skipped entry, so the columns of
    // the row stay in item order.
    if (item.bars.empty()) return 0;
    const ItemTexts texts(item);
    // Binding may name columns (a send): before the lock.
    if (!BindCalcItemOperands(&item, texts.name, texts.kind, texts.text1, texts.text2, texts.text3)) return 0;
    float record[kFinanceFloatCount];
    CZqDataSource::FetchStockRecord(&stock->key, record);
    const int count = static_cast<int>(item.bars.size());
    // Held until return: loading, evaluating and reading the lines have to see the same stock.
    std::lock_guard<std::mutex> hold(GetStockEvaluationLock());
    LoadStockIntoSource(item, stock, record, item.bars.data(), count);
    if (EvaluateCalcItem(texts.name, texts.kind, texts.text1, texts.text2, texts.text3, &item, 0, count, 0) < 0)
        return 0;
    // An item that names no line stands for its formula's first line (MA: MA5).
    if (texts.text1.IsEmpty()) {
        const IndicatorLine* first = item.GetLine(0);
        if (first == nullptr || first->elements == nullptr || first->count <= 0) return 0;
        const double v = first->elements[first->count - 1].value;
        return !IsInvalidValue(v) ? v : 0;
    }
    const double v = item.line[0].At(count - 1);
    return item.line[0].Exists() && !IsInvalidValue(v) ? v : 0;
}

double CirculatingSharesOf(const StockEntry* stock) {
    CZqDataSource* source = GetCalcDataSource();
    float record[kFinanceFloatCount];
    CZqDataSource::FetchStockRecord(&stock->key, record);
    std::lock_guard<std::mutex> hold(GetStockEvaluationLock());
    SourceRequest request{};
    request.key = stock->key;
    source->SetRequest(&request, 0);
    source->SetStockRecord(&stock->key, record);
    const double shares = source->GetCirculatingShares().value;
    // The sentinel is tested before scaling, as the multiplied value would no longer equal it. A
    // source value of 1,000 is sent as 100,000.
    return shares == kLowSentinel ? 0 : shares * 100;
}

void RunStocks() {
    CalcState& calc = GetCalcState();
    const int total = static_cast<int>(calc.range.GetSize());
    std::vector<double> values;
    UserBlockResult result;
    for (int s = 0; s < total && CalcKeepsRunning(); ++s) {
        const auto* stock = static_cast<const StockEntry*>(calc.range.GetAt(s));
        if (stock == nullptr) continue;
        values.clear();
        for (INT_PTR g = 0; g < calc.groups.GetSize() && CalcKeepsRunning(); ++g)
            for (auto& item : static_cast<CalcGroup*>(calc.groups.GetAt(g))->items) {
                if (!CalcKeepsRunning()) break;
                values.push_back(ItemLastValue(*item, stock));
            }
        // A stop in the middle of a stock drops its half-filled row.
        if (!CalcKeepsRunning()) return;
        values.push_back(CirculatingSharesOf(stock));
        // The position in the range, not a running count: a null entry is skipped and leaves a gap
        // in the indices.
        result.index = s;
        // Points into the local vector, which the next stock clears and refills.
        result.values = values.data();
        result.count = static_cast<int32_t>(values.size());
        SendCalcMessage(kCalcUserBlockMessage, reinterpret_cast<LPARAM>(&result));
    }
    if (!CalcKeepsRunning()) return;
    result = UserBlockResult{};
    // The closing message lies past every row index: with 3 stocks the rows use 0 to 2 and this
    // one carries 5.
    result.index = total + 2;
    SendCalcMessage(kCalcUserBlockMessage, reinterpret_cast<LPARAM>(&result));
}

}  // namespace

DWORD WINAPI UserBlockCalc(LPVOID) {
    CalcState& calc = GetCalcState();
    BeginCalcRun();
    const CalcRequest* request = calc.request;
    try {
        calc.allBars = request != nullptr && (request->flags & kCalcAllBars) ? 1 : 0;
        if (request != nullptr) BuildCalcGroups(*request, false, false, true);
        // The items' last values are those of the day bars.
        for (INT_PTR g = 0; g < calc.groups.GetSize(); ++g)
            for (auto& item : static_cast<CalcGroup*>(calc.groups.GetAt(g))->items) item->SetPeriod(kDailyPeriod);
        // The sources have to exist before the scope below takes the calculation source for this
        // thread.
        EnsureCalcDataSources();
        ElementPoolScope pool;
        ThreadDataSourceScope own(GetCalcDataSource());
        RunStocks();
    } catch (...) {
    }
    // Reached after an exception too, and after the two scopes of the try block have been left.
    EndCalcRun(false);
    return 0;
}
