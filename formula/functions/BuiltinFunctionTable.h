// The built-in names of the formula language: the fixed table of names, ids, argument counts and
// routines, and its registration into the shared function map.
#pragma once
#include <cstdint>
#include "formula/engine/FunExpresion.h"

class CExpressionMap;

struct BuiltinFunctionRow {
    const char* name;       // the map key, upper-case Latin or a Chinese alias (GBK)
    uint16_t id;            // aliases share it; 65535: no number
    int16_t argumentCount;  // exactly what a call must give
    FormulaRoutine routine;
};

// The rows in registration order.
const BuiltinFunctionRow* GetBuiltinFunctionRows(int* count);

// Stores one new function node per row under its name; an entry already stored under a name is
// destroyed and replaced. A null map is ignored.
void RegisterBuiltinFunctions(CExpressionMap* functionMap);
// The same for the names the map lacks; what it holds stays. The function map the main program
// hands over holds its own nodes already, which its compiled formulas are bound to.
void RegisterMissingBuiltinFunctions(CExpressionMap* functionMap);
