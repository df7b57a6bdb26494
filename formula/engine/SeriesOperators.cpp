#include "formula/engine/SeriesOperators.h"
#include <algorithm>
#include <cmath>
#include "formula/engine/ElementRules.h"
#include "formula/engine/FormulaEvaluation.h"
#include "formula/engine/FormulaOpCodes.h"

namespace {

using namespace element_rules;

double CombineNumbers(int code, double left, double right) {
    if (IsInvalidValue(left) || IsInvalidValue(right))
        return IsComparisonOrLogic(code) ? 0.0 : kInvalidValue;
    return ApplyBinaryOperation(code, left, right);
}

// The element loops with the operation fixed at compile time: one test of the code per call, not
// per element. Op::Apply computes exactly what ApplyBinaryOperation does for its code. Every
// element of the result from `from` on is written: bars without a value get the invalid value.
template <class Op>
void CombineArraysWith(const FormulaSeries& a, const FormulaSeries& b, FormulaSeries& s, int32_t from) {
    const int32_t n = std::max(from, std::min({a.count, b.count, s.count}));
    const CalcValue* x = a.elements;
    const CalcValue* y = b.elements;
    CalcValue* out = s.elements;
    for (int32_t i = from; i < n; ++i) out[i].value = BothElements<Op>(x[i].value, y[i].value);
    WriteInvalid(out, n, s.count);
}

template <class Op, bool kSeriesOnLeft>
void CombineWithNumberWith(const FormulaSeries& p, double number, FormulaSeries& s, int32_t from) {
    const int32_t n = std::max(from, std::min(p.count, s.count));
    const CalcValue* x = p.elements;
    CalcValue* out = s.elements;
    for (int32_t i = from; i < n; ++i) out[i].value = ElementAndNumber<Op, kSeriesOnLeft>(x[i].value, number);
    WriteInvalid(out, n, s.count);
}

void CombineArrays(int code, const FormulaSeries& a, const FormulaSeries& b, FormulaSeries& s, int32_t from) {
    auto body = [&]<class Op>() { CombineArraysWith<Op>(a, b, s, from); };
    if (!WithOperation(code, body)) CombineArraysWith<UnknownOp>(a, b, s, from);
}

void CombineWithNumber(int code, const FormulaSeries& p, double number, bool seriesOnLeft, FormulaSeries& s,
                       int32_t from) {
    auto body = [&]<class Op>() {
        if (seriesOnLeft) CombineWithNumberWith<Op, true>(p, number, s, from);
        else CombineWithNumberWith<Op, false>(p, number, s, from);
    };
    if (!WithOperation(code, body)) CombineWithNumberWith<UnknownOp, true>(p, number, s, from);
}

}  // namespace

double ApplyBinaryOperation(int code, double l, double r) {
    double y = kInvalidValue;
    WithOperation(code, [&]<class Op>() { y = Op::Apply(l, r); });
    return y;
}

double ApplyUnaryOperation(int code, double x) { return UnaryOfValid(code, x); }

double EvaluateBinaryOperator(int code, double left, const FormulaSeries& a, double right,
                              const FormulaSeries& b, FormulaSeries& s, int32_t tail) {
    if (!a.HasElements() && !b.HasElements()) return CombineNumbers(code, left, right);
    if (!s.SizeForWriting(std::max(a.HasElements() ? a.count : 0, b.HasElements() ? b.count : 0))) return kSeriesMarker;
    const int32_t from = RangeStart(s.count, tail);
    if (a.HasElements() && b.HasElements())
        CombineArrays(code, a, b, s, from);
    else if (a.HasElements() && IsPlainNumber(right))
        CombineWithNumber(code, a, right, true, s, from);
    else if (b.HasElements() && IsPlainNumber(left))
        CombineWithNumber(code, b, left, false, s, from);
    else
        WriteInvalid(s.elements, from, s.count);
    return kSeriesMarker;
}

double EvaluateUnaryOperator(int code, double x, const FormulaSeries& a, FormulaSeries& s, int32_t tail) {
    if (!a.HasElements()) {
        if (IsInvalidValue(x)) return code == kOpNot ? 0.0 : kInvalidValue;
        return ApplyUnaryOperation(code, x);
    }
    if (!s.SizeForWriting(a.count)) return kSeriesMarker;
    for (int32_t i = RangeStart(s.count, tail); i < s.count; ++i)
        s.elements[i].value = UnaryOfElement(code, a.elements[i].value);
    return kSeriesMarker;
}

namespace {

bool HasArray(const FormulaSeries& s) { return s.elements != nullptr && s.count > 0; }

void DivideSeries(double left, const FormulaSeries& a, double right, const FormulaSeries& b, FormulaSeries& s,
                  int32_t tail) {
    const bool leftArray = HasArray(a), rightArray = HasArray(b);
    if (!s.SizeForWriting(std::max(leftArray ? a.count : 0, rightArray ? b.count : 0))) return;
    CalcValue* out = s.elements;
    const int32_t n = s.count;
    // Under a last-bars plan only the planned bars, from `from` on.
    const int32_t from = RangeStart(n, tail);
    // Every element from there is written; bars without a value get the invalid value.
    if (leftArray && rightArray) {
        // Positions past the shorter array stay invalid.
        const int32_t both = std::max(from, std::min({n, a.count, b.count}));
        for (int32_t i = from; i < both; ++i)
            out[i].value = DivideElements(a.elements[i].value, b.elements[i].value);
        WriteInvalid(out, both, n);
        return;
    }
    const FormulaSeries& p = leftArray ? a : b;
    const int32_t m = std::max(from, std::min(n, p.count));
    if (IsPlainNumber(right) && right != 0.0) {
        for (int32_t i = from; i < m; ++i) out[i].value = DivideElementByNumber(p.elements[i].value, right);
    } else if (IsPlainNumber(left)) {
        for (int32_t i = from; i < m; ++i) out[i].value = DivideNumberByElement(left, p.elements[i].value);
    } else {
        WriteInvalid(out, from, m);
    }
    WriteInvalid(out, m, n);
}

}  // namespace

double EvaluateDivision(double left, const FormulaSeries& a, double right, const FormulaSeries& b, FormulaSeries& s,
                        int32_t tail) {
    if (HasArray(a) || HasArray(b)) {
        DivideSeries(left, a, right, b, s, tail);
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
