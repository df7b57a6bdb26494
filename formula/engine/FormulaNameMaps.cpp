#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/NameBindings.h"

namespace {

CExpressionMap* g_secondMap = nullptr;
CExpressionMap* g_functionMap = nullptr;

// Never filled: they only stand in for the maps the main program has not handed over yet.
CExpressionMap& OwnEmptyMap(int which) {
    // Built on first use, one slot per getter, so two missing maps are never the same object.
    static CExpressionMap maps[3];
    return maps[which];
}

}  // namespace

void SetSharedNameMaps(CExpressionMap* second, CExpressionMap* functions) {
    g_secondMap = second;
    g_functionMap = functions;
    // Runs last, so that nothing bound again from here on meets the old pointers.
    InvalidateNameBindings();
}

CExpressionMap* GetSharedSecondMap() { return g_secondMap != nullptr ? g_secondMap : &OwnEmptyMap(0); }
CExpressionMap* GetSharedFunctionMap() { return g_functionMap != nullptr ? g_functionMap : &OwnEmptyMap(1); }
bool HasSharedFunctionMap() { return g_functionMap != nullptr; }

CExpressionMap* GetResolvingFormulaMap() {
    CExpressionMap* map = GetSharedFormulaMap();
    return map != nullptr ? map : &OwnEmptyMap(2);
}
