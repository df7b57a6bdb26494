/*
 * Pins the texts shown for parameters, formula types and trade types, and the stored form and
 * ownership of trades and books. The text tests compare exact strings, including the empty one
 * given when no formula is chosen. The book test sets the run-wide capital first, because a new
 * book takes its cash from there.
 */
#include <gtest/gtest.h>
#include <vector>
#include "BacktestTestUtil.h"
#include "formulaui/backtest/ExchTestTexts.h"

namespace {

TEST(ExchRunResult, ParameterTextStripsTrailingZerosAndThePoint) {
    struct Case {
        // Values are cut to two decimals before zeros are stripped, so 10.004 becomes 10.00 and
        // then 10. Stripping ends at the point, which is why 100 keeps its zeros. An empty list
        // gives a text of its own, not empty brackets.
        std::vector<double> values;
        const char* text;
    } cases[] = {
        {{12, 26.5, 9}, "(12,26.5,9)"}, {{}, "无参数"}, {{0}, "(0)"}, {{100, 0.05, -3.25}, "(100,0.05,-3.25)"},
        {{10.004}, "(10)"},
    };
    for (const Case& c : cases) {
        ExchRunResult run;
        run.m_parameterValues = c.values;
        EXPECT_STREQ(c.text, run.GetParameterText());
    }
}

TEST(ExchTestTexts, FormulaParamTextKeepsTwoDecimalsUnlessTheyEndInZero) {
    FixtureFormulas formulas;
    CExpression* f = formulas.Add("SYS", 4);
    int n = 0;
    for (double v : {12.0, 12.5, 12.05, 100.0, 0.0}) {
        CString name;
        name.Format("P%d", ++n);
        f->AddParameter(name, MakeParam(v, 0, 200));
    }
    ExchFormulaSetting part;
    EXPECT_STREQ("", GetFormulaParamText(part));
    part.m_pFormula = f;
    EXPECT_STREQ("(12,12.5,12.05,100,0)", GetFormulaParamText(part));
    // A formula without parameters gives the empty text, just like no formula, unlike the run's
    // own parameter text above.
    CExpression bare;
    part.m_pFormula = &bare;
    EXPECT_STREQ("", GetFormulaParamText(part));
}

TEST(ExchTestTexts, FormulaTypeNames) {
    struct Case {
        int kind;
        // The kinds are single bits compared as whole values: 3, which is 1 and 2 together, has no
        // name.
        const char* name;
    } cases[] = {{1, "技术指标"}, {2, "条件选股"}, {4, "交易系统"}, {8, "五彩Ｋ线"}, {3, ""}, {0, ""}};
    CExpression f;
    ExchFormulaSetting part;
    EXPECT_STREQ("", GetFormulaTypeName(part));
    part.m_pFormula = &f;
    for (const Case& c : cases) {
        f.m_kind = static_cast<uint8_t>(c.kind);
        EXPECT_STREQ(c.name, GetFormulaTypeName(part)) << c.kind;
    }
}

TEST(ExchTrade, TypeNames) {
    // Types 1 and 8 share one name, and the values 2 and 0 get the name for other trades.
    const std::pair<int, const char*> cases[] = {{100, "买入"}, {3, "卖出"}, {4, "止损"}, {5, "止赢"}, {6, "回落"},
                                                 {7, "横盘"},   {1, "平仓"}, {8, "平仓"}, {2, "其它"}, {0, "其它"}};
    for (auto [type, name] : cases) EXPECT_STREQ(name, GetExchTradeTypeName(type)) << type;
}

TEST(ExchTrade, StoresItsThirtyBytesFieldByField) {
    ExchTrade t = Trade(kExchTradeStopLoss, 20200203, 11.25, 800, -450.5, 2);
    const Bytes bytes = StoreBytes([&](CArchive& ar) { t.Serialize(ar); });
    Bytes expected;
    // Appends the value's bytes as they lie in memory, so the type written at each call sets the
    // width.
    auto put = [&](const auto& v) {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        expected.insert(expected.end(), p, p + sizeof v);
    };
    // The comma operator works from left to right, which fixes the field order: 2 + 4 + 8 + 4 + 8
    // + 4 = 30 bytes.
    put(int16_t{4}), put(int32_t{20200203}), put(11.25), put(int32_t{800}), put(-450.5), put(int32_t{2});
    EXPECT_EQ(expected, bytes);
    ExchTrade back{};
    LoadBytes(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(0, std::memcmp(&t, &back, sizeof t));
}

TEST(ExchStockTrades, BooksGettersCopyAndSeparateSecuritiesOfTheSameCode) {
    ResetRunWide();
    GetExchRunWide().initialCapital = 5000.0;
    ExchStockTrades empty;
    EXPECT_EQ(5000.0, empty.m_cash);
    // With no trades both getters answer -1, which no real price or period count can be.
    EXPECT_EQ(-1.0, empty.GetLastTradePrice());
    EXPECT_EQ(-1, empty.GetOpenPeriods());
    EXPECT_EQ(nullptr, empty.GetTrade(0));
    ExchTrade* zero = empty.AddTrade();
    ASSERT_NE(nullptr, zero);
    EXPECT_EQ(0, zero->type);
    AddTo(empty, Trade(kExchTradeBuy, 1, 9.5, 100, 0, 4));
    EXPECT_EQ(9.5, empty.GetLastTradePrice());
    EXPECT_EQ(4, empty.GetOpenPeriods());
    // The altered cash shows that Reset takes the capital up again as well as dropping the trades.
    empty.m_cash = 1;
    empty.Reset();
    EXPECT_EQ(0, empty.GetTradeCount());
    EXPECT_EQ(5000.0, empty.m_cash);

    auto run = FixtureRun();
    ExchStockTradesList& books = run->m_books;
    const StockKey sh = Key(0x1101, "000001"), sz = Key(0x1201, "000001");
    // The fixture holds 0x1201 000001: the Shanghai security of that code is not it.
    EXPECT_EQ(nullptr, books.FindByCode(&sh));
    // The list takes ownership of the book. Its key differs from the fixture's in the market
    // alone, so both lookups below fail if the code alone is compared.
    books.Add(std::make_unique<ExchStockTrades>(sh, "上证指数", 0));
    ASSERT_NE(nullptr, books.FindByCode(&sh));
    EXPECT_STREQ("上证指数", books.FindByCode(&sh)->m_name);
    EXPECT_EQ(books.GetAt(1), books.FindByCode(&sz));
    EXPECT_EQ(nullptr, books.FindByCode(nullptr));
    EXPECT_EQ(books.GetAt(books.GetCount() - 1), books.GetLast());

    ExchRunResult copy;
    copy.CopyFrom(*run);
    ASSERT_EQ(run->m_books.GetCount(), copy.m_books.GetCount());
    // Different addresses with equal bytes below: the copy has its own trades and does not lean on
    // the source.
    EXPECT_NE(run->m_books.GetAt(0)->GetTrade(0), copy.m_books.GetAt(0)->GetTrade(0));
    EXPECT_EQ(0, std::memcmp(run->m_books.GetAt(0)->GetTrade(1), copy.m_books.GetAt(0)->GetTrade(1), sizeof(ExchTrade)));
    EXPECT_EQ(run->m_parameterValues, copy.m_parameterValues);
    EXPECT_EQ(run->m_statistics.GetCount(), copy.m_statistics.GetCount());
}

}  // namespace
