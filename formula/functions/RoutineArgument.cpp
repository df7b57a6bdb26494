#include "formula/functions/RoutineArgument.h"
#include "formula/engine/Expression.h"

RoutineArgument::RoutineArgument(CExpression* formula, ExprNode* node, const FormulaSeries* result)
    : series_(FormulaSeries::CopyShape(result)), value_(kInvalidValue), present_(node != nullptr && formula != nullptr) {
    if (present_) value_ = formula->Evaluate(node, &series_);
}

double RoutineArgument::At(int32_t index) const {
    if (!HasSeries() || index < 0 || index >= series_.count) return kInvalidValue;
    return series_.elements[index].value;
}
