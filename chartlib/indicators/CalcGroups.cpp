// The run's condition groups: building them from a request, releasing them, and loading one
// stock into the calculation data source for an item.
#include <memory>
#include <mutex>
#include "chartlib/indicators/CalcGroup.h"
#include "chartlib/indicators/CalcWorkers.h"
#include "chartlib/indicators/FormulaCalc.h"
#include "formula/engine/CalcRequest.h"
#include "formula/engine/StockEvaluationLock.h"
#include "formula/engine/UnionCondition.h"
#include "formula/engine/UnionGroup.h"
#include "formula/engine/UnionItem.h"
#include "formula/engine/ZqDataSource.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"

// The lock covers only the detaching. The groups are deleted after it is released, so no thread
// waits on the evaluation lock while items and their bars are freed.
void DeleteCalcGroups(CPtrArray& groups) {
    if (CZqDataSource* source = GetCalcDataSource()) {
        // The source points at the items' bars: it lets go of them before they go.
        std::lock_guard<std::mutex> hold(GetStockEvaluationLock());
        source->SetBars(nullptr, 0, 0, 0, -1, 0, -1, 0, false);
    }
    // The array holds untyped pointers and frees nothing itself. The cast makes the group's
    // destructor run, which deletes its items along with it.
    for (INT_PTR i = 0; i < groups.GetSize(); ++i) delete static_cast<CalcGroup*>(groups.GetAt(i));
    groups.RemoveAll();
}

void ClearCalcGroups() { DeleteCalcGroups(GetCalcState().groups); }

void BuildCalcGroups(const CalcRequest& request, bool singleCondition, bool itemPeriods, bool noPeriods) {
    BuildCalcGroupsInto(GetCalcState().groups, request, singleCondition, itemPeriods, noPeriods);
}

// Appends to groups without emptying it, so a second build into the same array adds to the first.
// DeleteCalcGroups is the counterpart that empties it.
void BuildCalcGroupsInto(CPtrArray& groups, const CalcRequest& request, bool singleCondition, bool itemPeriods,
                         bool noPeriods) {
    if (singleCondition) {
        if (request.condition == nullptr) return;
        auto group = std::make_unique<CalcGroup>();
        group->daySpan = request.daySpan;
        group->endDate = request.endDate;
        group->allFlag = 0;
        // Passing false leaves the condition with the request, so it has to outlive the item that
        // points at it.
        auto item = std::make_unique<CalcItem>(request.condition, false);
        // The condition's own period counts here only with itemPeriods set and noPeriods clear;
        // the combined path below looks at noPeriods alone.
        item->SetPeriod(itemPeriods && !noPeriods ? request.condition->m_period : -1);
        group->items.push_back(std::move(item));
        groups.Add(group.release());
        return;
    }
    const UnionCondition* combined = request.combined;
    if (combined == nullptr) return;
    for (int g = 0; g < combined->GetGroupCount(); ++g) {
        const UnionGroup* source = combined->GetGroup(g);
        if (source == nullptr) continue;
        auto group = std::make_unique<CalcGroup>();
        group->allFlag = source->m_allFlag != 0 ? 1 : 0;
        // The last day decides whether the group has a window of its own. Without it a first day
        // is ignored. With it but no first day, the request's span ends on the group's day: a
        // request span of 30 and a last day of 20240131 give daySpan 30 and endDate 20240131.
        if (source->m_lastDay == 0) {
            group->daySpan = request.daySpan;
            group->endDate = request.endDate;
        } else {
            group->endDate = source->m_lastDay;
            group->daySpan = source->m_firstDay != 0 ? DaysBetweenPackedDates(source->m_firstDay, source->m_lastDay)
                                                     : request.daySpan;
        }
        for (int i = 0; i < source->GetItemCount(); ++i) {
            UnionItem* condition = source->GetItem(i);
            if (condition == nullptr) continue;
            auto item = std::make_unique<CalcItem>(condition, false);
            item->SetPeriod(noPeriods ? -1 : condition->m_period);
            group->items.push_back(std::move(item));
        }
        // Added even when every condition was null, so a group can have no items.
        groups.Add(group.release());
    }
}

void LoadStockIntoSource(CalcItem& item, const StockEntry* stock, const float* stockRecord, const BarRecord* bars,
                         int count, bool lent) {
    if (stock != nullptr) LoadStockIntoSource(item, stock->key, stockRecord, bars, count, lent);
}

// Takes no lock itself; RunItemOverBars and TakeLoanSnapshot hold the evaluation lock around it.
// With lent set, the bars must stay unchanged in place until they are given back.
void LoadStockIntoSource(CalcItem& item, const StockKey& stockKey, const float* stockRecord, const BarRecord* bars,
                         int count, bool lent) {
    CZqDataSource* source = GetCalcDataSource();
    if (source == nullptr) return;
    const StockKey key = stockKey;
    source->SetRequest(&item.periodBlock, 0);
    source->SetStockRecord(&key, stockRecord);
    source->SetBars(bars, count, item.volumeUnit, 0, 0, GetPriceUnit(&key), static_cast<int16_t>(GetPriceDecimals(&key)),
                    0, false, lent);
    // The kind is 1 once SetPeriod has recognised a period type and 0 before that.
    source->ClearChainFlags(item.dataKind);
    source->SetChainFlags(item.dataKind);
}
