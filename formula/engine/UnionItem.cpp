/*
 * Keeps one condition as names, numbers and value texts, and copies it, archives it or turns it
 * into display text. Describe looks the formula up in the shared formula map for its parameter
 * values, then joins them with the period name and the wording of the comparison. The item holds
 * no pointer to the formula, so a formula absent from the map costs the text its parameters and
 * nothing else.
 */
#include "formula/engine/UnionItem.h"
#include "formula/engine/AnalysisPeriods.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMarkers.h"
#include "platform/classlib/Archive.h"

namespace {

constexpr int16_t kNewItemPeriod = 64;

// "(12,26,9)" from the formula's parameter values; empty when the formula is not in the shared
// map or has no parameters. Reading the values needs no compile.
CString ParameterText(const CString& name, int kind) {
    CObject* object = nullptr;
    if (!LookupFormula(GetSharedFormulaMap(), name, kind, object) || object == nullptr) return CString();
    CExpression* formula = static_cast<CValue*>(object)->GetExpression();
    CString values = FormatParameterValues(formula);
    // Without this check a formula that has no parameters would be shown with an empty pair of
    // brackets.
    if (values.IsEmpty()) return values;
    CString text;
    text.Format("(%s)", (LPCSTR)values);
    return text;
}

}  // namespace

UnionItem::UnionItem()
    : m_formulaKind(kLowSentinelInt), m_period(kNewItemPeriod), m_comparison(kCompareNone) {}

void UnionItem::CopyFrom(const UnionItem* source) {
    if (source == nullptr || source == this) return;
    m_formulaName = source->m_formulaName;
    m_formulaKind = source->m_formulaKind;
    m_period = source->m_period;
    m_lineName = source->m_lineName;
    m_comparison = source->m_comparison;
    m_firstValue = source->m_firstValue;
    m_secondValue = source->m_secondValue;
}

void UnionItem::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The stored order is the archive format: the loading branch must read the same fields in
        // the same order and widths, the comparison as a single byte.
        ar << m_formulaName << m_formulaKind << m_period << m_lineName << static_cast<BYTE>(m_comparison)
           << m_firstValue << m_secondValue;
        return;
    }
    BYTE comparison = 0;
    ar >> m_formulaName >> m_formulaKind >> m_period >> m_lineName >> comparison >> m_firstValue >> m_secondValue;
    m_comparison = comparison;
}

CString& UnionItem::Describe(CString& out, LPCSTR heading) {
    out.Empty();
    // Only the low byte selects the wording, so 0x101 is described as kind 1.
    int kind = m_formulaKind & 0xFF;
    CString parameters = ParameterText(m_formulaName, kind);
    CString condition = FormatCondition(m_comparison, m_firstValue, m_secondValue);
    CString period = GetPeriodName(m_period);
    bool needsHeading = kind == 1 || kind == 2 || kind == 4 || kind == 8;
    // The heading goes into a %s below, so null must not get past here; out is already empty.
    if (needsHeading && heading == nullptr) return out;
    if (kind == 1) {
        out.Format("[%s]%s:%s%s指标线%s%s", (LPCSTR)period, heading, (LPCSTR)m_formulaName, (LPCSTR)parameters,
                   (LPCSTR)m_lineName, (LPCSTR)condition);
    } else if (needsHeading) {
        out.Format("[%s]%s:%s%s", (LPCSTR)period, heading, (LPCSTR)m_formulaName, (LPCSTR)parameters);
    } else if (kind == 18) {
        // Kind 18 shows neither period nor heading, which is why a null heading is accepted for
        // it.
        out.Format("%s:[%s]%s", (LPCSTR)m_formulaName, (LPCSTR)m_lineName, (LPCSTR)condition);
    }
    return out;
}
