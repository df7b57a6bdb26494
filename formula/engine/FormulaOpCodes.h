// Operation codes of the nodes of a compiled formula tree.
#pragma once
#include <cstdint>

enum FormulaOpCode : uint8_t {
    kOpNot = 33,           // ! (prefix): logical not of the right child
    kOpMultiply = 42,
    kOpAdd = 43,
    kOpSubtract = 45,
    kOpDivide = 47,
    kOpLess = 60,
    kOpEqual = 61,
    kOpGreater = 62,
    kOpConstant = 64,
    kOpPower = 94,
    kOpName = 96,          // name or string literal
    kOpAbs = 124,          // |x|, of the left child
    kOpSin = 151,
    kOpCos = 152,
    kOpExp = 153,
    kOpSqrt = 154,
    kOpLn = 155,
    kOpTg = 156,
    kOpCtg = 157,
    kOpAsin = 158,
    kOpAcos = 159,
    kOpAtg = 160,
    kOpGreaterEqual = 161,
    kOpLessEqual = 162,
    kOpNotEqual = 163,
    kOpOr = 164,
    kOpAnd = 165,
    kOpStatements = 166,
    kOpComma = 167,
    kOpDefineVariable = 168,
    kOpDefineOutputLine = 169,
    kOpCall = 170,
    kOpReference = 171,
    kOpDataSourceSwitch = 172,
    kOpTan = 173,
    kOpAtan = 174,
    kOpNone = 255,         // a lone ! between operands, evaluated as a name
};

// The two assignment operations, as the unnamed-line registration tests them.
inline constexpr uint8_t kAssignmentOpCodes[2] = {kOpDefineVariable, kOpDefineOutputLine};
