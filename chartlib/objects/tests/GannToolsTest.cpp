// The Gann tools and their pane: the square's numbering, records, colours and title, the
// hexagon's rings, red number, wheel and marks, and the pane's figure switching and keys.
#include <gtest/gtest.h>
#include <windows.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "ChartTestHost.h"
#include "MemoryDC.h"
#include "chartlib/objects/CutGannAnalysis.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/DrawGannHexagon.h"
#include "chartlib/objects/DrawGannSquare.h"
#include "chartlib/objects/PaneFactory.h"
#include "platform/classlib/File.h"
#include "shared/market/RunLog.h"
#include "RunLogText.h"
#include "shared/market/tests/OwnRunLog.h"
#include "shared/market/StockEntry.h"

namespace {

// Repaints, dialog requests (the block changed by a callback) and chart commands.
class GannHost : public PlainHost {
public:
    void RedrawObject(CZqBase* object) override { redrawn.push_back(object); }
    // The callback changes the block in place before the tool reads it back, like a user typing
    // into the dialog. A confirm of 0 stands for a cancelled dialog; with no callback the block
    // returns unchanged.
    int RunParamDialog(int code, void* block) override
    {
        dialogs.push_back(code);
        if (fill)
            fill(code, block);
        return confirm;
    }
    int ChartCommand(int command, LPARAM param) override
    {
        commands.push_back(command);
        // Only this command carries a DataWindowTexts pointer in param, so the cast must stay
        // behind the check. The text is kept so that a test can read it after the call.
        if (command == kGannDataWindowCommand)
            shownText = reinterpret_cast<DataWindowTexts*>(param)->second;
        // An arbitrary mark: a pane result of 7 proves that the host's answer is passed through.
        return 7;
    }
    int OnCurrentStock(StockEntry* s) override
    {
        current = s;
        return 1;
    }
    std::vector<CZqBase*> redrawn;
    std::vector<int> dialogs;
    std::vector<int> commands;
    std::function<void(int, void*)> fill;
    int confirm = 1;
    CString shownText;
    StockEntry* current = nullptr;
};

int CountOf(const std::string& text, const char* what)
{
    int n = 0;
    // The search resumes one character after each hit, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

constexpr RECT kToolRect{0, 0, 470, 480};

// The tests write the tool's fields directly, so the valid flag is dropped by hand to make Layout
// work from the new values. EditProperties drops the same flag after a change.
void LayOut(CDrawGannBase& tool, RECT rect = kToolRect)
{
    tool.SetGeometry(rect);
    tool.layoutValid = 0;
    tool.Layout();
}

// A counter-clockwise spiral walked apart from the tool: right, up, left, down with runs of
// 1, 1, 2, 2, 3, 3, ... from the centre, until it leaves the grid.
std::vector<std::vector<int>> ReferenceSpiral(int n)
{
    std::vector<std::vector<int>> g(static_cast<size_t>(n), std::vector<int>(static_cast<size_t>(n), 0));
    // Integer division puts the centre at (4, 4) for 9 cells and at (5, 5) for 10, one cell right
    // of and below the middle of an even grid.
    int x = n / 2, y = n / 2, k = 1;
    g[static_cast<size_t>(x)][static_cast<size_t>(y)] = k;
    // Rows grow downwards, so the step up is -1 in y. The four entries follow the order right, up,
    // left, down.
    const int dx[4] = {1, 0, -1, 0}, dy[4] = {0, -1, 0, 1};
    // Each run length serves two directions before it grows. For n = 3 the centre (1, 1) is 1,
    // then (2, 1) is 2, (2, 0) is 3, (1, 0) and (0, 0) are 4 and 5, and the walk goes on to 9 at
    // (2, 2).
    for (int run = 1, dir = 0;; ++run) {
        for (int twice = 0; twice < 2; ++twice, dir = (dir + 1) % 4)
            for (int step = 0; step < run; ++step) {
                x += dx[dir];
                y += dy[dir];
                // The loop has no other exit: the runs keep growing, so the walk must leave the
                // grid. Cells not reached by then stay 0, which for an even n means row 0 and
                // column 0.
                if (x < 0 || y < 0 || x >= n || y >= n)
                    return g;
                g[static_cast<size_t>(x)][static_cast<size_t>(y)] = ++k;
            }
    }
}

POINT CentreOf(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

}  // namespace

TEST(GannSquareTest, SpiralOfNineHasEightyOneRecordsAndItsColours)
{
    CDrawGannSquare square;
    square.startPrice = 10;
    LayOut(square);
    ASSERT_EQ(square.records.size(), 81u);
    // The grid is indexed column first, then row from the top. So 2 lies right of the centre, 3
    // above 2, and 9 one step down and right of the centre.
    EXPECT_EQ(square.grid[4][4], 1);
    EXPECT_EQ(square.grid[5][4], 2);
    EXPECT_EQ(square.grid[5][3], 3);
    EXPECT_EQ(square.grid[5][5], 9);
    EXPECT_EQ(square.grid[8][8], 81);
    // Odd squares end a full turn on the diagonal down and right. For 25 the root is 5 and 5 / 2 =
    // 2, so it is expected at [6][6]; 81 gives 4 and lands in the corner [8][8].
    for (int k : {9, 25, 49, 81})
        EXPECT_EQ(square.grid[4 + (static_cast<int>(std::sqrt(k)) / 2)][4 + (static_cast<int>(std::sqrt(k)) / 2)], k);
    for (size_t i = 0; i < square.records.size(); ++i)
        EXPECT_EQ(square.records[i].number, static_cast<int>(i) + 1);

    MemoryDC memory(470, 480);
    square.Draw(&memory.cdc, CRect(kToolRect));
    // Record k - 1 holds number k, as checked above. The sample lies near the cell's corner, away
    // from the text in it.
    auto fillAt = [&](int k) {
        const RECT r = square.records[static_cast<size_t>(k - 1)].cell;
        return memory.At(r.left + 2, r.top + 2);
    };
    // The four numbers stand for four positions: 1 is the centre, 2 shares its row, 9 is on a
    // diagonal, and 10 at (6, 5) is on neither, so it has the plain background.
    EXPECT_EQ(fillAt(1), square.centreColor);
    EXPECT_EQ(fillAt(2), square.crossColor);
    EXPECT_EQ(fillAt(9), square.diagonalColor);
    EXPECT_EQ(fillAt(10), square.backColor);
    // A double click selects a cell: it takes the selected colour.
    const POINT at = CentreOf(square.records[9].cell);
    EXPECT_EQ(square.SelectCellAt(at.x, at.y), 1);
    EXPECT_EQ(square.selectedNumber, 10);
    // Without clearing, pixels of the first drawing could pass for the second one.
    memory.Clear();
    square.Draw(&memory.cdc, CRect(kToolRect));
    EXPECT_EQ(fillAt(10), square.selectedColor);
}

TEST(GannSquareTest, SpiralMatchesAnIndependentSpiralForEverySize)
{
    for (int n = 1; n <= kGannMaxCells; ++n) {
        CDrawGannSquare square;
        square.cellsAcross = square.cellsDown = n;
        // Only the numbering is compared, so BuildGrid is enough and no area or layout is needed.
        square.BuildGrid();
        const auto reference = ReferenceSpiral(n);
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y)
                ASSERT_EQ(square.grid[x][y], reference[static_cast<size_t>(x)][static_cast<size_t>(y)])
                    << n << " at " << x << "," << y;
    }
}

TEST(GannSquareTest, NormalOrderRisesUpEachColumn)
{
    CDrawGannSquare square;
    // In this order the number at column x and row y is x * 4 + (4 - y): the bottom of column 1 is
    // 4 + 1 = 5, and the top of column 3 is 12 + 4 = 16.
    square.order = 1;
    square.cellsAcross = square.cellsDown = 4;
    square.BuildGrid();
    EXPECT_EQ(square.grid[0][3], 1);
    EXPECT_EQ(square.grid[0][0], 4);
    EXPECT_EQ(square.grid[1][3], 5);
    EXPECT_EQ(square.grid[3][0], 16);
}

TEST(GannSquareTest, EvenSquareLeavesTheTopRowAndLeftColumnAndLogsEachRebuild)
{
    // The exact message counts below need a log without lines from other tests, so this object
    // stays alive until the last read.
    const OwnRunLog own;
    CDrawGannSquare square;
    // From the centre (5, 5) the spiral fills columns and rows 1 to 9 and then steps off the right
    // edge. That makes 9 * 9 = 81 numbers and leaves 19 of the 100 cells at 0.
    square.cellsAcross = square.cellsDown = 10;
    LayOut(square);
    EXPECT_EQ(square.records.size(), 81u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(square.grid[i][0], 0) << i;
        EXPECT_EQ(square.grid[0][i], 0) << i;
    }
    // One message for the whole rebuild, not one for each of the 19 empty cells; the second layout
    // adds exactly one more.
    EXPECT_EQ(CountOf(ReadRunLog(), "GetDescStr() get rect error"), 1);
    LayOut(square);
    EXPECT_EQ(square.records.size(), 81u);
    const std::string log = ReadRunLog();
    EXPECT_EQ(CountOf(log, "GetDescStr() get rect error"), 2);
    EXPECT_NE(log.find("DrawGannSquare"), std::string::npos);
}

TEST(GannSquareTest, PricesPercentagesAndDegrees)
{
    CDrawGannSquare square;
    square.startPrice = 10;
    square.coefficient = 0.1f;
    LayOut(square);
    // Cell 11 is ten steps from the start: 10 + 10 * 0.1 = 11, which is 10 percent above the start
    // price. With support set the same steps are subtracted, giving 9 and -10 percent.
    const GannCellRecord& eleven = square.records[10];
    EXPECT_EQ(eleven.number, 11);
    EXPECT_STREQ(eleven.priceText, "11.000");
    EXPECT_NEAR(eleven.percentage, 10.0, 1e-4);
    EXPECT_NEAR(eleven.degree, 3.6, 1e-5);
    // Support: the prices fall.
    square.support = 1;
    LayOut(square);
    EXPECT_STREQ(square.records[10].priceText, "9.000");
    EXPECT_NEAR(square.records[10].percentage, -10.0, 1e-4);
    // Start 0: the percentage is the price times 100.
    square.support = 0;
    square.startPrice = 0;
    square.coefficient = 0.5f;
    LayOut(square);
    // A start price of 0 cannot serve as a divisor, so the percentage follows the price itself; a
    // price of 0.5 in cell 2 counts as 50.
    for (int k : {1, 2, 40}) {
        const GannCellRecord& r = square.records[static_cast<size_t>(k - 1)];
        EXPECT_NEAR(r.percentage, std::atof(r.priceText) * 100, 1e-3) << k;
    }
    // No price: the records carry only number and rectangle.
    square.noPrice = 1;
    // The same square had texts and degrees in the layout before, so the empty values also show
    // that nothing old is carried over.
    LayOut(square);
    EXPECT_STREQ(square.records[10].priceText, "");
    EXPECT_EQ(square.records[10].degree, 0.0f);
}

TEST(GannSquareTest, HugePricesAreWrittenBoundedAndShownAsNumbers)
{
    // The flag is static and shared by all squares, so it is set here rather than relied on from
    // an earlier test.
    CDrawGannSquare::s_showNumbers = 0;
    CDrawGannSquare square;
    square.startPrice = 1e30f;
    square.coefficient = 1e29f;
    LayOut(square);
    ASSERT_FALSE(square.records.empty());
    for (const GannCellRecord& r : square.records) {
        // With three decimals 1e30 would need 35 characters, but the text may hold 22 and a
        // terminator. Cutting the digits would leave about 1e21, so the check against 9e29 shows
        // that the size of the number survives the shortening.
        EXPECT_LE(std::strlen(r.priceText), 22u);
        EXPECT_EQ(r.priceText[22], '\0');
        EXPECT_GT(std::atof(r.priceText), 9e29);
    }
    MemoryDC memory(470, 480);
    square.Draw(&memory.cdc, CRect(kToolRect));
    EXPECT_EQ(CDrawGannSquare::s_pricesFit, 0);
    EXPECT_NE(std::string(square.GetTitle()).find("显示编号"), std::string::npos);
    // Small prices on the same cells fit again.
    square.startPrice = 1;
    square.coefficient = 0.1f;
    LayOut(square);
    // Whether prices fit is decided again by drawing, so the title goes back to prices only after
    // this call.
    square.Draw(&memory.cdc, CRect(kToolRect));
    EXPECT_EQ(CDrawGannSquare::s_pricesFit, 1);
    EXPECT_NE(std::string(square.GetTitle()).find("显示价格"), std::string::npos);
}

TEST(GannSquareTest, PricesTooWideForNarrowCellsSwitchToNumbers)
{
    CDrawGannSquare::s_showNumbers = 0;
    CDrawGannSquare square;
    square.startPrice = 123456;
    square.coefficient = 1000;
    // Nine cells across 150 pixels leave about 16 each, too few for a price of 123456 with three
    // decimals.
    const RECT narrow{0, 0, 150, 200};
    LayOut(square, narrow);
    MemoryDC memory(150, 200);
    square.Draw(&memory.cdc, CRect(narrow));
    EXPECT_EQ(CDrawGannSquare::s_pricesFit, 0);
    const std::string title(square.GetTitle());
    // A find result of 0 means that the title begins with this text; how it ends depends on what
    // the cells show.
    EXPECT_EQ(title.find("江恩正方   起始价格:123456.00   变换系数:1000.000   格数:9   阻力位   逆时针螺旋排列   "), 0u)
        << title;
    EXPECT_NE(title.find("显示编号"), std::string::npos);
}

TEST(GannSquareTest, CountsAndDecimalsFromOutsideAreBounded)
{
    CDrawGannSquare square;
    // Zero, a negative count, one above the limit of 25 and a far larger one. The layout must stay
    // between 1 and 25 cells each way, so there are at most 25 * 25 = 625 records.
    for (int cells : {0, -3, 26, 100000}) {
        square.cellsAcross = square.cellsDown = cells;
        LayOut(square);
        EXPECT_GE(square.Across(), 1);
        EXPECT_LE(square.Across(), kGannMaxCells);
        EXPECT_LE(square.records.size(), 625u) << cells;
    }
    // An area narrower than the cells: no cell under any point, and the rectangles are made.
    square.cellsAcross = square.cellsDown = 25;
    // 25 columns share 10 pixels, less than one pixel each, so a hit test that divides by the cell
    // width must cope with a width of 0.
    LayOut(square, RECT{0, 0, 10, 30});
    int column = 0, row = 0;
    EXPECT_FALSE(square.CellAtPoint(3, 24, &column, &row));
    EXPECT_EQ(square.SelectCellAt(3, 24), 0);
    // Decimals are held between 0 and 6. The space after the number in the searched text rules out
    // further digits.
    square.decimals = 99;
    EXPECT_NE(std::string(square.GetTitle()).find("起始价格:0.000000 "), std::string::npos);
    square.decimals = -4;
    EXPECT_NE(std::string(square.GetTitle()).find("起始价格:0 "), std::string::npos);
}

TEST(GannSquareTest, ZoomStopsAtFiveAndTwentyAndRebuilds)
{
    GannHost host;
    CDrawGannSquare square;
    square.SetHost(&host);
    LayOut(square);
    // A copy, because zooming builds the records anew. Cell 81 is in the outer corner, so its
    // right edge shows the growth clearly.
    const RECT before = square.records[80].cell;
    // Ten steps lead from the normal zoom of 10 to the limit of 20, and the other five must change
    // nothing. The 30 steps back need only 15 to reach 5.
    for (int i = 0; i < 15; ++i)
        square.ZoomStep(0);
    EXPECT_EQ(square.zoom, kGannZoomMax);
    EXPECT_GT(square.records[80].cell.right, before.right);
    for (int i = 0; i < 30; ++i)
        square.ZoomStep(1);
    EXPECT_EQ(square.zoom, kGannZoomMin);
    EXPECT_FALSE(host.redrawn.empty());
    // The point is added to the pan. The first flag resets the pan and the second the zoom, each
    // leaving the other alone: the zoom reset below keeps x at 7.
    square.PanOrReset(POINT{7, -3}, false, false);
    EXPECT_EQ(square.pan.x, 7);
    square.PanOrReset(POINT{0, 0}, false, true);
    EXPECT_EQ(square.zoom, kGannZoomNormal);
    EXPECT_EQ(square.pan.x, 7);
    square.PanOrReset(POINT{0, 0}, true, false);
    EXPECT_EQ(square.pan.x, 0);
}

TEST(GannSquareTest, DataWindowTextAndTheParameterDialog)
{
    GannHost host;
    CDrawGannSquare square;
    square.startPrice = 10;
    square.coefficient = 0.1f;
    LayOut(square);
    DataWindowTexts texts;
    // The position is packed as a mouse message does it, x in the low word and y in the high word.
    // At x = 2000 there is no cell, so the later call gives 0.
    const POINT at = CentreOf(square.records[10].cell);
    ASSERT_EQ(square.GetDataWindowText(&texts, 0, MAKELONG(at.x, at.y)), 1);
    EXPECT_STREQ(texts.first, "江恩工具");
    EXPECT_STREQ(texts.second, "编号：11\r\n数据：11.000\r\n度数：3.60\r\n百分比：10.00%");
    EXPECT_EQ(square.GetDataWindowText(&texts, 0, MAKELONG(2000, 5)), 0);

    EXPECT_EQ(square.EditProperties(), 0);  // no host
    square.SetHost(&host);
    // The callback first checks that the block arrives with the square's current values, then asks
    // for 40 cells. The square takes 25, and its layout is marked invalid so that the next one is
    // built from the new count.
    host.fill = [](int, void* block) {
        auto* p = static_cast<GannSquareParams*>(block);
        EXPECT_DOUBLE_EQ(p->startPrice, 10.0);
        EXPECT_EQ(p->cells, 9);
        p->cells = 40;  // beyond the grid
        p->support = 1;
    };
    EXPECT_EQ(square.EditProperties(), 1);
    EXPECT_EQ(host.dialogs, std::vector<int>{kGannSquareDialog});
    EXPECT_EQ(square.cellsAcross, kGannMaxCells);
    EXPECT_EQ(square.cellsDown, kGannMaxCells);
    EXPECT_EQ(square.support, 1);
    EXPECT_EQ(square.layoutValid, 0);
    host.fill = nullptr;
    EXPECT_EQ(square.EditProperties(), 0);  // confirmed without a change
    host.confirm = 0;
    // The block is changed but the dialog is cancelled, so the 3 must not reach the square.
    host.fill = [](int, void* block) { static_cast<GannSquareParams*>(block)->cells = 3; };
    EXPECT_EQ(square.EditProperties(), 0);
    EXPECT_EQ(square.cellsAcross, kGannMaxCells);
    // A double click in the title strip opens the dialog; elsewhere it selects.
    host.confirm = 1;
    host.dialogs.clear();
    square.OnLButtonDblClk(0, 30, 5, 0);
    EXPECT_EQ(host.dialogs.size(), 1u);
}

TEST(GannHexagonTest, RingsHoldTheCentredHexagonalNumbers)
{
    CDrawGannHexagon hex;
    LayOut(hex, RECT{0, 0, 800, 820});
    for (int i = 0; i < kHexRings; ++i) {
        // Ring i has six sides of i + 1 cells, and the rings before it hold 3 * i * (i + 1)
        // numbers. Ring 1 therefore starts at 7 and ring 15 at 721, where 96 cells lead to 816.
        const int first = 1 + 3 * i * (i + 1);
        int expected = first;
        for (int s = 0; s < kHexSides; ++s) {
            // An assertion that stops the test, since the loop below indexes the cells by this
            // count.
            ASSERT_EQ(hex.rings[i][s].count, i + 1);
            for (int j = 0; j < i + 1; ++j)
                EXPECT_EQ(hex.rings[i][s].cells[static_cast<size_t>(j)].number, expected++) << i << " " << s;
        }
    }
    EXPECT_EQ(hex.rings[0][5].cells[0].number, 6);
    EXPECT_EQ(hex.rings[1][5].cells[1].number, 18);
    EXPECT_EQ(hex.rings[15][0].cells[0].number, 721);
    EXPECT_EQ(hex.rings[15][5].cells[15].number, 816);
    EXPECT_EQ(hex.radius, 400);
}

TEST(GannHexagonTest, PriceNumberIsRedAndBeyondSevenTwentyIsNotDrawn)
{
    const RECT area{0, 0, 800, 820};
    CDrawGannHexagon hex;
    hex.startPrice = 12.34f;
    hex.coefficient = 10;
    MemoryDC memory(800, 820);
    hex.Draw(&memory.cdc, CRect(area));
    // 12.34 * 10 is 123.4, and the fraction is dropped.
    EXPECT_EQ(hex.PriceNumber(), 123);
    const HexCell* red = nullptr;
    int flagged = 0;
    for (auto& ring : hex.rings)
        for (auto& side : ring)
            for (int j = 0; j < side.count; ++j) {
                const HexCell& c = side.cells[static_cast<size_t>(j)];
                if ((c.flags & kHexPriceFlag) != 0) {
                    ++flagged;
                    red = &c;
                }
                // The last ring exists in the arrays but is not drawn; an empty label also keeps
                // its cells from being hit or painted.
                if (c.number > kHexLastDrawn)
                    EXPECT_TRUE(::IsRectEmpty(&c.label)) << c.number;
            }
    ASSERT_EQ(flagged, 1);
    EXPECT_EQ(red->number, 123);
    EXPECT_GT(memory.Count(RGB(255, 0, 0), red->label), 0);
    // Coefficient 100: cell 1234 is beyond the drawn rings; 123 is no longer red.
    const RECT label123 = red->label;
    hex.coefficient = 100;
    hex.layoutValid = 0;
    memory.Clear();
    hex.Draw(&memory.cdc, CRect(area));
    EXPECT_EQ(memory.Count(RGB(255, 0, 0), label123), 0);
    // Values that do not make a number mark nothing.
    for (float price : {1e30f, INFINITY, NAN}) {
        // The first price times 100 is far beyond an int, and infinity and NaN have no integer
        // value, so the conversion must be refused with -1 beforehand.
        hex.startPrice = price;
        EXPECT_EQ(hex.PriceNumber(), -1) << price;
    }
}

TEST(GannHexagonTest, StartDateTurnsTheCross)
{
    // Offsets count from 21 March. A date of -1 means none and leaves the cross unturned.
    EXPECT_EQ(CDrawGannHexagon::DayOffsetOf(20260321), 0);
    EXPECT_EQ(CDrawGannHexagon::DayOffsetOf(20260420), 29);
    EXPECT_EQ(CDrawGannHexagon::DayOffsetOf(-1), 0);
    const RECT area{0, 0, 800, 820};
    const COLORREF cross = RGB(30, 116, 162);
    // Share of cross-coloured pixels along a ray from the centre.
    auto crossShare = [&](CDrawGannHexagon& hex, MemoryDC& memory, double degrees) {
        const POINT c = hex.GetViewOrigin();
        int hits = 0, total = 0;
        // Samples run from a tenth to eight tenths of the radius, which keeps the crowded centre
        // and the rim out. At radius 400 these are the distances 40 to 313 in steps of 7.
        for (int d = hex.radius / 10; d < hex.radius * 8 / 10; d += 7, ++total) {
            const double a = degrees * 3.1415926535 / 180;
            // Screen y grows downwards, so the sine is subtracted and angles run counter-clockwise
            // from the right.
            const int x = c.x + static_cast<int>(d * std::cos(a)), y = c.y - static_cast<int>(d * std::sin(a));
            // The 3 by 3 neighbourhood absorbs the rounding of both the sample point and the drawn
            // line.
            bool seen = false;
            for (int ox = -1; ox <= 1; ++ox)
                for (int oy = -1; oy <= 1; ++oy)
                    seen = seen || memory.At(x + ox, y + oy) == cross;
            hits += seen ? 1 : 0;
        }
        return static_cast<double>(hits) / total;
    };
    for (auto [date, angle] : {std::pair{20260321, 0.0}, std::pair{20260420, 29.0}}) {
        CDrawGannHexagon hex;
        hex.startDate = date;
        MemoryDC memory(800, 820);
        hex.Draw(&memory.cdc, CRect(area));
        // The arms need not be covered completely, as other parts of the drawing may lie over
        // them. The ray halfway between two arms is the control: it must find hardly any of the
        // colour.
        EXPECT_GT(crossShare(hex, memory, angle), 0.7) << date;
        EXPECT_GT(crossShare(hex, memory, angle + 90), 0.7) << date;
        EXPECT_LT(crossShare(hex, memory, angle + 45), 0.2) << date;
    }
}

TEST(GannHexagonTest, MonthLabelsRunAroundTheWheel)
{
    CDrawGannHexagon hex;
    LayOut(hex, RECT{0, 0, 800, 820});
    MemoryDC memory(800, 820);
    const POINT c = hex.GetViewOrigin();
    char text[16];
    // Spoke 0 points right to 21 March, and the months go on counter-clockwise: 3 is at the top, 6
    // at the left, 9 at the bottom. Past December the number wraps, so spoke 11 is February.
    const RECT march = hex.SpokeLabel(memory.Handle(), 0, text, sizeof(text));
    EXPECT_STREQ(text, "21/3");
    EXPECT_GE(march.left, c.x + hex.radius);
    // June and December end on the middle of an edge: R cos 30 from the centre.
    const int edge = static_cast<int>(hex.radius * std::cos(3.1415926535 / 6));
    const RECT june = hex.SpokeLabel(memory.Handle(), 3, text, sizeof(text));
    EXPECT_STREQ(text, "21/6");
    EXPECT_LE(june.bottom, c.y - edge);
    EXPECT_TRUE(june.left < c.x && june.right > c.x);
    const RECT september = hex.SpokeLabel(memory.Handle(), 6, text, sizeof(text));
    EXPECT_STREQ(text, "21/9");
    EXPECT_LE(september.right, c.x - hex.radius);
    const RECT december = hex.SpokeLabel(memory.Handle(), 9, text, sizeof(text));
    EXPECT_STREQ(text, "21/12");
    EXPECT_GE(december.top, c.y + edge);
    EXPECT_TRUE(december.left < c.x && december.right > c.x);
    hex.SpokeLabel(memory.Handle(), 11, text, sizeof(text));
    EXPECT_STREQ(text, "21/2");
}

TEST(GannHexagonTest, ThreeClicksUnmarkALabelAndMarksSurviveARelayout)
{
    GannHost host;
    CDrawGannHexagon hex;
    hex.SetHost(&host);
    const RECT area{0, 0, 800, 820};
    MemoryDC memory(800, 820);
    hex.Draw(&memory.cdc, CRect(area));
    HexCell& cell = hex.rings[3][2].cells[1];
    const POINT at = CentreOf(cell.label);
    // The low two bits hold the mark and go 0, 1, 2 and back to 0. The mask leaves out other flags
    // in the same field, such as the price flag.
    const int marks[] = {1, 2, 0};
    for (int mark : marks) {
        EXPECT_EQ(hex.SelectCellAt(at.x, at.y), 1);
        EXPECT_EQ(cell.flags & 3, mark);
    }
    EXPECT_EQ(host.redrawn.size(), 3u);
    EXPECT_EQ(hex.SelectCellAt(-50, -50), 0);
    hex.SelectCellAt(at.x, at.y);
    hex.ZoomStep(0);  // a new layout keeps the side arrays and their marks
    EXPECT_EQ(hex.rings[3][2].cells[1].flags & 3, 1);
    // The mark frame in the "上涨" colour.
    hex.ZoomStep(1);
    memory.Clear();
    hex.Draw(&memory.cdc, CRect(area));
    EXPECT_GT(memory.Count(hex.DisplayColorOf(9), hex.rings[3][2].cells[1].label), 0);
}

TEST(GannHexagonTest, TitleAndDialog)
{
    GannHost host;
    CDrawGannHexagon hex;
    hex.startDate = 20260420;
    hex.startPrice = 12.34f;
    hex.coefficient = 10;
    hex.decimals = 2;
    EXPECT_STREQ(hex.GetTitle(), "江恩六角  起始时间:20260420   起始价格:12.34   变换系数:10.000");
    EXPECT_EQ(hex.GetMenuId(0, 0, 0), kGannHexagonMenu);
    EXPECT_EQ(hex.EditProperties(), 0);
    hex.SetHost(&host);
    host.fill = [](int, void* block) { static_cast<GannHexagonParams*>(block)->startDate = 20260321; };
    EXPECT_EQ(hex.EditProperties(), 1);
    EXPECT_EQ(host.dialogs, std::vector<int>{kGannHexagonDialog});
    EXPECT_EQ(hex.startDate, 20260321);
    // The dialog sets only a date, and the time is expected to read -1 afterwards.
    EXPECT_EQ(hex.startTime, -1);
    host.fill = nullptr;
    EXPECT_EQ(hex.EditProperties(), 0);
    DataWindowTexts texts;
    // The hexagon was not laid out here: its text does not depend on a cell under the point.
    EXPECT_EQ(hex.GetDataWindowText(&texts, 0, 0), 1);
    EXPECT_STREQ(texts.second, "江恩分析公具");
}

// Gives each test a pane wired to a recording host and a stock whose previous close of 12340
// stands for 12.34. Host and stock are declared before the pane, so they are built first and
// outlive it.
class GannPaneTest : public ::testing::Test {
protected:
    GannPaneTest() : pane(CRect(0, 0, 600, 500), &host, nullptr)
    {
        stock.previousClose = 12340;
        pane.SetStockRecord(&stock);
    }
    void Show(int subType)
    {
        ChartOpenRequest r;
        // The upper byte is filled on purpose: the pane has to pick the figure by the low byte
        // alone.
        r.subType = 0xAB00u | static_cast<uint32_t>(subType);
        // The request is a local, so the figure is shown while it still exists.
        pane.SetRequest(&r);
        pane.ShowFigure(&stock);
    }
    GannHost host;
    StockEntry stock;
    CCutGannAnalysis pane;
};

TEST_F(GannPaneTest, SwitchingReusesEachFigure)
{
    Show(kGannSquareSubType);
    CDrawGannBase* square = pane.Figure();
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->id, kGannSquareId);
    EXPECT_FLOAT_EQ(square->startPrice, 12.34f);  // no main data object: divisor 1000
    EXPECT_EQ(square->decimals, 2);
    EXPECT_TRUE(::EqualRect(&square->bounds, &pane.bounds));
    Show(kGannHexagonSubType);
    CDrawGannBase* hex = pane.Figure();
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(hex->id, kGannHexagonId);
    EXPECT_EQ(square->IsVisible(), 0);
    Show(kGannSquareSubType);
    // The same pointer as the first time: a figure is hidden when another is shown, not destroyed,
    // so its settings survive. Three switches leave just two figures.
    EXPECT_EQ(pane.Figure(), square);
    EXPECT_EQ(square->IsVisible(), 1);
    EXPECT_EQ(hex->IsVisible(), 0);
    EXPECT_EQ(pane.figures.GetSize(), 2);
    // Another sub-type hides the figure and shows nothing.
    Show(114);
    EXPECT_EQ(pane.Figure(), nullptr);
    EXPECT_EQ(square->IsVisible(), 0);
    EXPECT_EQ(pane.GetMenuId(0, 0, 0), -1);
    EXPECT_EQ(pane.EditProperties(), 0);
    EXPECT_EQ(pane.OnLButtonDown(0, 10, 30, 0), 0);
}

TEST_F(GannPaneTest, KeysZoomPanAndReset)
{
    // With a host the key counts as handled even when no figure is shown; the pane built without a
    // host below returns 0.
    EXPECT_EQ(pane.OnKeyMessage(VK_LEFT, 1, 0), 1);  // no figure
    CCutGannAnalysis hostless;
    EXPECT_EQ(hostless.OnKeyMessage(VK_LEFT, 1, 0), 0);
    Show(kGannSquareSubType);
    CDrawGannBase* figure = pane.Figure();
    EXPECT_EQ(pane.OnKeyMessage(VK_PRIOR, 1, 0), 1);
    EXPECT_EQ(figure->zoom, 11);
    pane.OnKeyMessage(VK_NEXT, 1, 0);
    pane.OnKeyMessage(VK_NEXT, 1, 0);
    EXPECT_EQ(figure->zoom, 9);
    // Each press moves the pan by 2. One left and two right leave x at 2; one up and three down
    // leave y at 4.
    const UINT arrows[] = {VK_LEFT, VK_UP, VK_RIGHT, VK_RIGHT, VK_DOWN, VK_DOWN, VK_DOWN};
    for (UINT key : arrows)
        pane.OnKeyMessage(key, 1, 0);
    EXPECT_EQ(figure->pan.x, 2);
    EXPECT_EQ(figure->pan.y, 4);
    // End resets the zoom and keeps the pan, and Home then resets the pan.
    pane.OnKeyMessage(VK_END, 1, 0);
    EXPECT_EQ(figure->zoom, 10);
    EXPECT_EQ(figure->pan.y, 4);
    pane.OnKeyMessage(VK_HOME, 1, 0);
    EXPECT_EQ(figure->pan.y, 0);
    EXPECT_EQ(pane.OnKeyMessage('A', 1, 0), 1);
}

TEST_F(GannPaneTest, DataWindowMenuNameAndStock)
{
    EXPECT_EQ(pane.OnMouseMoveAfter(0, 100, 100, 0, 0), 0);
    EXPECT_STREQ(pane.GetName(), "");
    Show(kGannSquareSubType);
    EXPECT_STREQ(pane.GetName(), "[江恩正方]");
    pane.SetName("江恩");
    EXPECT_STREQ(pane.GetName(), "江恩");
    EXPECT_EQ(pane.GetMenuId(0, 0, 0), kGannSquareMenu);
    MemoryDC memory(600, 500);
    // The cells are made while drawing; without this the square would have no records to point at.
    pane.Figure()->Draw(&memory.cdc, CRect(0, 0, 600, 500));
    auto* square = static_cast<CDrawGannSquare*>(pane.Figure());
    ASSERT_EQ(square->records.size(), 81u);
    const POINT at = CentreOf(square->records[0].cell);
    EXPECT_EQ(pane.OnMouseMoveAfter(0, at.x, at.y, 0, 0), 7);
    EXPECT_EQ(host.commands, std::vector<int>{kGannDataWindowCommand});
    // Cell 1 shows the start price itself, here the previous close of 12.34 with three decimals.
    EXPECT_EQ(std::string(host.shownText).find("编号：1\r\n数据：12.340"), 0u);
    EXPECT_EQ(pane.HitTestHandles(at.x, at.y, &host, 0, 0), 0);
    StockEntry other;
    other.previousClose = 5;
    EXPECT_EQ(pane.SetStock(&other), 1);
    EXPECT_EQ(host.current, &other);
    EXPECT_EQ(pane.stock->previousClose, 5);
}

namespace {
uint8_t* g_bottomPacket = nullptr;
CCutBase* g_askedGroup = nullptr;
// Stands in for the bottom pane's request builder. It notes which group was asked and hands out a
// zeroed packet of 12 bytes, whose address is remembered so that the test can recognise it in the
// lists.
uint8_t* FakeBottom(CCutBase* group, int, int16_t* length, DispatchArgs*)
{
    g_askedGroup = group;
    *length = 12;
    g_bottomPacket = new uint8_t[12]();
    return g_bottomPacket;
}
}  // namespace

TEST_F(GannPaneTest, RequestGoesThroughTheBottomPane)
{
    DispatchArgs lists(5);
    // Starts at -1 so that the 0 expected later proves the call wrote it.
    int16_t length = -1;
    // Without a right-hand group: the stock only.
    SetRightBottomRequestBuilder(FakeBottom);
    EXPECT_EQ(pane.BuildRequest(&lists, 5, &length), nullptr);
    EXPECT_EQ(length, 0);
    ASSERT_EQ(lists.stocks.size(), 1u);
    EXPECT_EQ(lists.stocks[0], pane.stock);
    EXPECT_TRUE(lists.packets.empty());
    CCutBase group;
    // The host keeps its single panes in an array that starts after the paired ones, hence the
    // subtraction.
    host.singlePanes[kPaneRightGroup - kPanePairCount] = &group;
    // The return value stays null even with a packet: the packet and its length travel in the
    // lists.
    EXPECT_EQ(pane.BuildRequest(&lists, 5, &length), nullptr);
    EXPECT_EQ(g_askedGroup, &group);
    ASSERT_EQ(lists.packets.size(), 1u);
    EXPECT_EQ(lists.packets[0], g_bottomPacket);
    EXPECT_EQ(lists.lengths[0], 12);
    // The group is a local and the builder is global, so both are unhooked before the test ends;
    // otherwise the host would keep a dangling pointer and later tests would call the fake.
    host.singlePanes[kPaneRightGroup - kPanePairCount] = nullptr;
    SetRightBottomRequestBuilder(nullptr);
}
