// What the built-in routines share: finding the data source, checking and evaluating their
// arguments, single-bar mode, sizing the result, lending bar data, and the exchanged roles of the
// series-and-period functions.
#pragma once
#include <cstdint>
#include <windows.h>
#include "formula/engine/FormulaSeries.h"
#include "formula/functions/RoutineArgument.h"

class CExpression;
class CZqDataSource;
class FormulaArgs;
struct ExprNode;

// The result series' data source, else the formula's active one, else the library's default.
CZqDataSource* RoutineDataSource(FormulaSeries* result, CExpression* formula);

// True when the list is present and holds at least minimum nodes (1 for most routines, 2 for MA
// and RGB). Otherwise the status becomes 0, which makes the whole call give the invalid value.
bool CheckRoutineArguments(const FormulaArgs* args, int minimum, int* status);

// What a routine's entry checks found: the argument nodes and the data source.
struct RoutineEntry {
    bool ok = false;
    CZqDataSource* source = nullptr;
    ExprNode* nodes[3] = {};
};

// The entry checks in their order. With nodeCount > 0 the list must hold at least minimumList
// nodes (status 0 otherwise) and its first nodeCount nodes must be present; then a data source
// is needed, and with needBars at least one bar. ok is false when any check fails; the routine
// then gives the invalid value.
RoutineEntry EnterRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* result, int* status,
                          int nodeCount, bool needBars, int minimumList = 1);

// A period or weight that must be a constant, evaluated with the result series itself and
// truncated toward zero as a double (no 32-bit limit: SMA's N is a weight, so clamping it would
// change the result); 0 for a null node or a value that is not finite.
double EvaluateConstantArgument(CExpression* formula, ExprNode* node, FormulaSeries* result);

// Truncation toward zero that stays defined for any double (NaN gives 0, huge values clamp).
int64_t TruncateToInt64(double x);

// The index of the first valid element; the count when every element is invalid.
int32_t FirstValidIndex(const CalcValue* elements, int32_t count);

// Single-bar mode: the result series asks for the value at its bar index only.
inline bool IsSingleBarMode(const FormulaSeries* result) {
    return result != nullptr && result->TestFlags(kSeriesSingleBar) != 0;
}
// The bar single-bar mode asks for, or -1 when it is negative or not below the bar count.
int32_t SingleBarIndex(const FormulaSeries* result, int32_t barCount);

// Sizes the result to count elements, all invalid. False when no array came of it (allocator
// missing or failing); the routine then writes nothing.
bool SizeResultSeries(FormulaSeries* result, int32_t count);

// Data routines never copy: the result points at the data source's own series (not-owned flag)
// with the bar count. The series marker, or the invalid value when the source lacks the series.
// Under a last-bars plan only the bars from `from` on are known to be converted (the node's tail).
double LendSourceSeries(FormulaSeries* result, CZqDataSource* source, WORD key, int32_t from = 0);
// The data routines' single-bar form: the source series' element at the bar index, or invalid.
double SourceSeriesValueAt(const FormulaSeries* result, CZqDataSource* source, WORD key);

// The data and period of a routine that takes a series first and a period (weight, level)
// second. When the first argument yields no series and the second does, the roles exchange.
struct SeriesAndPeriod {
    RoutineArgument* data;  // the argument that gives the series; null when neither does
    double period;          // the other argument's number
};
SeriesAndPeriod ExchangeRoles(RoutineArgument& first, RoutineArgument& second);
