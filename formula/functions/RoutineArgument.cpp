/*
 * Shapes the scratch series like the result first, then evaluates into it; a missing formula or
 * node skips only the evaluation.
 */
#include "formula/functions/RoutineArgument.h"
#include "formula/engine/Expression.h"

RoutineArgument::RoutineArgument(CExpression* formula, ExprNode* node, const FormulaSeries* result)
    : series_(FormulaSeries::CopyShape(result)), value_(kInvalidValue), present_(node != nullptr && formula != nullptr) {
    if (present_) value_ = formula->Evaluate(node, &series_);
}
