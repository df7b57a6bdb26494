/*
 * Turns a saved back-test result file into plain text with CRLF line ends. DumpExhFile installs a
 * resolver for the stored securities, loads the file and hands the settings and result to
 * FormatExhDump, which writes the settings first, then the whole-market figures, then one line per
 * book. All of that text goes through Append. The fee rate and the test dates in the settings part
 * come from the shared GetExchRunWide() state, not from the arguments, so that state must match
 * the result when FormatExhDump is called.
 */
#include "tools/exhdump/ExhDump.h"
#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <cstdio>
#include <deque>
#include "formulaui/backtest/ExchResultFile.h"
#include "formulaui/backtest/ExchRunResult.h"
#include "formulaui/backtest/ExchRunWide.h"
#include "formulaui/backtest/ExchSettings.h"
#include "shared/market/StockEntry.h"

namespace {

// Formats one piece into a 1024-byte buffer, so at most 1023 bytes of it reach out. Long output
// therefore has to be built from several calls, as the list of securities is. The arguments are
// variadic and get no conversion, which is why CString values are passed through GetString().
void Append(std::string& out, const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out += line;
}

// Without the main program the stored securities become entries of the dump's own.
std::deque<StockEntry>& DumpEntries() {
    // A deque leaves its existing elements in place when it grows at the end, so the pointers
    // given out by KeepStoredSecurity stay valid; a vector would move them.
    static std::deque<StockEntry> entries;
    return entries;
}

// Every call adds a new entry, even for a key seen before, and sets nothing but its key. The entry
// belongs to the static deque, so the caller must not delete it.
StockEntry* KeepStoredSecurity(const StockKey& key) {
    StockEntry& entry = DumpEntries().emplace_back();
    entry.key = key;
    return &entry;
}

// Type 0x1101 with code 600000 gives "1101:600000".
CString KeyText(const StockKey& key) {
    CString text;
    text.Format("%04X:%s", key.type, key.GetCode().GetString());
    return text;
}

// The record is packed: a figure is read by its offset.
struct Figure {
    const char* label;
    size_t offset;
};

// In a packed record a double may sit at an unaligned address, so its bytes are copied out and not
// read through a double pointer.
double FigureOf(const ExchStatistics& s, const Figure& f) {
    double value = 0.0;
    std::memcpy(&value, reinterpret_cast<const char*>(&s) + f.offset, sizeof value);
    return value;
}

// Each offset must name a double, since FigureOf copies sizeof(double) bytes whatever the member
// is. The integer members, such as tradeCount, are printed separately in FormatExhDump. The order
// here is the order of the printed lines.
constexpr Figure kFigures[] = {
    {"净利润", offsetof(ExchStatistics, netProfit)},
    {"净利润率(%)", offsetof(ExchStatistics, netProfitRate)},
    {"总盈利", offsetof(ExchStatistics, grossProfit)},
    {"总亏损", offsetof(ExchStatistics, grossLoss)},
    {"胜率(%)", offsetof(ExchStatistics, winRate)},
    {"年均交易次数", offsetof(ExchStatistics, tradesPerYear)},
    {"最大单次盈利", offsetof(ExchStatistics, largestWin)},
    {"最大单次亏损", offsetof(ExchStatistics, largestLoss)},
    {"交易平均周期数", offsetof(ExchStatistics, averagePeriods)},
    {"盈利交易平均周期", offsetof(ExchStatistics, averageWinningPeriods)},
    {"亏损交易平均周期", offsetof(ExchStatistics, averageLosingPeriods)},
    {"最大浮动盈利", offsetof(ExchStatistics, maxFloatingProfit)},
    {"最大浮动亏损", offsetof(ExchStatistics, maxFloatingLoss)},
    {"总投入", offsetof(ExchStatistics, totalInvestment)},
    {"有效投入", offsetof(ExchStatistics, effectiveInvestment)},
    {"年回报率(%)", offsetof(ExchStatistics, annualReturn)},
    {"年有效回报率(%)", offsetof(ExchStatistics, annualEffectiveReturn)},
    {"简单买入持有回报(%)", offsetof(ExchStatistics, buyAndHoldReturn)},
    {"买入持有年回报率(%)", offsetof(ExchStatistics, buyAndHoldAnnualReturn)},
    {"总交易额", offsetof(ExchStatistics, turnover)},
    {"交易费", offsetof(ExchStatistics, fees)},
    {"平均仓位(%)", offsetof(ExchStatistics, averagePosition)},
    {"最大仓位(%)", offsetof(ExchStatistics, maxPosition)},
    {"平均持仓量", offsetof(ExchStatistics, averageHolding)},
    {"最大持仓量", offsetof(ExchStatistics, maxHolding)},
    {"成功率(%)", offsetof(ExchStatistics, signalSuccessRate)},
    {"信号数量", offsetof(ExchStatistics, signalCount)},
    {"五日获利概率(%)", offsetof(ExchStatistics, winProbability5)},
    {"十日获利概率(%)", offsetof(ExchStatistics, winProbability10)},
    {"二十日获利概率(%)", offsetof(ExchStatistics, winProbability20)},
    {"目标周期获利概率(%)", offsetof(ExchStatistics, winProbabilityTarget)},
};

void AppendSettings(std::string& out, const ExchSettings& s) {
    const ExchModelSetting& m = s.model;
    const ExchBuySetting& b = s.buy;
    const ExchCloseSetting& c = s.close;
    const ExchRunWide& wide = GetExchRunWide();
    Append(out, "[市场模型]\r\n");
    Append(out, "%s maxHold=%d buyAll=%d maxBuyPerBar=%d randomBuy=%d sortDescending=%d\r\n",
           m.m_singleStock != 0 ? "单股票测试" : "全市场测试", m.m_maxHold, m.m_buyAll, m.m_maxBuyPerBar, m.m_randomBuy,
           m.m_sortDescending);
    Append(out, "每只股票投入资金=%.2f 手续费率=%.4f\r\n", m.m_capitalPerStock, wide.feeRate);
    Append(out, "测试对象=%d", static_cast<int>(m.m_stocks.size()));
    // A null entry prints as "-", so the number of items still agrees with the count before them.
    for (const StockEntry* entry : m.m_stocks)
        Append(out, " %s", entry != nullptr ? KeyText(entry->key).GetString() : "-");
    Append(out, "\r\n[买入设置]\r\n");
    Append(out, "测试时间=%d-%d testDays=%d excludeForcedClose=%d\r\n", wide.testStartDate, wide.testEndDate,
           b.m_testDays, b.m_excludeForcedClose);
    Append(out, "条件=%s op=%d \"%s\" \"%s\" capital=%d/%.2f repeat=%d/%.2f ignore=%d/%d\r\n",
           b.m_conditionLine.GetString(), b.m_conditionOp, b.m_conditionValue1.GetString(),
           b.m_conditionValue2.GetString(), b.m_capitalMode, b.m_capitalAmount, b.m_repeatMode, b.m_repeatPercent,
           b.m_ignoreRepeats, b.m_ignorePeriods);
    Append(out, "[平仓设置]\r\n");
    // Each group starts with its switch, followed by its values: 回落=1/5%/3 is switched on with 5
    // percent and 3 periods. Values are printed even when the switch is 0.
    Append(out, "目标周期=%d/%.2f 止赢=%d/%.2f 止损=%d/%.2f 回落=%d/%d%%/%d 横盘=%d/%d%%/%d\r\n", c.m_targetPeriodOn,
           c.m_targetPeriods, c.m_takeProfitOn, c.m_takeProfitPercent, c.m_stopLossOn, c.m_stopLossPercent,
           c.m_retreatOn, c.m_retreatPercent, c.m_retreatPeriods, c.m_sidewaysOn, c.m_sidewaysPercent,
           c.m_sidewaysPeriods);
    Append(out, "[参数优化]\r\n");
    // IsValid() is tested before m_pItems is read, so an invalid set leaves just the heading.
    for (int i = 0; i < s.optimize.m_count && s.optimize.IsValid(); ++i) {
        const ExchOptimizeParam& p = s.optimize.m_pItems[i];
        Append(out, "%s %.2f..%.2f step %.2f %s\r\n", p.name, p.min, p.max, p.step,
               s.optimize.IsSelected(i) ? "优化" : "不变");
    }
}

}  // namespace

std::string FormatExhDump(const ExchSettings& settings, const ExchRunResult& result) {
    std::string out;
    AppendSettings(out, settings);
    const ExchStatistics& w = result.m_statistics.m_whole;
    Append(out, "[全市场]\r\n");
    Append(out, "股票数=%d\r\n", w.GetSecurityCount());
    Append(out, "测试时间=%d-%d\r\n测试周期数=%d\r\n交易次数=%d\r\n", w.startDate, w.endDate, w.testPeriods, w.tradeCount);
    Append(out, "最大连续盈利次数=%d\r\n最大连续亏损次数=%d\r\n", w.longestWinningRun, w.longestLosingRun);
    for (const Figure& f : kFigures) Append(out, "%s=%.2f\r\n", f.label, FigureOf(w, f));
    Append(out, "[交易明细] %d\r\n", result.m_books.GetCount());
    for (const auto& book : result.m_books.m_books)
        Append(out, "%s %s 交易=%d\r\n", KeyText(book->m_key).GetString(), book->m_name.GetString(),
               book->GetTradeCount());
    return out;
}

bool DumpExhFile(const char* path, std::string& text) {
    ExchSettings settings;
    // The resolver has to be in place before the load, which needs it to turn stored keys into
    // entries.
    settings.model.m_resolver = KeepStoredSecurity;
    ExchRunResult result;
    if (!LoadExchResultFile(path, settings, result)) {
        // A null path is replaced by an empty string, because a std::string cannot be joined with
        // a null pointer.
        text = std::string("不能读取评测文件: ") + (path != nullptr ? path : "") + "\r\n";
        return false;
    }
    text = FormatExhDump(settings, result);
    return true;
}
