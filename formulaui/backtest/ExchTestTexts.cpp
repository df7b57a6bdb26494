/*
 * Turns the formula part of a back-test into two display texts: the name of the formula's kind and
 * the bracketed list of its parameters' current values.
 */
#include "formulaui/backtest/ExchTestTexts.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/Value.h"
#include "formulaui/backtest/ExchFormulaSetting.h"

CString GetFormulaTypeName(const ExchFormulaSetting& part) {
    if (part.m_pFormula == nullptr) return CString();
    switch (part.m_pFormula->m_kind) {
    case kFormulaIndicator: return "技术指标";
    case kFormulaScreening: return "条件选股";
    case kFormulaTradingSystem: return "交易系统";
    case kFormulaColourKLine: return "五彩Ｋ线";
    default: return CString();
    }
}

namespace {

// "%.2f" with one trailing zero dropped, and two more characters when it still ends in one.
CString ShortValue(double value) {
    // 12 goes from "12.00" over "12.0" to "12", the second cut taking the point along; 12.5 goes
    // from "12.50" to "12.5" and stays, as it ends in 5.
    CString text;
    text.Format("%.2f", value);
    if (text.Right(1) == "0") text = text.Left(text.GetLength() - 1);
    if (text.Right(1) == "0") text = text.Left(text.GetLength() - 2);
    return text;
}

}  // namespace

CString GetFormulaParamText(const ExchFormulaSetting& part) {
    CExpressionMap* params = part.m_pFormula != nullptr ? part.m_pFormula->GetParamMap() : nullptr;
    if (params == nullptr) return CString();
    CString text = "(";
    const int count = params->GetOrderCount();
    for (int i = 0; i < count; ++i) {
        auto* value = static_cast<CValue*>(params->GetOrderAt(i));
        // A null object still takes its place in the list, so the values after it keep their
        // positions.
        text += value != nullptr ? ShortValue(value->GetNumber(nullptr)) : CString("0");
        text += i + 1 < count ? "," : ")";
    }
    return text;
}
