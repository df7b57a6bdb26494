// CDrawRPagedList: a table whose first row is a title band with page arrows ("<<<" and ">>>")
// and whose other cells show one page of a longer list of item texts.
#pragma once
#include <vector>
#include "chartlib/quotepanels/DrawRTable.h"

class CDrawRPagedList : public CDrawRTable {
public:
    explicit CDrawRPagedList(const RECT& rect);

    // Adds the pages n more items need; the items always hold at least one page.
    void AddItemPages(int n);
    // A column past the table's columns continues on the next page; outside the items nothing.
    void SetItemText(int column, int row, const char* text);
    // -1: the current page (page 0 when it lies past the pages). Fills the item cells and
    // repaints the table.
    void ShowPage(int page);
    // The number of the cell under the point counting from 1 ("<<<" is 1, ">>>" the column
    // count); 0 for none.
    int CellNumberAt(int x, int y);
    // -1 for no cell; 0 after a page change (or an arrow that cannot page); else the number.
    int OnPageClick(int number);
    int OnLButtonDown(UINT flags, int x, int y, int extra) override;
    void Draw(CDC* pDC, const CRect& update) override;

    std::vector<CString> items;
    const COLORREF* titleBackground = nullptr;  // none: "港股相关证券标题背景"
    const COLORREF* titleTextColor = nullptr;   // none: "港股相关证券标题前景"
    CString title;
    int32_t currentPage = 0;
    int32_t pageCount = 0;
    int32_t itemsPerPage = 0;

protected:
    // The text of the cell of the number (counted from 1); empty outside.
    CString CellTextOfNumber(int number) const;
    // Cell 0's rectangle when it is shown and meets the update area above its bottom.
    bool TitleCell(const CRect& update, RECT* out) const;
    // The pen of the "横线" colour in the style.
    static COLORREF LineColor();
    // Empties the cells and makes room for the rows.
    void ResetCells(int rows);
};
