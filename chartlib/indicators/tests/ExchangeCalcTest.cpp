// The exchange calculation's return codes and the lines it copies, and the output-line copy
// against lines of every size.
#include <gtest/gtest.h>
#include <random>
#include "CalcTestSupport.h"
#include "chartlib/indicators/ExchangeCalc.h"
#include "datastore/LocalDataSource.h"

namespace {

// Runs the exchange calculation on demo day bars, checking its answer code, the bar it starts from
// and the values it copies into caller-owned lines. The fixture builds a valid request once; a
// test changes that request or a copy of it and supplies its own output set. Output storage
// carries one guard element past the stated room, so a write just beyond a line shows up as a
// changed guard. The last test calls the line copy directly, with random room, counts and missing
// pointers.
constexpr double kGuard = -777.0;

// Three output lines with room for capacity elements and a guard element after each.
struct Outputs {
    // Allocates capacity + 1 elements but tells the line about capacity only, so the last element
    // is the guard. With capacity 0 the guard is the sole element. The set points into this
    // object's own counts and storage, so a copied Outputs would still refer to the original's.
    explicit Outputs(int capacity) {
        for (int k = 0; k < 3; ++k) {
            storage[k].assign(static_cast<size_t>(capacity) + 1, CalcValue(kGuard));
            set.lines[k] = OutputLine{&counts[k], storage[k].data(), capacity};
        }
    }
    bool GuardsIntact() const {
        for (const auto& line : storage)
            if (line.back().value != kGuard) return false;
        return true;
    }
    std::vector<CalcValue> storage[3];
    // Starts at -1, which no copied length can equal, so an untouched count can be told from a
    // count of 0.
    int32_t counts[3] = {-1, -1, -1};
    OutputLineSet set;
};

class ExchangeCalc : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(DemoEnvironment::Get().Ready());
        formula = book.Add("TS1", 4, "A:C;B:O;D:H;");
        ASSERT_NE(nullptr, formula);
        // At least 30 bars keep the dates below in order: the end bar is index size - 5, so 25 or
        // more, and the begin bar is index 10.
        for (StockEntry* s : DemoEnvironment::Get().Stocks())
            if (DemoDayBars(s).size() >= 30) {
                stock = s;
                break;
            }
        ASSERT_NE(nullptr, stock);
        bars = DemoDayBars(stock);
        key = stock->key;
        // The request borrows the address of the fixture's key, and copies of the request share
        // it.
        request.stock = &key;
        request.formula = formula;
        request.texts[0] = "A";
        request.texts[1] = "B";
        request.texts[2] = "D";
        request.period = 6;
        request.endDate = bars[bars.size() - 5].date;
        request.beginDate = bars[10].date;
    }
    FormulaBook book;
    CExpression* formula = nullptr;
    StockEntry* stock = nullptr;
    BarBlock bars;
    StockKey key{};
    ExchCalcRequest request;
};

TEST_F(ExchangeCalc, ReturnCodes) {
    const int end = static_cast<int>(bars.size()) - 5;
    Outputs roomy(static_cast<int>(bars.size()));
    request.outputs = &roomy.set;
    EXPECT_EQ(kExchCalcBadRequest, ExchangeCalcForStock(nullptr));
    struct Case {
        const char* what;
        void (*change)(ExchCalcRequest&);
        int expected;
    };
    // Static so that the lambda without captures in the table can name it and still convert to a
    // plain function pointer.
    static StockKey unknown;
    unknown.type = 0x1101;
    unknown.SetCode("999998");
    const Case cases[] = {
        {"unknown period", [](ExchCalcRequest& r) { r.period = 12345; }, kExchCalcBadRequest},
        {"no stock", [](ExchCalcRequest& r) { r.stock = nullptr; }, kExchCalcBadRequest},
        {"no bars", [](ExchCalcRequest& r) { r.stock = &unknown; }, kExchCalcNoBars},
        {"end before the first bar", [](ExchCalcRequest& r) { r.endDate = 19900101; }, kExchCalcNoBars},
        {"no first line", [](ExchCalcRequest& r) { r.texts[0] = "NOSUCHLINE"; }, kExchCalcNoFirstLine},
        {"fine", [](ExchCalcRequest&) {}, kExchCalcDone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes a fresh copy, so one bad field cannot leak into the next case. The
        // copies still share the output lines of roomy.
        ExchCalcRequest r = request;
        c.change(r);
        EXPECT_EQ(c.expected, ExchangeCalcForStock(&r));
    }
    // Lines copied from the begin index through the end bar.
    ASSERT_EQ(kExchCalcDone, ExchangeCalcForStock(&request));
    ASSERT_NE(nullptr, request.firstBar);
    EXPECT_EQ(bars[10].date, request.firstBar->date);
    // Both ends are included: with 30 bars the end index is 25, and 25 + 1 - 10 gives 16 elements.
    const int expected = end + 1 - 10;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(expected, roomy.counts[k]) << k;
    for (int i = 0; i < expected; ++i) {
        const BarRecord& bar = bars[static_cast<size_t>(10 + i)];
        // The open is the divisor below, so a zero has to stop the test first.
        ASSERT_NE(0, bar.open);
        // Compares ratios of two lines rather than prices, so a common scale factor between stored
        // bars and formula values cancels out.
        EXPECT_NEAR(static_cast<double>(bar.close) / bar.open,
                    roomy.storage[0][static_cast<size_t>(i)].value / roomy.storage[1][static_cast<size_t>(i)].value, 1e-6)
            << i;
        EXPECT_NEAR(static_cast<double>(bar.high) / bar.open,
                    roomy.storage[2][static_cast<size_t>(i)].value / roomy.storage[1][static_cast<size_t>(i)].value, 1e-6)
            << i;
    }
    EXPECT_TRUE(roomy.GuardsIntact());
}

TEST_F(ExchangeCalc, BeginAfterEndCopiesFromTheFirstBar) {
    const int end = static_cast<int>(bars.size()) - 5;
    Outputs roomy(static_cast<int>(bars.size()));
    request.outputs = &roomy.set;
    // The last bar lies four bars after the request's end date. The expected start is then index
    // 0, and with 30 bars the count is 25 + 1 = 26.
    request.beginDate = bars.back().date;
    ASSERT_EQ(kExchCalcDone, ExchangeCalcForStock(&request));
    EXPECT_EQ(bars[0].date, request.firstBar->date);
    EXPECT_EQ(end + 1, roomy.counts[0]);
}

TEST_F(ExchangeCalc, ShortOutputLineIsACopyFailureWithoutWritingPastIt) {
    // The request spans at least 16 bars, so five elements cannot hold it. The count is still
    // expected to read 5, the line's room, although the answer is a failure.
    Outputs tight(5);
    request.outputs = &tight.set;
    EXPECT_EQ(kExchCalcCopyFailed, ExchangeCalcForStock(&request));
    EXPECT_EQ(5, tight.counts[0]);
    EXPECT_TRUE(tight.GuardsIntact());
    request.outputs = nullptr;
    EXPECT_EQ(kExchCalcCopyFailed, ExchangeCalcForStock(&request)) << "no output set";
}

// Requests of random periods, dates, texts, stocks and output room: a known code, and nothing
// written past any line.
TEST_F(ExchangeCalc, RandomRequestsAnswerKnownCodes) {
    // A fixed seed repeats the same requests on each run, so a reported round can be reproduced.
    std::mt19937 random(66);
    const int periods[] = {6, 1, 2, 7, 30, -1, 999, 0};
    const char* texts[] = {"A", "B", "D", "", nullptr, "NOSUCH"};
    StockKey unknown;
    unknown.type = 0x1101;
    unknown.SetCode("999997");
    for (int round = 0; round < 400; ++round) {
        ExchCalcRequest r = request;
        r.period = periods[random() % 8];
        // A sixth of the rounds have no stock, a fifth of the rest use the unknown key, and about
        // two thirds keep the real one.
        r.stock = random() % 6 == 0 ? nullptr : (random() % 5 == 0 ? &unknown : &key);
        r.formula = random() % 8 == 0 ? nullptr : formula;
        for (auto& t : r.texts) t = texts[random() % 6];
        // The two dates are drawn independently, so begin can fall after end.
        const size_t a = random() % bars.size(), b = random() % bars.size();
        r.endDate = random() % 6 == 0 ? static_cast<int32_t>(random()) : bars[a].date;
        r.beginDate = random() % 6 == 0 ? static_cast<int32_t>(random()) : bars[b].date;
        r.readOption = static_cast<int32_t>(random() % 3);
        // Room runs from 0 to nine elements more than there are bars, covering both short and
        // ample lines.
        Outputs out(static_cast<int>(random() % (bars.size() + 10)));
        r.outputs = random() % 9 == 0 ? nullptr : &out.set;
        const int code = ExchangeCalcForStock(&r);
        ASSERT_TRUE(code == 0 || code == 1 || code == 100 || code == 101 || code == 103) << round << " " << code;
        ASSERT_TRUE(out.GuardsIntact()) << round;
        if (code == 0) {
            ASSERT_NE(nullptr, r.firstBar);
            // The count started at -1, so this also proves that a successful call wrote it.
            ASSERT_GE(out.counts[0], 0);
        }
    }
}

// Output sets of random room, missing pointers and counts: never a write past the room.
TEST(OutputLineCopy, RandomSetsNeverWritePastTheirRoom) {
    std::mt19937 random(85);
    std::vector<CalcValue> source(300);
    for (size_t i = 0; i < source.size(); ++i) source[i].value = static_cast<double>(i);
    for (int round = 0; round < 5000; ++round) {
        const int capacity = static_cast<int>(random() % 64) - 4;
        Outputs out(capacity > 0 ? capacity : 0);
        out.set.lines[0].capacity = capacity;
        // Gives -1 to 3, one step outside the valid indexes 0 to 2 on either side.
        const int line = static_cast<int>(random() % 5) - 1;
        // Gives -8 to 71, well below the 300 source elements, so the source is long enough for any
        // count drawn.
        const int32_t n = static_cast<int32_t>(random() % 80) - 8;
        // Clears only the pointer in the set. The arrays stay in Outputs, so the guards can still
        // be checked afterwards.
        if (random() % 7 == 0) out.set.lines[random() % 3].count = nullptr;
        if (random() % 7 == 0) out.set.lines[random() % 3].elements = nullptr;
        const bool noSource = random() % 9 == 0;
        const int answer = CopyOutputLine(random() % 11 == 0 ? nullptr : &out.set, noSource ? nullptr : source.data(), n, line);
        ASSERT_TRUE(out.GuardsIntact()) << round;
        if (answer == 1) {
            ASSERT_GE(line, 0);
            EXPECT_EQ(n, out.counts[line]);
            for (int32_t i = 0; i < n; ++i) ASSERT_EQ(static_cast<double>(i), out.storage[line][static_cast<size_t>(i)].value);
        }
    }
}

}  // namespace
