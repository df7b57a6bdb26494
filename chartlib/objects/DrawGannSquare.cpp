#include "chartlib/objects/DrawGannSquare.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include "chartlib/objects/ZqMinuteFigure.h"
#include "chartlib/objects/ZqView.h"
#include "platform/classlib/DC.h"
#include "shared/market/RunLog.h"

IMPLEMENT_DYNCREATE(CDrawGannSquare, CDrawGannBase)

int CDrawGannSquare::s_showNumbers = 0;
int CDrawGannSquare::s_pricesFit = 1;

void FormatGannPrice(double price, char* out, size_t size)
{
    if (out == nullptr || size == 0)
        return;
    const int n = std::snprintf(out, size, "%.3f", price);
    if (n >= 0 && static_cast<size_t>(n) < size)
        return;
    // Too wide: the number in exponent form always fits 22 characters.
    std::snprintf(out, size, "%.6g", price);
}

CDrawGannSquare::CDrawGannSquare()
{
    crossColor = RGB(0, 200, 200);
    diagonalColor = RGB(0, 0, 200);
    centreColor = RGB(200, 0, 0);
    selectedColor = RGB(200, 100, 255);
    // The pane finds its figures by these fixed ids.
    id = kGannSquareId;
    dragMode = 2;
    SetName("[江恩正方]");
}

bool CDrawGannSquare::NumbersShown() { return s_showNumbers != 0 || s_pricesFit != 1; }

void CDrawGannSquare::BuildGrid()
{
    const int w = Across(), h = Down();
    std::memset(grid, 0, sizeof(grid));
    if (order != 0) {
        int k = 1;
        for (int x = 0; x < w; ++x)
            for (int y = h - 1; y >= 0; --y)
                grid[x][y] = k++;
        return;
    }
    const int cx = w / 2, cy = h / 2;
    int x = cx, y = cy;
    grid[x][y] = 1;
    if (w * h == 1)
        return;
    int k = 2;
    x = cx + 1;
    if (x >= w)
        return;
    grid[x][y] = k;
    while (k < w * h) {
        if (x >= w - 1 && y >= h - 1)
            break;
        const int dx = std::abs(x - cx), dy = std::abs(y - cy);
        if (x < cx && y < cy) {
            if (dx >= dy) ++y; else --x;
        } else if (x < cx) {
            if (dx > dy) ++y; else ++x;
        } else if (y < cy) {
            if (dx > dy) --y; else --x;
        } else {
            if (dx > dy) --y; else ++x;
        }
        if (x < 0 || x >= w || y < 0 || y >= h)
            break;
        grid[x][y] = ++k;
    }
}

bool CDrawGannSquare::FindCell(int k, int* column, int* row) const
{
    for (int i = 0; i < Across(); ++i)
        for (int j = 0; j < Down(); ++j)
            if (grid[i][j] == k) {
                *column = i;
                *row = j;
                return true;
            }
    return false;
}

RECT CDrawGannSquare::CellRect(int column, int row) const
{
    const RECT a = GetZoomedArea();
    const int cw = (a.right - a.left) / Across();
    const int ch = (a.bottom - a.top) / Down();
    RECT r;
    r.left = cw * column + a.left + 2;
    r.top = ch * row + a.top + 2;
    r.right = cw + r.left - 2;
    r.bottom = ch + r.top - 2;
    return r;
}

double CDrawGannSquare::PriceOf(int k) const
{
    const double m = k - 1;
    return support != 0 ? startPrice - m * coefficient : startPrice + m * coefficient;
}

bool CDrawGannSquare::GetDescStr(int k, GannCellRecord* out)
{
    if (k <= 0 || k > Across() * Down())
        return false;
    int column = 0, row = 0;
    if (!FindCell(k, &column, &row)) {
        WriteErrorLog("DrawBaseLib", "DrawGannSquare", 615, "GetDescStr() get rect error");
        return false;
    }
    std::memset(out, 0, sizeof(*out));
    out->number = k;
    out->cell = CellRect(column, row);
    if (noPrice == 0) {
        const double price = PriceOf(k);
        FormatGannPrice(price, out->priceText, sizeof(out->priceText));
        const double divisor = startPrice != 0 ? startPrice : 1.0;
        out->percentage = static_cast<float>((price - startPrice) * 100.0 / divisor);
        out->degree = static_cast<float>((k - 1) * 0.36);
    }
    return true;
}

int CDrawGannSquare::Layout()
{
    if (CDrawGannBase::Layout() != 0)
        return 1;
    BuildGrid();
    records.clear();
    for (int k = 1;; ++k) {
        GannCellRecord record;
        if (!GetDescStr(k, &record))
            break;
        records.push_back(record);
    }
    return 0;
}

COLORREF CDrawGannSquare::FillColorOf(int column, int row, int number) const
{
    const int cx = Across() / 2, cy = Down() / 2;
    if (column == cx && row == cy)
        return centreColor;
    if (number == selectedNumber)
        return selectedColor;
    if (column == cx || row == cy)
        return crossColor;
    if (std::abs(column - cx) == std::abs(row - cy))
        return diagonalColor;
    return backColor;
}

void CDrawGannSquare::DrawGrid(CDC* pDC)
{
    HDC dc = pDC->GetSafeHdc();
    const int w = Across(), h = Down();
    const LOGFONTA painterFont = StyleFont(4);
    // The widest text unbounded: a price too long for its record does not fit its cell.
    char widest[400];
    if (s_showNumbers != 0)
        std::snprintf(widest, sizeof(widest), "%d", w * h);
    else
        std::snprintf(widest, sizeof(widest), "%.3f",
                      support != 0 ? startPrice : startPrice + (w * h - 1) * static_cast<double>(coefficient));
    const RECT area = GetZoomedArea();
    const int columnWidth = (area.right - area.left) / w;
    auto textWidth = [dc](HFONT font, const char* text) {
        HGDIOBJ old = ::SelectObject(dc, font);
        SIZE size{};
        ::GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
        ::SelectObject(dc, old);
        return static_cast<int>(size.cx);
    };
    HFONT painter = ::CreateFontIndirectA(&painterFont);
    LOGFONTA cell = painterFont;
    if (columnWidth < textWidth(painter, widest)) {
        cell.lfHeight = 12;
        cell.lfWidth = 4;
    }
    ::DeleteObject(painter);
    SetCellFont(cell);
    s_pricesFit = 1;
    if (s_showNumbers == 0)
        s_pricesFit = columnWidth - 2 >= textWidth(cellFont, widest) ? 1 : 0;

    HGDIOBJ oldFont = ::SelectObject(dc, cellFont);
    const COLORREF oldText = ::SetTextColor(dc, textColor);
    HPEN framePen = ::CreatePen(PS_SOLID, 1, frameColor);
    const bool numbers = NumbersShown();
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < h; ++j) {
            const int k = grid[i][j];
            if (k <= 0 || k > static_cast<int>(records.size()))
                continue;
            const GannCellRecord& record = records[static_cast<size_t>(k - 1)];
            RECT r = record.cell;
            ::OffsetRect(&r, pan.x, pan.y);
            RECT common{};
            if (!::IntersectRect(&common, &r, &contentRect))
                continue;
            pDC->FillSolidRect(&r, FillColorOf(i, j, k));
            char text[32];
            if (numbers)
                std::snprintf(text, sizeof(text), "%d", k);
            else
                std::snprintf(text, sizeof(text), "%s", record.priceText);
            ::SetBkMode(dc, TRANSPARENT);
            ::DrawTextA(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
            HGDIOBJ oldPen = ::SelectObject(dc, framePen);
            HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
            ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
            ::SelectObject(dc, oldBrush);
            ::SelectObject(dc, oldPen);
        }
    }
    ::DeleteObject(framePen);
    ::SetTextColor(dc, oldText);
    ::SelectObject(dc, oldFont);
}

void CDrawGannSquare::Draw(CDC* pDC, const CRect& clip)
{
    CDrawGannBase::Draw(pDC, clip);
    if (pDC == nullptr)
        return;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->FillSolidRect(&bounds, backColor);
    DrawGrid(pDC);
    DrawTitleStrip(pDC);
    pDC->SetBkMode(oldMode);
}

CString CDrawGannSquare::GetTitle()
{
    char format[160];
    std::snprintf(format, sizeof(format), "江恩正方   起始价格:%%.%df   变换系数:%%.3f   格数:%%d   %%s   %%s   ",
                  ClampedDecimals());
    char text[512];
    std::snprintf(text, sizeof(text), format, static_cast<double>(startPrice), static_cast<double>(coefficient),
                  static_cast<int>(cellsAcross), support != 0 ? "支撑位" : "阻力位",
                  order != 0 ? "普通排列" : "逆时针螺旋排列");
    CString title(text);
    title += NumbersShown() ? "显示编号" : "显示价格";
    return title;
}

bool CDrawGannSquare::CellAtPoint(int x, int y, int* column, int* row) const
{
    RECT a = GetZoomedArea();
    ::OffsetRect(&a, pan.x, pan.y);
    if (!::PtInRect(&a, POINT{x, y}))
        return false;
    const double cw = static_cast<double>(a.right - a.left) / Across();
    const double ch = static_cast<double>(a.bottom - a.top) / Down();
    // Cells narrower than a pixel: no cell.
    if (!(cw >= 1) || !(ch >= 1))
        return false;
    *column = std::clamp(static_cast<int>((x - a.left) / cw), 0, Across() - 1);
    *row = std::clamp(static_cast<int>((y - a.top) / ch), 0, Down() - 1);
    return true;
}

int CDrawGannSquare::SelectCellAt(int x, int y)
{
    int column = 0, row = 0;
    if (!CellAtPoint(x, y, &column, &row))
        return 0;
    const int k = grid[column][row];
    if (k >= 0 && k <= static_cast<int>(records.size()))
        selectedNumber = k;
    RepaintSelf();
    return 1;
}

int CDrawGannSquare::GetDataWindowText(void* record, int, int point)
{
    auto* texts = static_cast<DataWindowTexts*>(record);
    const POINT pt = UnpackPoint(point);
    int column = 0, row = 0;
    if (texts == nullptr || !CellAtPoint(pt.x, pt.y, &column, &row))
        return 0;
    const int k = grid[column][row];
    if (k <= 0 || k > static_cast<int>(records.size()))
        return 0;
    const GannCellRecord& cell = records[static_cast<size_t>(k - 1)];
    char text[160];
    std::snprintf(text, sizeof(text), "编号：%d\r\n数据：%s\r\n度数：%.2f\r\n百分比：%.2f%%", k, cell.priceText,
                  static_cast<double>(cell.degree), static_cast<double>(cell.percentage));
    texts->first = "江恩工具";
    texts->second = text;
    return 1;
}

int CDrawGannSquare::EditProperties()
{
    if (host == nullptr)
        return 0;
    GannSquareParams block{startPrice, coefficient, cellsAcross, order, support, s_showNumbers};
    if (host->RunParamDialog(kGannSquareDialog, &block) != 1)
        return 0;
    bool changed = false;
    if (static_cast<float>(block.startPrice) != startPrice) {
        startPrice = static_cast<float>(block.startPrice);
        changed = true;
    }
    if (static_cast<float>(block.coefficient) != coefficient) {
        coefficient = static_cast<float>(block.coefficient);
        changed = true;
    }
    const int cells = std::clamp<int32_t>(block.cells, 1, kGannMaxCells);
    if (cells != cellsAcross || cells != cellsDown) {
        cellsAcross = cellsDown = cells;
        changed = true;
    }
    if (block.order != order) {
        order = block.order != 0 ? 1 : 0;
        changed = true;
    }
    if (block.support != support) {
        support = block.support != 0 ? 1 : 0;
        changed = true;
    }
    if (block.showNumbers != s_showNumbers) {
        s_showNumbers = block.showNumbers;
        changed = true;
    }
    if (!changed)
        return 0;
    layoutValid = 0;
    RepaintSelf();
    return 1;
}
