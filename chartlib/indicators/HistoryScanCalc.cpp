// The history scan: every stock's conditions over the bars before the end date; the hits of
// the first group's formulas go to IntelligentSelect.ini.
#include <memory>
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
#include "formula/engine/UnionItem.h"
#include "shared/market/StockEntry.h"

namespace {

void ScanItem(CalcItem& item, const StockEntry* stock, const CalcRequest& request, bool valueMode, double* value) {
    if (!BeginStockItem(item, stock)) return;
    item.bars = LoadHistoryRecords(*GetCalcLocalSource(), &item.periodBlock);
    const int total = static_cast<int>(item.bars.size());
    if (total == 0) return;
    // The index of the first bar on or after the end date is also the number of bars before it, so
    // the end date's own bar stays out of the scan. 0 means that no earlier bar exists.
    const int found = FindBarAtOrAfter(request.endDate, 0, item.bars.data(), total);
    if (found < 1) return;
    int first = 0, count = found;
    // With 100 bars, found 50 and a span of 20, bars 30 to 49 are scanned; with found 10 the start
    // is held at 0 and 10 bars remain. A span of 0, or one not below the total, takes all bars
    // before the end date.
    if (request.daySpan > 0 && request.daySpan < total) {
        first = found - request.daySpan > 0 ? found - request.daySpan : 0;
        count = found - first;
    }
    // Nothing reads the calculation source's bars after the item's evaluation: they are lent.
    item.result = RunItemOverBars(item, stock, first, count, valueMode, value, ItemBarsLoan::kForTheEvaluation);
}

void WriteHits(const CalcGroup& group) {
    for (const auto& item : group.items) {
        if (item->condition == nullptr) continue;
        const CString section = item->condition->m_formulaName;
        // Written for each item with a condition, even one that matched no stock, and before its
        // codes.
        WriteIntelligentSelectKey(section, "");
        for (const StockEntry* stock : item->matchedStocks) {
            char code[7] = {};
            std::memcpy(code, stock->key.code, 6);
            WriteIntelligentSelectKey(section, code);
        }
    }
}

// False means the run was stopped, even in the middle of a stock, and the caller then writes no
// hits.
bool ScanOverRange(const CalcRequest& request, bool valueMode) {
    CalcState& calc = GetCalcState();
    const int total = static_cast<int>(calc.range.GetSize());
    CalcResult result;
    CalcResultDetail detail;
    result.count = total;
    for (int s = 0; s < total; ++s) {
        if (!CalcKeepsRunning()) return false;
        auto* stock = static_cast<StockEntry*>(calc.range.GetAt(s));
        // Reset for each stock, so that one without a value does not report its predecessor's.
        double value = kInvalidValue;
        for (INT_PTR g = 0; g < calc.groups.GetSize() && CalcKeepsRunning(); ++g) {
            auto* group = static_cast<CalcGroup*>(calc.groups.GetAt(g));
            for (auto& item : group->items) {
                if (!CalcKeepsRunning()) break;
                ScanItem(*item, stock, request, valueMode, &value);
                // The matches belong to the current stock and are cleared after each one; only the
                // stock itself is kept, for WriteHits.
                if (!valueMode && !item->matches.empty() && stock != nullptr) item->matchedStocks.push_back(stock);
                item->matches.clear();
            }
        }
        if (!CalcKeepsRunning()) return false;
        // Both structures are locals reused for every stock, so the window must take what it needs
        // while it handles the message.
        result.index = s;
        detail.value = value;
        detail.item = stock;
        result.detail = valueMode ? &detail : nullptr;
        SendCalcMessage(kCalcResultMessage, reinterpret_cast<LPARAM>(&result));
    }
    return true;
}

}  // namespace

DWORD WINAPI HistoryScanCalc(LPVOID) {
    CalcState& calc = GetCalcState();
    BeginCalcRun();
    CalcRequest* request = calc.request;
    const uint16_t flags = request != nullptr ? request->flags : 0;
    // Whatever is thrown ends here, so EndCalcRun is still reached; without it the state would not
    // return to idle and IsCalcActive would stay true.
    try {
        calc.allBars = (flags & kCalcAllBars) ? 1 : 0;
        const bool valueMode = (flags & kCalcTechSort) != 0;
        if (request != nullptr) BuildCalcGroups(*request, (flags & (kCalcSingle | kCalcTechSort)) != 0, false);
        EnsureCalcDataSources();
        // Groups exist only when a request was there to build them from, which is why the request
        // is dereferenced below without a test.
        if (calc.groups.GetSize() > 0) {
            ElementPoolScope pool;
            ThreadDataSourceScope own(GetCalcDataSource());
            // A stopped scan leaves the file as the last whole scan wrote it.
            if (ScanOverRange(*request, valueMode) && !valueMode)
                WriteHits(*static_cast<CalcGroup*>(calc.groups.GetAt(0)));
            ClearCalcGroups();
        }
    } catch (...) {
    }
    EndCalcRun(true);
    return 0;
}
