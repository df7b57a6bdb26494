/*
 * Runs a statistic column's routine and stores the answer in the column table as a number or a
 * text. Both entry points take the routine from the column, gather its argument nodes, call the
 * routine with the shared data stub and let the status it writes back choose the form of storage.
 * The block form passes the member list in an extra argument node, the stock form a single-bar
 * series. An invalid answer stores nothing, so the table keeps what it held.
 */
#include "chartlib/indicators/CalcColumns.h"
#include <cstring>
#include "chartlib/indicators/CalcDataStub.h"
#include "formula/engine/BlockColumn.h"
#include "formula/engine/ColumnTable.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/FunExpresion.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr int kBlockNumberStatus = -10000;
constexpr int kBlockCountStatus = -20000;
constexpr int kWholeNumberStatus = -30000;

// Also null for a null column, so the callers must test the routine before they dereference the
// column.
FormulaRoutine RoutineOf(const BlockColumn* column) {
    auto* function = column != nullptr ? dynamic_cast<CFunExpresion*>(column->routine) : nullptr;
    return function != nullptr ? function->m_routine : nullptr;
}

void CollectArguments(const BlockColumn& column, FormulaArgs& args) {
    if (column.arguments == nullptr) return;
    for (INT_PTR i = 0; i < column.arguments->GetSize(); ++i) args.Append(static_cast<ExprNode*>(column.arguments->GetAt(i)));
}

// v == v is false for NaN alone, which keeps a NaN answer out of the table.
bool Valid(double v) { return !IsInvalidValue(v) && v == v; }

}  // namespace

int EvaluateBlockColumn(BlockColumn* column, ColumnTable* table, const std::vector<BlockMemberQuote>* members) {
    const FormulaRoutine routine = RoutineOf(column);
    if (table == nullptr || routine == nullptr || members == nullptr) return -1;
    CalcDataStub* stub = GetCalcDataStub();
    // The member list travels in a node of the call only: the column's own argument nodes stay
    // as they are for the next block.
    BlockMemberList list{static_cast<int32_t>(members->size()), members->empty() ? nullptr : members->data()};
    ExprNode node;
    node.operation = kOpDataSourceSwitch;
    node.flags = kNodeBlockMembers;
    node.payload = &list;
    FormulaArgs args;
    CollectArguments(*column, args);
    // The member node goes last, behind the column's own arguments.
    args.Append(&node);
    int status = 1;
    const double value = routine(stub, &args, nullptr, &status).value;
    if (status == kBlockNumberStatus || status == kBlockCountStatus) {
        // An invalid number is not stored, yet the answer is still 1.
        if (Valid(value)) table->SetValue(column->id, value);
        return 1;
    }
    // Any other answer is the index of a member, used only inside the list.
    if (Valid(value) && value >= 0 && value < static_cast<double>(members->size())) {
        // The cast drops a fraction: 2.7 names the member at index 2.
        const StockKey& key = (*members)[static_cast<size_t>(value)].key;
        const StockEntry* stock = FindStock(&key, true);
        // The length is capped at 16 characters, so a name that fills its field needs no
        // terminating zero.
        CString text = stock != nullptr ? CString(stock->name, static_cast<int>(strnlen(stock->name, 16)))
                                        : key.GetCode();
        if (stock != nullptr && text.IsEmpty()) text = key.GetCode();
        table->SetText(column->id, text);
    }
    return status;
}

int EvaluateStockColumn(BlockColumn* column, ColumnTable* table, int lastBar) {
    const FormulaRoutine routine = RoutineOf(column);
    if (table == nullptr || routine == nullptr) return -1;
    CalcDataStub* stub = GetCalcDataStub();
    FormulaSeries series(kSeriesSingleBar);
    series.barIndex = lastBar;
    FormulaArgs args;
    CollectArguments(*column, args);
    int status = 1;
    const double value = routine(stub, &args, &series, &status).value;
    if (!Valid(value)) return status;
    if (status == kWholeNumberStatus) {
        CString text;
        // Rounded, not cut: 1234.6 becomes "1235".
        text.Format("%.0f", value);
        table->SetText(column->id, text);
    } else {
        table->SetValue(column->id, value);
    }
    return status;
}
