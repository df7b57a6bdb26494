/*
 * Stores a formula reference as name and type instead of as a pointer, and finds the formula again
 * in a supplied map on loading. Copying within the process simply shares the pointer.
 */
#include "formulaui/backtest/ExchFormulaSetting.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "platform/classlib/Archive.h"

ExchFormulaSetting::ExchFormulaSetting() : ExchSettingPart(kExchFormulaPart) {}

void ExchFormulaSetting::Serialize(CArchive& ar) {
    if (ar.IsStoring()) ar << m_kind;
    else ar >> m_kind;
}

namespace {

CExpression* FindFormula(CExpressionMap* formulas, const CString& name, int kind) {
    CObject* object = nullptr;
    // An empty name ends the search before the map is asked, so a part stored without a formula
    // loads as null.
    if (formulas == nullptr || name.IsEmpty() || !LookupFormula(formulas, name, kind, object) || object == nullptr)
        return nullptr;
    return static_cast<CValue*>(object)->GetExpression();
}

}  // namespace

void ExchFormulaSetting::SerializeFormulaPart(CArchive& ar, CExpressionMap* formulas) {
    if (ar.IsStoring()) {
        if (m_pFormula != nullptr) ar << m_pFormula->GetName() << static_cast<BYTE>(m_pFormula->m_kind);
        else ar << CString() << static_cast<BYTE>(0);
        ar << m_exactExRights << m_period;
        return;
    }
    CString name;
    BYTE kind = 0;
    int32_t exact = 0, period = 0;
    // Exact ex-rights comes before period, the reverse of their declaration. Reading everything
    // into locals first leaves the members untouched if the archive throws partway.
    ar >> name >> kind >> exact >> period;
    m_exactExRights = exact;
    m_period = period;
    // A failed lookup clears the formula, yet the loaded period and ex-rights setting stay.
    m_pFormula = FindFormula(formulas, name, kind);
}

void ExchFormulaSetting::CopyFrom(const ExchFormulaSetting& other) {
    if (&other == this) return;
    m_kind = other.m_kind;
    m_pFormula = other.m_pFormula;
    m_period = other.m_period;
    m_exactExRights = other.m_exactExRights;
}
