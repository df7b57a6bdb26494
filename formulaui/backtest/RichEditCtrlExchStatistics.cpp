// The report control's result writers: a run's summary and details.
#include <cmath>
#include <string>
#include "formulaui/backtest/ExchCalcMain.h"
#include "formulaui/backtest/ExchStatistics.h"
#include "formulaui/backtest/ExchStatisticsSet.h"
#include "formulaui/backtest/RichEditCtrlExch.h"

using namespace exch_report;

namespace {

// The joined std::string lives until the returned CString has been built from it, so the pointer
// from c_str() is still valid then.
CString Heading(const char* words) {
    return (std::string(30, '-') + words + std::string(35, '-')).c_str();
}

// For formats with one floating conversion such as "%.2f"; Count is for "%d". Format cannot check
// its arguments, so the conversion in the string must fit the helper's type.
CString Text(const char* format, double value) {
    CString text;
    text.Format(format, value);
    return text;
}

CString Count(const char* format, int value) {
    CString text;
    text.Format(format, value);
    return text;
}

// The label word with its ASCII colon.
CString Label(const char* word) { return CString(word) + ":"; }

// The whole-market record stands for many stocks and shows their number; a single record shows its
// stock code.
CString StockText(const ExchStatistics& record) {
    return record.IsWholeMarket() ? Count("共%d支", record.GetSecurityCount()) : record.key.GetCode();
}

// Keeps a ratio printable when its divisor is exactly zero: the result is then the dividend
// itself.
double OrOne(double divisor) { return divisor == 0.0 ? 1.0 : divisor; }

}  // namespace

// The control is cleared before the run is looked up, so a missing run leaves no older report
// standing. The two writers only append and count on this call to clear.
int CRichEditCtrlExch::ShowStatistics(CExchCalcMain* engine, int index, int run, BOOL summary) {
    if (engine == nullptr) return -1;
    ClearAll();
    const ExchStatisticsSet* set = engine->GetRunStatistics(run);
    if (set == nullptr) return -1;
    // With three records, index 0 to 2 picks one of them, while -1 or 3 picks the whole market.
    // The set owns the record; the pointer is used only during this call.
    const ExchStatistics* record = index >= 0 && index < set->GetCount()
                                       ? set->m_records[static_cast<size_t>(index)].get()
                                       : &set->m_whole;
    return summary ? WriteSummary(record, engine) : WriteDetails(record, engine);
}

int CRichEditCtrlExch::WriteSummary(const ExchStatistics* record, CExchCalcMain* engine) {
    if (record == nullptr || engine == nullptr) return -1;
    const ExchStatistics& r = *record;
    // Divisor for the averages: with no trades it is 1, so they come out from a division by 1 and
    // not by zero.
    const int n = r.tradeCount != 0 ? r.tradeCount : 1;
    // Dates are numbers of the form yyyymmdd, so dividing by 10000 leaves the year. 20210101 to
    // 20231231 gives 2; a test within one year gives 0 and is counted as 1.
    int years = r.endDate / 10000 - r.startDate / 10000;
    if (years == 0) years = 1;
    AppendLine(Heading("系统测试摘要"), kRed);
    WriteRow2(Label("测试股票"), StockText(r), kBlack, kBlue, TRUE);
    WriteRow4(Label("年回报率"), Text("%.2f%%", r.annualReturn), Label("年均交易次数"), Text("%.2f次", r.tradesPerYear),
              kBlack, kBlue, TRUE);
    WriteRow4(Label("胜率"), Text("%.2f%%", r.winRate), Label("成功率"), Text("%.2f%%", r.signalSuccessRate), kBlack,
              kBlue, TRUE);
    WriteRow4(Label("平均利润"), Text("%.2f元", r.netProfit / n), Label("年均信号数量"),
              Text("%.2f次", r.signalCount / years), kBlack, kBlue, TRUE);
    WriteRow4(Label("最大单次盈利"), Text("%.2f元", r.largestWin), Label("最大单次亏损"), Text("%.2f元", r.largestLoss),
              kBlack, kBlue, TRUE);
    // The line is left open so that the red share of winning trades lands behind the count. Three
    // wins in eight trades add "(占37.50%)".
    WriteRow4(Label("交易次数"), Count("%d次", r.tradeCount), Label("盈利交易次数"), Count("%d次", r.winningTrades),
              kBlack, kBlue, FALSE);
    AppendLine(Text("  (占%.2f%%)", r.winningTrades * 100.0 / n), kRed);
    return 1;
}

// Appends the full report in blocks divided by blank lines. The engine is tested for null but not
// otherwise used; the figures come from the record or are worked out here from its fields.
int CRichEditCtrlExch::WriteDetails(const ExchStatistics* record, CExchCalcMain* engine) {
    if (record == nullptr || engine == nullptr) return -1;
    const ExchStatistics& r = *record;
    // The values arrive as temporary CString objects, which live until the call ends, so the char
    // pointers handed on to WriteRow4 stay valid.
    const auto row4 = [this](const char* l1, const CString& v1, const char* l2, const CString& v2) {
        WriteRow4(l1, v1, l2, v2, kBlack, kBlue, TRUE);
    };
    const auto row2 = [this](const char* l1, const CString& v1) { WriteRow2(l1, v1, kBlack, kBlue, TRUE); };
    const auto blank = [this] { AppendText("\r\n", kWhite); };
    const double averageWin = r.grossProfit / (r.winningTrades != 0 ? r.winningTrades : 1);
    const double averageLoss = r.grossLoss / (r.losingTrades != 0 ? r.losingTrades : 1);
    const double g = r.grossProfit, l = std::fabs(r.grossLoss);
    // The balance of profit and loss over their sum: a profit of 300 and a loss of 100 give 200 /
    // 400 = 0.50. With neither, the divisor becomes 1 and the result 0. The loss enters by its
    // size, whichever sign it is stored with.
    const double profitFactor = (g - l) / OrOne(g + l);
    // Yearly signals are counted here by test periods, 500 of them giving 2.0, whereas the summary
    // uses calendar years; the two reports can show different figures. Zero periods fall under the
    // limit below and divide by 1.
    double periodsPerYear = r.testPeriods * 0.004;
    if (std::fabs(periodsPerYear) < 0.001) periodsPerYear = 1.0;

    AppendLine(Heading("系统测试详细结果"), kRed);
    row2(Label("测试股票"), StockText(r));
    row4("净利润:", Text("%.2f元", r.netProfit), "净利润率:", Text("%.2f%%", r.netProfitRate));
    row4("总盈利:", Text("%.2f元", r.grossProfit), "总亏损:", Text("%.2f元", r.grossLoss));
    blank();
    row4("交易次数:", Count("%d次", r.tradeCount), "胜率:", Text("%.2f%%", r.winRate));
    CString wins;
    wins.Format("%d/%d", r.winningTrades, r.losingTrades);
    row4("年均交易次数:", Text("%.2f次", r.tradesPerYear), "盈利/亏损交易次数:", wins);
    blank();
    row4("最大单次盈利:", Text("%.2f元", r.largestWin), "最大单次亏损:", Text("%.2f元", r.largestLoss));
    row4("平均盈利:", Text("%.2f元", averageWin), "平均亏损:", Text("%.2f元", averageLoss));
    // fabs drops the sign a loss may carry: 150 against -100 prints 1.50.
    row4("平均利润:", Text("%.2f元", r.netProfit / (r.tradeCount != 0 ? r.tradeCount : 1)), "平均盈利/平均亏损:",
         Text("%.2f", std::fabs(averageWin / OrOne(averageLoss))));
    blank();
    row4("最大连续盈利次数:", Count("%d次", r.longestWinningRun), "最大连续亏损次数:", Count("%d次", r.longestLosingRun));
    row2("交易平均周期数:", Text("%.2f", r.averagePeriods));
    row4("盈利交易平均周期:", Text("%.2f", r.averageWinningPeriods), "亏损交易平均周期:",
         Text("%.2f", r.averageLosingPeriods));
    row2("盈利系数:", Text("%.2f", profitFactor));
    blank();
    row4("最大浮动盈利:", Text("%.2f元", r.maxFloatingProfit), "最大浮动亏损:", Text("%.2f元", r.maxFloatingLoss));
    row2("最大浮动盈亏差:", Text("%.2f", r.maxFloatingProfit - r.maxFloatingLoss));
    blank();
    // The record's effective investment already carries the fee factor: printed as stored.
    row4("总投入:", Text("%.2f元", r.totalInvestment), "有效投入:", Text("%.2f元", r.effectiveInvestment));
    row4("年回报率:", Text("%.2f%%", r.annualReturn), "年有效回报率:", Text("%.2f%%", r.annualEffectiveReturn));
    row4("简单买入持有回报:", Text("%.2f%%", r.buyAndHoldReturn), "买入持有年回报率:",
         Text("%.2f%%", r.buyAndHoldAnnualReturn));
    blank();
    row4("总交易额:", Text("%.2f元", r.turnover), "交易费:", Text("%.2f元", r.fees));
    // With a net profit of exactly zero this prints the fees themselves.
    row2("交易费/利润:", Text("%.2f", r.fees / OrOne(r.netProfit)));
    blank();
    CString dates;
    dates.Format("%d-%d", r.startDate, r.endDate);
    row4("测试时间:", dates, "测试周期数:", Count("%d", r.testPeriods));
    row4("平均仓位:", Text("%.2f%%", r.averagePosition), "最大仓位:", Text("%.2f%%", r.maxPosition));
    row4("平均持仓量:", Text("%.2f股", r.averageHolding), "最大持仓量:", Text("%.2f股", r.maxHolding));
    blank();
    AppendLine(Heading("买入信号统计"), kRed);
    AppendLine("(统计所有买入信号点情况，不考虑交易测试中资金及策略造成的信号删除问题)", kBlack);
    row2("成功率:", Text("%.2f%%", r.signalSuccessRate));
    row4("信号数量:", Text("%.0f", r.signalCount), "年均信号数量:", Text("%.2f次/年", r.signalCount / periodsPerYear));
    row4("五日获利概率:", Text("%.2f%%", r.winProbability5), "十日获利概率:", Text("%.2f%%", r.winProbability10));
    row4("二十日获利概率:", Text("%.2f%%", r.winProbability20), "目标周期获利概率:",
         Text("%.2f%%", r.winProbabilityTarget));
    // Leaves an empty selection at the first character; it comes last, after the final row is
    // appended.
    SetSel(0, 0);
    return 1;
}

// Right-aligns the label and left-aligns the value in 18 bytes each, so that the columns meet. A
// Chinese character takes two: "胜率:" has 5 bytes and gets 13 blanks, "盈利/亏损交易次数:" fills all 18.
// Longer text is not cut and pushes the rest of its row to the right.
void CRichEditCtrlExch::WriteRow2(const char* label, const char* value, COLORREF labelColour, COLORREF valueColour,
                                  BOOL endLine) {
    CString text;
    text.Format("%18s", label);
    AppendText(text, labelColour);
    text.Format("%-18s", value);
    if (endLine)
        AppendLine(text, valueColour);
    else
        AppendText(text, valueColour);
}

// Two pairs with four blanks between, 18 + 18 + 4 + 18 + 18 = 76 bytes wide. The first pair never
// ends the line; endLine applies to the second.
void CRichEditCtrlExch::WriteRow4(const char* label1, const char* value1, const char* label2, const char* value2,
                                  COLORREF labelColour, COLORREF valueColour, BOOL endLine) {
    WriteRow2(label1, value1, labelColour, valueColour, FALSE);
    AppendText("    ", kWhite);
    WriteRow2(label2, value2, labelColour, valueColour, endLine);
}
