/*
 * Takes a routine from its checks to its result. EnterRoutine tests the list, the nodes, the
 * source and its bars in that order. The routine then evaluates its arguments and either sizes an
 * array to write or borrows one from the data source. In single-bar mode one element is read and
 * its number answered directly.
 */
#include "formula/functions/RoutinePatterns.h"
#include <cmath>
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/FormulaDataSources.h"
#include "formula/engine/ZqDataSource.h"

CZqDataSource* RoutineDataSource(FormulaSeries* result, CExpression* formula) {
    return ResolveDataSource(result, formula);
}

bool CheckRoutineArguments(const FormulaArgs* args, int minimum, int* status) {
    // An empty list therefore fails even when the caller asks for 0 nodes.
    if (minimum < 1) minimum = 1;
    if (args != nullptr && args->GetCount() >= minimum) return true;
    if (status != nullptr) *status = 0;
    return false;
}

// A failed entry can come back with some nodes or the source already set, so callers test ok
// before using either.
RoutineEntry EnterRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* result, int* status,
                          int nodeCount, bool needBars, int minimumList) {
    RoutineEntry entry;
    if (nodeCount > 0) {
        if (!CheckRoutineArguments(args, minimumList, status)) return entry;
        for (int i = 0; i < nodeCount && i < 3; ++i) {
            entry.nodes[i] = args->GetAt(i);
            if (entry.nodes[i] == nullptr) return entry;
        }
    }
    entry.source = RoutineDataSource(result, formula);
    if (entry.source == nullptr) return entry;
    if (needBars && entry.source->m_barCount < 1) return entry;
    entry.ok = true;
    return entry;
}

double EvaluateConstantArgument(CExpression* formula, ExprNode* node, FormulaSeries* result) {
    if (formula == nullptr || node == nullptr) return 0.0;
    // Evaluates on the result series itself, so this belongs before the result is sized and
    // written, as in RunConstantPeriodKernel.
    double number = formula->Evaluate(node, result);
    return std::isfinite(number) ? std::trunc(number) : 0.0;
}

int64_t TruncateToInt64(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 9.0e18) return INT64_C(9000000000000000000);
    if (x <= -9.0e18) return -INT64_C(9000000000000000000);
    return static_cast<int64_t>(x);
}

int32_t FirstValidIndex(const CalcValue* elements, int32_t count) {
    // A null array counts as wholly invalid, so a loop from the returned index up to count does
    // nothing.
    if (elements == nullptr || count <= 0) return count > 0 ? count : 0;
    for (int32_t i = 0; i < count; ++i)
        if (!IsInvalidValue(elements[i].value)) return i;
    return count;
}

int32_t SingleBarIndex(const FormulaSeries* result, int32_t barCount) {
    if (result == nullptr || result->barIndex < 0 || result->barIndex >= barCount) return -1;
    return result->barIndex;
}

bool SizeResultSeries(FormulaSeries* result, int32_t count) {
    if (result == nullptr) return false;
    result->SetSize(count, CalcValue(kInvalidValue));
    // Success is read back from the series after SetSize; a count of 0 is also reported as false.
    return result->elements != nullptr && result->count == count && count > 0;
}

double LendSourceSeries(FormulaSeries* result, CZqDataSource* source, WORD key, int32_t from) {
    if (result == nullptr || source == nullptr) return kInvalidValue;
    CalcValue* elements = from > 0 ? source->LookupSeriesFrom(key, from) : source->LookupSeries(key);
    int32_t count = source->GetSeriesCount(key);
    if (elements == nullptr || count <= 0) return kInvalidValue;
    // The array still belongs to the source, so it must outlive the result's use of it.
    result->LendArray(elements, count);
    return kSeriesMarker;
}

double SourceSeriesValueAt(const FormulaSeries* result, CZqDataSource* source, WORD key) {
    if (source == nullptr) return kInvalidValue;
    CalcValue* elements = source->LookupSeries(key);
    // A missing series is passed as 0 bars, which forces -1 and keeps the null pointer from being
    // read.
    int32_t index = SingleBarIndex(result, elements != nullptr ? source->GetSeriesCount(key) : 0);
    return index < 0 ? kInvalidValue : elements[index].value;
}

// For arguments 5 and C, the second becomes the data and 5 the period. With two series the first
// stays the data, and period holds the second's marker, not a usable length.
SeriesAndPeriod ExchangeRoles(RoutineArgument& first, RoutineArgument& second) {
    if (first.HasSeries()) return {&first, second.Value()};
    if (second.HasSeries()) return {&second, first.Value()};
    return {nullptr, second.Value()};
}
