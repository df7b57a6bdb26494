#include "formula/engine/NameLookup.h"
#include <cstring>
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/Value.h"
#include "platform/classlib/SmallString.h"

namespace {

// Owners are set when instances are made and never form a cycle; the bound only keeps a
// corrupted chain from recursing without end.
constexpr int kMaxOwnerDepth = 64;

CValue* Find(CExpressionMap* map, LPCSTR key) {
    CObject* object = nullptr;
    if (map == nullptr || !map->Lookup(key, object)) return nullptr;
    return static_cast<CValue*>(object);
}

CValue* LookupAnyKind(CExpression* formula, LPCSTR key, int* kindOut, int depth) {
    if (CValue* hit = Find(GetSharedSecondMap(), key)) return *kindOut = kNameShared, hit;
    if (CValue* hit = Find(GetSharedFunctionMap(), key)) return *kindOut = kNameFunction, hit;
    if (formula == nullptr) return nullptr;
    if (CValue* hit = Find(formula->GetVariableMap(), key)) return *kindOut = kNameVariable, hit;
    if (CValue* hit = Find(formula->GetParamMap(), key)) return *kindOut = kNameParameter, hit;
    if (formula->m_pOwner == nullptr || formula->m_pOwner == formula || depth >= kMaxOwnerDepth) return nullptr;
    return LookupAnyKind(formula->m_pOwner, key, kindOut, depth + 1);
}

CValue* LookupFormulaOfKind(LPCSTR upper, LPCSTR asWritten, int kind) {
    CExpressionMap* map = GetResolvingFormulaMap();
    CObject* object = nullptr;
    if (LookupFormula(map, upper, kind, object)) return static_cast<CValue*>(object);
    // Formulas are stored under their names as typed.
    if (std::strcmp(upper, asWritten) != 0 && LookupFormula(map, asWritten, kind, object))
        return static_cast<CValue*>(object);
    return nullptr;
}

}  // namespace

CValue* LookupName(CExpression* formula, LPCSTR name, int formulaKind, int* kindOut) {
    int ignored = 0;
    if (kindOut == nullptr) kindOut = &ignored;
    *kindOut = kNameNotFound;
    if (name == nullptr || *name == '\0') return nullptr;
    // Names are short: the upper-cased key is made on the stack.
    CSmallString upper(name, static_cast<int>(std::strlen(name)));
    upper.MakeUpper();
    if (formulaKind != kLookupAnyKind) {
        CValue* hit = LookupFormulaOfKind(upper, name, formulaKind);
        if (hit != nullptr) *kindOut = kNameFormula;
        return hit;
    }
    CValue* hit = LookupAnyKind(formula, upper, kindOut, 0);
    if (hit == nullptr) *kindOut = kNameNotFound;
    return hit;
}
