#include "formula/engine/FormulaCompile.h"
#include "shared/market/SeamRegistry.h"
#include "formula/engine/CompileErrors.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaParser.h"
#include "formula/engine/UnionCondition.h"

namespace {
// Wherever formulas are compiled, value nodes can also load the combination conditions that
// formula trees hold.
const bool g_conditionServicesInstalled = InstallUnionConditionServices();
}  // namespace

int CompileFormula(CExpression& formula) {
    (void)g_conditionServicesInstalled;
    FormulaParser parser(formula);
    return parser.Compile();
}

int SetSourceAndCompile(CExpression& formula, LPCSTR text) {
    ClearCompileErrors();
    formula.SetSource(text);
    CompileFormula(formula);
    return GetCompileErrorCount();
}

int CompileAndCountErrors(CExpression& formula) {
    ClearCompileErrors();
    CompileFormula(formula);
    return GetCompileErrorCount();
}

namespace {
SharedCompileGate g_sharedCompileGate = nullptr;
}  // namespace

ZQ_SEAM(SharedCompileGate);
void SetSharedCompileGate(SharedCompileGate refuses) { ZQ_SEAM_SET(SharedCompileGate, refuses); g_sharedCompileGate = refuses; }

bool IsSharedCompileRefused() { return g_sharedCompileGate != nullptr && g_sharedCompileGate(); }
