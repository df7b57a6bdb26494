// The report control's settings report and the texts of the buy, sell and close rules.
#include <cstdint>
#include "formula/engine/AnalysisPeriods.h"
#include "formula/engine/Expression.h"
#include "formulaui/backtest/ExchCalcMain.h"
#include "formulaui/backtest/ExchRunWide.h"
#include "formulaui/backtest/ExchTestTexts.h"
#include "formulaui/backtest/RichEditCtrlExch.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/StockEntry.h"

using namespace exch_report;

namespace {

// A setting without a formula gives an empty name, so the reports can be written before one is
// chosen.
CString FormulaName(const ExchFormulaSetting& part) {
    return part.m_pFormula != nullptr ? part.m_pFormula->GetName() : CString();
}

bool IsTradingSystem(const ExchFormulaSetting& part) {
    return part.m_pFormula != nullptr && part.m_pFormula->m_kind == kFormulaTradingSystem;
}

// The name field holds 16 bytes and need not end in a NUL; a lead byte without its trail byte
// inside the field is left out.
CString NameOf(const StockEntry* entry) {
    if (entry == nullptr) return CString();
    const char* name = entry->name;
    int length = 0;
    while (length < kStockNameSize && name[length] != '\0') {
        if (CString::IsLeadByte(static_cast<unsigned char>(name[length]))) {
            // With seven double-byte characters and one ASCII letter, 15 bytes are taken; a lead
            // byte in the last place would need a 16th index, so the name stops at 15.
            if (length + 1 >= kStockNameSize || name[length + 1] == '\0') break;
            length += 2;
        } else {
            ++length;
        }
    }
    return CString(name, length);
}

// The mode decides how the amount reads: 30 is "使用30%资金买入" in mode 1, "投入30.00元购买" in mode 2 and
// "买入30股" in mode 3. Other modes ignore the amount and say that all the money is used.
CString CapitalText(const ExchBuySetting& buy) {
    CString text;
    switch (buy.m_capitalMode) {
    case 1: text.Format("使用%.f%%资金买入", buy.m_capitalAmount); break;
    case 2: text.Format("投入%.2f元购买", buy.m_capitalAmount); break;
    case 3: text.Format("买入%.f股", buy.m_capitalAmount); break;
    default: text = "使用全部资金买入"; break;
    }
    return text;
}

CString RepeatText(const ExchBuySetting& buy) {
    CString text;
    switch (buy.m_repeatMode) {
    // Returns at once, so the clause about ignored signals below is not added when there is no
    // repeated buying.
    case 0: return "不再买入";
    case 1: text = "与上一信号等同买入"; break;
    case 2: text.Format("较前一信号减少%.2f%%买入", buy.m_repeatPercent); break;
    case 3: text.Format("较前一信号增加%.2f%%买入", buy.m_repeatPercent); break;
    default: break;
    }
    // Added to the text of the mode: mode 2 with 10 percent and 5 periods gives
    // "较前一信号减少10.00%买入,忽略5周期内的连续信号".
    if (buy.m_ignoreRepeats == 1) {
        CString ignore;
        ignore.Format("忽略%d周期内的连续信号", buy.m_ignorePeriods);
        text += "," + ignore;
    }
    return text;
}

}  // namespace

// Writes the report from top to bottom by appending, so the order of the calls is the order on the
// page. The null test comes before ClearAll: without an engine the control keeps its text.
int CRichEditCtrlExch::WriteSettings(CExchCalcMain* engine, BOOL preview, int run, const ExchOptimizeSetting* optimize) {
    if (engine == nullptr) return -1;
    ExchSettings& s = engine->Settings();
    // The test dates come from this shared record, not from the engine's settings.
    const ExchRunWide& wide = GetExchRunWide();
    ClearAll();
    AppendLine("                           系统测试设定", kBlack);

    AppendText("测试方法：", kBlack);
    AppendLine(GetFormulaTypeName(s.formula) + "-" + FormulaName(s.formula) + engine->GetParamText(preview != FALSE, run),
               kBlue);

    CString text;
    AppendText("测试时间：", kBlack);
    text.Format("%d-%d\t\t", wide.testStartDate, wide.testEndDate);
    text += s.buy.m_excludeForcedClose != 0 ? "不计强制平仓" : "计强制平仓";
    AppendLine(text, kBlue);

    AppendText("测试周期：", kBlack);
    AppendLine(GetPeriodName(s.formula.m_period), kBlue);

    AppendText("测试股票：", kBlack);
    // One stock is shown by name, other numbers as a count, so an empty list reads "共0支".
    if (s.model.m_stocks.size() == 1)
        text = NameOf(s.model.m_stocks.front()) + "\t\t";
    else
        text.Format("共%d支\t\t", static_cast<int>(s.model.m_stocks.size()));
    AppendText(text, kBlue);
    AppendText("初始投入：", kBlack);
    text.Format("%.2f元", s.model.m_capitalPerStock);
    AppendLine(text, kBlue);

    AppendText("买入条件：", kBlack);
    AppendLine(GetBuyConditionText(engine), kBlue);
    AppendText("\t", kWhite);
    AppendText("  当条件满足时：", kBlack);
    AppendLine("在本周期按照收盘价" + CapitalText(s.buy), kBlue);
    AppendText("\t", kWhite);
    AppendText("出现连续信号时：", kBlack);
    AppendLine(RepeatText(s.buy), kBlue);
    AppendText("卖出条件：", kBlack);
    AppendLine(GetSellConditionText(engine), kBlue);

    AppendLine("平仓条件：(按照收盘价平仓)", kBlack);
    CStringArray rules;
    GetCloseRuleTexts(engine, rules);
    // The rules go two to a row, the first padded to 30 bytes; "买入10周期平仓" has 14 and gets 16
    // blanks. With three rules the second row has no partner, and the bound test puts an empty
    // string there instead of reading past the array.
    for (INT_PTR i = 0; i < rules.GetSize(); i += 2) {
        AppendText("\t", kWhite);
        // The casts matter: Format takes variable arguments, where "%s" needs a plain char pointer
        // and not a CString object.
        text.Format("%-30s%-s", static_cast<LPCSTR>(rules[i]),
                    i + 1 < rules.GetSize() ? static_cast<LPCSTR>(rules[i + 1]) : "");
        AppendLine(text, kBlue);
    }

    // The holding limits are listed only for a whole-market model, marked by m_singleStock being
    // 0.
    if (s.model.m_singleStock == 0) {
        AppendText("\r\n", kWhite);
        AppendLine("采用全市场模型测试", kRed);
        AppendText("\t", kWhite);
        AppendText("最大持有股票数：", kBlack);
        text.Format("%d支", s.model.m_maxHold);
        AppendLine(text, kBlue);
        AppendText("\t", kWhite);
        AppendText("最大单次买入股票数：", kBlack);
        // m_buyAll overrides the limit for one bar, so m_maxBuyPerBar is not shown while it is
        // set.
        if (s.model.m_buyAll != 0)
            text = "全部买入";
        else
            text.Format("%d支", s.model.m_maxBuyPerBar);
        AppendLine(text, kBlue);
    }

    const ExchOptimizeSetting& listed = optimize != nullptr ? *optimize : s.optimize;
    const int selected = listed.CountSelected();
    // Nothing is written about optimisation unless at least one parameter is selected.
    if (selected > 0) {
        AppendText("\r\n", kWhite);
        AppendText("系统将对以下参数进行优化:( 优化次数", kRed);
        text.Format("%d", listed.GetRunCount());
        AppendText(text, kBlue);
        AppendLine(")", kRed);
        for (int k = 0; k < selected; ++k) {
            const ExchOptimizeParam* p = listed.GetSelectedItem(k);
            if (p == nullptr) continue;
            AppendText("\t", kWhite);
            text.Format(" %s：范围( %.2f--%.2f )，步长：%.2f", p->name, p->min, p->max, p->step);
            AppendLine(text, kBlue);
        }
    }
    return 1;
}

// Needs neither an engine nor a run, and replaces whatever report was showing.
int CRichEditCtrlExch::WriteNotice() {
    ClearAll();
    AppendLine("------------------砺行网络技术有限公司友情提示----------------------", kBlue);
    AppendText("\t", kWhite);
    AppendLine("本测试结果仅供参考，风险自担！", kRed);
    return 1;
}

// Adds one text for each rule switched on, in a fixed order that also sets the pairs in the
// report. The array is not emptied first, so a caller passes an empty one. TRUE with nothing added
// means that no rule is on; FALSE means only that there is no engine.
BOOL CRichEditCtrlExch::GetCloseRuleTexts(const CExchCalcMain* engine, CStringArray& texts) {
    if (engine == nullptr) return FALSE;
    const ExchCloseSetting& c = engine->Settings().close;
    CString text;
    if (c.m_targetPeriodOn != 0) {
        text.Format("买入%.f周期平仓", c.m_targetPeriods);
        texts.Add(text);
    }
    if (c.m_takeProfitOn != 0) {
        text.Format("利润达到%.f%%止赢", c.m_takeProfitPercent);
        texts.Add(text);
    }
    if (c.m_stopLossOn != 0) {
        text.Format("亏损达到%.f%%止损", c.m_stopLossPercent);
        texts.Add(text);
    }
    if (c.m_retreatOn != 0) {
        text.Format("%d周期内回落亏损达到%d%%平仓", c.m_retreatPeriods, c.m_retreatPercent);
        texts.Add(text);
    }
    if (c.m_sidewaysOn != 0) {
        text.Format("%d周期内横盘，振幅低于%d%%平仓", c.m_sidewaysPeriods, c.m_sidewaysPercent);
        texts.Add(text);
    }
    return TRUE;
}

// Joins the formula's type, name and parameters with the line watched and the comparison. A line
// "第1条指标线", operator 4 and value "0" end in "指标线:第1条指标线上穿0". A trading system carries its own buy
// rule, so it returns before the settings of the condition are looked at.
CString CRichEditCtrlExch::GetBuyConditionText(const CExchCalcMain* engine) {
    if (engine == nullptr) return CString();
    const ExchSettings& s = engine->Settings();
    const CString method = GetFormulaTypeName(s.formula) + "-" + FormulaName(s.formula) + GetFormulaParamText(s.formula);
    if (IsTradingSystem(s.formula)) return method + " 公式定义的买入条件";
    const ExchBuySetting& b = s.buy;
    CString condition;
    // Narrowed to a signed byte first: 255 becomes -1 and takes the default, which leaves the
    // condition empty.
    switch (static_cast<int8_t>(b.m_conditionOp)) {
    case 0: condition = "大于" + b.m_conditionValue1; break;
    case 1: condition = "小于" + b.m_conditionValue1; break;
    case 2: condition = "等于" + b.m_conditionValue1; break;
    case 3: condition = "介于"; break;
    case 4: condition = "上穿" + b.m_conditionValue1; break;
    case 5: condition = "下破" + b.m_conditionValue1; break;
    // Operators 6 and 7 use both values: "5" and "20" with operator 6 give "维持5周期后上穿20".
    case 6: condition = "维持" + b.m_conditionValue1 + "周期后上穿" + b.m_conditionValue2; break;
    case 7: condition = "保持" + b.m_conditionValue1 + "周期后下破" + b.m_conditionValue2; break;
    // These operators return without the method and the line, as the rule is in the formula.
    case 8: case 9: case 10: return "公式中定义的买入条件";
    default: break;
    }
    return method + "指标线:" + b.m_conditionLine + condition;
}

// Only the kind of formula decides this text; no sell setting is read.
CString CRichEditCtrlExch::GetSellConditionText(const CExchCalcMain* engine) {
    if (engine == nullptr) return CString();
    return IsTradingSystem(engine->Settings().formula) ? "公式中定义的卖出条件" : "无卖出条件";
}
