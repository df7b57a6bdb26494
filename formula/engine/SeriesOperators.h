// Whole-series semantics of the formula language's operators and mathematical functions, on
// operands the evaluator has already evaluated: a number each, and an element array left in the
// operand's scratch series when the operand produced a series. Elements whose input is invalid
// stay invalid; a result that is not finite (a domain error, an overflow) is the invalid value.
#pragma once
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/LastBarsPlan.h"

// Inline, as every node of an evaluation is asked what it is, several times.
// < > = >= <= <> OR AND.
inline bool IsComparisonOrLogic(int code) {
    switch (code) {
        case kOpLess: case kOpGreater: case kOpEqual: case kOpGreaterEqual: case kOpLessEqual:
        case kOpNotEqual: case kOpOr: case kOpAnd: return true;
        default: return false;
    }
}
// + - * ^ < > = >= <= <> OR AND.
inline bool IsBinaryOperatorCode(int code) {
    switch (code) {
        case kOpAdd: case kOpSubtract: case kOpMultiply: case kOpPower: return true;
        default: return IsComparisonOrLogic(code);
    }
}
// NOT, absolute value and the mathematical functions SIN ... ATAN.
inline bool IsUnaryOperatorCode(int code) {
    switch (code) {
        case kOpNot: case kOpAbs: case kOpSin: case kOpCos: case kOpExp: case kOpTg: case kOpTan:
        case kOpCtg: case kOpAsin: case kOpAcos: case kOpAtg: case kOpAtan: return true;
        default: return false;
    }
}

// One binary operation on two valid doubles; comparisons and logic give 1.0 or 0.0. Not finite:
// the invalid value.
double ApplyBinaryOperation(int code, double left, double right);
// One unary operation on a valid double (NOT: 1.0 for 0, else 0.0). Not finite: the invalid value.
double ApplyUnaryOperation(int code, double x);

// A binary operator over the evaluated operands: left number L with scratch series A, right
// number R with B. With no array on either side the result is a number; otherwise the result
// series S (not A or B) is filled and the series marker returned. With one series operand, the
// other side's number must be neither the series marker nor the invalid value, and keeps its side:
// s op R when the series is on the left, L op s when it is on the right. With a tail, only the
// last tail bars of S are written (last-bars evaluation: the operands hold at least those).
double EvaluateBinaryOperator(int code, double left, const FormulaSeries& leftSeries, double right,
                              const FormulaSeries& rightSeries, FormulaSeries& result, int32_t tail = kEveryBar);

// A unary operator over the evaluated operand X with scratch series A.
double EvaluateUnaryOperator(int code, double x, const FormulaSeries& operandSeries, FormulaSeries& result,
                             int32_t tail = kEveryBar);

// Division over the evaluated operands. With an array on either side every element of S is
// written: invalid where an operand is invalid or the divisor is zero (a number operand that is
// invalid, the series marker or a zero divisor makes every element invalid). Two numbers: their
// quotient, or the division-by-zero error (reported by the rule of S). With a tail, only the last
// tail bars of S are written, as by EvaluateBinaryOperator.
double EvaluateDivision(double left, const FormulaSeries& leftSeries, double right, const FormulaSeries& rightSeries,
                        FormulaSeries& result, int32_t tail = kEveryBar);

// Square root (root true) or natural logarithm of the evaluated operand: outside the domain an
// element is invalid and a number is the domain error (reported by the rule of S). Every bar is
// computed, even under a last-bars plan (which asks every bar of its operand).
double EvaluateRootOrLog(bool root, double x, const FormulaSeries& operandSeries, FormulaSeries& result);
