// CFktListCtrl: a report list in which every cell has its own text and background colour,
// bold flag and image, drawn by the list itself under its flat header. Each row owns one
// CellData per column (made at insertion) through its item data.
#pragma once
#include <cstdint>
#include <unordered_set>
#include "platform/classlib/ListCtrl.h"
#include "tickdesk/tools/FktHeaderCtrl.h"

struct CellData {
    int32_t enabled = 1;  // only the first cell's flag counts, for the whole row
    int32_t bold = 0;
    int32_t image = -1;   // -1: none
    COLORREF textColour = 0;
    COLORREF backColour = 0;
    int32_t reserved = 0;
};

// The notice code the list sends its parent after a horizontal scroll.
constexpr UINT kFktListScrolled = 1025;
constexpr COLORREF kFktRowLineColour = RGB(10, 0, 255);

class CFktListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CFktListCtrl)
public:
    CFktListCtrl();
    ~CFktListCtrl() override;

    // Ties an existing list (a dialog's control) to this object and its header.
    BOOL SubclassList(HWND hWnd);

    // Without colours (CLR_DEFAULT) the window-text and window colours are used. The new row's
    // index, or a negative value when the list refuses the row.
    int InsertRow(int nRow, LPCSTR lpszText, COLORREF crText = CLR_DEFAULT, COLORREF crBack = CLR_DEFAULT);
    // Both row and column must exist; repaints the cell.
    BOOL SetCellText(int nRow, int nColumn, LPCSTR lpszText);
    // "%.<decimals>f" ("%.f" for 0 decimals).
    BOOL SetItemValue(int nRow, int nColumn, float fValue, int nDecimals);
    void DeleteAllRows();
    // The cell's data; null when the row has none (or the column was added after the row).
    CellData* GetCell(int nRow, int nColumn);
    int GetColumnCount() const;
    // Column 0 ends at column 1's left edge when there are two or more columns.
    BOOL GetCellRect(int nRow, int nColumn, RECT& rect) const;
    void InvalidateCell(int nRow, int nColumn);

    void SetCellImageList(HIMAGELIST hImages) { m_hCellImages = hImages; }
    CFktHeaderCtrl& GetFlatHeader() { return m_header; }

    // Cell arrays alive in the process: what every list has made and not yet freed.
    static int LiveCellArrays();

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct RowCells;
    RowCells* CellsOf(int nRow) const;
    void FreeRow(int nRow);
    void FreeAllRows();
    void AttachHeader();
    void LoadColours();
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW* pDraw);
    void DrawCell(HDC hdc, int nRow, int nColumn);
    void DrawRowLine(HDC hdc, int nRow);
    void DrawEmptyPrompt(HDC hdc);
    HFONT BoldFont();

    CFktHeaderCtrl m_header;
    std::unordered_set<RowCells*> m_rows;  // the arrays this list made, for checking item data
    HIMAGELIST m_hCellImages = nullptr;
    HFONT m_hBoldFont = nullptr;
    HFONT m_hBoldFrom = nullptr;
    COLORREF m_crFace = 0, m_crHighlight = 0, m_crShadow = 0, m_crButtonText = 0, m_crGreyText = 0;
    COLORREF m_crSelection = 0, m_crSelectionText = 0, m_crWindow = 0, m_crWindowText = 0;
};
