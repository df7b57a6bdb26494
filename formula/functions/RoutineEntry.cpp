/*
 * Stops at the first entry check that fails, and converts doubles to 64-bit integers without an
 * undefined cast.
 */
#include "formula/functions/RoutineEntry.h"
#include <cmath>
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/RoutinePatterns.h"

RoutineEntry EnterRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* result, int* status,
                          int nodeCount, bool needBars, int minimumList) {
    RoutineEntry entry;
    if (nodeCount > 0) {
        if (!CheckRoutineArguments(args, minimumList, status)) return entry;
        // The nodes array has three slots, which bounds the loop whatever nodeCount says.
        for (int i = 0; i < nodeCount && i < 3; ++i) {
            entry.nodes[i] = args->GetAt(i);
            if (entry.nodes[i] == nullptr) return entry;
        }
    }
    entry.source = RoutineDataSource(result, formula);
    if (entry.source == nullptr) return entry;
    if (needBars && entry.source->m_barCount < 1) return entry;
    entry.ok = true;
    return entry;
}

int64_t TruncateToInt64(double x) {
    if (std::isnan(x)) return 0;
    // The cast is undefined outside the int64 range, which ends near 9.22e18, so values are
    // clamped just inside it; infinities land here too.
    if (x >= 9.0e18) return INT64_C(9000000000000000000);
    if (x <= -9.0e18) return -INT64_C(9000000000000000000);
    return static_cast<int64_t>(x);
}
