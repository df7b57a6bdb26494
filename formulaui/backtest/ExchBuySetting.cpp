/*
 * Keeps the buy part of the back-test settings: it is stored and loaded, copied between holders,
 * and reset when another formula is chosen. The test dates are written with this part but live in
 * the run-wide state, so they are shared by all its copies and CopyFrom does not touch them.
 * ResetBuyCondition takes its condition line from the compiled formula in the shared map, not from
 * the object passed in.
 */
#include "formulaui/backtest/ExchBuySetting.h"
#include <memory>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaCompile.h"
#include "formula/engine/OutputLineRecord.h"
#include "formulaui/backtest/ExchRunWide.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/PtrList.h"

ExchBuySetting::ExchBuySetting() : ExchSettingPart(kExchBuyPart) {}

void ExchBuySetting::Serialize(CArchive& ar) {
    ExchRunWide& wide = GetExchRunWide();
    if (ar.IsStoring()) {
        // The order and width of these fields are the file format, and the reading branch below
        // must match them one for one.
        ar << m_testDays << wide.testStartDate << wide.testEndDate << m_excludeForcedClose << m_conditionLine
           << static_cast<BYTE>(m_conditionOp) << m_conditionValue1 << m_conditionValue2 << m_capitalMode
           << m_capitalAmount << m_repeatMode << m_repeatPercent << m_ignoreRepeats << m_ignorePeriods;
        return;
    }
    // A short archive throws out of the chain, so the shared dates go through locals and are
    // assigned only after the last field was read.
    int32_t start = 0, end = 0;
    BYTE op = 0;
    ar >> m_testDays >> start >> end >> m_excludeForcedClose >> m_conditionLine >> op >> m_conditionValue1
       >> m_conditionValue2 >> m_capitalMode >> m_capitalAmount >> m_repeatMode >> m_repeatPercent
       >> m_ignoreRepeats >> m_ignorePeriods;
    m_conditionOp = op;
    wide.testStartDate = start;
    wide.testEndDate = end;
}

void ExchBuySetting::CopyFrom(const ExchBuySetting& other) {
    if (&other == this) return;
    m_kind = other.m_kind;
    m_testDays = other.m_testDays;
    m_excludeForcedClose = other.m_excludeForcedClose;
    m_conditionLine = other.m_conditionLine;
    m_conditionOp = other.m_conditionOp;
    m_conditionValue1 = other.m_conditionValue1;
    m_conditionValue2 = other.m_conditionValue2;
    m_capitalMode = other.m_capitalMode;
    m_capitalAmount = other.m_capitalAmount;
    m_repeatMode = other.m_repeatMode;
    m_repeatPercent = other.m_repeatPercent;
    m_ignoreRepeats = other.m_ignoreRepeats;
    m_ignorePeriods = other.m_ignorePeriods;
}

void ExchBuySetting::ResetBuyCondition(CExpression* formula, LPCSTR defaultLineName) {
    if (formula == nullptr) return;
    const CString fallback(defaultLineName != nullptr ? defaultLineName : "");
    m_conditionOp = 0;
    m_conditionValue1 = "5";
    m_conditionValue2 = "5";
    CObject* object = nullptr;
    CExpression* shared = nullptr;
    // The formula passed in serves only as a key of name and kind.
    if (LookupFormula(GetSharedFormulaMap(), formula->GetName(), formula->m_kind, object) && object != nullptr)
        shared = static_cast<CValue*>(object)->GetExpression();
    if (shared == nullptr) return;
    // A formula without a body is compiled on demand. When that is refused or gives errors, the
    // line name stays as it was, though the comparison above is already reset.
    if (!shared->HasCompiledBody() && (IsSharedCompileRefused() || CompileAndCountErrors(*shared) != 0)) return;
    CString title;
    CPtrList lines;
    shared->GetOutputLines(title, lines);
    if (lines.IsEmpty()) m_conditionLine = fallback;
    // GetOutputLines hands over heap records, so each one is taken off and freed here. The last
    // one wins: lines A, B, C leave C.
    while (!lines.IsEmpty()) {
        std::unique_ptr<OutputLineRecord> record(static_cast<OutputLineRecord*>(lines.RemoveHead()));
        m_conditionLine = record->name[0] != '\0' ? CString(record->name) : fallback;
    }
}
