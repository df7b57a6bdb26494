// What the built-in routines share: finding the data source, checking and evaluating their
// arguments, single-bar mode, sizing the result, lending bar data, and the exchanged roles of the
// series-and-period functions.
#pragma once
#include <cstdint>
#include <windows.h>
#include "formula/engine/FormulaSeries.h"

class CExpression;
class CZqDataSource;
class FormulaArgs;
struct ExprNode;

// The result series' data source, else the formula's active one, else the library's default.
CZqDataSource* RoutineDataSource(FormulaSeries* result, CExpression* formula);

// True when the list is present and holds at least minimum nodes (1 for most routines, 2 for MA
// and RGB). Otherwise the status becomes 0, which makes the whole call give the invalid value.
bool CheckRoutineArguments(const FormulaArgs* args, int minimum, int* status);

// One argument evaluated into its own scratch series (shaped like the result series, so nested
// evaluations see the same data source and context). The scratch series is released with the
// object, on every way out of the routine.
class RoutineArgument {
public:
    // Evaluates the node through the formula; a null node leaves the argument invalid.
    RoutineArgument(CExpression* formula, ExprNode* node, const FormulaSeries* result);
    RoutineArgument(const RoutineArgument&) = delete;
    RoutineArgument& operator=(const RoutineArgument&) = delete;

    bool IsPresent() const { return present_; }
    // The number the node returned: a constant, or a marker for a series.
    double Value() const { return value_; }
    bool HasSeries() const { return series_.elements != nullptr && series_.count > 0; }
    const CalcValue* Elements() const { return series_.elements; }
    int32_t Count() const { return HasSeries() ? series_.count : 0; }
    // The element at a bar: invalid outside the series.
    double At(int32_t index) const;
    FormulaSeries& Series() { return series_; }

private:
    FormulaSeries series_;
    double value_;
    bool present_;
};

// A period or weight that must be a constant, evaluated with the result series itself and
// truncated toward zero; 0 for a null node or a value that is not a finite int32.
int32_t EvaluateConstantArgument(CExpression* formula, ExprNode* node, FormulaSeries* result);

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
double LendSourceSeries(FormulaSeries* result, CZqDataSource* source, WORD key);
// The data routines' single-bar form: the source series' element at the bar index, or invalid.
double SourceSeriesValueAt(const FormulaSeries* result, CZqDataSource* source, WORD key);

// The data and period of a routine that takes a series first and a period (weight, level)
// second. When the first argument yields no series and the second does, the roles exchange.
struct SeriesAndPeriod {
    RoutineArgument* data;  // the argument that gives the series; null when neither does
    double period;          // the other argument's number
};
SeriesAndPeriod ExchangeRoles(RoutineArgument& first, RoutineArgument& second);
