/*
 * Evaluates three colour components and packs their low bytes into one number, answering 0 when
 * something needed is missing.
 */
#include "formula/functions/StyleFunctions.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/functions/RoutinePatterns.h"

namespace {

// The low 8 bits of the component truncated toward zero (two's complement for negatives).
int64_t ColourByte(double component) { return TruncateToInt64(component) & 0xFF; }

}  // namespace

CalcValue RgbRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    if (!CheckRoutineArguments(args, 2, status)) return CalcValue(0.0);
    ExprNode* r = args->GetAt(0);
    ExprNode* g = args->GetAt(1);
    ExprNode* b = args->GetAt(2);
    // The count check above asks for two nodes only, so the third can still be null here.
    if (formula == nullptr || r == nullptr || g == nullptr || b == nullptr) return CalcValue(0.0);
    const int64_t blue = ColourByte(formula->Evaluate(b, series));
    const int64_t green = ColourByte(formula->Evaluate(g, series));
    const int64_t red = ColourByte(formula->Evaluate(r, series));
    // Bytes cannot overlap: RGB(300, 128, -1) keeps 44, 128 and 255, giving 44 + 32768 + 16711680
    // = 16744492.
    return CalcValue(static_cast<double>(red + 256 * green + 65536 * blue));
}
