#include "formula/engine/SeriesOperators.h"
#include <algorithm>
#include <cmath>
#include "formula/engine/ElementRules.h"
#include "formula/engine/FormulaEvaluation.h"
#include "formula/engine/FormulaOpCodes.h"

namespace {

using namespace element_rules;

bool IsComparisonOrLogic(int code) {
    switch (code) {
        case kOpLess: case kOpGreater: case kOpEqual: case kOpGreaterEqual: case kOpLessEqual:
        case kOpNotEqual: case kOpOr: case kOpAnd: return true;
        default: return false;
    }
}

double CombineNumbers(int code, double left, double right) {
    if (IsInvalidValue(left) || IsInvalidValue(right))
        return IsComparisonOrLogic(code) ? 0.0 : kInvalidValue;
    return ApplyBinaryOperation(code, left, right);
}

// The element loops with the operation fixed at compile time: one test of the code per call, not
// per element. Op::Apply computes exactly what ApplyBinaryOperation does for its code. Every
// element of the result is written: bars without a value get the invalid value.
template <class Op>
void CombineArraysWith(const FormulaSeries& a, const FormulaSeries& b, FormulaSeries& s) {
    const int32_t n = std::min({a.count, b.count, s.count});
    const CalcValue* x = a.elements;
    const CalcValue* y = b.elements;
    CalcValue* out = s.elements;
    for (int32_t i = 0; i < n; ++i) out[i].value = BothElements<Op>(x[i].value, y[i].value);
    WriteInvalid(out, n, s.count);
}

template <class Op, bool kSeriesOnLeft>
void CombineWithNumberWith(const FormulaSeries& p, double number, FormulaSeries& s) {
    const int32_t n = std::min(p.count, s.count);
    const CalcValue* x = p.elements;
    CalcValue* out = s.elements;
    for (int32_t i = 0; i < n; ++i) out[i].value = ElementAndNumber<Op, kSeriesOnLeft>(x[i].value, number);
    WriteInvalid(out, n, s.count);
}

void CombineArrays(int code, const FormulaSeries& a, const FormulaSeries& b, FormulaSeries& s) {
    auto body = [&]<class Op>() { CombineArraysWith<Op>(a, b, s); };
    if (!WithOperation(code, body)) CombineArraysWith<UnknownOp>(a, b, s);
}

void CombineWithNumber(int code, const FormulaSeries& p, double number, bool seriesOnLeft, FormulaSeries& s) {
    auto body = [&]<class Op>() {
        if (seriesOnLeft) CombineWithNumberWith<Op, true>(p, number, s);
        else CombineWithNumberWith<Op, false>(p, number, s);
    };
    if (!WithOperation(code, body)) CombineWithNumberWith<UnknownOp, true>(p, number, s);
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
    if (!s.SizeForWriting(std::max(a.HasElements() ? a.count : 0, b.HasElements() ? b.count : 0))) return kSeriesMarker;
    if (a.HasElements() && b.HasElements())
        CombineArrays(code, a, b, s);
    else if (a.HasElements() && IsPlainNumber(right))
        CombineWithNumber(code, a, right, true, s);
    else if (b.HasElements() && IsPlainNumber(left))
        CombineWithNumber(code, b, left, false, s);
    else
        WriteInvalid(s.elements, 0, s.count);
    return kSeriesMarker;
}

double EvaluateUnaryOperator(int code, double x, const FormulaSeries& a, FormulaSeries& s) {
    if (!a.HasElements()) {
        if (IsInvalidValue(x)) return code == kOpNot ? 0.0 : kInvalidValue;
        return ApplyUnaryOperation(code, x);
    }
    if (!s.SizeForWriting(a.count)) return kSeriesMarker;
    for (int32_t i = 0; i < s.count; ++i) {
        double v = a.elements[i].value;
        s.elements[i].value = IsInvalidValue(v) ? kInvalidValue : ApplyUnaryOperation(code, v);
    }
    return kSeriesMarker;
}

namespace {

bool HasArray(const FormulaSeries& s) { return s.elements != nullptr && s.count > 0; }

void DivideSeries(double left, const FormulaSeries& a, double right, const FormulaSeries& b, FormulaSeries& s) {
    const bool leftArray = HasArray(a), rightArray = HasArray(b);
    if (!s.SizeForWriting(std::max(leftArray ? a.count : 0, rightArray ? b.count : 0))) return;
    CalcValue* out = s.elements;
    const int32_t n = s.count;
    // Every element is written; bars without a value get the invalid value.
    if (leftArray && rightArray) {
        // Positions past the shorter array stay invalid.
        const int32_t both = std::min({n, a.count, b.count});
        for (int32_t i = 0; i < both; ++i) out[i].value = DivideElements(a.elements[i].value, b.elements[i].value);
        WriteInvalid(out, both, n);
        return;
    }
    const FormulaSeries& p = leftArray ? a : b;
    const int32_t m = std::min(n, p.count);
    if (IsPlainNumber(right) && right != 0.0) {
        for (int32_t i = 0; i < m; ++i) out[i].value = DivideElementByNumber(p.elements[i].value, right);
    } else if (IsPlainNumber(left)) {
        for (int32_t i = 0; i < m; ++i) out[i].value = DivideNumberByElement(left, p.elements[i].value);
    } else {
        WriteInvalid(out, 0, m);
    }
    WriteInvalid(out, m, n);
}

}  // namespace

double EvaluateDivision(double left, const FormulaSeries& a, double right, const FormulaSeries& b, FormulaSeries& s) {
    if (HasArray(a) || HasArray(b)) {
        DivideSeries(left, a, right, b, s);
        return kSeriesMarker;
    }
    if (IsInvalidValue(left) || IsInvalidValue(right)) return kInvalidValue;
    if (right == 0.0) return ReportEvaluationError(kEvalDivideByZero, &s);
    return FiniteOrInvalid(left / right);
}

double EvaluateRootOrLog(bool root, double x, const FormulaSeries& a, FormulaSeries& s) {
    if (HasArray(a)) {
        if (!s.SizeForWriting(a.count)) return kSeriesMarker;
        for (int32_t i = 0; i < s.count; ++i) s.elements[i].value = RootOrLogOfElement(root, a.elements[i].value);
        return kSeriesMarker;
    }
    if (IsInvalidValue(x)) return kInvalidValue;
    if (!InRootOrLogDomain(root, x)) return ReportEvaluationError(kEvalDomain, &s);
    return RootOrLogOfValid(root, x);
}
