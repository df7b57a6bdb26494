// One item of a screening worker for one stock: its bars read and loaded, its condition run.
#pragma once
#include <cstdint>
#include "datastore/BarRequest.h"
#include "platform/classlib/String.h"

class CalcItem;
struct CalcMatch;
struct BarSnapshot;
class StockEntry;

// The item's texts, with a trading system's empty operands naming its two signal lines.
struct ItemTexts {
    explicit ItemTexts(const CalcItem& item);
    CString name, text1, text2, text3;
    int kind = 0;
};

// The packet the local bar reader takes for the item's period and stock.
void BuildItemBarPacket(const CalcItem& item, uint8_t (&packet)[40]);
// A data-field item's value for the stock ("%.3f" into valueText); false when the field is
// missing.
bool ReadDataFieldValue(CalcItem& item, const StockEntry* stock, CString& valueText);
// The item's matches and result emptied for the stock; a data field's condition run at once.
// True when the item's bars are to be read next (its period block then names the stock).
bool BeginStockItem(CalcItem& item, const StockEntry* stock);
// A stock's bars lent to the calculation source until the caller is done with them: the item
// loaded last, its bars [first, first + count), and the source's load count just after. The
// source is shared by the scanning threads: between two lock scopes another may load its own.
struct SourceLoan {
    CalcItem* item = nullptr;
    int first = 0;
    int count = 0;
    uint64_t load = 0;  // 0: nothing lent
};
// Binds the item, loads the bars [first, first + count) of item.bars and runs its condition
// kind, or (valueMode) only calculates it; answers the condition's result. value gets line 1's
// value at the last bar used when it is valid. Lent, the source reads item.bars in place instead
// of a copy: given back before the lock goes (kForTheEvaluation; the series the evaluation did not
// read then hold invalid bars, for a caller that reads none of them afterwards), or by the caller
// (kUntilReturned, with held set: ReturnCalcSourceBars) before item.bars change or go.
enum class ItemBarsLoan { kCopied, kForTheEvaluation, kUntilReturned };
int RunItemOverBars(CalcItem& item, const StockEntry* stock, int first, int count, bool valueMode, double* value,
                    ItemBarsLoan loan = ItemBarsLoan::kCopied, SourceLoan* held = nullptr);
// The match's bar of the loan's stock, or null. Under one lock: the source is given the loan's
// bars again first when another thread has loaded since, so the bar is never another stock's
// nor one read as invalid after that thread gave its own back. A match of another item than
// the lent one (owner, evaluated over all its bars) indexes that item's bars: they are lent in
// the loan's place.
BarSnapshot* TakeLoanSnapshot(SourceLoan& loan, const StockEntry* stock, const CalcMatch& match,
                              CalcItem* owner = nullptr);
// Under the evaluation lock: the calculation source stops reading the loan's bars, unless it
// already holds another load.
void ReturnCalcSourceBars(SourceLoan& loan);
