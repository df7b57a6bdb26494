// CDrawGannSquare: the numbers 1 to n² on an n x n grid, in a counter-clockwise spiral from
// the centre or column by column, each with a price rising or falling from the start price
// by the coefficient, its percentage from the start price and a degree value.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "chartlib/objects/DrawGannBase.h"

constexpr int kGannSquareId = 30284;
constexpr int kGannSquareMenu = 26091;
constexpr int kGannMaxCells = 25;
constexpr int kGannPriceTextSize = 23;

// One numbered cell of the square.
struct GannCellRecord {
    int32_t number;
    char priceText[kGannPriceTextSize];  // zero-terminated, at most 22 characters
    float degree;
    float percentage;
    RECT cell;
};
static_assert(sizeof(GannCellRecord) == 52);
static_assert(offsetof(GannCellRecord, priceText) == 4);
static_assert(offsetof(GannCellRecord, degree) == 28);
static_assert(offsetof(GannCellRecord, percentage) == 32);
static_assert(offsetof(GannCellRecord, cell) == 36);

// The square's parameter block of the host's dialog 112.
struct GannSquareParams {
    double startPrice;
    double coefficient;
    int32_t cells;
    int32_t order;
    int32_t support;
    int32_t showNumbers;
};

class CDrawGannSquare : public CDrawGannBase {
    DECLARE_DYNCREATE(CDrawGannSquare)
public:
    CDrawGannSquare();

    int EditProperties() override;
    int GetDataWindowText(void* record, int index, int point) override;
    int GetMenuId(UINT, int, int) override { return kGannSquareMenu; }
    void Draw(CDC* pDC, const CRect& clip) override;
    int SelectCellAt(int x, int y) override;
    CString GetTitle() override;
    int Layout() override;

    void BuildGrid();
    // The record of number k; false (and a run-log line) when it cannot be made.
    bool GetDescStr(int k, GannCellRecord* out);
    bool FindCell(int k, int* column, int* row) const;
    RECT CellRect(int column, int row) const;
    void DrawGrid(CDC* pDC);
    // The cell under the point, false when none.
    bool CellAtPoint(int x, int y, int* column, int* row) const;
    int Across() const { return std::clamp<int>(cellsAcross, 1, kGannMaxCells); }
    int Down() const { return std::clamp<int>(cellsDown, 1, kGannMaxCells); }
    COLORREF FillColorOf(int column, int row, int number) const;
    // The numbers shown in place of the prices (the option or prices that do not fit).
    static bool NumbersShown();

    // The option and flag shared by all squares.
    static int s_showNumbers;
    static int s_pricesFit;

    // Fields, in order.
    int32_t cellsAcross = 9;
    int32_t cellsDown = 9;
    uint8_t support = 0;
    uint8_t order = 0;
    uint8_t noPrice = 0;
    int32_t grid[kGannMaxCells][kGannMaxCells] = {};  // [column][row], row 0 at the top
    std::vector<GannCellRecord> records;               // number k at k - 1
    int32_t selectedNumber = -1;

private:
    double PriceOf(int k) const;
};

// "%.3f" of a price in at most size - 1 characters; a price that does not fit is cut to its
// whole number, then to as many digits as fit.
void FormatGannPrice(double price, char* out, size_t size);
