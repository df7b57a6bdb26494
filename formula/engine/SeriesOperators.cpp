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

// The element loops with the operation fixed at compile time: one test of the code per call, not
// per element. Op::Apply computes exactly what ApplyBinaryOperation does for its code. Every
// element of the result is written: bars without a value get the invalid value.
template <class Op>
void CombineArraysWith(const FormulaSeries& a, const FormulaSeries& b, FormulaSeries& s, int32_t from) {
    const int32_t n = std::max(from, std::min({a.count, b.count, s.count}));
    const CalcValue* x = a.elements;
    const CalcValue* y = b.elements;
    CalcValue* out = s.elements;
    for (int32_t i = from; i < n; ++i) {
        const double l = x[i].value, r = y[i].value;
        out[i].value = !IsInvalidValue(l) && !IsInvalidValue(r) ? Op::Apply(l, r) : kInvalidValue;
    }
    WriteInvalid(out, n, s.count);
}

template <class Op, bool kSeriesOnLeft>
void CombineWithNumberWith(const FormulaSeries& p, double number, FormulaSeries& s, int32_t from) {
    const int32_t n = std::max(from, std::min(p.count, s.count));
    const CalcValue* x = p.elements;
    CalcValue* out = s.elements;
    for (int32_t i = from; i < n; ++i) {
        const double v = x[i].value;
        out[i].value = IsInvalidValue(v) ? kInvalidValue : kSeriesOnLeft ? Op::Apply(v, number) : Op::Apply(number, v);
    }
    WriteInvalid(out, n, s.count);
}

#define ZQ_BINARY_OP(Name, expression) \
    struct Name {                      \
        static double Apply(double l, double r) { return expression; } \
    };
ZQ_BINARY_OP(AddOp, FiniteOrInvalid(l + r))
ZQ_BINARY_OP(SubtractOp, FiniteOrInvalid(l - r))
ZQ_BINARY_OP(MultiplyOp, FiniteOrInvalid(l * r))
ZQ_BINARY_OP(PowerOp, FiniteOrInvalid(std::pow(l, r)))
ZQ_BINARY_OP(LessOp, Truth(l < r))
ZQ_BINARY_OP(GreaterOp, Truth(l > r))
ZQ_BINARY_OP(EqualOp, Truth(l == r))
ZQ_BINARY_OP(GreaterEqualOp, Truth(l >= r))
ZQ_BINARY_OP(LessEqualOp, Truth(l <= r))
ZQ_BINARY_OP(NotEqualOp, Truth(l != r))
ZQ_BINARY_OP(OrOp, Truth(l != 0.0 || r != 0.0))
ZQ_BINARY_OP(AndOp, Truth(l != 0.0 && r != 0.0))
#undef ZQ_BINARY_OP

// Calls body.template operator()<Op>() with the operation of the code; false for another code.
template <class Body>
bool WithOperation(int code, Body&& body) {
    switch (code) {
        case kOpAdd: body.template operator()<AddOp>(); return true;
        case kOpSubtract: body.template operator()<SubtractOp>(); return true;
        case kOpMultiply: body.template operator()<MultiplyOp>(); return true;
        case kOpPower: body.template operator()<PowerOp>(); return true;
        case kOpLess: body.template operator()<LessOp>(); return true;
        case kOpGreater: body.template operator()<GreaterOp>(); return true;
        case kOpEqual: body.template operator()<EqualOp>(); return true;
        case kOpGreaterEqual: body.template operator()<GreaterEqualOp>(); return true;
        case kOpLessEqual: body.template operator()<LessEqualOp>(); return true;
        case kOpNotEqual: body.template operator()<NotEqualOp>(); return true;
        case kOpOr: body.template operator()<OrOp>(); return true;
        case kOpAnd: body.template operator()<AndOp>(); return true;
        default: return false;
    }
}

// Any other code gives the invalid value at every valid position, as ApplyBinaryOperation does.
struct UnknownOp {
    static double Apply(double, double) { return kInvalidValue; }
};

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
    for (int32_t i = RangeStart(s.count, tail); i < s.count; ++i) {
        double v = a.elements[i].value;
        s.elements[i].value = IsInvalidValue(v) ? kInvalidValue : ApplyUnaryOperation(code, v);
    }
    return kSeriesMarker;
}
