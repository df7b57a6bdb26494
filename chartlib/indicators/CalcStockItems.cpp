/*
 * Takes one condition item through one stock. BeginStockItem settles a data field at once and lets
 * other items through; once item.bars are filled, RunItemOverBars binds, loads, calculates and
 * tests them. The calculation source is shared between threads, so it is loaded and read under the
 * evaluation lock. Bars that stay lent after the call are tracked by a load count, which tells
 * whether the source still holds them.
 */
#include "chartlib/indicators/CalcStockItems.h"
#include <cstdlib>
#include <cstring>
#include <mutex>
#include "chartlib/indicators/CalcConditions.h"
#include "chartlib/indicators/CalcItem.h"
#include "chartlib/indicators/CalcWorkers.h"
#include "chartlib/indicators/FormulaCalc.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/LentBars.h"
#include "formula/engine/StockEvaluationLock.h"
#include "formula/engine/UnionItem.h"
#include "shared/market/StockEntry.h"

namespace {
constexpr int kTradeSignalKind = 9;
constexpr int kMainDataFirst = 10000, kMainDataLast = 10151;
}  // namespace

ItemTexts::ItemTexts(const CalcItem& item) {
    const UnionItem* c = item.condition;
    if (c == nullptr) return;
    name = c->m_formulaName;
    kind = c->m_formulaKind & 0xFF;
    text1 = c->m_lineName;
    text2 = c->m_firstValue;
    text3 = c->m_secondValue;
    // Only empty operands are filled in: with an empty line name and a first value of "X", text1
    // becomes ENTERLONG and text2 stays "X".
    if (c->m_comparison == kTradeSignalKind) {
        if (text1.IsEmpty()) text1 = "ENTERLONG";
        if (text2.IsEmpty()) text2 = "EXITLONG";
    }
}

// SetPeriod and SetStockKey must have run first. Bytes that neither copy covers keep what the
// caller's buffer held.
void BuildItemBarPacket(const CalcItem& item, uint8_t (&packet)[40]) {
    std::memcpy(packet, &item.periodBlock.header, sizeof(PacketHeader));
    std::memcpy(packet + kBarRequestOffset, &item.body, sizeof(BarRequest));
}

bool ReadDataFieldValue(CalcItem& item, const StockEntry* stock, CString& valueText) {
    CZqDataSource* source = GetCalcDataSource();
    if (source == nullptr || stock == nullptr || item.condition == nullptr) return false;
    const StockKey key = stock->key;
    item.SetStockKey(key);
    // Text that does not start with a number gives 0 and takes the finance branch.
    const int id = std::atoi(item.condition->m_lineName);
    double value = kLowSentinel;
    if (id >= kMainDataFirst && id <= kMainDataLast) {
        // Asked of the main window: no lock is held across the send.
        {
            std::lock_guard<std::mutex> hold(GetStockEvaluationLock());
            source->SetRequest(&item.periodBlock, 0);
        }
        value = source->RequestDataFromMain(id, 0, key.GetCode()).value;
    } else {
        float record[kFinanceFloatCount];
        CZqDataSource::FetchStockRecord(&key, record);
        std::lock_guard<std::mutex> hold(GetStockEvaluationLock());
        source->SetRequest(&item.periodBlock, 0);
        source->SetStockRecord(&key, record);
        value = source->GetFinanceItem(static_cast<unsigned>(id)).value;
    }
    // Both markers mean that the field has no value, so the condition is not run on them.
    if (value == kLowSentinel || IsInvalidValue(value)) return false;
    valueText.Format("%.3f", value);
    return true;
}

bool BeginStockItem(CalcItem& item, const StockEntry* stock) {
    // Emptied before the null check, so a missing stock cannot leave the previous stock's matches
    // behind.
    item.matches.clear();
    item.result = 0;
    if (stock == nullptr) return false;
    if (item.IsDataField()) {
        CString value;
        if (ReadDataFieldValue(item, stock, value)) item.result = RunConditionKind(item, 0, 0, value);
        // False even when the data field's condition held; the caller finds that in item.result.
        return false;
    }
    item.SetStockKey(stock->key);
    return true;
}

void ReturnCalcSourceBars(SourceLoan& loan) {
    if (loan.load == 0) return;
    std::lock_guard<std::mutex> hold(GetStockEvaluationLock());
    CZqDataSource* source = GetCalcDataSource();
    // A different count means that another load has replaced this one, and returning bars now
    // would take them from whoever loaded last. The loan is emptied either way, so a second call
    // does nothing.
    if (source != nullptr && source->LoadCount() == loan.load) source->ReturnLentBars();
    loan = SourceLoan{};
}

BarSnapshot* TakeLoanSnapshot(SourceLoan& loan, const StockEntry* stock, const CalcMatch& match,
                              CalcItem* owner) {
    if (loan.load == 0 || loan.item == nullptr || stock == nullptr) return nullptr;
    const bool otherItem = owner != nullptr && owner != loan.item;
    if (otherItem && owner->bars.empty()) return nullptr;
    float record[kFinanceFloatCount];
    CZqDataSource::FetchStockRecord(&stock->key, record);
    std::lock_guard<std::mutex> hold(GetStockEvaluationLock());
    CZqDataSource* source = GetCalcDataSource();
    if (source == nullptr) return nullptr;
    // The source holds the item evaluated last: the loan moves to the owner's bars.
    if (otherItem) loan = SourceLoan{owner, 0, static_cast<int>(owner->bars.size()), 0};
    if (otherItem || source->LoadCount() != loan.load) {
        // Another item's or thread's bars, or none after that thread gave its own back: the
        // loan's are still there.
        CalcItem& item = *loan.item;
        // Starting at loan.first keeps the match's index valid: with first 200, bar 5 of the
        // source is item.bars[205].
        LoadStockIntoSource(item, stock, record, item.bars.data() + loan.first, loan.count, true);
        loan.load = source->LoadCount();
    }
    return GetBarSnapshot(match);
}

// Needs a stock that is not null and an item already prepared by BeginStockItem, since the stock's
// key is not set here.
int RunItemOverBars(CalcItem& item, const StockEntry* stock, int first, int count, bool valueMode, double* value,
                    ItemBarsLoan loan, SourceLoan* held) {
    const ItemTexts texts(item);
    // Binding may name columns (a send): before the lock.
    if (!BindCalcItemOperands(&item, texts.name, texts.kind, texts.text1, texts.text2, texts.text3)) return 0;
    float record[kFinanceFloatCount];
    CZqDataSource::FetchStockRecord(&stock->key, record);
    const bool lastBarsOnly = GetCalcState().allBars == 0 && IsCalcLastBarsEnabled();
    std::lock_guard<std::mutex> hold(GetStockEvaluationLock());
    // The item's bars stay as they are until the evaluation ends, and the calculation source is
    // shared by the scanning threads: a loan ends under the lock.
    LoadStockIntoSource(item, stock, record, item.bars.data() + first, count, loan != ItemBarsLoan::kCopied);
    // Declared after the lock and so destroyed before it: the bars go back while the source is
    // still locked.
    const LentBars evaluation(loan == ItemBarsLoan::kForTheEvaluation ? GetCalcDataSource() : nullptr);
    // Recorded before the evaluation, so the caller has bars to return even when the evaluation
    // fails and the answer is 0.
    if (held != nullptr && loan == ItemBarsLoan::kUntilReturned)
        if (CZqDataSource* source = GetCalcDataSource()) *held = SourceLoan{&item, first, count, source->LoadCount()};
    if (EvaluateCalcItem(texts.name, texts.kind, texts.text1, texts.text2, texts.text3, &item, 0, count,
                         lastBarsOnly ? 1 : 0) < 0)
        return 0;
    // Answers 0 whatever was calculated. An invalid or absent value leaves *value untouched, so
    // the caller sets its default beforehand.
    if (valueMode) {
        const double v = item.line[0].At(count - 1);
        if (value != nullptr && item.line[0].Exists() && !IsInvalidValue(v)) *value = v;
        return 0;
    }
    // Bars count from the start of the loaded range: with first 100 and count 20, the last bar is
    // 19 and stands for item.bars[119].
    return RunConditionKind(item, 0, count, nullptr);
}
