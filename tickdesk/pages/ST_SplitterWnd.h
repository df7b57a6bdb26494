// ST_SplitterWnd: the splitter that cuts a page into cells. The first of two cells keeps its
// share of the space when the page is resized; a cell with a minimum size above 0 keeps that
// size (it is fixed) and a bar beside it does not move. One column or one row can be hidden
// (the zoom of a unit) and shown again, and every answer is passed on to every cell.
#pragma once
#include <utility>
#include "tickdesk/pages/ZqSplitterWnd.h"
#include "tickdesk/pageviews/UnitSplitter.h"

// Style bits of a unit that fix its width or height.
constexpr DWORD kFixedWidthFlag = 0x2000;
constexpr DWORD kFixedHeightFlag = 0x4000;

// The two cells along a split of extent S: minimum sizes m0 and m1 (above 0: fixed sizes when
// the flag says so), the bar gap and the first cell's share. A ratio that is no number or lies
// outside 0..1 counts as 0.5; the minimum sizes are taken within 0..S.
struct SplitCellInput {
    int extent = 0;
    int min0 = 0;
    int min1 = 0;
    bool fixed0 = false;
    bool fixed1 = false;
    int gap = 1;
    double ratio = 0.5;
};
std::pair<int, int> SplitCellSizes(const SplitCellInput& in);

// What ending a bar drag does for a hit code: split a row or column (1, 2, 3), track a row
// bar (101-115), a column bar (201-215) or an intersection (301-525). Codes naming a row or
// column outside the grid do nothing.
struct TrackHitAction {
    enum Kind { kNone, kSplitRow, kSplitColumn, kSplitBoth, kTrackRow, kTrackColumn, kTrackBoth } kind = kNone;
    int row = -1;
    int column = -1;
};
TrackHitAction DecodeTrackHit(int code, int rows, int columns);

class ST_SplitterWnd : public CZqSplitterWnd, public UnitSplitter {
    DECLARE_DYNCREATE(ST_SplitterWnd)
public:
    explicit ST_SplitterWnd(bool columnSplit = false);

    // --- layout
    // The class library's standard layout, whatever the style.
    void RecalcLayout() override;
    void TrackRowSize(int y, int row) override;
    void TrackColumnSize(int x, int col) override;
    // The proportional layout (style 5, nothing hidden); the standard one otherwise. 1 when it
    // laid out by itself or by the standard rule because the style is not 5, 0 while a cell
    // is hidden.
    int LayoutCells(BOOL bKeepSizes) override;
    int RecalcIfAllowed(int nReason) override { return LayoutCells(FALSE); }
    // The first cell's share of the rect's extent along the split (style 5 only); an empty
    // rect means the client rectangle.
    virtual void UpdateRatio(CRect rect);
    void OnTrackEnd(int, int, int, int) override { UpdateRatio(CRect()); }
    virtual int IsCellFixedWidth(int row, int col);
    virtual int IsCellFixedHeight(int row, int col);

    // --- cells
    CWnd* GetPaneChecked(int row, int col) const;
    // The index is the hidden row (row split) or column (column split). As the units ask it,
    // -1 means the grid holds no pane at all.
    BOOL IsPaneId(int nId) const override;
    BOOL IsHiddenIndex(int index) const { return index == (m_bColumnSplit ? m_nHiddenColumn : m_nHiddenRow); }
    void HideColumn(int index);
    void HideRow(int index);
    void ShowHiddenColumn();
    void ShowHiddenRow();
    void ToggleHidden(int index);
    // Shows what is hidden; with nothing hidden hides every cell but the one of keepPane.
    void ToggleZoom(CWnd* pKeepPane, UINT nCommand) override;
    void RememberSizes();
    // Every minimum size 0 here and in the splitters of every unit below.
    void ClearFixedSizes();
    // Sets or clears the fixed size of the cell holding the pane; passed on outward through
    // the units that hold this splitter. 0 when the pane is no cell.
    int FixCellSize(CWnd* pPane, int* pSize, DWORD dwFlags, BOOL bColumns);
    void SetUnitLock(CWnd* pUnit, int* pSlot, BOOL bLocked, BOOL bWidth) override;
    // The page file's view of the share (the page archive).
    float GetCellRatio() const override { return GetSplitRatio(); }
    void SetCellRatio(float fRatio) override { SetSplitRatio(fRatio); }

    bool IsColumnSplit() const { return m_bColumnSplit; }
    int GetHiddenColumn() const { return m_nHiddenColumn; }
    int GetHiddenRow() const { return m_nHiddenRow; }
    const CRect& GetRememberedRect() const { return m_rcRemembered; }
    int GetGap(bool columns) const { return Gap(columns); }
    void SetMinSize(bool columns, int index, int size);
    // A pane's current size along one side (-1 outside the grid).
    int GetCurrentSize(bool columns, int index) const;

    afx_msg LRESULT RelayCommData(WPARAM wParam, LPARAM lParam);

protected:
    void StopTracking(BOOL bAccept) override;
    // The pane windows of one line of cells (a column or a row), across the split.
    std::vector<CWnd*> LinePanes(bool columns, int index) const;
    void HideSide(bool columns, int index);
    void ShowHiddenSide(bool columns);
    void TrackSplitSide(bool columns, int pos, int index);
    void PlaceCells(const CRect& client);

    int m_nHiddenColumn = -1;
    int m_nHiddenRow = -1;
    CRect m_rcRemembered;
    int m_rememberedSizes[2] = {-1, -1};
    bool m_bColumnSplit = false;
    // The size record of the hidden column and row while they are hidden.
    CRowColInfo m_hiddenColumnInfo;
    CRowColInfo m_hiddenRowInfo;

    DECLARE_MESSAGE_MAP()
};
