// One argument of a built-in routine, evaluated into a scratch series of its own.
#pragma once
#include <cstdint>
#include "formula/engine/FormulaSeries.h"

class CExpression;
struct ExprNode;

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
    double At(int32_t index) const {
        return HasSeries() && index >= 0 && index < series_.count ? series_.elements[index].value : kInvalidValue;
    }
    FormulaSeries& Series() { return series_; }

private:
    FormulaSeries series_;
    double value_;
    bool present_;
};
