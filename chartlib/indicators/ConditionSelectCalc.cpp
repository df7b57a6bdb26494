// The condition selection: every stock of the range against the request's conditions, each
// reported to the requesting window as matched (4) or not (99).
#include <memory>
#include "chartlib/indicators/CalcConditions.h"
#include "chartlib/indicators/CalcGroup.h"
#include "chartlib/indicators/CalcNotices.h"
#include "chartlib/indicators/CalcStockItems.h"
#include "chartlib/indicators/CalcWorkers.h"
#include "chartlib/indicators/CodeMatches.h"
#include "chartlib/indicators/FormulaCalc.h"
#include "datastore/LocalDataSource.h"
#include "formula/engine/BarSnapshot.h"
#include "formula/engine/CalcRequest.h"
#include "formula/engine/CalcResult.h"
#include "formula/engine/ColumnTable.h"
#include "formula/engine/ElementPool.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/FormulaMarkers.h"
#include "shared/market/StockEntry.h"

namespace {

// Both hooks are optional, shared by all runs and called on the thread that runs the selection.
SelectionSnapshotHook g_snapshotHook = nullptr;
SelectionStepHook g_stepHook = nullptr;

void EvaluateSelectionItem(CalcItem& item, const StockEntry* stock, uint16_t flags, SourceLoan& loan) {
    // A stock refused here, or one without bars below, leaves the item without a new result for
    // it.
    if (!BeginStockItem(item, stock)) return;
    uint8_t packet[40];
    BuildItemBarPacket(item, packet);
    item.bars = GetCalcLocalSource()->ReadBars(packet, &item.body, kBarsWholeFile, (flags & kCalcReaderOption) ? 1 : 0);
    if (item.bars.empty()) return;
    // Lent until the stock's matches are counted: the match snapshot reads the source's bars then.
    item.result = RunItemOverBars(item, stock, 0, static_cast<int>(item.bars.size()), false, nullptr,
                                  ItemBarsLoan::kUntilReturned, &loan);
}

// The group's matches for the stock from its items' (step 3 of the selection).
void CollectGroupMatches(CalcGroup& group, bool allBars) {
    // Groups live for the whole run, so what the previous stock left must go before this stock's
    // matches come in.
    group.matches.clear();
    group.firstMatchItem = nullptr;
    if (group.items.size() == 1) {
        // A single condition needs no combining: its matches are only filtered by date. The item's
        // list is emptied afterwards so that they are not counted again for the next stock.
        CalcItem& item = *group.items.front();
        group.firstMatchItem = &item;
        for (const CalcMatch& m : item.matches)
            if (KeepsMatchDate(group, item, m, allBars)) group.matches.push_back(m);
        item.matches.clear();
        return;
    }
    CombineGroupMatches(group);
}

// The stock's count of matches over every group; *snapshot gets the first match's bar.
int CountStockMatches(const StockEntry* stock, uint16_t flags, BarSnapshot** snapshot, SourceLoan& loan) {
    CalcState& calc = GetCalcState();
    const INT_PTR groups = calc.groups.GetSize();
    // Needs at least one group; ConditionSelectCalc starts the selection only when there is one.
    auto* first = static_cast<CalcGroup*>(calc.groups.GetAt(0));
    int count = 0;
    if (groups == 1) {
        count = static_cast<int>(first->matches.size());
        // The snapshot needs both the first match and the lent bars, so it is taken before the
        // list is cleared and before the caller returns the loan.
        if (count > 0) *snapshot = TakeLoanSnapshot(loan, stock, first->matches.front(), first->firstMatchItem);
        if (count > 0 && (flags & kCalcKeepCodeMatches)) AddCodeMatches(stock->key, first->matches);
        first->matches.clear();
        return count;
    }
    // With several groups, the first match of group 0 is the reference, and each later match
    // inside its group's window counts. Two such matches in group 1 and one in group 2 give 3, and
    // the reference is stored three times under the stock. No snapshot is taken on this path.
    for (INT_PTR g = 1; g < groups; ++g) {
        auto* later = static_cast<CalcGroup*>(calc.groups.GetAt(g));
        if (!first->matches.empty())
            for (const CalcMatch& m : later->matches)
                if (IsMatchInGroupWindow(*later, first->matches.front(), m)) {
                    ++count;
                    AddCodeMatches(stock->key, {first->matches.front()});
                }
        // Cleared even when group 0 found nothing, or these matches would be counted for the next
        // stock.
        later->matches.clear();
    }
    first->matches.clear();
    return count;
}

void SelectOverRange(const CalcRequest& request, CPtrArray* tables) {
    CalcState& calc = GetCalcState();
    const int total = static_cast<int>(calc.range.GetSize());
    const bool allBars = calc.allBars != 0;
    // One result and one detail serve every report of the run, so the fields that differ by stock
    // are set again before each report.
    CalcResult result;
    CalcResultDetail detail;
    result.count = total;
    result.detail = &detail;
    detail.value = kInvalidValue;
    detail.columnTables = tables;
    detail.matchedStocks = &result.matchedStocks;
    // The column tables change with every stock: results that name them wait for the window.
    std::unique_ptr<CalcNotices> notices(tables == nullptr ? new CalcNotices : nullptr);
    const auto report = [&](WPARAM code, const BarSnapshot* snapshot) {
        if (notices != nullptr) notices->Send(code, result, detail, snapshot);
        else SendCalcMessage(code, reinterpret_cast<LPARAM>(&result));
    };
    int matched = 0;
    SourceLoan loan;  // the stock's bars the source reads last
    // The stop is tested for every stock, group and item, so a long run ends after at most the
    // item in work.
    for (int s = 0; s < total && CalcKeepsRunning(); ++s) {
        auto* stock = static_cast<StockEntry*>(calc.range.GetAt(s));
        // Otherwise a stock that fills only some columns would show the previous stock's values in
        // the rest.
        if (tables != nullptr)
            for (INT_PTR t = 0; t < tables->GetSize(); ++t) static_cast<ColumnTable*>(tables->GetAt(t))->ResetValues();
        int group = 0, item = 0;  // where a stop came
        for (INT_PTR g = 0; g < calc.groups.GetSize() && CalcKeepsRunning(); ++g) {
            auto* current = static_cast<CalcGroup*>(calc.groups.GetAt(g));
            group = static_cast<int>(g);
            for (size_t i = 0; i < current->items.size(); ++i) {
                if (!CalcKeepsRunning()) break;
                item = static_cast<int>(i);
                EvaluateSelectionItem(*current->items[i], stock, request.flags, loan);
                if (g_stepHook != nullptr) g_stepHook(SelectionStep::kItemEvaluated, s, group, item);
            }
            CollectGroupMatches(*current, allBars);
        }
        // A stock interrupted halfway is not reported at all, since its groups may hold only part
        // of their matches.
        if (!CalcKeepsRunning()) {
            ReturnCalcSourceBars(loan);  // the items' bars go with the groups once stopped
            if (g_stepHook != nullptr) g_stepHook(SelectionStep::kStopped, s, group, item);
            break;
        }
        // Called while the groups still hold their matches; the count below empties them.
        if (g_snapshotHook != nullptr && stock != nullptr) g_snapshotHook(stock);
        BarSnapshot* snapshot = nullptr;
        // A null entry in the range counts as no match but is still reported, so the receiver gets
        // one report for each index reached.
        const int count = stock != nullptr ? CountStockMatches(stock, request.flags, &snapshot, loan) : 0;
        ReturnCalcSourceBars(loan);  // before the next stock's bars replace the items' ones
        std::unique_ptr<BarSnapshot> owned(snapshot);  // a receiver copies what it keeps
        result.index = s;
        detail.item = stock;
        detail.snapshot = snapshot;
        // Without a window every stock takes the other branch, whatever its count.
        if (calc.window != nullptr && count > 0) {
            result.matchedSoFar = ++matched;
            result.stock = stock;
            // Only stocks with a snapshot are listed, so this list can be shorter than
            // matchedSoFar says.
            if (snapshot != nullptr) result.matchedStocks.Add(stock);
            report(kCalcResultMessage, snapshot);
        } else {
            // The result is reused, so the last matched stock must be removed; detail.item still
            // names the stock just tested.
            result.stock = nullptr;
            report(kCalcNoMatchMessage, snapshot);
        }
        // The snapshot is freed at the end of this pass, and detail must not keep pointing to it.
        detail.snapshot = nullptr;
    }
}

}  // namespace

void SetSelectionSnapshotHook(SelectionSnapshotHook hook) { g_snapshotHook = hook; }
void SetSelectionStepHook(SelectionStepHook hook) { g_stepHook = hook; }

DWORD WINAPI ConditionSelectCalc(LPVOID) {
    CalcState& calc = GetCalcState();
    BeginCalcRun();
    CalcRequest* request = calc.request;
    // Without a request the flags are 0 and no groups are built below.
    const uint16_t flags = request != nullptr ? request->flags : 0;
    try {
        calc.allBars = (flags & kCalcAllBars) ? 1 : 0;
        std::unique_ptr<ColumnTable> table;
        CPtrArray tables;
        auto* columns = request != nullptr ? static_cast<CalcColumnRequest*>(request->columns) : nullptr;
        // The table exists only when columns are asked for. The unique_ptr owns it and the array
        // merely points to it, so it has to outlive the selection.
        if (columns != nullptr && columns->columns != nullptr) {
            table = std::make_unique<ColumnTable>();
            RegisterNewColumns(table.get(), columns->columns);
            tables.Add(table.get());
        }
        // The single flag wins when both are set; with neither, this call builds no groups.
        if (request != nullptr && (flags & kCalcSingle)) BuildCalcGroups(*request, true, true);
        else if (request != nullptr && (flags & kCalcCombined)) BuildCalcGroups(*request, false, true);
        DescribeConditions(calc.conditionText, calc.groups);
        EnsureCalcDataSources();
        calc.columnCounter = kResetColumnId;
        if (calc.groups.GetSize() > 0) {
            ElementPoolScope pool;  // one pool of element arrays for the whole run
            ThreadDataSourceScope own(GetCalcDataSource());
            SelectOverRange(*request, table != nullptr ? &tables : nullptr);
            // Done inside the pool's scope, so that the groups and their items are released before
            // the pool is.
            ClearCalcGroups();
        }
    } catch (...) {
    }
    // Reached after an exception too, since the handler above swallows it: a run that was begun is
    // always ended, and the thread returns 0 either way.
    EndCalcRun(true);
    return 0;
}
