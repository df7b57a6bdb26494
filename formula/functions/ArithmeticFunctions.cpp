/*
 * Computes element-wise functions of one or two arguments for formulas. Each routine passes a
 * small operation on plain doubles to a shared driver: Binary for two operands, Unary or
 * EachValidBar for one. The drivers evaluate the arguments, keep invalid bars invalid and choose
 * the form of the result. A plain number is returned directly, while a series is written into the
 * caller's series and announced by returning kSeriesMarker.
 */
#include "formula/functions/ArithmeticFunctions.h"
#include <algorithm>
#include <cmath>
#include "formula/engine/Expression.h"
#include "formula/functions/RoutinePatterns.h"

namespace {

// A two-operand operation on valid operands; the invalid value when it has no result.
typedef double (*BinaryOperation)(double a, double b);

// With equal operands, or when either one is NaN, the comparison fails and b is returned; Smaller
// does the same.
double Larger(double a, double b) { return a > b ? a : b; }
double Smaller(double a, double b) { return a < b ? a : b; }
double Modulo(double a, double b) {
    // A divisor such as 0.5 truncates to 0, for which fmod would give NaN. For other divisors both
    // sides are truncated first: -7.9 and 3.2 become -7 and 3, and the result is -1.
    if (std::trunc(b) == 0.0) return kInvalidValue;
    return CalcValueModulo(CalcValue(a), CalcValue(b)).value;
}

double Negated(double x) { return -x; }
double Sign(double x) { return x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : 0.0); }
double Absolute(double x) { return std::fabs(x); }
// Zero and negative values give the invalid value here instead of the infinity or NaN of std::log.
double NaturalLog(double x) { return x > 0.0 ? std::log(x) : kInvalidValue; }
double DecimalLog(double x) { return x > 0.0 ? std::log10(x) : kInvalidValue; }

double ApplyValid(BinaryOperation op, double a, double b) {
    return !IsInvalidValue(a) && !IsInvalidValue(b) ? op(a, b) : kInvalidValue;
}

CalcValue Binary(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status, BinaryOperation op) {
    RoutineEntry entry = EnterRoutine(formula, args, series, status, 2, false);
    if (!entry.ok) return CalcValue(kInvalidValue);
    // In single-bar mode each operand is evaluated to one number and the result returned directly,
    // without writing to the series.
    if (IsSingleBarMode(series)) {
        double a = formula->Evaluate(entry.nodes[0], series);
        double b = formula->Evaluate(entry.nodes[1], series);
        return CalcValue(ApplyValid(op, a, b));
    }
    RoutineArgument a(formula, entry.nodes[0], series);
    RoutineArgument b(formula, entry.nodes[1], series);
    // Two constants give one number, and here an invalid one makes the result invalid.
    if (!a.HasSeries() && !b.HasSeries()) return CalcValue(ApplyValid(op, a.Value(), b.Value()));
    // The marker is returned even when no room could be had, so the caller looks at the series in
    // either case.
    if (!series->SizeForWriting(std::max(a.Count(), b.Count()))) return CalcValue(kSeriesMarker);
    for (int32_t i = 0; i < series->count; ++i) {
        // A constant operand is taken as it stands (MAX with the invalid value gives it).
        double x = a.HasSeries() ? a.At(i) : a.Value();
        double y = b.HasSeries() ? b.At(i) : b.Value();
        // An invalid bar of a series blocks the result for all operations. An invalid constant
        // blocks it only for Modulo, which would otherwise divide the marker value as if it were
        // an ordinary number.
        const bool none = (a.HasSeries() && IsInvalidValue(x)) || (b.HasSeries() && IsInvalidValue(y)) ||
                          (op == &Modulo && (IsInvalidValue(x) || IsInvalidValue(y)));
        series->elements[i].value = none ? kInvalidValue : op(x, y);
    }
    return CalcValue(kSeriesMarker);
}

// Writes op(X) at every valid bar of X's series.
CalcValue EachValidBar(const RoutineArgument& x, FormulaSeries* series, double (*op)(double)) {
    if (!series->SizeForWriting(x.Count())) return CalcValue(kSeriesMarker);
    for (int32_t i = 0; i < x.Count(); ++i) {
        const double v = x.At(i);
        series->elements[i].value = IsInvalidValue(v) ? kInvalidValue : op(v);
    }
    return CalcValue(kSeriesMarker);
}

// REVERSE, SGN, LN, LOG: a series of X gives a series; a constant X gives op(X) only where
// constantAllowed (the logarithms), else the invalid value.
CalcValue Unary(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status, double (*op)(double),
                bool constantAllowed) {
    RoutineEntry entry = EnterRoutine(formula, args, series, status, 1, true);
    if (!entry.ok) return CalcValue(kInvalidValue);
    RoutineArgument x(formula, entry.nodes[0], series);
    // LN(1) gives 0, whereas SGN(1) gives the invalid value, since only the logarithms accept a
    // constant.
    if (!x.HasSeries()) return CalcValue(constantAllowed && !IsInvalidValue(x.Value()) ? op(x.Value()) : kInvalidValue);
    return EachValidBar(x, series, op);
}

}  // namespace

CalcValue CalcValueModulo(const CalcValue& a, const CalcValue& b) {
    // A divisor that truncates to 0 gives NaN here; Modulo sorts that case out before calling.
    return CalcValue(std::fmod(std::trunc(a.value), std::trunc(b.value)));
}

CalcValue AbsRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    RoutineEntry entry = EnterRoutine(formula, args, series, status, 1, false);
    if (!entry.ok) return CalcValue(kInvalidValue);
    if (IsSingleBarMode(series)) {
        double x = formula->Evaluate(entry.nodes[0], series);
        return CalcValue(IsInvalidValue(x) ? kInvalidValue : std::fabs(x));
    }
    RoutineArgument x(formula, entry.nodes[0], series);
    // Outside single-bar mode only a series has a result; a constant X gives the invalid value.
    if (IsInvalidValue(x.Value()) || !x.HasSeries()) return CalcValue(kInvalidValue);
    return EachValidBar(x, series, &Absolute);
}

CalcValue MaxRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) { return Binary(f, a, s, st, &Larger); }
CalcValue MinRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) { return Binary(f, a, s, st, &Smaller); }
CalcValue ModRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) { return Binary(f, a, s, st, &Modulo); }

CalcValue ReverseRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return Unary(f, a, s, st, &Negated, false);
}
CalcValue SgnRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) { return Unary(f, a, s, st, &Sign, false); }
CalcValue LnRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return Unary(f, a, s, st, &NaturalLog, true);
}
CalcValue LogRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
    return Unary(f, a, s, st, &DecimalLog, true);
}
