#include "chartlib/quotepanels/DrawRPagedList.h"
#include <algorithm>
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/Pen.h"

namespace {

constexpr int16_t kTitleBackground = 131;  // "港股相关证券标题背景"
constexpr int16_t kTitleText = 132;        // "港股相关证券标题前景"
constexpr int16_t kActiveArrow = 133;      // "可翻页箭头色"
constexpr int16_t kInactiveArrow = 134;    // "不可翻页箭头色"
constexpr int16_t kLineColor = 17;         // "横线"
constexpr int16_t kFixedFont = 2003;       // "固定文本"

COLORREF ColorOf(const COLORREF* chosen, int16_t id, COLORREF fallback)
{
    if (chosen != nullptr)
        return *chosen;
    const COLORREF* setting = DisplayColor(id);
    return setting != nullptr ? *setting : fallback;
}

}  // namespace

CDrawRPagedList::CDrawRPagedList(const RECT& rect) : CDrawRTable(nullptr)
{
    bounds = rect;
}

void CDrawRPagedList::AddItemPages(int n)
{
    if (itemsPerPage < 1)
        return;
    if (n > 0)
        pageCount += n / itemsPerPage + (n % itemsPerPage != 0 ? 1 : 0);
    items.resize(static_cast<size_t>(itemsPerPage) * std::max(pageCount, 1));
}

void CDrawRPagedList::SetItemText(int column, int row, const char* text)
{
    if (columns < 1 || column < 0 || row < 0)
        return;
    const int64_t index = static_cast<int64_t>(row) * columns + column % columns +
                          static_cast<int64_t>(column / columns) * itemsPerPage;
    if (index < static_cast<int64_t>(items.size()))
        items[static_cast<size_t>(index)] = text != nullptr ? text : "";
}

void CDrawRPagedList::ShowPage(int page)
{
    if (page == -1) {
        if (currentPage >= pageCount || currentPage < 0)
            currentPage = 0;
        page = currentPage;
    } else {
        currentPage = page;
    }
    for (int i = 0; i < itemsPerPage && columns > 0; ++i) {
        const int64_t item = static_cast<int64_t>(page) * itemsPerPage + i;
        const bool inside = item >= 0 && item < static_cast<int64_t>(items.size());
        SetCellText(i % columns, 1 + i / columns, inside ? items[static_cast<size_t>(item)].GetString() : "", nullptr);
    }
    RepaintTable(host);
}

int CDrawRPagedList::CellNumberAt(int x, int y)
{
    return HitTest(x, y, host, nullptr, nullptr) + 1;
}

int CDrawRPagedList::OnPageClick(int number)
{
    if (number < 1)
        return -1;
    if (number == 1) {
        if (currentPage > 0)
            ShowPage(currentPage - 1);
        return 0;
    }
    if (number == columns) {
        if (currentPage < pageCount - 1)
            ShowPage(currentPage + 1);
        return 0;
    }
    return number;
}

int CDrawRPagedList::OnLButtonDown(UINT, int x, int y, int)
{
    return OnPageClick(CellNumberAt(x, y));
}

CString CDrawRPagedList::CellTextOfNumber(int number) const
{
    CString text;
    if (number >= 1 && number <= CellCount())
        GetCellText(number - 1, text);
    return text;
}

COLORREF CDrawRPagedList::LineColor()
{
    return ColorOf(nullptr, kLineColor, RGB(128, 128, 128));
}

void CDrawRPagedList::ResetCells(int rows)
{
    for (INT_PTR i = 0; i < cellTexts.GetSize(); ++i)
        cellTexts[i].Empty();
    const int have = columns > 0 ? CellCount() / columns : 0;
    if (have < rows)
        AddRows(rows - have);
}

bool CDrawRPagedList::TitleCell(const CRect& update, RECT* out) const
{
    if (filledRows < 1 || GetCellRect(0, 0, out) == 0 || ::IsRectEmpty(out))
        return false;
    CRect meet;
    CRect clip(update);
    clip.NormalizeRect();
    return clip.IsRectEmpty() || (meet.IntersectRect(out, &clip) && out->bottom <= clip.bottom);
}

void CDrawRPagedList::Draw(CDC* pDC, const CRect& update)
{
    CDrawRTable::Draw(pDC, update);
    if (pDC == nullptr)
        return;
    RECT cell;
    if (!TitleCell(update, &cell))
        return;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->GetTextColor();
    FontItem* fixed = GetPublicData()->FindFontItem(kFixedFont);
    CFont* font = fixed != nullptr && fixed->font != nullptr ? fixed->font : (labelFont != nullptr ? labelFont->font : nullptr);
    CFont* oldFont = font != nullptr ? pDC->SelectObject(font) : nullptr;

    const CRect band(bounds.left, cell.top - 1, bounds.right + 4, cell.bottom);
    CBrush fill(ColorOf(titleBackground, kTitleBackground, RGB(0, 0, 128)));
    pDC->FillRect(&band, &fill);
    CPen pen(PS_SOLID, 1, LineColor());
    CPen* oldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(band.left, band.bottom - 1);
    pDC->LineTo(band.right, band.bottom - 1);
    pDC->SelectObject(oldPen);

    const int w = (band.Width() - 1) / 4;
    const COLORREF active = ColorOf(nullptr, kActiveArrow, RGB(255, 255, 0));
    const COLORREF inactive = ColorOf(nullptr, kInactiveArrow, RGB(128, 128, 128));
    CRect left(band.left, band.top, band.left + w, band.bottom);
    pDC->SetTextColor(currentPage > 0 ? active : inactive);
    pDC->DrawText("<<<", 3, &left, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    CRect right(bounds.right - w, band.top, bounds.right, band.bottom);
    pDC->SetTextColor(currentPage < pageCount - 1 ? active : inactive);
    pDC->DrawText(">>>", 3, &right, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    CRect titleBox(bounds.left, std::max<int>(band.top + 1, 1), bounds.right, band.bottom);
    pDC->SetTextColor(ColorOf(titleTextColor, kTitleText, RGB(255, 255, 255)));
    pDC->DrawText(title, title.GetLength(), &titleBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    if (oldFont != nullptr)
        pDC->SelectObject(oldFont);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
}
