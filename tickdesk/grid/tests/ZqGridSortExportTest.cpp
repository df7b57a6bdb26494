// Sorting a real grid on its cell texts, the local stock-list sort, and the file exports.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "GridTestFolder.h"
#include "chartlib/settings/NoValueText.h"
#include "platform/classlib/DC.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/GridListSorter.h"
#include "tickdesk/grid/ZqGridCtrl.h"

namespace {

using GridSortTest = GridTestFolder;

class SortHost {
public:
    SortHost() { wnd.CreateEx(0, nullptr, "sort host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, NULL, NULL); }
    // The window is destroyed only while it still has a handle.
    ~SortHost()
    {
        if (wnd.m_hWnd != NULL)
            wnd.DestroyWindow();
    }
    CWnd wnd;
};

// A grid whose heading cells carry descriptors of a chosen style; message boxes are answered
// by the test.
class SortGrid : public CZqGridCtrl {
public:
    // One fixed row and no fixed column. All styles are pushed here, before Attach takes their
    // addresses, because a growing vector would move them.
    SortGrid(int rows, int cols) : CZqGridCtrl(rows, cols, 1, 0)
    {
        for (int col = 0; col < cols; ++col) {
            columns.push_back(std::make_unique<ColumnDescriptor>(static_cast<uint16_t>(10049 + col)));
            styles.push_back(0x75);
        }
    }
    // Links each heading cell to its descriptor and each descriptor to its style. Both links are
    // plain pointers into this object's vectors, so columns and styles must neither grow nor
    // shrink afterwards. Writing to styles[col] later changes the column's style without another
    // call.
    void Attach(CWnd* parent)
    {
        Create(CRect(0, 0, 600, 440), parent, 0);
        for (size_t col = 0; col < columns.size(); ++col) {
            columns[col]->mask = &styles[col];
            GetCell(0, static_cast<int>(col))->itemData = columns[col].get();
        }
    }
    int ShowGridMessage(LPCSTR text, LPCSTR caption, UINT) override
    {
        // Stores text and caption as one string, "text|caption". The null check is needed because
        // a std::string cannot be built from a null pointer.
        messages.push_back(std::string(text) + "|" + (caption != nullptr ? caption : ""));
        return answer;
    }
    std::vector<std::unique_ptr<ColumnDescriptor>> columns;
    std::vector<int32_t> styles;
    std::vector<std::string> messages;
    // Yes by default, so an overwrite question lets the save go on; a test sets IDNO to refuse.
    int answer = IDYES;
};

// Starts at row 1 to leave out the heading, so out[0] is the first data row.
std::vector<std::string> ColumnTexts(CZqGridCtrl* grid, int col)
{
    std::vector<std::string> out;
    for (int row = 1; row < grid->GetRowCount(); ++row)
        out.push_back(static_cast<LPCSTR>(grid->GetItemText(row, col)));
    return out;
}

// Column 1 tags each row with its starting index, "r0", "r1" and so on. After a sort the tag tells
// where the row came from, which the sorted column cannot do when texts repeat. The style can be
// set after Attach because the descriptor points at it.
SortGrid* MakeGrid(CWnd* parent, const std::vector<std::string>& texts, int32_t style)
{
    auto* grid = new SortGrid(static_cast<int>(texts.size()) + 1, 2);
    grid->Attach(parent);
    grid->styles[0] = style;
    for (size_t i = 0; i < texts.size(); ++i) {
        grid->SetCellText(static_cast<int>(i) + 1, 0, texts[i].c_str());
        grid->SetCellText(static_cast<int>(i) + 1, 1, ("r" + std::to_string(i)).c_str());
    }
    return grid;
}

using Texts = std::vector<std::string>;

TEST_F(GridSortTest, ColumnsSortAsNumbersOrTextsByTheirStyle)
{
    SortHost host;
    // Direction 0 puts the largest number first but the smallest text first: 9.5, 3, -1 against A,
    // B, C. With 0x800000 added, numbers rank by size without their sign, so -7 comes before 6 and
    // 5.
    const struct {
        Texts in;
        int32_t style;
        int direction;
        Texts out;
    } cases[] = {
        {{"3", "9.5", "-1"}, 0x20000, 0, {"9.5", "3", "-1"}},
        {{"3", "9.5", "-1"}, 0x40000, 1, {"-1", "3", "9.5"}},
        {{"B", "C", "A"}, 0x75, 0, {"A", "B", "C"}},
        {{"B", "C", "A"}, 0x75, 1, {"C", "B", "A"}},
        {{"5", "-7", "6"}, 0x20000 | 0x800000, 0, {"-7", "6", "5"}},
        {{"1", "abc", "-1"}, 0x20000, 0, {"1", "abc", "-1"}},  // a non-number counts as 0
        {{"\xB0\xA1", "Z", "a"}, 0x75, 0, {"Z", "a", "\xB0\xA1"}},  // bytes compare unsigned
    };
    for (const auto& c : cases) {
        SortGrid* grid = MakeGrid(&host.wnd, c.in, c.style);
        EXPECT_EQ(grid->SortByColumn(0, c.direction, 0), TRUE);
        EXPECT_EQ(ColumnTexts(grid, 0), c.out) << c.in[0] << " " << c.direction;
        // Every row's cells travel together.
        for (int row = 1; row < grid->GetRowCount(); ++row) {
            const std::string tag = static_cast<LPCSTR>(grid->GetItemText(row, 1));
            // Drops the "r" and reads the index: a row tagged "r2" must still show c.in[2] in
            // column 0. The tag column is not the sort key, so it matches only if the whole row
            // moved.
            const size_t from = std::stoul(tag.substr(1));
            EXPECT_EQ(std::string(grid->GetItemText(row, 0)), c.in[from]);
        }
        grid->DestroyWindow();
    }
}

TEST_F(GridSortTest, UnsortableColumnsAndShortRangesMoveNothing)
{
    SortHost host;
    // This style cannot be sorted on: the call answers FALSE and the rows keep their order.
    SortGrid* memo = MakeGrid(&host.wnd, {"b", "a"}, 0x100000);
    EXPECT_EQ(memo->SortByColumn(0, 0, 1), FALSE);
    EXPECT_EQ(ColumnTexts(memo, 0), (Texts{"b", "a"}));
    memo->GetCell(0, 0)->itemData = nullptr;  // no descriptor
    // A sortable style is set so that the missing descriptor is the one reason left for the
    // refusal.
    memo->styles[0] = 0x75;
    EXPECT_EQ(memo->SortByColumn(0, 0, 1), FALSE);
    // The descriptor is put back before the window is hidden, so each refusal is tested alone.
    memo->GetCell(0, 0)->itemData = memo->columns[0].get();
    memo->ShowWindow(SW_HIDE);
    EXPECT_EQ(memo->SortByColumn(0, 0, 1), FALSE);
    EXPECT_EQ(ColumnTexts(memo, 0), (Texts{"b", "a"}));
    memo->ShowWindow(SW_SHOW);
    // The same call succeeds once the grid is visible again, which shows that the earlier answers
    // came from the conditions and not from the data.
    EXPECT_EQ(memo->SortByColumn(0, 0, 1), TRUE);
    EXPECT_EQ(memo->SortTextItems(5, 0, 1, -1), FALSE);  // no such column
    memo->DestroyWindow();

    // A single data row has nothing to change places with, and the answer is FALSE, not TRUE.
    SortGrid* one = MakeGrid(&host.wnd, {"x"}, 0x75);
    EXPECT_EQ(one->SortByColumn(0, 0, 1), FALSE);
    one->DestroyWindow();
}

TEST_F(GridSortTest, TheFocusFollowsItsRowAtItsDistanceFromTheTop)
{
    SortHost host;
    Texts texts;
    // Far more rows than the window can show, so the grid has to scroll and the top row can differ
    // before and after the sort.
    for (int i = 0; i < 200; ++i)
        texts.push_back(std::to_string(i));
    SortGrid* grid = MakeGrid(&host.wnd, texts, 0x20000);
    grid->ScrollToRow(51, 1);
    // The top row is read back instead of assumed to be 51, since the focus is placed relative to
    // what the grid really shows.
    const int top = grid->GetTopLeftNonFixedCell().row;
    const int focusRow = top + 4;
    grid->ChangeFocusCell(GridCellId{focusRow, 0});
    // The cell's address is kept, not its text: the check after the sort needs the very same cell
    // object in the new row, so a sort that copied texts between cells would fail.
    const GridCell* focused = grid->GetCell(focusRow, 1);
    const std::string text = static_cast<LPCSTR>(grid->GetItemText(focusRow, 0));
    // Text i starts in row i + 1 and ends in row 200 - i. For example "54" goes from row 55 to row
    // 146.
    ASSERT_EQ(grid->SortByColumn(0, 0, 1), TRUE);  // largest first: the rows reverse
    const int row = grid->GetFocusCell().row;
    EXPECT_EQ(std::string(grid->GetItemText(row, 0)), text);
    EXPECT_EQ(grid->GetCell(row, 1), focused);
    EXPECT_NE(row, focusRow);
    // The view scrolls with the focus, which stays four rows below the top as before.
    EXPECT_EQ(row - grid->GetTopLeftNonFixedCell().row, 4);
    grid->DestroyWindow();
}

TEST_F(GridSortTest, ClearSortAnswersWhetherASortWasSetAndFindsNoValueRows)
{
    SortHost host;
    const std::string none = static_cast<LPCSTR>(GetNoValueText());
    // If this text were empty, rows 2 and 3 below would be alike and the search could not tell
    // them apart.
    ASSERT_FALSE(none.empty());
    SortGrid* grid = MakeGrid(&host.wnd, {"1", "", none, "2"}, 0x75);
    // No sort column has been set yet, so there is nothing to clear. After SetSortColumn the same
    // call answers TRUE and leaves the column at -1.
    EXPECT_EQ(grid->ClearSort(1), FALSE);
    grid->SetSortColumn(0);
    EXPECT_EQ(grid->ClearSort(1), TRUE);
    EXPECT_EQ(grid->GetSortColumn(), -1);
    EXPECT_EQ(grid->FindFirstNoValueRow(0).row, 3);  // the empty text does not count
    grid->SetCellText(3, 0, "x");
    // When no row matches, the answer is the row count, here 5, one past the last row. A caller
    // has to compare with it before using the row.
    EXPECT_EQ(grid->FindFirstNoValueRow(0).row, grid->GetRowCount());
    grid->DestroyWindow();
}

TEST_F(GridSortTest, SeededRandomGridsSortInOrderWithRowsWhole)
{
    SortHost host;
    // A fixed seed, and raw generator values instead of a library distribution, give the same
    // grids on every run, so a failure can be repeated.
    std::mt19937 random(5700);
    const int32_t styles[] = {0x75, 0x20000, 0x40000, 0x20000 | 0x800000, 0x100000};
    // Includes a grid with only its heading and one with a single data row, which have nothing to
    // reorder, next to sizes large enough to strain the sort.
    const int sizes[] = {0, 1, 2, 7, 300, 5000};
    for (int size : sizes)
        for (int32_t style : styles)
            for (int direction = 0; direction < 2; ++direction) {
                Texts texts;
                for (int i = 0; i < size; ++i) {
                    // One text in four on average is "-", one is a capital letter and the rest are
                    // whole numbers from -1000 to 1000. Number columns therefore also meet texts
                    // that are not numbers.
                    const int pick = static_cast<int>(random() % 4);
                    texts.push_back(pick == 0 ? "-" : pick == 1 ? std::string(1, static_cast<char>('A' + random() % 26))
                                                                : std::to_string(static_cast<int>(random() % 2001) - 1000));
                }
                // Many equal keys: the worst case for a naive pivot.
                if (size == 5000)
                    std::fill(texts.begin(), texts.begin() + 2500, std::string("7"));
                SortGrid* grid = MakeGrid(&host.wnd, texts, style);
                // The answer is not checked, since short grids and the unsortable style rightly
                // give FALSE. Their rows are still checked below for being whole.
                grid->SortByColumn(0, direction, 1);
                for (int row = 1; row < grid->GetRowCount(); ++row) {
                    const std::string tag = static_cast<LPCSTR>(grid->GetItemText(row, 1));
                    ASSERT_EQ(std::string(grid->GetItemText(row, 0)), texts[std::stoul(tag.substr(1))]);
                    // Order is not checked for the unsortable style, whose rows stay as they were
                    // filled in.
                    if (row > 1 && (style & 0x100000) == 0) {
                        // One check serves number and text styles. Since direction 0 puts the
                        // largest number first, CompareItems has to rank a larger number as the
                        // earlier one, unlike a plain comparison.
                        const int order = grid->CompareItems(grid->GetItemText(row - 1, 0), grid->GetItemText(row, 0));
                        ASSERT_TRUE(direction == 0 ? order <= 0 : order >= 0) << size << " " << style;
                    }
                }
                grid->DestroyWindow();
            }
}

// --- the local stock-list sort ---

std::vector<std::unique_ptr<StockEntry>> MakeStocks(int count, uint32_t seed)
{
    // The same seed gives the same codes. The caller owns the stocks and the lists under test hold
    // plain pointers, so the returned vector has to outlive those lists.
    std::mt19937 random(seed);
    std::vector<std::unique_ptr<StockEntry>> stocks;
    for (int i = 0; i < count; ++i) {
        auto stock = std::make_unique<StockEntry>();
        char code[8];
        // Zero-padding makes every code six digits, so ordering the codes as texts equals ordering
        // them as numbers. The buffer has room for the digits and the terminator; only the six
        // digits are copied into the key.
        std::snprintf(code, sizeof(code), "%06u", static_cast<unsigned>(random() % 1000000));
        stock->key.type = 0x1101;
        std::memcpy(stock->key.code, code, 6);
        stocks.push_back(std::move(stock));
    }
    return stocks;
}

TEST_F(GridSortTest, CodeSortsKeepTheFixedRowsAndFollowTheDirection)
{
    SortHost host;
    SortGrid* grid = new SortGrid(3, 1);
    // Two fixed rows, so the first two list entries belong to them and must stay in place; the
    // lists below start with two null entries for that reason.
    grid->SetFixedRowCount(2);
    auto stocks = MakeStocks(50, 1);
    for (int direction = 0; direction < 2; ++direction) {
        std::vector<StockEntry*> list = {nullptr, nullptr};
        for (auto& stock : stocks)
            list.push_back(stock.get());
        GridListSorter sorter(grid);
        // In SortStockList a non-zero direction puts the smallest code first. That is the reverse
        // of SortByColumn on a text column, where direction 0 does.
        EXPECT_EQ(sorter.SortStockList(&list, 10058, direction), nullptr);  // text keys are not kept
        ASSERT_EQ(list.size(), stocks.size() + 2);
        EXPECT_EQ(list[0], nullptr);
        EXPECT_EQ(list[1], nullptr);
        // Starts at 3 because entry 2 is the first stock and each step compares an entry with the
        // one before it.
        for (size_t i = 3; i < list.size(); ++i) {
            const int order = std::string(list[i - 1]->GetCode()).compare(std::string(list[i]->GetCode()));
            EXPECT_TRUE(direction != 0 ? order <= 0 : order >= 0);
        }
        EXPECT_EQ(sorter.KeyCount(), 0);
        EXPECT_EQ(sorter.SortStockList(&list, 10100, direction), nullptr);  // not a local column
    }
    // A null list is accepted and gives no keys.
    EXPECT_EQ(GridListSorter(grid).SortStockList(nullptr, 10058, 1), nullptr);
    delete grid;
}

TEST_F(GridSortTest, FinanceSortsDropNullEntriesAndKeepTheirValues)
{
    SortGrid* grid = new SortGrid(1, 1);
    auto stocks = MakeStocks(4, 2);
    // The first null stands for the fixed row and the second is an empty entry among the stocks.
    // stocks[3] is left out on purpose, to be asked for later as a stock without a key.
    std::vector<StockEntry*> list = {nullptr, stocks[0].get(), nullptr, stocks[1].get(), stocks[2].get()};
    GridListSorter sorter(grid);
    const NumberSortKey* keys = sorter.SortStockList(&list, 11160 + 15, 1);
    ASSERT_NE(keys, nullptr);
    // The two fours count different things. The keys cover the four entries past the fixed row,
    // the empty one included; the list keeps the fixed row's entry and three stocks, the empty one
    // having been dropped.
    EXPECT_EQ(sorter.KeyCount(), 4);
    EXPECT_EQ(list.size(), 4u);  // the fixed row's entry, then the three stocks
    EXPECT_EQ(list[0], nullptr);
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_NE(list[i], nullptr);
    // No finance records here: each stock's key is 0, a null entry's the invalid value.
    int nullIndex = -1;
    for (int i = 0; i < sorter.KeyCount(); ++i) {
        if (keys[i].stock == nullptr)
            nullIndex = i;
        else
            EXPECT_EQ(sorter.GetSortedValue(i, keys[i].stock), 0.0);
    }
    ASSERT_EQ(nullIndex, 0);  // ascending: the invalid value comes first
    EXPECT_EQ(sorter.GetSortedValue(0, nullptr), -2147483648.0);
    // A value is given only when the index and the stock agree. Key 0 belongs to the null entry,
    // so asking with a real stock gives 0.
    EXPECT_EQ(sorter.GetSortedValue(0, stocks[3].get()), 0.0);  // not the key's stock
    // An index on either side of the keys, -1 or 4, gives 0 and not the invalid value.
    EXPECT_EQ(sorter.GetSortedValue(-1, nullptr), 0.0);
    EXPECT_EQ(sorter.GetSortedValue(4, nullptr), 0.0);
    sorter.Clear();
    EXPECT_EQ(sorter.KeyCount(), 0);
    // Clear puts the direction back to -1, which is neither of the two sort directions.
    EXPECT_EQ(sorter.direction, -1);
    delete grid;
}

TEST_F(GridSortTest, ValueSortsPutStocksWithoutAValueLastInEitherDirection)
{
    SortGrid* grid = new SortGrid(1, 1);
    auto stocks = MakeStocks(6, 4);
    // NaN marks a stock without a value. It compares false with every number, so it cannot take
    // part in an ordinary ordering and has to be set apart before the sort.
    const double none = std::nan("");
    const std::vector<double> values = {3, none, 1, 3, none, 2};
    // Finds the value by the stock's address. A null or unknown pointer ends in ADD_FAILURE, so
    // the sorter must drop the empty entry before asking. ADD_FAILURE is used because a fatal
    // assertion cannot return a value from the lambda.
    auto valueOf = [&](const StockEntry* stock) {
        for (size_t i = 0; i < stocks.size(); ++i)
            if (stocks[i].get() == stock)
                return values[i];
        ADD_FAILURE() << "a stock of no row was asked for";
        return none;
    };
    // Equal values keep the list's order; the rows without a value keep theirs, after the others.
    const struct {
        int direction;
        // Indexes into stocks. Ascending gives values 1, 2, 3, 3 from stocks 2, 5, 0, 3;
        // descending gives 3, 3, 2, 1 from 0, 3, 5, 2. Stocks 0 and 3 tie and keep their order
        // both ways, so descending is not ascending reversed. Stocks 1 and 4 have no value and end
        // both lists.
        std::vector<size_t> order;
    } cases[] = {{1, {2, 5, 0, 3, 1, 4}}, {0, {0, 3, 5, 2, 1, 4}}};
    for (const auto& c : cases) {
        std::vector<StockEntry*> list = {nullptr};
        for (auto& stock : stocks)
            list.push_back(stock.get());
        list.push_back(nullptr);  // an empty entry past the fixed row goes
        GridListSorter sorter(grid);
        sorter.SortStockListByValues(&list, 11324, c.direction, valueOf);
        // The fixed row's entry and all six stocks: those without a value stay in the list
        // although they get no key.
        ASSERT_EQ(list.size(), 7u) << "direction " << c.direction;
        EXPECT_EQ(list[0], nullptr);
        for (size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(list[i + 1], stocks[c.order[i]].get()) << "direction " << c.direction << ", place " << i;
        EXPECT_EQ(sorter.columnId, 11324);
        EXPECT_EQ(sorter.direction, c.direction);
        EXPECT_EQ(sorter.KeyCount(), 4) << "keys of the stocks with a value";
    }
    delete grid;
}

TEST_F(GridSortTest, ALargeListSortsLikeAReferenceSort)
{
    auto stocks = MakeStocks(5000, 3);
    for (int direction = 0; direction < 2; ++direction) {
        std::vector<StockEntry*> list;
        for (auto& stock : stocks)
            list.push_back(stock.get());
        // Codes are compared, not pointers. Random codes can repeat, and stocks with the same code
        // may then come out in any order without failing the test.
        std::vector<std::string> expected;
        for (auto* stock : list)
            expected.push_back(static_cast<LPCSTR>(stock->GetCode()));
        std::sort(expected.begin(), expected.end());
        if (direction == 0)
            std::reverse(expected.begin(), expected.end());
        // Without a grid there are no fixed rows to keep, so sorting starts at the first entry;
        // this list has no leading null.
        GridListSorter sorter(nullptr);
        sorter.SortStockList(&list, 10058, direction);
        std::vector<std::string> got;
        for (auto* stock : list)
            got.push_back(static_cast<LPCSTR>(stock->GetCode()));
        EXPECT_EQ(got, expected);
    }
}

// --- exports ---

std::string ReadBytes(const std::string& path)
{
    // Binary mode keeps each CR LF pair as it is on disk, which an exact comparison needs. A file
    // that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(GridSortTest, ExportsWriteTheExactBytes)
{
    SortHost host;
    SortGrid* grid = new SortGrid(2, 2);
    grid->Attach(&host.wnd);
    grid->SetCellText(0, 0, "a");
    grid->SetCellText(0, 1, "b");
    grid->SetCellText(1, 0, "1");
    grid->SetCellText(1, 1, "2");
    const std::string text = (folder.Path() + "list.txt");
    ASSERT_EQ(grid->SaveList(text.c_str(), 0), TRUE);
    // The text form puts a tab after each field, the last one too, while the CSV form below puts
    // commas only between fields. Both end their lines with CR LF.
    EXPECT_EQ(ReadBytes(text), std::string("a\tb\t\r\n1\t2\t\r\n"));
    const std::string csv = (folder.Path() + "list.csv");
    ASSERT_EQ(grid->SaveListCsv(csv.c_str()), TRUE);
    EXPECT_EQ(ReadBytes(csv), std::string("a,b\r\n1,2\r\n"));
    // Neither file existed before, so no overwrite question may have been asked.
    EXPECT_TRUE(grid->messages.empty());

    // A field holding a separator is quoted so the columns stay put.
    grid->SetCellText(1, 0, "x,\"y\"");
    // Refusing the question must give FALSE and leave the file from the earlier save, although the
    // cell has changed since.
    grid->answer = IDNO;
    EXPECT_EQ(grid->SaveListCsv(csv.c_str()), FALSE);
    EXPECT_EQ(ReadBytes(csv), std::string("a,b\r\n1,2\r\n"));
    ASSERT_EQ(grid->messages.size(), 1u);
    EXPECT_EQ(grid->messages[0], "文件\"" + csv + "\"已经存在，确定覆盖吗(Y/N)？|提示：");
    grid->answer = IDYES;
    ASSERT_EQ(grid->SaveListCsv(csv.c_str()), TRUE);
    // The field x,"y" is put in quotes and each quote inside it is doubled.
    EXPECT_EQ(ReadBytes(csv), std::string("a,b\r\n\"x,\"\"y\"\"\",2\r\n"));
    grid->DestroyWindow();
}

TEST_F(GridSortTest, AFailedWriteKeepsTheOldFile)
{
    SortHost host;
    SortGrid* grid = new SortGrid(2, 2);
    grid->Attach(&host.wnd);
    grid->SetCellText(1, 0, "new");
    const std::string text = (folder.Path() + "kept.txt");
    WriteBytes(text, "old bytes");
    for (int failing = 0; failing < 4; ++failing) {
        // Makes one chosen step of the write fail per round, steps 0 to 3 in turn. Whichever step
        // breaks, the old file must be left whole.
        FileWriteAside::SetFailureHook([failing](int step) { return step == failing; });
        grid->messages.clear();
        EXPECT_EQ(grid->SaveList(text.c_str(), 0), FALSE) << failing;
        EXPECT_EQ(grid->SaveListCsv(text.c_str()), FALSE) << failing;
        EXPECT_EQ(ReadBytes(text), "old bytes") << failing;
        // With the default answer the overwrite question is accepted, so the save gets as far as
        // the failing step. The question counts as a message as well.
        EXPECT_FALSE(grid->messages.empty());
    }
    // The hook is set through a static function and outlives this grid, so it has to be removed or
    // it would make writes fail in later tests.
    FileWriteAside::SetFailureHook(nullptr);
    const std::string missing = (folder.Path() + "no such folder\\x.txt");
    EXPECT_EQ(grid->SaveList(missing.c_str(), 0), FALSE);
    // A save into a folder that does not exist must not leave a file behind.
    EXPECT_EQ(::GetFileAttributesA(missing.c_str()), INVALID_FILE_ATTRIBUTES);
    grid->DestroyWindow();
}

TEST_F(GridSortTest, APictureHoldsThePaintedGrid)
{
    SortHost host;
    SortGrid* grid = new SortGrid(4, 2);
    grid->Attach(&host.wnd);
    grid->SetCellText(1, 0, "12.5");
    const std::string picture = (folder.Path() + "grid.bmp");
    // The picture form answers 0 here, where the text form answers TRUE; the bytes read back are
    // what show that a file was written.
    ASSERT_EQ(grid->SaveList(picture.c_str(), 2), 0);
    const std::string bytes = ReadBytes(picture);
    // 54 is the size of the two bitmap headers, 14 and 40 bytes, so a longer file holds pixels and
    // the header copy below stays within the data.
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    BITMAPINFOHEADER header;
    // Copied out because the header starts at offset 14, which is not aligned for its four-byte
    // fields.
    std::memcpy(&header, bytes.data() + sizeof(BITMAPFILEHEADER), sizeof(header));
    RECT client;
    grid->GetClientRect(&client);
    EXPECT_EQ(header.biWidth, client.right);
    // A bitmap stored from the top row down has a negative height, so only the size is compared.
    EXPECT_EQ(std::abs(header.biHeight), client.bottom);

    // The same paint into a memory DC gives the same pixels.
    HDC screen = ::GetDC(grid->m_hWnd);
    CDC memory;
    memory.Attach(::CreateCompatibleDC(screen));
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
    // The old bitmap is kept to be selected back before GetDIBits, which requires that the bitmap
    // is not selected into a DC.
    HGDIOBJ old = ::SelectObject(memory.GetSafeHdc(), bitmap);
    grid->OnDraw(&memory);
    std::vector<uint32_t> pixels(static_cast<size_t>(client.right) * client.bottom);
    BITMAPINFO info = {};
    // Starting from the file's own header keeps the sign of the height, so GetDIBits returns the
    // rows in the same order as the file.
    info.bmiHeader = header;
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ::SelectObject(memory.GetSafeHdc(), old);
    ::GetDIBits(memory.GetSafeHdc(), bitmap, 0, static_cast<UINT>(client.bottom), pixels.data(), &info, DIB_RGB_COLORS);
    ::DeleteObject(bitmap);
    ::ReleaseDC(grid->m_hWnd, screen);
    const auto* filePixels = reinterpret_cast<const BITMAPFILEHEADER*>(bytes.data());
    // The comparison counts four bytes per pixel, so the file has to be 32-bit as well. Rows of
    // such pixels need no padding and can be compared as one block.
    ASSERT_EQ(header.biBitCount, 32);
    // Keeps memcmp from reading past the end of the file's bytes.
    ASSERT_GE(bytes.size(), filePixels->bfOffBits + pixels.size() * 4);
    EXPECT_EQ(std::memcmp(bytes.data() + filePixels->bfOffBits, pixels.data(), pixels.size() * 4), 0);
    grid->DestroyWindow();
}

}  // namespace
