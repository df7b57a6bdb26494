// The block report over blocks of demo stocks with a code map of the test's, and the
// user-defined block calculation's messages.
#include <gtest/gtest.h>
#include <map>
#include <random>
#include "shared/market/MarketTables.h"
#include "CalcTestSupport.h"
#include "chartlib/indicators/CalcColumns.h"
#include "chartlib/indicators/CalcWorkers.h"
#include "formula/engine/BlockColumn.h"
#include "formula/engine/BlockMembers.h"
#include "formula/engine/CalcBlockList.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/FormulaOpCodes.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/UnionCondition.h"
#include "formula/engine/UnionGroup.h"
#include "formula/engine/UnionItem.h"

namespace {

// Checks the block report and the user-defined block calculation through the messages they send to
// a CalcWindow. TestBlocks supplies blocks and member quotes, and the routines below stand in for
// real column formulas, with SumRoutine noting what it received in g_seen. A run places its
// request and window in the shared calculation state, starts the calculation and waits until it is
// idle; both must outlive the run and are cleared afterwards. The random test at the end calls the
// report directly on its own thread. Keys are compared over all their bytes, so one code in two
// markets gives two entries.
struct KeyOrder {
    bool operator()(const StockKey& a, const StockKey& b) const { return std::memcmp(&a, &b, sizeof a) < 0; }
};

// One object plays both parts, so a request points to it twice, as blocks and as blockQuotes.
// Membership and quotes are kept apart: a key listed in a block counts as a valid member only if
// quotes has it too.
class TestBlocks : public CalcBlockList, public CalcMemberMap {
public:
    struct Block {
        // When false, GetBlock fails for this block although GetBlockCount still counts it.
        bool present = true;
        std::vector<StockKey> keys;
    };
    std::vector<Block> blocks;
    std::map<StockKey, BlockMemberQuote, KeyOrder> quotes;

    int GetBlockCount() const override { return static_cast<int>(blocks.size()); }
    // The code follows the position, so index 3 is BK03 even when an earlier block is missing. On
    // failure neither output is touched.
    bool GetBlock(int index, CString& code, std::vector<StockKey>& members) const override {
        if (!blocks[static_cast<size_t>(index)].present) return false;
        code.Format("BK%02d", index);
        members = blocks[static_cast<size_t>(index)].keys;
        return true;
    }
    // An unknown key leaves quote as it was, so a caller has to go by the answer.
    bool FindMember(const StockKey& key, BlockMemberQuote& quote) const override {
        const auto found = quotes.find(key);
        if (found == quotes.end()) return false;
        quote = found->second;
        return true;
    }
    // Fields other than key and price are zero. A second call for the same stock replaces its
    // price.
    void AddQuote(const StockEntry* stock, int32_t latest) {
        BlockMemberQuote q{};
        q.key = stock->key;
        q.latestPrice = latest;
        quotes[stock->key] = q;
    }
};

// What each routine saw: member count, argument count and the last member's price sum.
struct Seen {
    // Stays -1 when the last argument is no member list, which keeps that case apart from an empty
    // list with 0 members.
    int members = -1;
    int arguments = 0;
    double firstArgument = 0;
};
std::vector<Seen> g_seen;
int32_t g_leaderIndex = 0;

// The member list arrives as the last argument, behind the column's own ones. Null or empty
// arguments give a null list.
const BlockMemberList* MembersOf(FormulaArgs* args) {
    return args != nullptr && args->GetCount() > 0 ? BlockMembersOf(args->GetAt(args->GetCount() - 1)) : nullptr;
}

CalcValue SumRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    *status = -10000;
    // Records its call before it can return early, so g_seen also shows calls that yield no value.
    // The own argument is evaluated only if something stands before the member list. With prices
    // 1000 and 3000 the answer is 4000; without valid members it is kInvalidValue.
    const BlockMemberList* list = MembersOf(args);
    Seen seen;
    seen.arguments = args->GetCount();
    seen.members = list != nullptr ? list->count : -1;
    if (args->GetCount() > 1) seen.firstArgument = formula->Evaluate(args->GetAt(0), series);
    g_seen.push_back(seen);
    if (list == nullptr || list->count == 0) return CalcValue(kInvalidValue);
    double sum = 0;
    for (int i = 0; i < list->count; ++i) sum += list->members[i].latestPrice;
    return CalcValue(sum);
}
// Unlike the other two routines it sets the status to 0. The report then takes the answer as an
// index into the valid members and stores that member's name as text.
CalcValue LeaderRoutine(CExpression*, FormulaArgs*, FormulaSeries*, int* status) {
    *status = 0;
    return CalcValue(static_cast<double>(g_leaderIndex));
}
// Has the same status as SumRoutine, so the invalid value alone decides that the column stays
// empty.
CalcValue InvalidRoutine(CExpression*, FormulaArgs*, FormulaSeries*, int* status) {
    *status = -10000;
    return CalcValue(kInvalidValue);
}

// The request, the columns, the routines and the blocks are members reached through raw pointers
// during the run, so TearDown waits for the end of the calculation before they go.
class BlockReportRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(DemoEnvironment::Get().Ready());
        g_seen.clear();
        g_leaderIndex = 1;
        const char* names[] = {"合计", "领涨", "无效"};
        // Runs parallel to names: id 20001 is the sum, 20002 the leader and 20003 the invalid
        // column.
        CFunExpresion* routines[] = {&sum, &leader, &invalid};
        for (int i = 0; i < 3; ++i) {
            auto& c = column[i];
            c.id = 20001 + i;
            c.name = names[i];
            c.routine = routines[i];
            list.Add(&c);
        }
        // Only the sum column has an argument of its own. The constant 7 must come back as
        // firstArgument, which shows that it still precedes the member list.
        argument.operation = kOpConstant;
        argument.number = 7;
        column[0].arguments = new CPtrArray;
        column[0].arguments->Add(&argument);
        columns.columns = &list;
        request.flags = kCalcBlockReport;
        request.columns = &columns;
        request.blocks = &blocks;
        request.blockQuotes = &blocks;
        request.endDate = 20261216;
    }
    void TearDown() override {
        EXPECT_TRUE(WaitForCalcIdle());
        GetCalcState().request = nullptr;
        GetCalcState().window = nullptr;
    }
    // Request and window must be in place before the start. After the wait the messages are
    // complete and can be read without further synchronisation.
    void Run(CalcWindow& window) {
        GetCalcState().request = &request;
        GetCalcState().window = window.Handle();
        ASSERT_EQ(1, StartFormulaCalc());
        ASSERT_TRUE(WaitForCalcIdle());
    }
    const StockEntry* Stock(size_t i) const { return DemoEnvironment::Get().Stocks()[i]; }

    CFunExpresion sum{65535, "BKSUM", 0, &SumRoutine};
    CFunExpresion leader{65535, "BKLEAD", 0, &LeaderRoutine};
    CFunExpresion invalid{65535, "BKNONE", 0, &InvalidRoutine};
    BlockColumn column[3];
    ExprNode argument;
    CPtrArray list;
    CalcColumnRequest columns;
    TestBlocks blocks;
    CalcRequest request;
};

TEST_F(BlockReportRun, WithoutColumnRequestItEndsIllegallyAndStillSendsTheEnd) {
    request.columns = nullptr;
    RunLogWatch log;
    CalcWindow window;
    Run(window);
    // A single message means that neither the column announcement (30) nor a block result (4) was
    // sent before the end.
    ASSERT_EQ(1u, window.messages.size());
    EXPECT_EQ(5u, window.messages[0].code);
    EXPECT_EQ(1, log.Count("非法终止"));
    EXPECT_EQ(1, log.Count("开始计算"));
}

TEST_F(BlockReportRun, EachBlockOverItsValidMembers) {
    TestBlocks::Block first, missing, empty, second;
    first.keys = {Stock(0)->key, Stock(1)->key, Stock(2)->key};
    missing.present = false;
    second.keys = {Stock(3)->key, Stock(4)->key};
    blocks.blocks = {first, missing, empty, second};
    blocks.AddQuote(Stock(0), 1000);
    blocks.AddQuote(Stock(2), 3000);  // Stock(1) has no quote: not a valid member
    blocks.AddQuote(Stock(3), 500);
    blocks.AddQuote(Stock(4), 700);
    // The same code in another market is another security.
    StockKey other = Stock(1)->key;
    // Flipping bits of the type changes the market part and leaves the code alone. A lookup by
    // code alone would accept this quote for Stock(1) and give a sum of 103999 instead of 4000.
    other.type = static_cast<MarketType>(other.type ^ 0x0300);
    BlockMemberQuote wrong{};
    wrong.key = other;
    wrong.latestPrice = 99999;
    blocks.quotes[other] = wrong;
    RunLogWatch log;
    CalcWindow window;
    Run(window);

    ASSERT_GE(window.messages.size(), 4u);
    EXPECT_EQ(30u, window.messages[0].code);
    // Both ids are inclusive: the three columns run from 20001 to 20003.
    EXPECT_EQ(20001, window.messages[0].firstId);
    EXPECT_EQ(20003, window.messages[0].endId);
    std::vector<SeenMessage> results;
    for (const SeenMessage& m : window.messages)
        if (m.code == 4) results.push_back(m);
    ASSERT_EQ(2u, results.size());
    EXPECT_EQ(5u, window.messages.back().code);
    EXPECT_EQ(3, log.Count("不合法数据")) << "the member without a quote, the missing and the empty block";

    EXPECT_EQ(0, results[0].index);
    // The count covers all four blocks of the list, including the missing and the empty one, which
    // send no result themselves.
    EXPECT_EQ(4, results[0].count);
    EXPECT_EQ(4000, results[0].tableValues[0].at(20001)) << "the stock without a quote is left out";
    // The index applies after members without a quote are dropped: the valid ones are Stock(0) and
    // Stock(2), so index 1 names Stock(2), not Stock(1).
    EXPECT_EQ(CString(Stock(2)->name), results[0].tableTexts[0].at(20002)) << "the valid member at index 1";
    EXPECT_EQ(0u, results[0].tableValues[0].count(20003)) << "an invalid answer leaves the column empty";
    EXPECT_EQ(0u, results[0].tableTexts[0].count(20003));

    // The result carries the position in the block list, so the second result has index 3, not 1.
    EXPECT_EQ(3, results[1].index);
    EXPECT_EQ(1200, results[1].tableValues[0].at(20001));
    EXPECT_EQ(CString(Stock(4)->name), results[1].tableTexts[0].at(20002));

    // One entry per reported block: the sum routine is not called for the missing or the empty
    // block.
    ASSERT_EQ(2u, g_seen.size());
    for (const Seen& s : g_seen) {
        // If the member list were appended to the column's own array, the second block would see
        // three arguments. The size check at the end guards the same rule.
        EXPECT_EQ(2, s.arguments) << "the column's own argument and the member list, for every block";
        EXPECT_EQ(7, s.firstArgument);
    }
    EXPECT_EQ(2, g_seen[0].members);
    EXPECT_EQ(1, column[0].arguments->GetSize()) << "the request's column keeps its arguments";
}

TEST_F(BlockReportRun, IndexOutsideTheValidMembersNamesNothing) {
    TestBlocks::Block only;
    only.keys = {Stock(0)->key};
    blocks.blocks = {only};
    blocks.AddQuote(Stock(0), 1000);
    // With one valid member only index 0 names somebody. The values try the first index past the
    // end, a negative one and a distant one.
    for (const int32_t index : {1, -1, 1000}) {
        SCOPED_TRACE(index);
        g_leaderIndex = index;
        CalcWindow window;
        Run(window);
        // The messages are 30, 4 and 5: the block is still reported, just without a name in the
        // leader column.
        ASSERT_EQ(3u, window.messages.size());
        EXPECT_EQ(0u, window.messages[1].tableTexts[0].count(20002));
    }
}

TEST(BlockColumnEvaluation, MissingPiecesAnswerMinusOne) {
    ColumnTable table;
    std::vector<BlockMemberQuote> members;
    BlockColumn bare;
    EXPECT_EQ(-1, EvaluateBlockColumn(&bare, &table, &members)) << "no routine";
    CFunExpresion sum(65535, "BKSUM", 0, &SumRoutine);
    bare.routine = &sum;
    EXPECT_EQ(-1, EvaluateBlockColumn(&bare, nullptr, &members));
    EXPECT_EQ(-1, EvaluateBlockColumn(&bare, &table, nullptr));
    EXPECT_EQ(-1, EvaluateStockColumn(&bare, nullptr, 0));
    // An empty member list is not a missing one: the routine runs and the call succeeds, but its
    // invalid answer puts nothing into the table.
    EXPECT_EQ(1, EvaluateBlockColumn(&bare, &table, &members));
    EXPECT_TRUE(table.Values().empty());
}

// The user-defined block calculation: one message 15 per stock, then the end mark.
class UserBlockRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(DemoEnvironment::Get().Ready());
        ASSERT_NE(nullptr, book.Add("UB1", 1, "A:C;"));
        auto* group = new UnionGroup;
        group->m_allFlag = 1;  // every item must hold
        // Two items of the same formula give two values per stock, to which the calculation adds a
        // third.
        for (int i = 0; i < 2; ++i) {
            auto* item = new UnionItem;
            item->m_formulaName = "UB1";
            item->m_formulaKind = 1;
            item->m_period = 6;
            group->AddItem(item);
        }
        condition.AddGroup(group);
        request.flags = kCalcUserBlock;
        request.combined = &condition;
        request.endDate = DemoEnvironment::Get().EndDate();
        // The range belongs to the shared calculation state, not to the request, so TearDown has
        // to empty it or the next calculation would start with these three stocks.
        for (size_t i = 0; i < 3; ++i) GetCalcState().range.Add(DemoEnvironment::Get().Stocks()[i]);
    }
    void TearDown() override {
        EXPECT_TRUE(WaitForCalcIdle());
        GetCalcState().request = nullptr;
        GetCalcState().window = nullptr;
        GetCalcState().range.RemoveAll();
    }
    FormulaBook book;
    UnionCondition condition;
    CalcRequest request;
};

TEST_F(UserBlockRun, EndsWithCountPlusTwoUnlessStopped) {
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop);
        CalcWindow window;
        if (stop)
            window.onMessage = [](const SeenMessage& m) {
                // The stop is stored while the first stock's message is handled, so no second
                // stock may follow.
                if (m.code == 15 && m.index == 0) GetCalcState().state.store(kCalcStopRequested);
            };
        GetCalcState().request = &request;
        GetCalcState().window = window.Handle();
        ASSERT_EQ(1, StartFormulaCalc());
        ASSERT_TRUE(WaitForCalcIdle());
        EXPECT_EQ(0, window.Count(5)) << "no message 5";
        if (stop) {
            // A stopped run sends no end mark, so its single message is that of stock 0.
            ASSERT_EQ(1u, window.messages.size());
            EXPECT_EQ(0, window.messages[0].index);
            continue;
        }
        ASSERT_EQ(4u, window.messages.size());
        for (int i = 0; i < 3; ++i) {
            const SeenMessage& m = window.messages[static_cast<size_t>(i)];
            EXPECT_EQ(15u, m.code);
            EXPECT_EQ(i, m.index);
            EXPECT_EQ(3u, m.values.size()) << "two items and the circulating shares";
        }
        EXPECT_EQ(15u, window.messages[3].code);
        // The end mark reuses code 15 with an index no stock can have: three stocks use 0 to 2,
        // and the mark is 3 + 2 = 5.
        EXPECT_EQ(5, window.messages[3].index);
    }
}

}  // namespace

namespace {

// Block report requests of random blocks, members, quotes, columns and answers, run on this
// thread: every usable block is reported once and a member's name comes only from a valid member.
TEST(BlockReportRandom, RandomRequestsReportEveryUsableBlock) {
    ASSERT_TRUE(DemoEnvironment::Get().Ready());
    const auto& stocks = DemoEnvironment::Get().Stocks();
    // The fixed seed makes a failing round reproducible by its number.
    std::mt19937 random(109);
    CFunExpresion sum(65535, "BKSUM", 0, &SumRoutine), leader(65535, "BKLEAD", 0, &LeaderRoutine);
    CalcWindow window;
    for (int round = 0; round < 600; ++round) {
        TestBlocks blocks;
        int usable = 0;
        const int count = static_cast<int>(random() % 6);
        for (int b = 0; b < count; ++b) {
            TestBlocks::Block block;
            block.present = random() % 5 != 0;
            const int members = static_cast<int>(random() % 6);
            for (int m = 0; m < members; ++m) {
                StockKey key = stocks[random() % stocks.size()]->key;
                // A letter as the sixth character usually makes a key without a stock entry, so
                // members whose name cannot be looked up occur as well.
                if (random() % 4 == 0) key.code[5] = static_cast<char>('A' + random() % 26);
                block.keys.push_back(key);
                // About a third of the draws add no quote. The map is shared by all blocks of the
                // round, so such a key can still be valid through another draw of the same key.
                if (random() % 3 != 0) {
                    BlockMemberQuote q{};
                    q.key = key;
                    q.latestPrice = static_cast<int32_t>(random() % 5000);
                    blocks.quotes[key] = q;
                }
            }
            // A block counts as usable once it is present and has a key, even if none of its
            // members has a quote.
            usable += block.present && !block.keys.empty();
            blocks.blocks.push_back(block);
        }
        BlockColumn columns[3];
        CPtrArray list;
        for (int c = 0; c < 3; ++c) {
            columns[c].id = 100 + c;
            columns[c].routine = random() % 4 == 0 ? nullptr : (c == 1 ? &leader : &sum);
            list.Add(&columns[c]);
        }
        CalcColumnRequest columnRequest;
        columnRequest.columns = random() % 8 == 0 ? nullptr : &list;
        // Gives -3 to 8, while a block has at most five members, so indexes fall before, inside
        // and after the valid range.
        g_leaderIndex = static_cast<int32_t>(random() % 12) - 3;
        CalcRequest request;
        request.flags = kCalcBlockReport;
        request.columns = &columnRequest;
        request.blocks = random() % 10 == 0 ? nullptr : &blocks;
        request.blockQuotes = random() % 10 == 0 ? nullptr : &blocks;
        window.messages.clear();
        g_seen.clear();
        GetCalcState().request = &request;
        GetCalcState().window = window.Handle();
        // Called directly, so the calculation is over when it returns and no wait is needed.
        BlockReportCalc(nullptr);
        ASSERT_EQ(kCalcIdle, GetCalcState().state.load());
        // Without columns, blocks or quotes no block may be reported, but message 5 must still
        // come last.
        const bool runs = columnRequest.columns != nullptr && request.blocks != nullptr && request.blockQuotes != nullptr;
        ASSERT_EQ(runs ? usable : 0, window.Count(4)) << round;
        ASSERT_EQ(5u, window.messages.back().code);
        for (const SeenMessage& m : window.messages) {
            if (m.code != 4) continue;
            const auto& texts = m.tableTexts[0];
            // Id 101 is the leader column. It has no text when its routine is null or the index
            // names no valid member.
            const auto found = texts.find(101);
            if (found == texts.end() || found->second.IsEmpty()) continue;
            // The named member is one of the block's members with a quote.
            bool valid = false;
            for (const StockKey& key : blocks.blocks[static_cast<size_t>(m.index)].keys) {
                const StockEntry* stock = FindStock(&key, true);
                // The name may fill all 16 bytes without a terminator, so its length is bounded. A
                // key without a stock entry is compared by its code instead.
                const CString name = stock != nullptr ? CString(stock->name, static_cast<int>(strnlen(stock->name, 16)))
                                                      : key.GetCode();
                valid |= blocks.quotes.count(key) != 0 && (name == found->second || key.GetCode() == found->second);
            }
            ASSERT_TRUE(valid) << round;
        }
    }
    // No fixture cleans up here, and both pointers refer to locals that end with the rounds or the
    // test.
    GetCalcState().request = nullptr;
    GetCalcState().window = nullptr;
}

}  // namespace
