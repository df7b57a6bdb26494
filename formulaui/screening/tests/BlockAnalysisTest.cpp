// 板块分析: the aggregation of a category's per-stock values by block, the code map by whole
// StockKey, blockanalyse.def and the export bytes, the dialog's road through the main
// program's services, and the distribution chart's classes, captions and pixels.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "formula/engine/BlockGroup.h"
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/OpenExpressRequest.h"
#include "formulaui/screening/BlockAnalysisFiles.h"
#include "formulaui/screening/BlockAnalysisTable.h"
#include "formulaui/screening/BlockChartHistogram.h"
#include "formulaui/screening/BlockCodeMap.h"
#include "formulaui/screening/DlgBlockAnalysis.h"
#include "formulaui/screening/DlgBlockAnalysisChart.h"
#include "formulaui/screening/DlgBlockAnalysisItem.h"
#include "formulaui/screening/ScreeningTools.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "ScreeningFixture.h"

using screening_test::ListColumn;
using screening_test::MainAnswers;
using screening_test::MessageBoxAnswer;
using screening_test::SentToMain;

namespace {

// Stocks, blocks and their per-stock values as the main program files them.
class Universe {
public:
    // Returns a pointer that stays valid while the Universe lives: each entry has its own heap
    // allocation, so a growing stocks_ moves only the owning pointers. A stock made here belongs
    // to no group until Add files it, which is how the tests get stocks the code map cannot find.
    StockEntry* Stock(uint16_t type, const char* code, const char* name) {
        auto stock = std::make_unique<StockEntry>();
        stock->key.Clear();
        stock->key.type = type;
        stock->key.SetCode(code);
        strncpy(stock->name, name, sizeof stock->name - 1);
        stocks_.push_back(std::move(stock));
        return stocks_.back().get();
    }
    // A stock of the universe with its capital and item values (none: not computed).
    void Add(BlockGroup& group, StockEntry* stock, double weight, std::vector<double> values) {
        // Stocks, weights and values are parallel by index, so all three grow together, even for a
        // stock without computed values. The group only borrows the pointer.
        group.stocks.Add(stock);
        group.weights.push_back(weight);
        group.values.push_back(std::move(values));
    }

private:
    std::vector<std::unique_ptr<StockEntry>> stocks_;
};

// The fixed columns, name and count, come first, so item i sits at column i + 2. The item's name
// doubles as its formula, and format and width keep the defaults of BlockAnalysisColumn.
std::vector<BlockAnalysisColumn> ItemColumns(std::initializer_list<std::pair<const char*, int>> items) {
    std::vector<BlockAnalysisColumn> columns = FixedBlockAnalysisColumns();
    for (const auto& [name, method] : items) {
        BlockAnalysisColumn c;
        c.name = name;
        c.formula = name;
        c.method = method;
        columns.push_back(c);
    }
    return columns;
}

// Three blocks over stocks of two markets sharing the code 600000, capitals including 0.
struct FixtureGroup {
    // Declared before group and so destroyed after it, since the group points at stocks the
    // universe owns.
    Universe universe;
    BlockGroup group;
    FixtureGroup() {
        StockEntry* a = universe.Stock(0x1101, "600000", "沪甲");
        StockEntry* b = universe.Stock(0x1201, "600000", "深甲");
        StockEntry* c = universe.Stock(0x1101, "600001", "沪乙");
        // Never passed to universe.Add, so the code map does not know it although a block lists
        // it.
        StockEntry* outside = universe.Stock(0x1101, "600002", "沪外");
        universe.Add(group, a, 100, {10, 1, 5});
        universe.Add(group, b, 0, {20, 2, 6});
        universe.Add(group, c, 300, {30, 3, 7});
        group.name = "行业";
        BlockGroupBlock* first = group.AddBlock("甲板块");
        first->stocks.Add(a);
        first->stocks.Add(b);
        first->stocks.Add(c);
        group.AddBlock("乙板块")->stocks.Add(outside);
        group.AddBlock("丙板块");
        group.AddBlock("丁板块")->stocks.Add(b);
    }
};

TEST(BlockAnalysisTable, AggregatesByMethodOverStocksFoundByTheirWholeKey) {
    FixtureGroup f;
    BlockCodeMap codes;
    codes.Build(f.group);
    // Stocks 0 and 1 share the code 600000 and differ only in type, 0x1101 against 0x1201. A map
    // keyed by the code alone could not tell them apart and would mix their values.
    EXPECT_EQ(codes.Find(f.group.Stock(1)->key), 1) << "the Shenzhen 600000 is its own stock";
    const auto columns = ItemColumns({{"均", kMethodMean}, {"权", kMethodWeightedMean}, {"和", kMethodSum}});
    BlockAnalysisTable table;
    // The column count includes the two fixed ones: five here for three items.
    table.Load(f.group, static_cast<int>(columns.size()));
    std::vector<int> progress;
    AggregateBlockTable(f.group, codes, columns, table, [&](int b) { progress.push_back(b); });
    // The state is the number of columns whose contents may be shown: 2 when only name and count
    // are valid, and here 2 + 3 items = 5.
    EXPECT_EQ(table.state, 5);
    // The callback gets each block's index once and in order, including the block without stocks.
    EXPECT_EQ(progress, (std::vector<int>{0, 1, 2, 3}));
    // A row's values leave out the name column: values[0] is the stock count and values[i + 1]
    // belongs to item i.
    const struct {
        const char* block;
        std::vector<double> values;
    } expected[] = {
        {"甲板块", {3, 20, 2.5, 18}},  // (10+20+30)/3; (1·100+2·0+3·300)/400; 5+6+7
        {"乙板块", {1, 0, 0, 0}},      // none of its stocks in the map: 0, the count kept
        {"丙板块", {0, 0, 0, 0}},      // no stocks
        {"丁板块", {1, 20, 0, 6}},     // all capital 0: the weighted mean shows 0
    };
    ASSERT_EQ(table.rows.size(), 4u);
    for (size_t r = 0; r < 4; ++r) {
        SCOPED_TRACE(expected[r].block);
        EXPECT_EQ(std::string(table.rows[r].name), expected[r].block);
        // Exact comparison of doubles works because the expected results, such as 60/3 = 20 and
        // 1000/400 = 2.5, have exact binary forms.
        EXPECT_EQ(table.rows[r].values, expected[r].values);
    }
}

TEST(BlockAnalysisTable, CellTextsAndTheSortOrder) {
    // Format 0 cuts toward zero, so -12.7 gives -12 and not -13. Formats 1 and 2 print two and
    // three decimals and format 3 is scientific, except that zero prints as a plain 0. The unknown
    // format 9 prints two decimals but also shows zero as 0. The double nearest 1.005 lies
    // slightly below it, hence 1.00.
    const struct {
        double value;
        int format;
        const char* text;
    } cases[] = {{12.7, 0, "12"}, {-12.7, 0, "-12"}, {0, 0, "0"}, {1.005, 1, "1.00"}, {0, 1, "0.00"}, {2.5, 2, "2.500"},
                 {0, 2, "0.000"}, {123.45, 3, "1.234500e+02"}, {0, 3, "0"}, {0, 4, "0"}, {1, 9, "1.00"}, {0, 9, "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(std::string(FormatBlockValue(c.value, c.format)), c.text) << c.value << " in " << c.format;
    // Column 0 is the name, so column 1 compares values[0] (3 against 5) and column 2 compares
    // values[1], which is equal in both rows. A positive result puts a after b.
    BlockAnalysisRow a{"乙", {3, 1.5}}, b{"甲", {5, 1.5}};
    EXPECT_GT(CompareBlockRows(a, b, 1), 0) << "the larger count first";
    EXPECT_EQ(CompareBlockRows(a, b, 2), 0) << "equal values compare equal";
    // The expected sign is taken from std::string, which compares bytes as unsigned, so this check
    // holds in whatever encoding the literals are compiled.
    EXPECT_EQ(CompareBlockRows(a, b, 0) > 0, std::string("乙") > std::string("甲")) << "names ascending by bytes";
}

TEST(BlockAnalysisFiles, DefinitionsComeBackWholeAndTheExampleReads) {
    // The blanks in the name and in the formula are deliberate: a reader that stopped at white
    // space would bring back only A and MA.
    auto columns = ItemColumns({{"A B", kMethodSum}});
    columns[2].formula = "MA 5";
    columns[2].format = 3;
    const std::string bytes = FormatBlockAnalysisDef(columns);
    // Each item takes three lines: the name in brackets, the formula after a semicolon, then
    // format and method. 3-2 is format 3 with kMethodSum. The two fixed columns are not written.
    EXPECT_EQ(bytes, "[A B]\n;MA 5\n3-2\n");
    const auto back = ParseBlockAnalysisDef(bytes);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(std::string(back[0].name), "A B");
    EXPECT_EQ(std::string(back[0].formula), "MA 5");
    EXPECT_EQ(back[0].format, 3);
    EXPECT_EQ(back[0].method, kMethodSum);
    // The width is not in the file, so a parsed item gets this default.
    EXPECT_EQ(back[0].width, 70);

    // The same layout with CRLF line ends: the carriage return must not end up in the name or the
    // formula.
    const auto example = ParseBlockAnalysisDef("[A]\r\n;MA\r\n1-2\r\n");
    ASSERT_EQ(example.size(), 1u);
    EXPECT_EQ(std::string(example[0].name), "A");
    EXPECT_EQ(std::string(example[0].formula), "MA");
    EXPECT_EQ(example[0].format, 1) << "123.45";
    EXPECT_EQ(example[0].method, kMethodSum) << "全部累加";
    EXPECT_TRUE(ParseBlockAnalysisDef(";orphan\n1-1\nnoise\n").empty()) << "nothing before an item";
    EXPECT_EQ(FormatBlockAnalysisDef(FixedBlockAnalysisColumns()), "") << "no items: an empty file";
}

TEST(BlockAnalysisFiles, ExportBytesByNameLength) {
    auto columns = ItemColumns({{"均", kMethodMean}});
    BlockAnalysisTable table;
    // Two fixed columns plus one item: the item's results count as computed.
    table.state = 3;
    // The two names straddle a tab stop of eight. Seven bytes need two tabs to reach column 16 and
    // eight bytes need one, so the next column lines up in both rows. The counts 4 and 12 are both
    // short and take two tabs.
    table.rows = {{"1234567", {4, 1.5}}, {"12345678", {12, 2.25}}};
    EXPECT_EQ(FormatBlockAnalysisExport(columns, table),
              "板块名\t\t股票数\t\t均\t\t\r\n"
              "1234567\t\t4\t\t1.50\t\t\r\n"
              "12345678\t12\t\t2.25\t\t\r\n");
    // The rows still hold 1.5 and 2.25, but state 2 covers only name and count. The header goes on
    // naming the item while each row ends after its count.
    table.state = 2;
    EXPECT_EQ(FormatBlockAnalysisExport(columns, table),
              "板块名\t\t股票数\t\t均\t\t\r\n1234567\t\t4\t\t\r\n12345678\t12\t\t\r\n")
        << "results not computed are not written";
}

TEST(BlockAnalysisFiles, RandomDefinitionFilesParseToAFixedPoint) {
    // The fixed seed makes every run produce the same files, so a round number printed by a
    // failure can be replayed. The raw generator with a modulo is used because the output of the
    // standard distributions differs between libraries.
    std::mt19937 random(149);
    // Weighted toward the characters that carry meaning in the format, so that well-formed items
    // turn up among the noise. The Chinese character is picked byte by byte, so halves of it occur
    // too.
    const std::string alphabet = "[];-0123456789 \t\r\nAB甲";
    for (int round = 0; round < 4000; ++round) {
        std::string bytes;
        const int n = static_cast<int>(random() % 200);
        // About a quarter of the bytes are drawn from the full range of 256, including zero and
        // bytes that are invalid in text.
        for (int i = 0; i < n; ++i)
            bytes += random() % 4 == 0 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
        // The first parse may drop or normalise much of the noise, so the bytes themselves are not
        // compared. What must hold is that the items it accepted survive being written and read
        // again unchanged.
        const auto items = ParseBlockAnalysisDef(bytes);
        // The writer skips the fixed columns, so they have to stand in front; otherwise the first
        // two parsed items would be at risk of being taken for them.
        auto columns = FixedBlockAnalysisColumns();
        columns.insert(columns.end(), items.begin(), items.end());
        const auto again = ParseBlockAnalysisDef(FormatBlockAnalysisDef(columns));
        ASSERT_EQ(again.size(), items.size()) << round;
        for (size_t i = 0; i < items.size(); ++i) {
            ASSERT_EQ(again[i].name, items[i].name) << round;
            ASSERT_EQ(again[i].formula, items[i].formula) << round;
            ASSERT_EQ(again[i].format, items[i].format) << round;
            ASSERT_EQ(again[i].method, items[i].method) << round;
        }
    }
}

// The chart's model: the classes, the scale maxima and the value axis's divisor.
TEST(BlockChartHistogram, DivisorCaptionsAndWhatIsCounted) {
    // In each case the high value divided by the expected divisor falls between 10 and 100, for
    // example 54321 / 1000 = 54.3 and 123456 / 1e4 = 12.3, which keeps the axis labels short.
    const struct {
        double low, high;
        const char* caption;
        double divisor;
    } cases[] = {{0, 54321, "X1千", 1000}, {-50, 98, "X1", 1}, {0, 5e9, "X1亿", 1e8}, {0, 123456, "X1万", 1e4},
                 {0, 2e7, "X1百万", 1e6}, {0, 5000, "X1百", 100}, {0, 500, "X10", 10}};
    for (const auto& c : cases) {
        Universe universe;
        BlockGroup group;
        universe.Add(group, universe.Stock(0x1101, "600000", "甲"), 1, {c.low});
        universe.Add(group, universe.Stock(0x1101, "600001", "乙"), 1, {c.high});
        // The block holds only the stock with the low value, yet the caption follows the high one:
        // the range is taken over the whole category, not over the block.
        group.AddBlock("块")->stocks.Add(group.stocks[0]);
        BlockCodeMap codes;
        codes.Build(group);
        BlockChartHistogram histogram;
        histogram.Build(group, codes, 0, 0);
        EXPECT_EQ(std::string(histogram.DivisorCaption()), c.caption) << c.high;
        EXPECT_EQ(histogram.Divisor(), c.divisor) << c.high;
    }
    Universe universe;
    BlockGroup group;
    // Same code as the first stock but another market, and not added to the group, so looking it
    // up by its whole key finds nothing.
    StockEntry* outside = universe.Stock(0x1201, "600000", "外");
    universe.Add(group, universe.Stock(0x1101, "600000", "甲"), 1, {1});
    // No values at all, which is different from a value of 0: the category's counts leave the
    // stock out, while the block's list still shows it.
    universe.Add(group, universe.Stock(0x1101, "600001", "乙"), 1, {});
    universe.Add(group, universe.Stock(0x1101, "600002", "丙"), 1, {99});
    BlockGroupBlock* block = group.AddBlock("块");
    for (int k = 0; k < 3; ++k) block->stocks.Add(group.stocks[k]);
    block->stocks.Add(outside);
    BlockCodeMap codes;
    codes.Build(group);
    BlockChartHistogram histogram;
    histogram.Build(group, codes, 0, 0);
    ASSERT_EQ(histogram.Lines().size(), 3u) << "the stock of the other market is not listed";
    EXPECT_EQ(std::string(histogram.Lines()[1].text), "乙 (0.000)") << "a stock without values lists 0";
    // Summing over all 100 classes checks how many stocks were counted without depending on which
    // class each one falls into.
    int blockTotal = 0, categoryTotal = 0;
    for (int j = 0; j < 100; ++j) {
        blockTotal += histogram.BlockCounts()[static_cast<size_t>(j)];
        categoryTotal += histogram.CategoryCounts()[static_cast<size_t>(j)];
    }
    EXPECT_EQ(categoryTotal, 2) << "only stocks with values";
    EXPECT_EQ(blockTotal, 2) << "乙's 0 lies below the range's bottom of 1";
    // Starts at zero everywhere, so the one class of 10 is the maximum. The scale of 12 leaves
    // room beyond the longest line.
    std::array<int, 100> counts{};
    counts[3] = 10;
    EXPECT_EQ(BlockChartHistogram::ScaleOf(counts), 12);
}

// The main program's side: the group set, and service 11 filing the fixture's values.
class BlockAnalysisDialog : public screening_test::ScreeningFixture {
protected:
    // The order matters. The definition file is deleted before the tool opens, because the dialog
    // reads its items from there and would inherit those of an earlier run. MainAnswers is set
    // before OpenTool, because opening already sends the register and load services.
    void SetUp() override {
        ScreeningFixture::SetUp();
        InstallScreeningTools();
        ::DeleteFileA(DefPath().c_str());
        auto* other = new BlockGroup;
        other->name = "概念";
        // Group 0 is filled here. Group 1 has only a name until the dialog asks for it, which lets
        // a test see whether and how often that request is made.
        set_.groups = {new BlockGroup, other};
        all_ = set_.groups[0];
        all_->name = "所有板块";
        StockEntry* a = universe_.Stock(0x1101, "600000", "沪甲");
        StockEntry* b = universe_.Stock(0x1201, "600000", "深甲");
        StockEntry* c = universe_.Stock(0x1101, "600001", "沪乙");
        // Only the blocks are filled at this point; the category has no stocks, weights or values
        // of its own. The dialog can thus list names and counts, while results have to wait for
        // service 11.
        BlockGroupBlock* first = all_->AddBlock("甲板块");
        first->stocks.Add(a);
        first->stocks.Add(b);
        all_->AddBlock("乙板块")->stocks.Add(c);
        all_->AddBlock("丙板块");
        MainAnswers() = [this, a, b, c](WPARAM code, LPARAM value) -> LRESULT {
            // The dialog passes its window handle when it registers. The load answers below send
            // to that handle, so registration has to come first.
            if (code == CDlgBlockAnalysis::kServiceRegister) dialog_ = reinterpret_cast<HWND>(value);
            // Value 0 asks for the whole set, which goes back as a pointer under code 0. Value 1
            // asks for the second category, which is filled in place and then announced by code 2
            // with its index.
            if (code == CDlgBlockAnalysis::kServiceLoad && value == 0)
                AfxSendInProcess(dialog_, g_msgCompileData, 0, reinterpret_cast<LPARAM>(&set_));
            if (code == CDlgBlockAnalysis::kServiceLoad && value == 1) {
                set_.groups[1]->AddBlock("军工");
                AfxSendInProcess(dialog_, g_msgCompileData, 2, 1);
            }
            if (code == CDlgBlockAnalysis::kServiceRun) {
                // Copied before Clear empties the category, so the record does not depend on what
                // Clear does to the formulas.
                formulasAsked_ = set_.groups[0]->itemFormulas != nullptr ? *set_.groups[0]->itemFormulas : std::vector<CString>{};
                // The category is rebuilt from nothing, with the same blocks in the same order as
                // in SetUp, now together with the values. Nothing announces completion here: the
                // tests send kComputed themselves and can look at the dialog in between.
                all_->Clear();
                all_->name = "所有板块";
                BlockGroupBlock* first = all_->AddBlock("甲板块");
                first->stocks.Add(a);
                first->stocks.Add(b);
                all_->AddBlock("乙板块")->stocks.Add(c);
                all_->AddBlock("丙板块");
                // Each stock gets two values, one per item, so a test can compute at most two
                // items. For the first block the mean of item 0 is (10 + 20) / 2 = 15, and the
                // weighted mean of item 1 is (1·100 + 2·300) / 400 = 1.75.
                universe_.Add(*all_, a, 100, {10, 1});
                universe_.Add(*all_, b, 300, {20, 2});
                universe_.Add(*all_, c, 0, {7, 3});
                return 1;
            }
            return 0;
        };
        ASSERT_NE(OpenTool(), nullptr);
        ASSERT_NE(dialog_, nullptr);
        analysis_ = GetBlockAnalysis();
        ASSERT_NE(analysis_, nullptr);
    }
    void TearDown() override {
        // A test may have closed the window already, so the slot is asked instead of trusting
        // analysis_. The window goes before the file, because closing the dialog writes its items
        // there.
        if (GetBlockAnalysis() != nullptr) GetBlockAnalysis()->DestroyWindow();
        ::DeleteFileA(DefPath().c_str());
        ScreeningFixture::TearDown();
    }
    HWND OpenTool() {
        // Lives only for the duration of the call.
        OpenExpressRequest request(0xB00);
        return reinterpret_cast<HWND>(manager_->OpenFormulaTool(0, 0xB00, &request));
    }
    // The two parts are joined without a separator, so the folder path has to end in one.
    static std::string DefPath() { return std::string(GetFolderPath(kFolderSetting).GetString()) + kBlockAnalysisDefFile; }
    static BlockAnalysisColumn Item(const char* name, int method, int format = 1) {
        BlockAnalysisColumn c;
        c.name = name;
        // The leading F keeps formula and name different, so a mix-up of the two shows. The
        // temporary string lives until the end of the statement, long enough for the CString to
        // copy it.
        c.formula = std::string("F").append(name).c_str();
        c.method = method;
        c.format = format;
        return c;
    }
    // Counts since the log was last cleared. The message is compared as well as the code, because
    // the drag message is recorded in the same log with codes of its own.
    int Count(WPARAM code) const {
        int n = 0;
        for (const auto& sent : SentToMain()) n += sent.message == g_msgCompileData && sent.code == code;
        return n;
    }
    HWND List() { return analysis_->List().m_hWnd; }

    // Declared before set_, so the groups are destroyed while the stocks they point at still
    // exist.
    Universe universe_;
    BlockGroupSet set_;
    BlockGroup* all_ = nullptr;
    // Filled by the register service, not by the return value of OpenTool.
    HWND dialog_ = NULL;
    CDlgBlockAnalysis* analysis_ = nullptr;
    std::vector<CString> formulasAsked_;
};

TEST_F(BlockAnalysisDialog, ListsTheBlocksComputesSortsAndHidesResultsOnAColumnChange) {
    char caption[64] = {};
    ::GetWindowTextA(dialog_, caption, sizeof caption);
    EXPECT_EQ(std::string(caption), "板块分析 ");
    EXPECT_EQ(OpenTool(), dialog_) << "one window, shown again";
    EXPECT_EQ(::SendDlgItemMessageA(dialog_, CDlgBlockAnalysis::kTab, TCM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(ListColumn(List(), 0), (std::vector<std::string>{"甲板块", "乙板块", "丙板块"}));
    EXPECT_EQ(ListColumn(List(), 1), (std::vector<std::string>{"2", "1", "0"}));
    {
        MessageBoxAnswer answer(IDOK);
        // Without an item there is nothing to compute: the dialog asks for a column and does not
        // send the run service.
        analysis_->StartAnalysis();
        ASSERT_EQ(MessageBoxAnswer::Texts(), (std::vector<std::string>{"请增加项目(列)再开始计算!"}));
    }
    EXPECT_EQ(Count(CDlgBlockAnalysis::kServiceRun), 0);

    analysis_->AddColumn(Item("均", kMethodMean));
    analysis_->AddColumn(Item("权", kMethodWeightedMean, 2));
    EXPECT_EQ(analysis_->ItemFormulas(), (std::vector<CString>{"F均", "F权"}));
    analysis_->StartAnalysis();
    EXPECT_EQ(Count(CDlgBlockAnalysis::kServiceRun), 1);
    EXPECT_EQ(formulasAsked_, (std::vector<CString>{"F均", "F权"})) << "the category carries the item formulas";
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog_, CDlgBlockAnalysis::kStart))) << "disabled while it runs";
    // Drops the messages of opening and starting, so that only those sent while aggregating are
    // checked below.
    SentToMain().clear();
    AfxSendInProcess(dialog_, g_msgCompileData, CDlgBlockAnalysis::kComputed, 0);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog_, CDlgBlockAnalysis::kStart)));
    EXPECT_EQ(ListColumn(List(), 2), (std::vector<std::string>{"15.00", "7.00", "0.00"}));
    EXPECT_EQ(ListColumn(List(), 3), (std::vector<std::string>{"1.750", "0.000", "0.000"}))
        << "(1·100+2·300)/400; 乙's only stock has no capital: 0";
    std::vector<LPARAM> progress;
    for (const auto& sent : SentToMain())
        if (sent.code == CDlgBlockAnalysis::kServiceProgress || sent.code == CDlgBlockAnalysis::kServiceProgressWindow)
            progress.push_back(sent.value);
    // Block b of n reports 100 + b·100/n in whole numbers, so three blocks give 100, 133 and 166.
    // The closing 0 ends the progress display.
    EXPECT_EQ(progress, (std::vector<LPARAM>{100, 133, 166, 0}));

    // A header click built by hand and sent the way the list control would notify its parent;
    // iSubItem is the clicked column.
    NMLISTVIEW click{};
    click.hdr = {List(), CDlgBlockAnalysis::kList, LVN_COLUMNCLICK};
    click.iSubItem = 1;
    ::SendMessageA(dialog_, WM_NOTIFY, CDlgBlockAnalysis::kList, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(ListColumn(List(), 1), (std::vector<std::string>{"2", "1", "0"})) << "股票数: largest first";
    click.iSubItem = 0;
    ::SendMessageA(dialog_, WM_NOTIFY, CDlgBlockAnalysis::kList, reinterpret_cast<LPARAM>(&click));
    // The order is that of the GBK bytes: 丙 is B1 FB, 甲 is BC D7 and 乙 is D2 D2. In UTF-8, 乙 would
    // come before 甲, so this expectation depends on the encoding of the literals.
    EXPECT_EQ(ListColumn(List(), 0), (std::vector<std::string>{"丙板块", "甲板块", "乙板块"})) << "names ascending";
    click.iSubItem = 2;
    ::SendMessageA(dialog_, WM_NOTIFY, CDlgBlockAnalysis::kList, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(ListColumn(List(), 0), (std::vector<std::string>{"甲板块", "乙板块", "丙板块"})) << "values descending";

    // A block name goes to the main program as text.
    SentToMain().clear();
    analysis_->OpenCell(0, 0);
    ASSERT_EQ(SentToMain().size(), 1u);
    EXPECT_EQ(SentToMain()[0].message, g_msgCompileDragData);
    EXPECT_EQ(SentToMain()[0].code, g_msgCompileDragData - 102);
    EXPECT_EQ(std::string(reinterpret_cast<const DragStockInfo*>(SentToMain()[0].value)->text), "甲板块");

    analysis_->AddColumn(Item("和", kMethodSum));
    // A new item invalidates the results of all items, not just its own: the state falls back to
    // the two fixed columns, and 均 goes blank although its values had been computed.
    EXPECT_EQ(analysis_->Table(0)->state, 2);
    EXPECT_EQ(ListColumn(List(), 2), (std::vector<std::string>{"", "", ""})) << "hidden until 开始分析";

    // The header's column, then 删除本列 after its question.
    AfxSendInProcess(dialog_, g_msgCompileData, CDlgBlockAnalysis::kHeaderColumn, 3);
    {
        MessageBoxAnswer answer(IDYES);
        ::SendMessageA(dialog_, WM_COMMAND, CDlgBlockAnalysis::kMenuDeleteColumn, 0);
        // The number in the question counts from zero with the name as column 0, so 权 is column 3
        // after name, count and 均.
        ASSERT_EQ(MessageBoxAnswer::Texts(), (std::vector<std::string>{"确实要删除第3列:\"权\"吗？"}));
    }
    // Five columns become four, and 和 moves from index 4 into the gap at 3.
    ASSERT_EQ(analysis_->Columns().size(), 4u);
    EXPECT_EQ(std::string(analysis_->Columns()[3].name), "和");
}

TEST_F(BlockAnalysisDialog, AnotherCategoryIsAskedForOnceAndTheItemsSurviveTheClose) {
    analysis_->AddColumn(Item("A B", kMethodSum, 3));
    analysis_->SelectCategory(1);
    analysis_->SelectCategory(0);
    analysis_->SelectCategory(1);
    EXPECT_EQ(Count(CDlgBlockAnalysis::kServiceLoad), 2) << "the group set, then 概念 once";
    // The answer to the load service appends 军工 each time it is asked, so a repeated request would
    // show up here as a second row.
    EXPECT_EQ(ListColumn(List(), 0), (std::vector<std::string>{"军工"}));
    SentToMain().clear();
    ::SendMessageA(dialog_, WM_COMMAND, CDlgBlockAnalysis::kClose, 0);
    EXPECT_EQ(GetBlockAnalysis(), nullptr) << "the window is gone and the slot cleared";
    EXPECT_EQ(Count(CDlgBlockAnalysis::kServiceEnd), 2) << "at WM_DESTROY and after the window is gone";
    // Binary mode keeps the line ends as they were written; text mode would hide a CRLF.
    std::ifstream in(DefPath(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "[A B]\n;FA B\n3-2\n");
    in.close();

    // The next start reads them back whole.
    SentToMain().clear();
    ASSERT_NE(OpenTool(), nullptr);
    // This is a new dialog. analysis_ still points at the one that was closed, so the rest of the
    // test goes through GetBlockAnalysis.
    ASSERT_NE(GetBlockAnalysis(), nullptr);
    ASSERT_EQ(GetBlockAnalysis()->Columns().size(), 3u);
    EXPECT_EQ(std::string(GetBlockAnalysis()->Columns()[2].name), "A B");
    EXPECT_EQ(std::string(GetBlockAnalysis()->Columns()[2].formula), "FA B");
}

TEST_F(BlockAnalysisDialog, TheExportIsWrittenAsideAndAFailureSaysSo) {
    analysis_->AddColumn(Item("均", kMethodMean));
    analysis_->StartAnalysis();
    // Without this message the item would still count as not computed and the export would stop
    // after the stock counts.
    AfxSendInProcess(dialog_, g_msgCompileData, CDlgBlockAnalysis::kComputed, 0);
    const std::string path = std::string(GetFolderPath(kFolderSetting).GetString()) + "BlockAnalyseResult.Bak";
    ASSERT_TRUE(analysis_->SaveResult(path.c_str()));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closed before the deletion below, which Windows refuses while the stream holds the file
    // open.
    in.close();
    // Each block name is six bytes in GBK, below the limit of eight, and so takes two tabs. The
    // empty block is exported too, with 0 and 0.00.
    EXPECT_EQ(bytes, "板块名\t\t股票数\t\t均\t\t\r\n甲板块\t\t2\t\t15.00\t\t\r\n乙板块\t\t1\t\t7.00\t\t\r\n丙板块\t\t0\t\t0.00\t\t\r\n");
    ::DeleteFileA(path.c_str());
    MessageBoxAnswer answer(IDOK);
    // The folder does not exist, so the file cannot be created. The caller gets false and the user
    // exactly one message.
    EXPECT_FALSE(analysis_->SaveResult((std::string(GetFolderPath(kFolderSetting).GetString()) + "no such folder\\x.Bak").c_str()));
    EXPECT_EQ(MessageBoxAnswer::Texts().size(), 1u) << "a failed save shows a message";
}

TEST_F(BlockAnalysisDialog, TheItemDialogWantsANameAndAFormula) {
    // Starts with format 1, method 0, an empty name and a formula, so the name is the only thing
    // that keeps OK disabled. The object lives on the stack, so its window has to be destroyed
    // before the test returns.
    CDlgBlockAnalysisItem item(analysis_, manager_, 1, 0, "", "MA", "修改均项目");
    ASSERT_TRUE(item.Create(CDlgBlockAnalysisItem::kTemplate, analysis_));
    const HWND window = item.m_hWnd;
    char caption[64] = {};
    ::GetWindowTextA(window, caption, sizeof caption);
    EXPECT_EQ(std::string(caption), "修改均项目");
    EXPECT_EQ(::SendDlgItemMessageA(window, CDlgBlockAnalysisItem::kFormat, CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(::SendDlgItemMessageA(window, CDlgBlockAnalysisItem::kFormat, CB_GETCURSEL, 0, 0), 1) << "123.45";
    EXPECT_EQ(::SendDlgItemMessageA(window, CDlgBlockAnalysisItem::kMethod, CB_GETCOUNT, 0, 0), 3);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window, IDOK)));
    ::SetDlgItemTextA(window, CDlgBlockAnalysisItem::kName, "均");
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(window, IDOK))) << "a name and a formula";
    ::SetDlgItemTextA(window, CDlgBlockAnalysisItem::kName, "  ");
    {
        MessageBoxAnswer answer(IDOK);
        // Called directly, so the check for a name of blanks is reached whatever state the button
        // is in.
        item.OnOK();
        EXPECT_EQ(MessageBoxAnswer::Texts(), (std::vector<std::string>{"名称不能为空"}));
    }
    EXPECT_TRUE(::IsWindow(window)) << "the dialog stays";
    item.DestroyWindow();
}

// The chart over a category whose block has 10 stocks in one class and 5 in another.
class BlockChartWindow : public ::testing::Test {
protected:
    void SetUp() override {
        BlockGroupBlock* block = group_.AddBlock("红块");
        for (int i = 0; i < 20; ++i) {
            char code[8];
            // Gives the six-digit codes 600000 to 600019, which fit the buffer with their
            // terminator.
            std::snprintf(code, sizeof code, "6%05d", i);
            // 10 stocks at 50, 5 at 20, 5 at 0 (the range's bottom) in the block.
            const double value = i < 10 ? 50 : (i < 15 ? 20 : 0);
            StockEntry* stock = universe_.Stock(0x1101, code, code);
            universe_.Add(group_, stock, 1, {value});
            block->stocks.Add(stock);
        }
        // In the category but not in the block. It stretches the range to 0 through 100 without
        // adding to the red counts, so the block's largest class stays at 10.
        universe_.Add(group_, universe_.Stock(0x1101, "699999", "顶"), 1, {100});
        codes_.Build(group_);
        // The last argument is a table column: 2 is the first item, after name and count.
        chart_ = new CDlgBlockAnalysisChart(nullptr, &group_, &codes_, 0, 2);
        ASSERT_NE(chart_->GetSafeHwnd(), nullptr);
    }
    void TearDown() override {
        if (chart_ != nullptr && ::IsWindow(chart_->GetSafeHwnd())) chart_->DestroyWindow();
    }
    Universe universe_;
    BlockGroup group_;
    BlockCodeMap codes_;
    CDlgBlockAnalysisChart* chart_ = nullptr;
};

TEST_F(BlockChartWindow, TheRedLineOfAClassIsItsShareOfTheScale) {
    char caption[64] = {};
    ::GetWindowTextA(chart_->m_hWnd, caption, sizeof caption);
    EXPECT_EQ(std::string(caption), "红块");
    EXPECT_EQ(::SendDlgItemMessageA(chart_->m_hWnd, CDlgBlockAnalysisChart::kList, LB_GETCOUNT, 0, 0), 20);
    const BlockChartHistogram& h = chart_->Histogram();
    // The largest class holds 10 stocks, which gives a scale of 12 as in the histogram test.
    ASSERT_EQ(h.BlockScale(), 12);
    // The class is asked for instead of being written down, so the test follows the histogram's
    // own division of the range.
    const int fiveClass = h.ClassOf(20);
    ASSERT_EQ(h.BlockCounts()[static_cast<size_t>(fiveClass)], 5);

    RECT client;
    ::GetClientRect(chart_->m_hWnd, &client);
    const HDC screen = ::GetDC(NULL);
    const HDC dc = ::CreateCompatibleDC(screen);
    // Made compatible with the screen and not with dc: a new memory DC holds a monochrome bitmap,
    // and one compatible with that could not show red.
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
    ::ReleaseDC(NULL, screen);
    const HGDIOBJ old = ::SelectObject(dc, bitmap);
    chart_->Paint(dc);
    const CRect& area = chart_->ChartRect();
    // Classes are stacked upward from the bottom of the chart, each ClassHeight above the one
    // before.
    const int y = static_cast<int>(area.bottom - 20 - fiveClass * chart_->ClassHeight());
    int red = 0;
    for (int x = area.left + 35; x < area.right - 5; ++x) red += ::GetPixel(dc, x, y) == RGB(255, 0, 0);
    // The full length of 100 percent widths stands for the scale of 12, so 5 stocks reach 41.7
    // percent of it. The tolerance of two pixels absorbs rounding.
    const double expected = 5 * chart_->PercentWidth() * 100 / 12;
    EXPECT_NEAR(red, expected, 2.0) << "5/12 of the full length";
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);

    // A double-click marks the stock's class and sends the stock to the main program.
    chart_->OpenLine(12);
    EXPECT_EQ(chart_->SelectedClass(), fiveClass);
}

TEST(BlockChartRange, ALineAtTheTopOfANegativeRangeLeavesTheClassUnchanged) {
    Universe universe;
    BlockGroup group;
    BlockGroupBlock* block = group.AddBlock("负块");
    for (const auto& [code, value] : std::vector<std::pair<const char*, double>>{{"600000", -50}, {"600001", -5}}) {
        StockEntry* stock = universe.Stock(0x1101, code, code);
        universe.Add(group, stock, 1, {value});
        block->stocks.Add(stock);
    }
    BlockCodeMap codes;
    codes.Build(group);
    auto* chart = new CDlgBlockAnalysisChart(nullptr, &group, &codes, 0, 2);
    ASSERT_NE(chart->GetSafeHwnd(), nullptr);
    chart->OpenLine(0);
    const int bottom = chart->SelectedClass();
    EXPECT_EQ(bottom, 0);
    EXPECT_EQ(chart->Histogram().ClassOf(-5), -1) << "above the range's top of -5.05";
    chart->OpenLine(1);
    // ClassOf gives -1 for a value outside the range. Opening such a line must not store that as
    // the selection, so class 0 stays marked.
    EXPECT_EQ(chart->SelectedClass(), bottom);
    chart->DestroyWindow();
}

}  // namespace
