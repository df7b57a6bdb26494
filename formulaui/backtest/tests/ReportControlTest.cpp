// The report control under the virtual display: the writers' texts read back from the rich
// edit in code page 936, the colour at the start of each piece, and the hover tips.
#include <gtest/gtest.h>
#include <windows.h>
#include <richedit.h>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>
#include "formulaui/backtest/ExchRunWide.h"
#include "formulaui/backtest/ExchStatistics.h"
#include "formulaui/backtest/RichEditCtrlExch.h"
#include "formulaui/backtest/tests/ReportFixture.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/tests/SharedPointer.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "shared/skin/ZqDataTip.h"

using namespace report_fixture;
using namespace exch_report;

namespace {

// Writes reports into a rich edit control and checks what it holds. Texts are read back in code
// page 936 and compared with exact strings, so padding counts; colours are read by selecting one
// character and asking for its format. ReportControl makes and destroys the host and the control
// around each test. SettingsReport adds an engine with one stock and the run-wide dates, and
// HoverTips adds a written details report and a tip file in a temporary folder. The word tests
// call static functions and need no window.
std::string Sp(int n) { return std::string(static_cast<size_t>(n), ' '); }
std::string Dashes(int n) { return std::string(static_cast<size_t>(n), '-'); }

class Host : public CWnd {
public:
    BOOL Make() {
        return CreateEx(0, nullptr, "report host", WS_POPUP, 0, 0, 1000, 720, NULL, NULL);
    }
};

// The record starts cleared, so a test sets only the fields its expected texts depend on and the
// rest print as zero.
ExchStatistics Record(const char* code) {
    ExchStatistics r{};
    r.Clear();
    r.key = Key(0x1101, code);
    return r;
}

class ReportControl : public ::testing::Test {
protected:
    void SetUp() override {
        ::LoadLibraryA("RICHED20.DLL");
        // The library loaded above registers the rich edit window class, so it has to come before
        // CreateCtrl.
        ASSERT_TRUE(host.Make());
        ASSERT_TRUE(report.CreateCtrl(&host, 50004));
        report.MoveWindow(0, 0, 980, 700);
    }
    void TearDown() override {
        // The control goes first, because destroying the host would destroy its child window along
        // with it.
        report.DestroyWindow();
        host.DestroyWindow();
    }
    // The whole text as the control holds it, paragraph ends as "\r\n".
    std::string Text() const {
        std::vector<char> buffer(64 * 1024, 0);
        GETTEXTEX ask{};
        // One byte less than the zeroed buffer, so a terminator remains even when the text fills
        // it.
        ask.cb = static_cast<DWORD>(buffer.size() - 1);
        // The control stores a paragraph end as one character. With this flag it arrives as two
        // bytes, which is one reason byte offsets need CharIndex.
        ask.flags = GT_USECRLF;
        ask.codepage = 936;
        const LRESULT n = ::SendMessageA(report.GetSafeHwnd(), EM_GETTEXTEX, reinterpret_cast<WPARAM>(&ask),
                                         reinterpret_cast<LPARAM>(buffer.data()));
        return std::string(buffer.data(), n > 0 ? static_cast<size_t>(n) : 0);
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        const std::string text = Text();
        size_t start = 0;
        // Blank lines inside the text are kept as empty entries, but a final line end adds no
        // extra entry.
        for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        if (start < text.size()) lines.push_back(text.substr(start));
        return lines;
    }
    // The control's character index of a byte offset of Text(): a double-byte character and a
    // line end count one.
    static long CharIndex(const std::string& text, size_t offset) {
        // For "甲\r\nA" the A is at byte offset 4 and gets index 2: one for the double-byte
        // character and one for the line end. The offset has to lie on a character boundary.
        long index = 0;
        for (size_t i = 0; i < offset;) {
            const auto c = static_cast<unsigned char>(text[i]);
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') || c >= 0x81 ? 2 : 1;
            ++index;
        }
        return index;
    }
    COLORREF ColourAt(long index) {
        // Moves the selection, so a test that checks the caret has to read it before asking for
        // any colour.
        report.SetSel(index, index + 1);
        CHARFORMATA format{};
        format.dwMask = CFM_COLOR;
        report.GetSelectionCharFormat(format);
        return format.crTextColor;
    }
    // The colour of the first character of the first occurrence of piece.
    COLORREF ColourOf(const std::string& piece) {
        const std::string text = Text();
        const size_t at = text.find(piece);
        EXPECT_NE(at, std::string::npos) << piece;
        // A missing piece has already failed the expectation above; 0xFFFFFFFF equals no colour
        // the tests compare with. EXPECT is used because ASSERT does not work in a function that
        // returns a value.
        return at == std::string::npos ? 0xFFFFFFFF : ColourAt(CharIndex(text, at));
    }
    // The value printed after a label of a details row.
    std::string ValueAfter(const std::string& label) const {
        // The first occurrence counts, so a label that is also the tail of an earlier one reads
        // the earlier row. The value ends at the first blank or line end.
        const std::string text = Text();
        size_t at = text.find(label);
        // The marker makes the comparison fail with the label's name in the message.
        if (at == std::string::npos) return "<no " + label + ">";
        at += label.size();
        const size_t end = text.find_first_of(" \r", at);
        return text.substr(at, end - at);
    }

    Host host;
    CRichEditCtrlExch report;
};

TEST_F(ReportControl, TheSummaryOfARecordWithoutTradesInOneYearReadsAsGolden) {
    EngineFixture fx;
    ExchStatistics r = Record("600000");
    r.annualReturn = 12.5;
    r.signalSuccessRate = 42.5;
    // With no trades the profit is divided by one, so the average row shows the whole 123.45.
    r.netProfit = 123.45;
    r.signalCount = 7;
    // Both dates lie in 2020, a span of no whole year. The 7 signals are then divided by one and
    // print as 7.00.
    r.startDate = 20200102;
    r.endDate = 20201230;
    report.ClearAll();
    ASSERT_EQ(1, report.WriteSummary(&r, fx.engine.get()));
    // Labels are right-aligned in 18 bytes and values padded on the right to 18. "年回报率:" takes 9
    // bytes after 9 blanks, and "123.45元" takes 8 bytes before 10 blanks.
    const std::string golden =
        Dashes(30) + "系统测试摘要" + Dashes(35) + "\r\n" +
        Sp(9) + "测试股票:" + "600000" + Sp(12) + "\r\n" +
        Sp(9) + "年回报率:" + "12.50%" + Sp(12) + Sp(4) + Sp(5) + "年均交易次数:" + "0.00次" + Sp(12) + "\r\n" +
        Sp(13) + "胜率:" + "0.00%" + Sp(13) + Sp(4) + Sp(11) + "成功率:" + "42.50%" + Sp(12) + "\r\n" +
        Sp(9) + "平均利润:" + "123.45元" + Sp(10) + Sp(4) + Sp(5) + "年均信号数量:" + "7.00次" + Sp(12) + "\r\n" +
        Sp(5) + "最大单次盈利:" + "0.00元" + Sp(12) + Sp(4) + Sp(5) + "最大单次亏损:" + "0.00元" + Sp(12) + "\r\n" +
        Sp(9) + "交易次数:" + "0次" + Sp(15) + Sp(4) + Sp(5) + "盈利交易次数:" + "0次" + Sp(15) + "  (占0.00%)\r\n";
    EXPECT_EQ(Text(), golden);
    // Read before the first ColourOf, which moves the selection.
    CHARRANGE caret{};
    report.GetSel(caret);
    EXPECT_EQ(caret.cpMin, report.GetTextLength()) << "the summary leaves the caret at the end";
    EXPECT_EQ(ColourOf("---"), kRed);
    EXPECT_EQ(ColourOf(Sp(9) + "测试股票"), kBlack);
    EXPECT_EQ(ColourOf("600000"), kBlue);
    EXPECT_EQ(ColourOf("%" + Sp(12) + Sp(4)), kBlue) << "the value's padding is the value's";
    EXPECT_EQ(ColourOf("  (占"), kRed);
    const std::string text = Text();
    // Skips the 6 bytes of "12.50%" and its 12 blanks of padding to reach the first blank of the
    // gap.
    const size_t gap = text.find("12.50%" + Sp(12)) + 6 + 12;
    EXPECT_EQ(ColourAt(CharIndex(text, gap)), kWhite) << "the four blanks between the pairs";
}

TEST_F(ReportControl, SummaryYearsAndAverageProfitFollowTheRecord) {
    EngineFixture fx;
    ExchStatistics r = Record("600000");
    r.netProfit = 1000;
    // 1000 / 4 gives the 250.00 below, and 3 of 4 gives the 75.00%.
    r.tradeCount = 4;
    r.winningTrades = 3;
    r.signalCount = 9;
    // January 2018 to December 2021 counts as three years, so 9 signals make 3.00 a year.
    r.startDate = 20180102;
    r.endDate = 20211230;
    report.ClearAll();
    report.WriteSummary(&r, fx.engine.get());
    EXPECT_EQ(ValueAfter("平均利润:"), "250.00元");
    EXPECT_EQ(ValueAfter("年均信号数量:"), "3.00次") << "three whole years";
    EXPECT_NE(Text().find("  (占75.00%)\r\n"), std::string::npos);
    EXPECT_EQ(-1, report.WriteSummary(nullptr, fx.engine.get()));
    EXPECT_EQ(-1, report.WriteSummary(&r, nullptr));
}

TEST_F(ReportControl, DetailsDivideByOneWhereADivisorIsZero) {
    EngineFixture fx;
    struct Case {
        const char* name;
        // The lambdas in the table capture nothing, so they convert to plain function pointers.
        // Each sets only its own fields on a cleared record.
        void (*fill)(ExchStatistics&);
        const char* label;
        const char* value;
    };
    // The factor 0.50 matches (300 - 100) / (300 + 100) with the loss taken by its size, hence the
    // same value for 100 and -100. In the periods case 500 periods at 250 a year are two years, so
    // 9 signals give 4.50. The floating difference is 50 - (-20) = 70.
    const Case cases[] = {
        {"no losing trades: the loss itself", [](ExchStatistics& r) { r.grossLoss = -150; r.losingTrades = 0; },
         "平均亏损:", "-150.00元"},
        {"average loss 0: the ratio is the average win",
         [](ExchStatistics& r) { r.grossProfit = 300; r.winningTrades = 2; }, "平均盈利/平均亏损:", "150.00"},
        {"no trades: the net profit itself", [](ExchStatistics& r) { r.netProfit = -42; }, "平均利润:", "-42.00元"},
        {"no profit or loss: factor 0", [](ExchStatistics&) {}, "盈利系数:", "0.00"},
        {"positive loss", [](ExchStatistics& r) { r.grossProfit = 300; r.grossLoss = 100; }, "盈利系数:", "0.50"},
        {"negative loss: the same factor", [](ExchStatistics& r) { r.grossProfit = 300; r.grossLoss = -100; },
         "盈利系数:", "0.50"},
        {"net profit 0: the fees", [](ExchStatistics& r) { r.fees = 12.5; }, "交易费/利润:", "12.50"},
        {"fees over profit", [](ExchStatistics& r) { r.fees = 12.5; r.netProfit = 50; }, "交易费/利润:", "0.25"},
        {"no test periods: the signal count", [](ExchStatistics& r) { r.signalCount = 9; }, "年均信号数量:",
         "9.00次/年"},
        {"250 periods a year", [](ExchStatistics& r) { r.signalCount = 9; r.testPeriods = 500; }, "年均信号数量:",
         "4.50次/年"},
        {"the effective investment as stored", [](ExchStatistics& r) { r.effectiveInvestment = 1000; }, "有效投入:",
         "1000.00元"},
        {"wins and losses", [](ExchStatistics& r) { r.winningTrades = 3; r.losingTrades = 2; }, "盈利/亏损交易次数:",
         "3/2"},
        {"floating difference", [](ExchStatistics& r) { r.maxFloatingProfit = 50; r.maxFloatingLoss = -20; },
         "最大浮动盈亏差:", "70.00"},
        {"dates", [](ExchStatistics& r) { r.startDate = 20200102; r.endDate = 20201231; }, "测试时间:",
         "20200102-20201231"},
    };
    for (const Case& c : cases) {
        ExchStatistics r = Record("600000");
        c.fill(r);
        // Cleared for each case, so ValueAfter finds this case's row and not one left by an
        // earlier case.
        report.ClearAll();
        ASSERT_EQ(1, report.WriteDetails(&r, fx.engine.get()));
        EXPECT_EQ(ValueAfter(c.label), c.value) << c.name;
    }
    // Taken before the colour checks below move the selection.
    CHARRANGE caret{};
    report.GetSel(caret);
    EXPECT_EQ(caret.cpMin, 0) << "the details leave the caret at the start";
    EXPECT_EQ(caret.cpMax, 0);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 37u);
    EXPECT_EQ(lines[0], Dashes(30) + "系统测试详细结果" + Dashes(35));
    EXPECT_EQ(lines[1], Sp(9) + "测试股票:" + "600000" + Sp(12));
    EXPECT_EQ(lines[4], "") << "a blank line after the profits";
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(lines[30], "");
    EXPECT_EQ(lines[31], Dashes(30) + "买入信号统计" + Dashes(35));
    EXPECT_EQ(lines[32], "(统计所有买入信号点情况，不考虑交易测试中资金及策略造成的信号删除问题)");
    // Three blanks and the 15 bytes of the label fill the same 18-byte label column as in the
    // summary.
    EXPECT_EQ(lines[36].substr(0, 3 + 15), Sp(3) + "二十日获利概率:");
    EXPECT_EQ(ColourOf("---"), kRed);
    EXPECT_EQ(ColourOf("(统计所有"), kBlack);
    EXPECT_EQ(ColourOf("-----买入信号统计"), kRed);
    const std::string text = Text();
    // The offset skips the line end of the text line and lands on the blank line's own line end,
    // which counts as one character.
    EXPECT_EQ(ColourAt(CharIndex(text, text.find("\r\n\r\n") + 2)), kWhite) << "blank lines are white";
}

TEST_F(ReportControl, ShowStatisticsPicksTheSecurityOrTheWholeMarket) {
    EngineFixture fx;
    fx.AddStock("600000", "演示银行", 100, {0}, {10});
    fx.AddStock("600001", "演示地产", 50, {2}, {20});
    ASSERT_TRUE(fx.Run());
    // Indices 0 and 1 name the two stocks. Anything outside, -1 as well as 2 or 100, stands for
    // the whole market and prints the number of stocks.
    const struct {
        int index;
        const char* stock;
    } cases[] = {{-1, "共2支"}, {2, "共2支"}, {100, "共2支"}, {0, "600000"}, {1, "600001"}};
    for (const auto& c : cases) {
        EXPECT_EQ(1, report.ShowStatistics(fx.engine.get(), c.index, -1, TRUE)) << c.index;
        EXPECT_EQ(ValueAfter("测试股票:"), c.stock) << c.index;
        // Run 0 and the other value of the flag have to name the same security as run -1 did
        // above.
        EXPECT_EQ(1, report.ShowStatistics(fx.engine.get(), c.index, 0, FALSE)) << c.index;
        EXPECT_EQ(ValueAfter("测试股票:"), c.stock) << c.index;
    }
    EXPECT_NE(ValueAfter("交易次数:"), "0次") << "the second security traded";
    // The two failures differ: a null engine is refused before the control is touched, while a
    // missing run is noticed only after it was cleared.
    const std::string before = Text();
    EXPECT_EQ(-1, report.ShowStatistics(nullptr, 0, -1, TRUE));
    EXPECT_EQ(Text(), before) << "without an engine the control stays";
    EXPECT_EQ(-1, report.ShowStatistics(fx.engine.get(), 0, 99, TRUE));
    EXPECT_EQ(Text(), "") << "a missing run leaves the control empty";
}

class SettingsReport : public ReportControl {
protected:
    void SetUp() override {
        ReportControl::SetUp();
        // The dates are run-wide state and not part of the engine's settings, so they are set for
        // each test here.
        GetExchRunWide().testStartDate = 20200102;
        GetExchRunWide().testEndDate = 20200301;
        fx.AddStock("600000", "演示银行", 100, {0}, {10});
    }
    // Returns the engine's own settings by reference; a change shows up at the next Written.
    ExchSettings& S() { return fx.engine->Settings(); }
    // WriteSettings replaces the previous report, which is why tests can call this repeatedly and
    // use fixed line indices each time.
    std::vector<std::string> Written(BOOL preview = FALSE, const ExchOptimizeSetting* optimize = nullptr) {
        EXPECT_EQ(1, report.WriteSettings(fx.engine.get(), preview, 0, optimize));
        return Lines();
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        for (const std::string& l : lines)
            if (l == line) return true;
        return false;
    }
    // Gives the line below the first match. "<end>" comes back when the line is missing or is the
    // last one, so a comparison fails without reading past the end.
    static std::string After(const std::vector<std::string>& lines, const std::string& line) {
        for (size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i] == line) return lines[i + 1];
        return "<end>";
    }
    // Marks only the first of the formula's parameters. The range 1 to 10 by 1 gives the 10 runs
    // that the optimisation block prints.
    void MarkFirst(ExchOptimizeSetting& o) {
        ASSERT_EQ(1, o.InitFromFormula(fx.formula, false));
        o.m_pItems[0].min = 1;
        o.m_pItems[0].max = 10;
        o.m_pItems[0].step = 1;
        o.m_pMarks[0] = 'y';
    }
    EngineFixture fx;
};

TEST_F(SettingsReport, TheHeadLinesOfOneTestStock) {
    const std::vector<std::string> lines = Written();
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0], Sp(27) + "系统测试设定");
    EXPECT_EQ(lines[1], "测试方法：交易系统-均线(5,20)");
    EXPECT_EQ(lines[2], "测试时间：20200102-20200301\t\t计强制平仓");
    EXPECT_EQ(lines[3], "测试周期：日线");
    EXPECT_EQ(lines[4], "测试股票：演示银行\t\t初始投入：100000.00元");
    EXPECT_EQ(lines[5], "买入条件：交易系统-均线(5,20) 公式定义的买入条件");
    EXPECT_EQ(lines[6], "\t  当条件满足时：在本周期按照收盘价使用全部资金买入");
    EXPECT_EQ(lines[7], "\t出现连续信号时：不再买入");
    EXPECT_EQ(lines[8], "卖出条件：公式中定义的卖出条件");
    EXPECT_EQ(ColourOf(Sp(27)), kBlack);
    EXPECT_EQ(ColourOf("测试方法"), kBlack);
    EXPECT_EQ(ColourOf("交易系统-均线"), kBlue);
    EXPECT_EQ(ColourOf("\t  当条件"), kWhite);
    EXPECT_EQ(ColourOf("初始投入"), kBlack);
    EXPECT_FALSE(Has(lines, "采用全市场模型测试")) << "single-stock model";
    // The block for optimised parameters depends on marks, and no test step has set one yet.
    for (const std::string& l : lines) EXPECT_EQ(l.find("系统将对以下参数"), std::string::npos) << "nothing marked";

    // Two changes are checked in one report: the flag adds "不" to the forced-close text, and a
    // second stock replaces the stock name by a count.
    S().buy.m_excludeForcedClose = 1;
    fx.AddStock("600001", "演示地产", 50, {2}, {20});
    const std::vector<std::string> two = Written();
    EXPECT_EQ(two[2], "测试时间：20200102-20200301\t\t不计强制平仓");
    EXPECT_EQ(two[4], "测试股票：共2支\t\t初始投入：100000.00元");
    EXPECT_EQ(-1, report.WriteSettings(nullptr, FALSE, 0, nullptr));
    EXPECT_EQ(Lines(), two) << "without an engine the control stays";
}

TEST_F(SettingsReport, CloseRulesTwoToALine) {
    ExchCloseSetting& c = S().close;
    // Only the switches are set here; the 20 periods, 10% and 4% are what the fixture's settings
    // already hold.
    c.m_targetPeriodOn = 1;
    c.m_takeProfitOn = 1;
    c.m_stopLossOn = 1;
    std::vector<std::string> lines = Written();
    // The first rule of a line is padded to 30 bytes: "买入20周期平仓" takes 14 and gets 16 blanks. The
    // retreat rule further down takes 26 and gets 4.
    EXPECT_EQ(After(lines, "平仓条件：(按照收盘价平仓)"), "\t买入20周期平仓" + Sp(16) + "利润达到10%止赢");
    EXPECT_TRUE(Has(lines, "\t亏损达到4%止损" + Sp(16))) << "the odd rule alone, still padded";
    c.m_targetPeriodOn = c.m_takeProfitOn = c.m_stopLossOn = 0;
    c.m_retreatOn = c.m_sidewaysOn = 1;
    lines = Written();
    // With two other rules on, they form the first pair: the rules that are on are paired in turn
    // and have no fixed columns.
    EXPECT_EQ(After(lines, "平仓条件：(按照收盘价平仓)"),
              "\t10周期内回落亏损达到4%平仓" + Sp(4) + "20周期内横盘，振幅低于4%平仓");
    c.m_retreatOn = c.m_sidewaysOn = 0;
    lines = Written();
    // The heading is written even when no rule is on, and nothing follows it.
    EXPECT_EQ(lines.back(), "平仓条件：(按照收盘价平仓)") << "no rule: the line alone";
    CStringArray none;
    EXPECT_FALSE(CRichEditCtrlExch::GetCloseRuleTexts(nullptr, none));
}

TEST_F(SettingsReport, BuyConditionsByOperator) {
    CExpression* indicator = fx.formulas.Add("MACD", 1);
    indicator->AddParameter("SHORT", MakeParam(12, 1, 100, 1));
    // The indicator takes the place of the trading system, so the buy text is built from its name,
    // its parameter value 12 and the chosen line.
    fx.engine->SetFormula(indicator);
    ExchBuySetting& b = S().buy;
    b.m_conditionLine = "DIF";
    b.m_conditionValue1 = "5";
    b.m_conditionValue2 = "3";
    const std::string t = "技术指标-MACD(12)指标线:DIF";
    // Operators 6 and 7 read the first value as a number of periods and the second as the level to
    // cross. Operators 8 to 10 ignore the line and both values. Anything beyond, such as 11,
    // leaves only the indicator and its line.
    const struct {
        int op;
        std::string text;
    } cases[] = {{0, t + "大于5"},         {1, t + "小于5"},         {2, t + "等于5"},
                 {3, t + "介于"},          {4, t + "上穿5"},         {5, t + "下破5"},
                 {6, t + "维持5周期后上穿3"}, {7, t + "保持5周期后下破3"}, {8, "公式中定义的买入条件"},
                 {9, "公式中定义的买入条件"}, {10, "公式中定义的买入条件"}, {11, t},
                 {-1, t}};
    for (const auto& c : cases) {
        // The operator is stored in one byte, so -1 becomes 255 and checks the far end of the
        // range.
        b.m_conditionOp = static_cast<uint8_t>(c.op);
        EXPECT_EQ(std::string(CRichEditCtrlExch::GetBuyConditionText(fx.engine.get())), c.text) << c.op;
    }
    EXPECT_EQ(std::string(CRichEditCtrlExch::GetSellConditionText(fx.engine.get())), "无卖出条件");
    EXPECT_TRUE(CRichEditCtrlExch::GetBuyConditionText(nullptr).IsEmpty());
    EXPECT_TRUE(CRichEditCtrlExch::GetSellConditionText(nullptr).IsEmpty());
}

TEST_F(SettingsReport, CapitalAndRepeatedSignals) {
    ExchBuySetting& b = S().buy;
    // The amount is read by mode: 30 as a percentage, 5000 as money, 200 as shares. Modes 0 and 7
    // disregard it and use all the capital.
    const struct {
        int capital;
        float amount;
        int repeat;
        // Only the value 1 adds the text about ignored signals, as the 2 in the second row shows.
        // With repeat mode 0 even 1 adds nothing.
        int ignore;
        std::string money, repeated;
    } cases[] = {
        {0, 30, 0, 1, "使用全部资金买入", "不再买入"},
        {7, 30, 1, 2, "使用全部资金买入", "与上一信号等同买入"},
        {1, 30, 1, 1, "使用30%资金买入", "与上一信号等同买入,忽略10周期内的连续信号"},
        {2, 5000, 2, 0, "投入5000.00元购买", "较前一信号减少50.00%买入"},
        {3, 200, 3, 1, "买入200股", "较前一信号增加50.00%买入,忽略10周期内的连续信号"},
    };
    for (const auto& c : cases) {
        b.m_capitalMode = static_cast<int16_t>(c.capital);
        b.m_capitalAmount = c.amount;
        b.m_repeatMode = static_cast<int16_t>(c.repeat);
        b.m_ignoreRepeats = c.ignore;
        const std::vector<std::string> lines = Written();
        EXPECT_TRUE(Has(lines, "\t  当条件满足时：在本周期按照收盘价" + c.money)) << c.capital;
        EXPECT_TRUE(Has(lines, "\t出现连续信号时：" + c.repeated)) << c.repeat << " " << c.ignore;
    }
}

TEST_F(SettingsReport, WholeMarketAndOptimisationBlocks) {
    S().model.m_singleStock = 0;
    S().model.m_maxHold = 30;
    S().model.m_buyAll = 0;
    S().model.m_maxBuyPerBar = 10;
    std::vector<std::string> lines = Written();
    // The whole-market block follows the first blank line of the report.
    EXPECT_EQ(After(lines, ""), "采用全市场模型测试");
    EXPECT_TRUE(Has(lines, "\t最大持有股票数：30支"));
    EXPECT_TRUE(Has(lines, "\t最大单次买入股票数：10支"));
    EXPECT_EQ(ColourOf("采用全市场"), kRed);
    // With this switch on, the limit of 10 set above is no longer printed.
    S().model.m_buyAll = 1;
    EXPECT_TRUE(Has(Written(), "\t最大单次买入股票数：全部买入"));

    // A set separate from the engine's own. Passed to WriteSettings it feeds the optimisation
    // block, while the method line goes on reading the engine's marks.
    ExchOptimizeSetting working;
    MarkFirst(working);
    lines = Written(TRUE, &working);
    EXPECT_EQ(lines[1], "测试方法：交易系统-均线(5,20)") << "the method names the engine's own marks";
    EXPECT_TRUE(Has(lines, "系统将对以下参数进行优化:( 优化次数10)"));
    EXPECT_EQ(lines.back(), "\t SHORT：范围( 1.00--10.00 )，步长：1.00");
    EXPECT_EQ(ColourOf("系统将对"), kRed);
    EXPECT_EQ(ColourOf("10)"), kBlue);
    // A null set makes the writer fall back to the engine's own, which has no marks at this point.
    for (const std::string& l : Written(TRUE, nullptr))
        EXPECT_EQ(l.find("系统将对以下参数"), std::string::npos) << "the engine's own set marks nothing";
    // Now the engine's own set carries the mark, so both places change: the method line prints "-"
    // for the first parameter and the block appears without a set being passed.
    MarkFirst(S().optimize);
    lines = Written(TRUE, nullptr);
    EXPECT_EQ(lines[1], "测试方法：交易系统-均线(-,20)") << "the preview marks the optimised parameter";
    EXPECT_TRUE(Has(lines, "系统将对以下参数进行优化:( 优化次数10)"));
}

TEST_F(SettingsReport, ANameFieldWithoutItsNulIsReadToSixteenBytes) {
    StockEntry* entry = S().model.m_stocks.front();
    // Eight double-byte characters fill all 16 bytes. The copy by length leaves no terminator in
    // the field, so the writer has to stop at the field's size.
    std::memcpy(entry->name, "演示银行股份有限", 16);
    EXPECT_EQ(Written()[4], "测试股票：演示银行股份有限\t\t初始投入：100000.00元");
    // Seven double-byte characters, one letter and the first half of a pair make 16 bytes. The
    // half has no partner inside the field and must not be printed.
    std::memcpy(entry->name, "演示银行股份有A\xD1", 16);
    EXPECT_EQ(Written()[4], "测试股票：演示银行股份有A\t\t初始投入：100000.00元") << "a lone lead byte is left out";
}

TEST_F(ReportControl, TheNotice) {
    // The notice depends on no engine or record, so its whole text can be compared as a constant.
    ASSERT_EQ(1, report.WriteNotice());
    EXPECT_EQ(Text(), Dashes(18) + "砺行网络技术有限公司友情提示" + Dashes(22) + "\r\n\t本测试结果仅供参考，风险自担！\r\n");
    EXPECT_EQ(ColourOf("---"), kBlue);
    EXPECT_EQ(ColourOf("\t"), kWhite);
    EXPECT_EQ(ColourOf("本测试"), kRed);
}

TEST_F(ReportControl, StyleTypeRecordAndClearing) {
    // The runtime class name differs from the name of the C++ class; this check pins the
    // registered one.
    EXPECT_STREQ(report.GetRuntimeClass()->m_lpszClassName, "CRichEditCtrlEx");
    const LONG style = ::GetWindowLongA(report.GetSafeHwnd(), GWL_STYLE);
    // The scroll bars come and go with the text (this platform drops their styles while unused).
    EXPECT_EQ(style & (ES_READONLY | ES_MULTILINE | WS_BORDER | WS_CHILD), ES_READONLY | ES_MULTILINE | WS_BORDER | WS_CHILD);
    report.AppendLine("甲", kBlue);
    report.ClearAll();
    EXPECT_EQ(Text(), "");
    // The style is read from the window again, because the value above was taken before the text
    // was added and cleared.
    EXPECT_NE(::GetWindowLongA(report.GetSafeHwnd(), GWL_STYLE) & ES_READONLY, 0) << "read-only again";
}

// The word finder over GBK lines: whole characters, "/" only forwards.
TEST(ReportWords, WordsAroundAPosition) {
    const CString line = "     净利润:1.00元        盈利/亏损交易次数:3/2";
    // Positions count characters, not bytes: the blanks are 0 to 4, "净" is 5, the colon 8 and "1"
    // 9. A blank before a word leads on to it, and the colon after a word still gives that word.
    // From "利" at 23 the scan forwards crosses the slash, but from "亏" at 25 the scan backwards
    // stops at it. A position past the end gives an empty word.
    const struct {
        int position;
        const char* word;
    } cases[] = {{0, "净利润"},  {5, "净利润"},  {7, "净利润"}, {8, "净利润"}, {9, "1"},      {22, "盈利/亏损交易次数"},
                 {23, "盈利/亏损交易次数"}, {25, "亏损交易次数"}, {200, ""}};
    for (const auto& c : cases)
        EXPECT_STREQ(CRichEditCtrlExch::GetWordAt(line, c.position), c.word) << c.position;
    // "癨" is 0xB05C: its trail byte is a backslash, which alone would end the word.
    EXPECT_STREQ(CRichEditCtrlExch::ScanWord("x:癨癨", TRUE), "癨癨");
    EXPECT_STREQ(CRichEditCtrlExch::ScanWord("癨癨:x", FALSE), "癨癨");
    // "乗" (0x81 0x72 in GBK): a trail byte that is an ASCII letter stays with its lead.
    EXPECT_STREQ(CRichEditCtrlExch::ScanWord(":\x81\x72", TRUE), "\x81\x72");
    // TRUE takes the word at the end of the text and stops at the slash; FALSE takes the word at
    // the start and runs through it.
    EXPECT_STREQ(CRichEditCtrlExch::ScanWord("a/b", TRUE), "b");
    EXPECT_STREQ(CRichEditCtrlExch::ScanWord("a/b c", FALSE), "a/b");
    EXPECT_STREQ(CRichEditCtrlExch::GetWordAt("", 0), "");
}

class HoverTips : public ReportControl {
protected:
    void SetUp() override {
        ReportControl::SetUp();
        // The module folder is process-wide, so the old one is kept here and put back in TearDown
        // for the tests that follow.
        saved = GetModuleFolder().GetString();
        // Set before the settings path is asked for, so that path leads into the temporary folder.
        SetModuleFolder(folder.Path().c_str());
        const std::string shipped = std::string(ZQ_TEST_DATA_DIR) + "../../../../resources/Setting/EXCHTIP.INI";
        ini = std::string(GetFolderPath(kFolderSetting)) + "EXCHTIP.INI";
        // The tests work on a copy because one of them deletes and rewrites the file.
        ASSERT_TRUE(CopyFileA(shipped.c_str(), ini.c_str(), FALSE)) << shipped;
        report.CreateDataTip();
        ExchStatistics r = Record("600000");
        r.winningTrades = 3;
        r.losingTrades = 2;
        report.ClearAll();
        report.WriteDetails(&r, fx.engine.get());
        // Handles the messages still waiting, so the control has settled before positions are
        // asked for.
        Pump();
    }
    void TearDown() override {
        ReportControl::TearDown();
        SetModuleFolder(saved.c_str());
    }
    // The client point in the middle of the character at a byte offset of the text.
    CPoint PointAt(size_t offset, int dx = 5) {
        // The control reports the character's upper left corner by character index, so the byte
        // offset is converted first. The 5 and 4 pixels then move the point inside the character.
        POINTL p{};
        ::SendMessageA(report.GetSafeHwnd(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p), CharIndex(Text(), offset));
        return CPoint(p.x + dx, p.y + 4);
    }
    CPoint PointOf(const std::string& piece, int dx = 5) { return PointAt(Text().find(piece), dx); }
    std::string Tip(CPoint point, std::string* word = nullptr) {
        CString found;
        const std::string tip = report.GetTipAt(point, found).GetString();
        if (word != nullptr) *word = found.GetString();
        return tip;
    }
    // Reads the key straight from the same file, so the expected tips follow the shipped texts and
    // are not repeated here. A missing key or file gives an empty string.
    static std::string IniValue(const char* key) {
        char value[1024] = {};
        GetPrivateProfileStringA("设置", key, "", value, sizeof value, (GetModuleFolder() + "Setting\\EXCHTIP.INI").GetString());
        return value;
    }
    EngineFixture fx;
    MarketTempFolder folder;
    std::string saved, ini;
};

TEST_F(HoverTips, TheWordUnderThePointerFindsItsTip) {
    std::string word;
    EXPECT_EQ(Tip(PointOf("净利润:"), &word), IniValue("净利润"));
    EXPECT_EQ(word, "净利润");
    EXPECT_FALSE(IniValue("净利润").empty());
    const std::string text = Text();
    // Three bytes before the label are three blanks, each one byte wide.
    const size_t label = text.find("净利润:");
    EXPECT_EQ(Tip(PointAt(label - 3), &word), IniValue("净利润")) << "the blanks left of the label";
    EXPECT_EQ(word, "净利润");
    // Two bytes on is the second character, "利", from where the whole label is found. Five bytes
    // on is "亏", just after the slash, where the word starts afresh.
    const size_t both = text.find("盈利/亏损交易次数:");
    Tip(PointAt(both + 2), &word);
    EXPECT_EQ(word, "盈利/亏损交易次数");
    Tip(PointAt(both + 5), &word);
    EXPECT_EQ(word, "亏损交易次数");
    EXPECT_FALSE(IniValue("亏损交易次数").empty());
    // Every label word of the summary and the details has its tip in the shipped file.
    for (const char* key : {"测试股票", "年回报率", "年均交易次数", "胜率", "成功率", "平均利润", "年均信号数量",
                            "最大单次盈利", "最大单次亏损", "交易次数", "盈利交易次数", "净利润率", "总盈利",
                            "总亏损", "平均盈利", "平均亏损", "平均盈利/平均亏损", "最大连续盈利次数",
                            "最大连续亏损次数", "交易平均周期数", "盈利交易平均周期", "亏损交易平均周期", "盈利系数",
                            "最大浮动盈利", "最大浮动亏损", "最大浮动盈亏差", "总投入", "有效投入", "年有效回报率",
                            "简单买入持有回报", "买入持有年回报率", "总交易额", "交易费", "交易费/利润", "利润",
                            "测试时间", "测试周期数", "平均仓位", "最大仓位", "平均持仓量", "最大持仓量", "信号数量",
                            "五日获利概率", "十日获利概率", "二十日获利概率", "目标周期获利概率"})
        EXPECT_FALSE(IniValue(key).empty()) << key;
}

TEST_F(HoverTips, NothingOffTheTextOrWithoutTheFile) {
    const std::vector<std::string> lines = Lines();
    POINTL last{};
    ::SendMessageA(report.GetSafeHwnd(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&last), report.GetTextLength() - 1);
    // Starts out filled, so the empty word below shows that GetTipAt clears it when nothing is
    // under the point.
    std::string word = "x";
    EXPECT_EQ(Tip(CPoint(20, last.y + 60), &word), "") << "below the last line";
    EXPECT_EQ(word, "");
    // 900 pixels further is still within the control's width of 980, but past the text of the
    // line.
    EXPECT_EQ(Tip(PointOf("净利润:") + CPoint(900, 0)), "") << "right of the line's end";
    // Taken once, because the report's text stays the same while the file is deleted and replaced.
    const CPoint onLabel = PointOf("净利润:");
    ASSERT_TRUE(DeleteFileA(ini.c_str()));
    EXPECT_EQ(Tip(onLabel, &word), "") << "no file";
    // Finding the word does not depend on the file; only the tip text does.
    EXPECT_EQ(word, "净利润");
    MarketTempFolder::WriteBytes(ini, "[设置]\r\n总盈利=x\r\n");
    EXPECT_EQ(Tip(onLabel), "") << "no key";
}

TEST_F(HoverTips, AMoveWithoutButtonsShowsTheTipAfterTheDelay) {
    CZqDataTip* tip = report.GetTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(GetDataTipDelay(), 50);
    const CPoint point = PointOf("净利润:");
    CPoint screen = point;
    report.ClientToScreen(&screen);
    // The real pointer has to be on the point, because the tip appears only if the mouse is still
    // resting there when the delay is over.
    ASSERT_TRUE(PlacePointer(screen)) << "another program kept the pointer away";
    for (UINT keys : {static_cast<UINT>(MK_LBUTTON), static_cast<UINT>(MK_SHIFT), static_cast<UINT>(MK_CONTROL)}) {
        // Sent, not posted, so the move has been handled when the title is read on the next line.
        report.SendMessage(WM_MOUSEMOVE, keys, MAKELPARAM(point.x, point.y));
        EXPECT_TRUE(tip->GetTitle().IsEmpty()) << "keys " << keys;
    }
    report.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
    // The title and text are set as soon as the move is handled; only the showing waits for the
    // delay.
    EXPECT_STREQ(tip->GetTitle(), "净利润");
    EXPECT_EQ(std::string(tip->GetText()), IniValue("净利润"));
    // The display's pointer is shared: another program moving it during the delay is no rest,
    // and the rest starts again, at a point beside the first on the same label.
    bool shown = false;
    const DWORD start = ::GetTickCount();
    // Repeats until the tip shows, for at most 20 seconds. The unsigned difference of tick counts
    // stays right when the counter wraps.
    for (int attempt = 0; !shown && ::GetTickCount() - start < 20000; ++attempt) {
        const CPoint at = point + CPoint(attempt % 2, 0);
        CPoint atScreen = at;
        report.ClientToScreen(&atScreen);
        ASSERT_TRUE(PlacePointer(atScreen)) << "another program kept the pointer away";
        report.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        // Ends on either outcome: the tip is visible, or the pointer has left the point and this
        // attempt proves nothing.
        PumpUntil([&] {
            POINT now{};
            return tip->IsWindowVisible() || (::GetCursorPos(&now) && CPoint(now) != atScreen);
        });
        shown = tip->IsWindowVisible() != FALSE;
        POINT now{};
        if (!shown && ::GetCursorPos(&now) && CPoint(now) == atScreen)
            break;  // it rested and no tip came
    }
    EXPECT_TRUE(shown) << "the tip shows once the mouse rests";
    tip->Hide();
}

}  // namespace

namespace {

// Any line bytes and position: the word is a run of word characters found in the line.
TEST(ReportWords, RandomLinesGiveWordsOfTheLine) {
    // A small generator of its own gives the same lines in each run. The shift takes the high
    // bits, because the low bits of such a generator repeat after short periods.
    unsigned seed = 152;
    const auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 3000; ++round) {
        std::string bytes(next() % 60, '\0');
        for (char& c : bytes) {
            const unsigned pick = next() % 6;
            // Two picks in six give a byte from 0x80 to 0xFE, so pairs, lone lead bytes and pairs
            // with an ASCII second byte all occur by chance.
            c = static_cast<char>(pick == 0 ? ' ' : pick == 1 ? '/' : pick == 2 ? ':' : pick == 3 ? 'a' + next() % 26
                                                                                                  : 0x80 + next() % 0x7F);
        }
        const CString line(bytes.data(), static_cast<int>(bytes.size()));
        // From -5 to 64, so positions before the line and beyond its end are included.
        const int position = static_cast<int>(next() % 70) - 5;
        const std::string word = CRichEditCtrlExch::GetWordAt(line, position).GetString();
        ASSERT_LE(word.size(), bytes.size());
        // Whole characters only: a pair, or a single word byte.
        for (size_t i = 0; i < word.size();) {
            const auto b = static_cast<unsigned char>(word[i]);
            // At the word's end the second byte counts as 0, which is outside the trail range, so
            // a last lead byte is judged as a single byte.
            const auto t = i + 1 < word.size() ? static_cast<unsigned char>(word[i + 1]) : 0;
            // The double-byte range of code page 936. A pair such as 0x81 0x72 is stepped over
            // whole, and its second byte is not tested as a letter.
            if (b >= 0x81 && b <= 0xFE && t >= 0x40 && t <= 0xFE && t != 0x7F) {
                i += 2;
                continue;
            }
            // A blank or a colon standing alone fails here, which would mean the finder ran past
            // the end of a word.
            ASSERT_TRUE(b >= 0x80 || std::isalnum(b) || b == '/') << round << " at " << i;
            ++i;
        }
    }
}

}  // namespace
