// The rule of every element-wise operator for one element, shared by the whole-series operator
// loops and the fused evaluation of operator subtrees, so that both compute the same bits: the
// same IEEE operation on the same operands, the same invalid-value and division-by-zero rules.
#pragma once
#include <cmath>
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/FormulaOpCodes.h"

namespace element_rules {

inline double Truth(bool b) { return b ? 1.0 : 0.0; }

// A number the other operand of a series can be combined with.
inline bool IsPlainNumber(double x) { return !IsInvalidValue(x) && !IsSeriesMarker(x); }

// One binary operation on two valid doubles, fixed at compile time.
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

// Any other code gives the invalid value at every valid position.
struct UnknownOp {
    static double Apply(double, double) { return kInvalidValue; }
};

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

// A binary operation on two elements of series: invalid when either is.
template <class Op>
inline double BothElements(double l, double r) {
    return !IsInvalidValue(l) && !IsInvalidValue(r) ? Op::Apply(l, r) : kInvalidValue;
}

// A binary operation on an element and a plain number, each on its side.
template <class Op, bool kSeriesOnLeft>
inline double ElementAndNumber(double v, double number) {
    return IsInvalidValue(v) ? kInvalidValue : kSeriesOnLeft ? Op::Apply(v, number) : Op::Apply(number, v);
}

// A unary operator (NOT, absolute value, the mathematical functions) on a valid double; any
// other code gives the invalid value.
inline double UnaryOfValid(int code, double x) {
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

// A unary operator on an element of a series: invalid when the element is.
inline double UnaryOfElement(int code, double x) { return IsInvalidValue(x) ? kInvalidValue : UnaryOfValid(code, x); }

// Division of two elements: invalid for an invalid operand or a zero divisor.
inline double DivideElements(double l, double r) {
    return !IsInvalidValue(l) && !IsInvalidValue(r) && r != 0.0 ? FiniteOrInvalid(l / r) : kInvalidValue;
}

// An element divided by a plain number other than zero.
inline double DivideElementByNumber(double x, double divisor) {
    return !IsInvalidValue(x) ? FiniteOrInvalid(x / divisor) : kInvalidValue;
}

// A plain number divided by an element: invalid where the element is zero.
inline double DivideNumberByElement(double dividend, double x) {
    return !IsInvalidValue(x) && x != 0.0 ? FiniteOrInvalid(dividend / x) : kInvalidValue;
}

// Square root (root) or natural logarithm of an element: invalid outside the domain.
inline bool InRootOrLogDomain(bool root, double x) { return root ? x >= 0.0 : x > 0.0; }
inline double RootOrLogOfValid(bool root, double x) { return FiniteOrInvalid(root ? std::sqrt(x) : std::log(x)); }
inline double RootOrLogOfElement(bool root, double x) {
    return !IsInvalidValue(x) && InRootOrLogDomain(root, x) ? RootOrLogOfValid(root, x) : kInvalidValue;
}

}  // namespace element_rules
