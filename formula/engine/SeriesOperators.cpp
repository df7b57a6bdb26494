#include "formula/engine/SeriesOperators.h"
#include <algorithm>
#include <cmath>
#include "formula/engine/FormulaOpCodes.h"

namespace {

double Truth(bool b) { return b ? 1.0 : 0.0; }

bool IsComparisonOrLogic(int code) {
    switch (code) {
        case kOpLess: case kOpGreater: case kOpEqual: case kOpGreaterEqual: case kOpLessEqual:
        case kOpNotEqual: case kOpOr: case kOpAnd: return true;
        default: return false;
    }
}

// A number the other operand of a series can be combined with.
bool IsPlainNumber(double x) { return !IsInvalidValue(x) && !IsSeriesMarker(x); }

double CombineNumbers(int code, double left, double right) {
    if (IsInvalidValue(left) || IsInvalidValue(right))
        return IsComparisonOrLogic(code) ? 0.0 : kInvalidValue;
    return ApplyBinaryOperation(code, left, right);
}

void CombineArrays(int code, const FormulaSeries& a, const FormulaSeries& b, FormulaSeries& s) {
    int32_t n = std::min({a.count, b.count, s.count});
    for (int32_t i = 0; i < n; ++i) {
        double l = a.elements[i].value, r = b.elements[i].value;
        if (!IsInvalidValue(l) && !IsInvalidValue(r)) s.elements[i].value = ApplyBinaryOperation(code, l, r);
    }
}

void CombineWithNumber(int code, const FormulaSeries& p, double number, bool seriesOnLeft, FormulaSeries& s) {
    int32_t n = std::min(p.count, s.count);
    for (int32_t i = 0; i < n; ++i) {
        double x = p.elements[i].value;
        if (IsInvalidValue(x)) continue;
        s.elements[i].value = seriesOnLeft ? ApplyBinaryOperation(code, x, number)
                                           : ApplyBinaryOperation(code, number, x);
    }
}

}  // namespace

bool IsBinaryOperatorCode(int code) {
    switch (code) {
        case kOpAdd: case kOpSubtract: case kOpMultiply: case kOpPower: return true;
        default: return IsComparisonOrLogic(code);
    }
}

bool IsUnaryOperatorCode(int code) {
    switch (code) {
        case kOpNot: case kOpAbs: case kOpSin: case kOpCos: case kOpExp: case kOpTg: case kOpTan:
        case kOpCtg: case kOpAsin: case kOpAcos: case kOpAtg: case kOpAtan: return true;
        default: return false;
    }
}

double ApplyBinaryOperation(int code, double l, double r) {
    switch (code) {
        case kOpAdd: return FiniteOrInvalid(l + r);
        case kOpSubtract: return FiniteOrInvalid(l - r);
        case kOpMultiply: return FiniteOrInvalid(l * r);
        case kOpPower: return FiniteOrInvalid(std::pow(l, r));
        case kOpLess: return Truth(l < r);
        case kOpGreater: return Truth(l > r);
        case kOpEqual: return Truth(l == r);
        case kOpGreaterEqual: return Truth(l >= r);
        case kOpLessEqual: return Truth(l <= r);
        case kOpNotEqual: return Truth(l != r);
        case kOpOr: return Truth(l != 0.0 || r != 0.0);
        case kOpAnd: return Truth(l != 0.0 && r != 0.0);
        default: return kInvalidValue;
    }
}

double ApplyUnaryOperation(int code, double x) {
    switch (code) {
        case kOpNot: return Truth(x == 0.0);
        case kOpAbs: return FiniteOrInvalid(std::fabs(x));
        case kOpSin: return FiniteOrInvalid(std::sin(x));
        case kOpCos: return FiniteOrInvalid(std::cos(x));
        case kOpExp: return FiniteOrInvalid(std::exp(x));
        case kOpTg:
        case kOpTan: return FiniteOrInvalid(std::tan(x));
        case kOpCtg: return FiniteOrInvalid(1.0 / std::tan(x));
        case kOpAsin: return FiniteOrInvalid(std::asin(x));
        case kOpAcos: return FiniteOrInvalid(std::acos(x));
        case kOpAtg:
        case kOpAtan: return FiniteOrInvalid(std::atan(x));
        default: return kInvalidValue;
    }
}

double EvaluateBinaryOperator(int code, double left, const FormulaSeries& a, double right,
                              const FormulaSeries& b, FormulaSeries& s) {
    if (!a.HasElements() && !b.HasElements()) return CombineNumbers(code, left, right);
    s.SetSize(std::max(a.HasElements() ? a.count : 0, b.HasElements() ? b.count : 0), CalcValue());
    if (a.HasElements() && b.HasElements())
        CombineArrays(code, a, b, s);
    else if (a.HasElements() && IsPlainNumber(right))
        CombineWithNumber(code, a, right, true, s);
    else if (b.HasElements() && IsPlainNumber(left))
        CombineWithNumber(code, b, left, false, s);
    return kSeriesMarker;
}

double EvaluateUnaryOperator(int code, double x, const FormulaSeries& a, FormulaSeries& s) {
    if (!a.HasElements()) {
        if (IsInvalidValue(x)) return code == kOpNot ? 0.0 : kInvalidValue;
        return ApplyUnaryOperation(code, x);
    }
    s.SetSize(a.count, CalcValue());
    int32_t n = std::min(a.count, s.count);
    for (int32_t i = 0; i < n; ++i) {
        double v = a.elements[i].value;
        if (!IsInvalidValue(v)) s.elements[i].value = ApplyUnaryOperation(code, v);
    }
    return kSeriesMarker;
}
