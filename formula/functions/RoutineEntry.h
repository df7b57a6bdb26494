// The entry checks that the core routines share (argument list, argument nodes, data source,
// bars) and the small numeric helpers of their loops.
#pragma once
#include <cstdint>
#include "formula/engine/FormulaSeries.h"

class CExpression;
class CZqDataSource;
class FormulaArgs;
struct ExprNode;

struct RoutineEntry {
    bool ok = false;
    CZqDataSource* source = nullptr;
    ExprNode* nodes[3] = {};
};

// With nodeCount > 0 the list must hold at least minimumList nodes (status 0 otherwise) and its
// first nodeCount nodes must be present; then a data source is needed, and with needBars at
// least one bar. ok is false when any check fails; the routine then gives the invalid value.
RoutineEntry EnterRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* result, int* status,
                          int nodeCount, bool needBars, int minimumList = 1);

// Truncation toward zero that stays defined for any double (NaN gives 0, huge values clamp).
int64_t TruncateToInt64(double x);

inline bool IsValidNumber(double x) { return x != kInvalidValue; }
inline CalcValue ResultOf(double x) { return CalcValue(x); }
inline int32_t LargerCount(int32_t a, int32_t b) { return a > b ? a : b; }
