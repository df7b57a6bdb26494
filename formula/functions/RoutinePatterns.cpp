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
    if (minimum < 1) minimum = 1;
    if (args != nullptr && args->GetCount() >= minimum) return true;
    if (status != nullptr) *status = 0;
    return false;
}

RoutineArgument::RoutineArgument(CExpression* formula, ExprNode* node, const FormulaSeries* result)
    : series_(FormulaSeries::CopyShape(result)), value_(kInvalidValue), present_(node != nullptr && formula != nullptr) {
    if (present_) value_ = formula->Evaluate(node, &series_);
}

double RoutineArgument::At(int32_t index) const {
    if (!HasSeries() || index < 0 || index >= series_.count) return kInvalidValue;
    return series_.elements[index].value;
}

int32_t EvaluateConstantArgument(CExpression* formula, ExprNode* node, FormulaSeries* result) {
    if (formula == nullptr || node == nullptr) return 0;
    double number = formula->Evaluate(node, result);
    if (!std::isfinite(number) || number >= 2147483648.0 || number <= -2147483649.0) return 0;
    return static_cast<int32_t>(std::trunc(number));
}

int32_t FirstValidIndex(const CalcValue* elements, int32_t count) {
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
    return result->elements != nullptr && result->count == count && count > 0;
}

double LendSourceSeries(FormulaSeries* result, CZqDataSource* source, WORD key) {
    if (result == nullptr || source == nullptr) return kInvalidValue;
    CalcValue* elements = source->LookupSeries(key);
    int32_t count = source->GetSeriesCount(key);
    if (elements == nullptr || count <= 0) return kInvalidValue;
    result->LendArray(elements, count);
    return kSeriesMarker;
}

double SourceSeriesValueAt(const FormulaSeries* result, CZqDataSource* source, WORD key) {
    if (source == nullptr) return kInvalidValue;
    CalcValue* elements = source->LookupSeries(key);
    int32_t index = SingleBarIndex(result, elements != nullptr ? source->GetSeriesCount(key) : 0);
    return index < 0 ? kInvalidValue : elements[index].value;
}

SeriesAndPeriod ExchangeRoles(RoutineArgument& first, RoutineArgument& second) {
    if (first.HasSeries()) return {&first, second.Value()};
    if (second.HasSeries()) return {&second, first.Value()};
    return {nullptr, second.Value()};
}
