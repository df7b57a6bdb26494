// CGridCtrl: a grid window of text cells with fixed header rows and columns, a focus cell moved
// by mouse and keys, scroll bars and in-place cell editing. A module may change three things
// for every grid it makes: the default background colour, the rule that turns a cell's extent
// into its row's height, and the editor a cell edit starts.
#pragma once
#include <windows.h>
#include <vector>
#include "platform/classlib/String.h"
#include "platform/classlib/Size.h"
#include "platform/classlib/Wnd.h"
#include "platform/grid/GridCell.h"

class CGridCtrl : public CWnd {
public:
    // The default background colour (cells, fixed cells, the grid's empty part); false keeps
    // the kit's own (the window colour, the button face for fixed cells).
    using BackgroundFn = bool (*)(COLORREF* colour);
    // The new height of a row when a cell's extent height exceeds the row's current height.
    using RowHeightFn = int (*)(int extentHeight);
    // Makes the cell editor over rect (a child of the grid that reports its end with the
    // end-of-edit notification); null: the kit's own editor.
    using EditorFn = CWnd* (*)(CGridCtrl* grid, const RECT& rect, DWORD style, UINT id, int row, int column,
                              const CString& text, UINT firstKey);
    static void SetBackgroundSource(BackgroundFn source);
    static void SetRowHeightRule(RowHeightFn rule);
    static void SetEditorFactory(EditorFn factory);

    CGridCtrl(int rows = 0, int columns = 0, int fixedRows = 0, int fixedColumns = 0);
    ~CGridCtrl() override;

    BOOL Create(const RECT& rect, CWnd* parent, UINT id, DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);

    // Shape. Counts below the fixed counts raise those; the fixed counts stay below the counts.
    BOOL SetRowCount(int rows);
    BOOL SetColumnCount(int columns);
    BOOL SetFixedRowCount(int rows);
    BOOL SetFixedColumnCount(int columns);
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return m_columnCount; }
    int GetFixedRowCount() const { return m_fixedRows; }
    int GetFixedColumnCount() const { return m_fixedColumns; }
    bool IsValid(int row, int column) const {
        return row >= 0 && row < GetRowCount() && column >= 0 && column < m_columnCount;
    }

    // Cells; FALSE outside the grid. Nothing is repainted.
    BOOL SetItemText(int row, int column, LPCSTR text);
    CString GetItemText(int row, int column) const;
    BOOL SetItemFormat(int row, int column, UINT format);
    UINT GetItemFormat(int row, int column) const;
    BOOL SetItemState(int row, int column, UINT state);
    UINT GetItemState(int row, int column) const;
    BOOL SetItem(int row, int column, LPCSTR text, UINT format);

    // Sizes in pixels.
    int GetRowHeight(int row) const;
    BOOL SetRowHeight(int row, int height);
    int GetColumnWidth(int column) const;
    BOOL SetColumnWidth(int column, int width);
    // The text extent of a cell in the grid's font plus its margins.
    CSize GetCellExtent(int row, int column, HDC dc = NULL) const;
    // Widths from the widest cell of each column, heights by the row-height rule.
    void AutoSize();
    void AutoSizeColumn(int column, HDC dc = NULL);
    void AutoSizeRow(int row, HDC dc = NULL);
    // The cell's rectangle in client coordinates; FALSE when it is scrolled out or outside.
    BOOL GetCellRect(int row, int column, RECT* rect) const;

    COLORREF GetDefaultBackground(bool fixed) const;

    // The focus cell (-1, -1 for none); moving it scrolls it into view.
    int GetFocusRow() const { return m_focusRow; }
    int GetFocusColumn() const { return m_focusColumn; }
    void SetFocusCell(int row, int column);
    // Starts the editor on a non-fixed, not read-only cell.
    bool EditCell(int row, int column, UINT firstKey);
    bool IsEditing() const { return m_editor != NULL && ::IsWindow(m_editor); }
    int GetTopRow() const { return m_topRow; }
    int GetLeftColumn() const { return m_leftColumn; }

    void Refresh();
    // Paints the whole grid into the context (the client area's coordinates).
    void DrawGrid(HDC dc);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnKey(UINT key);
    void OnClick(int x, int y);
    void OnScroll(int bar, int code);
    void UpdateScrollBars();
    void EnsureVisible(int row, int column);
    bool HitTest(int x, int y, int* row, int* column) const;
    HFONT CurrentFont() const;

private:
    void DrawCell(HDC dc, int row, int column, const RECT& rect);
    int FirstVisibleRowAfterFixed() const { return m_topRow; }

    std::vector<std::vector<CGridCell>> m_rows;
    std::vector<int> m_rowHeights;
    std::vector<int> m_columnWidths;
    int m_columnCount = 0;
    int m_fixedRows = 0;
    int m_fixedColumns = 0;
    int m_focusRow = -1;
    int m_focusColumn = -1;
    int m_topRow = 0;      // first non-fixed row shown
    int m_leftColumn = 0;  // first non-fixed column shown
    HFONT m_font = NULL;
    HWND m_editor = NULL;
};
