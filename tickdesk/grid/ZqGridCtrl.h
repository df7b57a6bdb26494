// CZqGridCtrl: the table window under every quote report, detail table and ranking list. It
// keeps a rectangular array of cells with fixed heading rows at the top and fixed columns at
// the left. It knows nothing of securities: the report table derives from it, binds each
// column to the column dictionary and fills the rows. Report classes change its behaviour
// only through the virtual operations below, so their names and their order are the grid's
// contract with its subclasses.
#pragma once
#include <string>
#include <windows.h>
#include <cstdint>
#include <unordered_map>
#include <vector>
#include "platform/classlib/Wnd.h"
#include "tickdesk/grid/GridCellId.h"
#include "tickdesk/grid/GridCellItem.h"
#include "tickdesk/grid/GridListSorter.h"
#include "tickdesk/grid/GridPageRange.h"

class CCmdUI;
class CDC;
class CZqGridCtrl;
class CFont;
class COleDataSource;
class ColumnDescriptor;
class GridCell;
class GridRow;
class CPrintInfo;
class StockEntry;
struct StockKey;

// What a report table hands the drawing of a cell whose value just changed.
struct GridFlash {
    COLORREF back = 0;
    COLORREF text = 0;
    CFont* font = nullptr;
};

// The flash columns (price, change and volume columns) and the display style bit that
// turns their flash on.
constexpr uint32_t kFlashDisplayStyle = 0x4000000;
bool IsFlashColumnId(int id);

// Style bits.
constexpr uint32_t kGridNoLines = 0x1;
constexpr uint32_t kGridHorizontalLines = 0x2;
constexpr uint32_t kGridVerticalLines = 0x4;
constexpr uint32_t kGridBothLines = 0x8;
constexpr uint32_t kGridLineBits = 0xF;
constexpr uint32_t kGridEditable = 0x10;
constexpr uint32_t kGridModified = 0x20;
constexpr uint32_t kGridDragOut = 0x40;
constexpr uint32_t kGridListMode = 0x80;
constexpr uint32_t kGridDrawing = 0x100;
constexpr uint32_t kGridSelectable = 0x200;
constexpr uint32_t kGridHeadingSort = 0x400;
constexpr uint32_t kGridWantsTab = 0x800;
constexpr uint32_t kGridLineStyleCleared = 0x4000;
constexpr uint32_t kGridFixed3D = 0x8000;
constexpr uint32_t kGridRowResize = 0x10000;
constexpr uint32_t kGridColumnResize = 0x20000;
constexpr uint32_t kGridNotify = 0x40000;
constexpr uint32_t kGridFillSection = 0x80000;
constexpr uint32_t kGridBigFont = 0x100000;
constexpr uint32_t kGridDefaultStyle = 0x27FC1;

// Timers.
constexpr UINT_PTR kGridAutoScrollTimer = 513;
constexpr UINT_PTR kGridReleaseTimer = 4112;
constexpr UINT kGridReleaseDelay = 2000;
// The page-key refresh timer: a fixed id, since a 64-bit address does not fit a timer id
// that a 32-bit word may carry, and report tables keep timer ids of their own beside it.
constexpr UINT_PTR kGridPageKeyTimer = 4100;

// The edit commands of the grid.
constexpr UINT kEditCopyCommand = 57634;
constexpr UINT kEditCutCommand = 57635;
constexpr UINT kEditPasteCommand = 57637;
constexpr UINT kEditSelectAllCommand = 57642;

// The window class of every grid.
#define ZQ_GRID_CLASS_NAME "VELGridCtrl"

// What the grid tells its owner (WM_NOTIFY, only under style 0x40000): the header, then the cell.
struct GridNotify {
    NMHDR hdr;
    int row;
    int col;
};
constexpr int kGridNotifyBeginDrag = -109;
constexpr int kGridNotifyEndEdit = -106;

// Message 1125: a row dragged out of the grid onto a window of this process. wParam is the
// grid's window, lParam the record, valid only while the message is handled.
constexpr UINT kGridDropMessage = WM_USER + 101;
struct GridDropRecord {
    int32_t kind;  // 1
    CZqGridCtrl* grid;
    const StockEntry* stock;
};

// The stock of a clipboard entry that a grid put there: the block must hold at least the
// 8 bytes of the key (it holds a zero byte after them); exactly 8 are taken.
bool ReadClipboardStockKey(const std::vector<BYTE>& block, StockKey* key);

// The in-place edit's control id and the owner frame's "返回" command.
constexpr UINT kInPlaceEditId = 8;
constexpr UINT kReturnCommand = 30219;

// Mouse modes.
enum GridMouseMode : int {
    kMouseNone = 0,
    kMouseSelectAll = 1,
    kMouseSelectColumns = 2,
    kMouseSelectRows = 3,
    kMouseSelectCells = 4,
    kMouseOverRowBorder = 6,
    kMouseSizingRow = 7,
    kMouseOverColumnBorder = 8,
    kMouseSizingColumn = 9,
    kMousePrepareEdit = 10,
    kMousePrepareDrag = 11,
    kMouseDragging = 12,
    kMouseDragRow = 13,
    kMouseDragColumn = 14,
};

// A rectangle of cells; all -1 when empty.
struct GridCellRange {
    int minRow = -1;
    int minCol = -1;
    int maxRow = -1;
    int maxCol = -1;
    bool IsValid() const { return minRow >= 0 && minCol >= 0 && maxRow >= minRow && maxCol >= minCol; }
    bool Contains(int row, int col) const { return row >= minRow && row <= maxRow && col >= minCol && col <= maxCol; }
};

// Keys of the selected stock that reach the page host and the page operations (F1, F2, F9,
// F10, F11). Set by the page views; without a handler the keys do nothing.
using GridStockKeyHandler = void (*)(CWnd* grid, UINT key, const StockEntry* stock);
void SetGridStockKeyHandler(GridStockKeyHandler handler);

// Fonts of GetRowFont.
enum GridRowFontKind : int { kGridHeadingFont = 0, kGridFixedFont = 1, kGridDataFont = 2 };

// The big-font setting: read from the application profile on first use and cached for the
// process; a non-zero value is stored and written back. Returns its 0x100000 bit.
uint32_t GetBigFontSetting(uint32_t value);
// Forgets the cached setting, so that the next call reads the profile again.
void ReloadBigFontSetting();

class CZqGridCtrl : public CWnd {
    DECLARE_DYNCREATE(CZqGridCtrl)
public:
    CZqGridCtrl(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);
    ~CZqGridCtrl() override;

    // The display name (the context-help key of the grid).
    void SetName(LPCSTR name) { m_name = name; }
    CString GetName() const { return m_name; }

    // Window. Create returns the control id (the next of a process-wide count from 1002 when
    // id is 0), or 0 when the window or its arrays could not be made.
    int Create(const RECT& rect, CWnd* parent, UINT id, DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    // Registers "VELGridCtrl" once for the module; FALSE when that fails.
    static BOOL RegisterWindowClass();

    // --- virtual operations, in slot order ---
    virtual ColumnDescriptor* GetColumnObjectById(int id, int* index);
    virtual ColumnDescriptor* FindColumnObject(int id);
    virtual int GetColumnIndexById(int id);
    virtual CString GetItemText(int row, int col);
    virtual CString GetItemAltText(int row, int col);
    virtual void* GetItemData(int row, int col);
    virtual CFont* GetRowFont(int kind);
    virtual CFont* GetCellFont(int row, int col);
    virtual CFont* GetFontOverride();
    virtual void OnSortDone();
    virtual int OnColumnInserted(int id, int col);
    virtual int OnColumnCopied(int fromCol, int col);
    virtual ColumnDescriptor* GetColumnObject(int col);
    virtual BOOL HasGridSort();
    virtual void FillCell(int row, int col, const StockEntry* stock, const void* record);
    virtual void* FillRowForStock(int row, const StockEntry* stock, int flags);
    virtual void RefillVisibleRows();
    virtual void* FindVisibleRowOfStock(const StockKey* key, int* row);
    virtual void OnPageChanged(GridPageRange* range);
    virtual void SetRowCountForStocks(int count, int flag);
    virtual int OnColumnDeleted(int col);
    virtual BOOL SaveList(LPCSTR file, int kind);
    virtual void ClearSelectedCells();
    virtual void* CreateClipboardSource();
    virtual BOOL PasteData(int row, int col, void* data);
    virtual void OnEditCut();
    virtual void OnEditCopy();
    virtual void OnEditPaste();
    virtual void OnEditSelectAll();
    virtual void OnBeginPrinting(CDC* dc, void* info);
    virtual void OnPrint(CDC* dc, void* info);
    virtual void OnEndPrinting(CDC* dc, void* info);
    virtual void GetVisibleNonFixedCellRange(RECT* range, const RECT* rect);
    virtual BOOL SortTextItems(int col, BOOL ascending, int low, int high);
    virtual void PrintColumnHeadings(CDC* dc, void* info);
    virtual void PrintHeader(CDC* dc, void* info);
    virtual void PrintFooter(CDC* dc, void* info);
    virtual void* CreateDragImage(SIZE* size);
    virtual void OnFixedColumnClick(GridCellId& cell);
    virtual void OnFixedRowClick(GridCellId& cell, int direction);
    virtual int ReservedHook1(void* argument);
    virtual SIZE GetTextExtent(int row, int col, LPCSTR text, CDC* dc);
    virtual SIZE GetCharsExtent(int row, int col, CDC* dc, int chars);
    virtual SIZE GetCellExtent(int row, int col, CDC* dc);
    virtual BOOL SetItemText(int row, int col, LPCSTR text);
    virtual void OnEditCell(int row, int col, UINT ch);
    virtual CWnd* CreateInPlaceEdit(const RECT& rect, int row, int col, LPCSTR text, UINT firstChar);
    virtual void OnDraw(CDC* dc);
    virtual int DrawTitleRow(CDC* dc, int left, int top, int right, int bottom, CFont* font);
    virtual BOOL IsTitleMode();
    // The mine mark (10075) and the direction mark (10076) draw no heading and no empty text.
    virtual BOOL IsCellTextHidden(int row, int col, const CString& text);
    virtual int DrawGroupHeading(CDC* dc, int col, RECT* rect);
    virtual BOOL DrawFixedCell(CDC* dc, int row, int col, RECT* rect, BOOL erase, int mark = 0, CFont* font = nullptr);
    virtual BOOL DrawCell(CDC* dc, int row, int col, RECT* rect, BOOL erase, int mark = 0, CFont* font = nullptr,
                          const GridFlash* flash = nullptr);
    virtual int DrawCellText(CDC* dc, const GridCellItem& item, ColumnDescriptor* column, RECT* rect, BOOL erase,
                             int mark, CFont* font, const GridFlash* flash);
    virtual int DrawBarCell(CDC* dc, const GridCellItem& item, ColumnDescriptor* column, RECT* rect, BOOL erase,
                            CFont* font);
    virtual void ReservedHook2(void* first, void* second);
    virtual BOOL CreateCellFromItem(int row, int col, const GridCellItem* item);
    virtual GridCell* CreateCell(int row, int col);
    virtual void ResetCell(GridCell* cell, int row, int col);
    virtual int GetLineStyleOptionKey();
    virtual uint32_t GetGridLineStyle();
    virtual void SaveLineStyleOption(LPCSTR text);
    virtual int GetFixedRowDefaultHeight(int row);
    virtual int GetDefaultColumnWidth(int col);
    virtual int GetDefaultRowHeight(int row);
    virtual int CompareItems(const void* a, const void* b);
    virtual GridCellId FindFirstNoValueRow(int col);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnLButtonUp(UINT flags, CPoint point);
    virtual void HandleLButtonDown(UINT flags, CPoint point);
    virtual void OnRButtonDown(UINT flags, CPoint point);
    virtual void OnRButtonUp(UINT flags, CPoint point);
    virtual void OnLButtonDblClk(UINT flags, CPoint point);
    virtual void OnMouseMove(UINT flags, CPoint point);
    virtual void OnChar(UINT ch, UINT repeat, UINT flags);
    virtual BOOL HandleKey(UINT key, UINT repeat, UINT flags);
    virtual void OnDestroy();
    virtual CString GetTitle();
    virtual CString GetSubTitle();
    virtual void OnVisibleRowsChanged(int first, int last);
    virtual CWnd* GetActivationTarget();
    virtual void ClearNonFixedCells();
    virtual void RefreshLineStyle(BOOL on, int ignored);
    virtual void SetSelectedRange(CDC* dc, int fromRow, int toRow, BOOL select, UINT keyFlags);
    virtual BOOL HitTestPriceText(CPoint point, GridCellId* cell);
    virtual BOOL SetCellMark(int row, int col, BOOL clear);
    virtual void ResetScrollBars();
    virtual BOOL HasVerticalScrollBar();
    virtual BOOL HasHorizontalScrollBar();
    virtual const StockEntry* GetRowStock(int row);
    virtual const StockEntry* GetSelectedStock();
    virtual int FindColumnById(LPCSTR name);
    virtual int LookupColumnIndex(int id);
    virtual BOOL DragLoop(UINT flags, CPoint point);
    virtual BOOL MoveColumn(int from, int to);
    virtual BOOL MoveRow(int from, int to);
    virtual void OnColumnsMoved();
    virtual BOOL CanDragOut();
    virtual void DrawSection(CDC* dc, int xOffset, int section);
    virtual BOOL ClearSort(int flag);
    virtual CWnd* GetOwnerFrame();
    virtual CWnd* GetOwnerPage();
    virtual void RequestData(int flags);
    virtual BOOL UpdateDataRect();
    virtual BOOL OnPageKey(UINT key, int flags);
    virtual void RedrawVisibleCells();
    virtual CString GetDisplayMode();
    virtual void SetDisplayMode(LPCSTR mode);
    virtual BOOL CanSwitchDisplayMode();
    virtual BOOL QueryDoubleClick(UINT key, int x, int y);
    virtual BOOL QueryPageShift(int x);
    virtual void ActivateInFrame(CWnd* view);
    virtual BOOL SaveImage(LPCSTR file);
    virtual BOOL CanDragColumn(int row, int col);
    virtual BOOL CanSortColumn(int row, int col);
    virtual BOOL OnIconClick(UINT flags, CPoint point);
    // --- end of the virtual operations ---

    // Comma-separated text of every row; asks before replacing an existing file.
    BOOL SaveListCsv(LPCSTR file);
    // A message box on the grid (tests answer it themselves).
    virtual int ShowGridMessage(LPCSTR text, LPCSTR caption, UINT type);
    // Whether the user may size the column by dragging its border.
    virtual BOOL IsColumnResizable(int col) { (void)col; return TRUE; }

    // Printing: the dialog, then the job on the printer it gives.
    void Print();
    BOOL PrintJob(CDC* dc, CPrintInfo* info);
    // The first row of each printed page for a body of that height.
    std::vector<int> PrintPageStarts(int bodyHeight) const;
    // The printer's steps, each its own so that a test can print into a memory DC.
    virtual BOOL RunPrintDialog(CPrintInfo* info, HDC* printer);
    virtual int GetPrinterCaps(CDC* dc, int index);
    virtual int StartJob(CDC* dc, const DOCINFOA* document);
    virtual int StartJobPage(CDC* dc);
    virtual int EndJobPage(CDC* dc);
    virtual int EndJob(CDC* dc);
    virtual int AbortJob(CDC* dc);
    virtual void DrawPrintText(CDC* dc, const CString& text, RECT* rect, UINT format);

    // Cells and items.
    GridCell* GetCell(int row, int col) const;
    GridRow* GetRowRecord(int row) const;
    uint32_t GetItemState(int row, int col) const;
    BOOL SetItemState(int row, int col, uint32_t state);
    uint32_t* GetItemStatePtr(int row, int col) const;
    BOOL GetItem(GridCellItem* item);
    BOOL SetItem(const GridCellItem* item);
    BOOL ReplaceCellFromItem(int row, int col, const GridCellItem* item);
    BOOL GetDisplayItem(GridCellItem* item, ColumnDescriptor* column, int32_t* dataFormat);
    BOOL SetCellText(int row, int col, LPCSTR text, int flags = 0, int extra = 0);
    int32_t* GetItemFormatPtr(int row, int col);
    BOOL SetItemFormat(int row, int col, int32_t format);
    COLORREF* GetItemBkColourPtr(int row, int col);
    COLORREF* GetItemTextColourPtr(int row, int col);
    int FindRowOfCell(const GridCell* cell, int col) const;
    // Exchanges two rows' cell objects and heights (never their contents).
    void ExchangeRows(int a, int b);
    void ReportFileError(LPCSTR file);
    void PrintRow(CDC* dc, int row, int top, bool heading, bool firstPrinted, int leftMargin, int rightEdge);
    void DrawPrintedLines(CDC* dc, const RECT& cell, int row, bool firstColumn, bool firstPrinted);
    // Replaces the file with the bytes through a file written aside; false keeps the old one.
    bool WriteGridFile(LPCSTR file, const std::string& bytes);
    // Redraws one cell (and, with the window's drawing on, asks for a repaint).
    BOOL RedrawCell(int row, int col, CDC* dc = nullptr, int extra = 0);

    // Heading texts that replace a column's own name, by column id.
    void SetHeadingOverride(int id, LPCSTR text);
    BOOL GetHeadingOverride(int id, CString& text) const;

    // Structure.
    int GetRowCount() const { return m_rowCount; }
    int GetColumnCount() const { return m_colCount; }
    int GetFixedRowCount() const { return m_fixedRowCount; }
    int GetFixedColumnCount() const { return m_fixedColCount; }
    BOOL SetRowCount(int count);
    BOOL SetColumnCount(int count);
    BOOL SetFixedRowCount(int count);
    BOOL SetFixedColumnCount(int count);
    int InsertRow(LPCSTR text, int before = -1);
    int InsertColumn(int id, int before = -1, BOOL redraw = TRUE);
    int InsertColumnCopy(int fromCol, int before = -1, BOOL redraw = TRUE);
    int DeleteColumn(int col, BOOL redraw = TRUE);
    BOOL DeleteRow(int row);
    BOOL DeleteNonFixedRows();
    BOOL DeleteAllItems(BOOL redraw = TRUE);
    // Rows taken off by a shrink and not yet released.
    int GetPendingReleaseCount() const { return static_cast<int>(m_pendingRows.size()); }

    // Selection storage. Keys hold the column in the high and the row in the low 32 bits.
    static uint64_t SelectionKey(int row, int col);
    void SelectCell(int row, int col);
    BOOL IsCellSelected(int row, int col) const;
    int GetSelectedCount() const { return static_cast<int>(m_selectedCells.size()); }
    void ResetSelectedRange();
    GridCellId GetFocusCell() const { return m_focusCell; }
    // Both answer the previous focus cell.
    GridCellId SetFocusCell(int row, int col);
    GridCellId ChangeFocusCell(GridCellId cell);
    void SelectCells(int minRow, int minCol, int maxRow, int maxCol, BOOL redraw);
    void SelectColumns(GridCellId cell);
    void SelectRows(GridCellId cell);
    void SelectCellRange(GridCellId cell);
    void ExtendSelection(GridCellId cell);
    GridCellRange GetSelectedCellRange() const;
    void ResetSelection();
    BOOL IsCellEditable(int row, int col);
    // Sorts the rows on a column's texts; keepFocus keeps the focus row's cells focused.
    BOOL SortByColumn(int col, int ascending, int flags);
    // The message that carries the next cell's edit after a navigation key ended one.
    static constexpr UINT kContinueEditMessage = WM_USER + 0x2F0;
    int GetMouseMode() const { return m_mouseMode; }
    GridCellId GetSelectionAnchor() const { return m_selectionAnchor; }

    // Sizes (pixels unless said otherwise).
    int GetRowHeight(int row) const;
    int GetColumnWidth(int col) const;
    BOOL SetRowHeight(int row, int height);
    BOOL SetRowHeights(int height, int from = -1, int to = -1);
    BOOL SetColumnWidth(int col, int width);
    int GetFixedRowHeight() const;
    int GetFixedColumnWidth() const;
    int GetVirtualWidth() const;
    int GetVirtualHeight() const;
    int GetHeaderHeight();
    int GetColumnWidthForId(int id);
    void ApplyColumnWidth(int id);
    void ApplyColumnWidthAt(int col);
    void ResetColumnWidths();
    void SetColumnWidthPixels(int col, int pixels);
    int MeasureHeadingHeight(int row);
    static void MeasureTextMetrics(CDC* dc, TEXTMETRICA* metrics);
    void ToggleBigFont();

    // Layout: sections, visible cells, hit tests.
    void GetSectionRect(RECT* rect) const;
    int GetSectionWidth() const;
    CRect GetDataRect() const { return m_dataRect; }
    GridCellId GetTopLeftNonFixedCell();
    int GetVisibleRowCount();
    int GetTopRowAboveData();
    BOOL GetCellOrigin(int row, int col, POINT* point);
    BOOL GetCellRect(int row, int col, RECT* rect);
    BOOL IsCellVisible(int row, int col);
    GridCellId GetCellFromPoint(int x, int y, BOOL allowFixed);
    void ExpandColumnsToFit();
    BOOL AutoSizeColumn(int col, BOOL redraw = TRUE);
    BOOL AutoSizeRow(int row, BOOL redraw = TRUE);
    void AutoSizeColumnsToText(BOOL redraw = TRUE);
    void SetSectionCount(int count);
    int GetSectionCount() const { return m_sectionCount; }
    void SetPagedMode(BOOL on) { m_pagedMode = on; }
    BOOL IsPagedMode() const { return m_pagedMode; }

    // Scroll state, through the bars of a hosting table window when it has them.
    int GetScrollPos32(int bar, BOOL track = FALSE);
    BOOL SetScrollPos32(int bar, int position, BOOL redraw = TRUE);
    void UpdateHorizontalScrollRange();
    void ResetPagedScrollBars();
    void EnsureVisible(int row, int col, int right, int left);
    void ScrollToRow(int row, int offset);
    int GetVScrollMax() const { return m_vScrollMax; }
    int GetHScrollMax() const { return m_hScrollMax; }
    void SetWheelLines(int lines) { m_wheelLines = lines; }

    // Invalidation.
    void InvalidateGrid(BOOL erase = FALSE);
    void InvalidateCellRect(const RECT* rect, BOOL erase = FALSE);
    void SetStyleBits(uint32_t bits, BOOL redraw);
    HDC GetGridDC();  // released by the caller with ReleaseDC
    // The height the row's cell texts need in the grid's font (word break within each
    // column; a two-row heading column twice its height and 4) plus 4; 0 out of range or
    // without a DC.
    int CalcRowTextHeight(int row, int reserved, HDC dc);
    BOOL RedrawCellRect(GridCellId cell);

    // Pages.
    int CountSections(int count, int* rowsPerSection);
    BOOL RecalcSectionRows(int total, int dataRow, uint32_t flags);
    int FindPage(int dataRow);
    GridPageRange* GetSelectedRowItem();
    void GoToDataRow(int dataRow, int move);
    int GetFocusDataRow();
    BOOL AppendRowsToPages(int count);
    void RefreshPage(int flag);
    void RefreshLayout(BOOL requestData);
    int GetPageCount() const { return m_pageCount; }
    int GetCurrentPage() const { return m_currentPage; }
    int GetRowsPerSection() const { return m_rowsPerSection; }
    int GetDataRowTotal() const { return m_dataRowTotal; }
    const std::vector<GridPageRange>& GetPageRanges() const { return m_pageRanges; }
    void SetPendingDataRow(int row) { m_pendingDataRow = row; }
    // The page-key refresh timer.
    UINT_PTR PageKeyTimerId() const { return kGridPageKeyTimer; }

    // Painting helpers shared with report tables and the news ticker.
    static BOOL IsFlashColumn(const GridFlash* flash, ColumnDescriptor* column);
    static COLORREF GetGridBackgroundColour();
    static int DrawSignedText(CDC* dc, LPCSTR text, int columnId, RECT* rect, UINT format);
    static void DrawTextWithSubscript(CDC* dc, LPCSTR text, const RECT* rect, UINT format);
    BOOL RedrawRow(int row);
    void RedrawFixedRows();
    BOOL IsPrinting() const { return m_printing; }

    uint32_t GetGridStyle() const { return m_style; }
    void SetGridStyle(uint32_t style) { m_style = style; }
    int GetDefaultRowHeightValue() const { return m_defaultRowHeight; }
    int GetDefaultColumnWidthValue() const { return m_defaultColWidth; }
    int GetHeaderHeightValue() const { return m_headerHeight; }
    int GetSortColumn() const { return m_sortColumn; }
    uint8_t GetSortAscending() const { return m_sortAscending; }
    void SetSortColumn(int col) { m_sortColumn = col; }
    void SetAutoDelete(bool on) { m_autoDelete = on; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT createStruct);
    afx_msg LRESULT OnLButtonDownEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLButtonUpEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLButtonDblClkEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRButtonDownEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRButtonUpEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMouseMoveEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKeyDownEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCharEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetDlgCodeEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetCursorEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCaptureChangedEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnInitMenuPopupEntry(WPARAM wParam, LPARAM lParam);
    afx_msg void OnEditCopyEntry() { OnEditCopy(); }
    afx_msg void OnEditCutEntry() { OnEditCut(); }
    afx_msg void OnEditPasteEntry() { OnEditPaste(); }
    afx_msg void OnEditSelectAllEntry() { OnEditSelectAll(); }
    afx_msg void OnUpdateEditCopy(CCmdUI* ui);
    afx_msg void OnUpdateEditCut(CCmdUI* ui);
    afx_msg void OnUpdateEditPaste(CCmdUI* ui);
    afx_msg void OnUpdateEditSelectAll(CCmdUI* ui);
    afx_msg void OnEndInPlaceEdit(NMHDR* header, LRESULT* result);
    afx_msg LRESULT OnContinueEdit(WPARAM wParam, LPARAM lParam);

    // Mouse helpers.
    void BeginResize(BOOL column, CPoint point);
    void DrawResizeLine();
    void ConfineCursor(const RECT& clientRect);
    void ReleaseCursorConfinement();
    void StartAutoScroll();
    void StopAutoScroll();
    void OnAutoScrollTimer();
    void BeginSelectionDrag();
    BOOL HitColumnBorder(CPoint point, int* col);
    BOOL HitRowBorder(CPoint point, int* row);
    void FinishResize(CPoint point);
    void SendGridNotify(int code, int row, int col);
    CWnd* GetNotifyTarget();
    void WriteLayoutValue(UINT keyId, int value);
    // Keys.
    BOOL MoveFocusByKey(UINT key, GridCellId& next, int& stepLeft, int& stepRight, bool& handled);
    void ShiftPagesByOne(int direction);
    void HandleSelectedStockKey(UINT key);
    // The drag loop and its markers.
    void UpdateDropMarker(int mode, CPoint point, int* target);
    void EraseDropMarker();
    void DeliverDrop(CPoint screenPoint);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnPaint();
    afx_msg void OnVScroll(UINT code, UINT position, CWnd* bar);
    afx_msg void OnHScroll(UINT code, UINT position, CWnd* bar);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    // The DC one paint draws into: the off-screen buffer over the window's paint DC.
    void PaintThroughBuffer(CDC* paintDC);
    void OnNormalVScroll(UINT code, CWnd* bar);
    void OnPagedVScroll(UINT code);
    void FollowScrollWithFocus(UINT code, int oldTop);
    void DrawHeadingRows(CDC* dc, int xOffset, int section, const CRect& sectionRect);
    void DrawDataRows(CDC* dc, int xOffset, int section, const CRect& sectionRect, int bottomEdge);
    afx_msg LRESULT OnSettingChange(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()

    // The width of "0" in a font (the system font when null).
    static int ZeroWidth(CFont* font);
    bool IsFixedRow(int row) const { return row >= 0 && row < m_fixedRowCount; }
    bool IsFixedCol(int col) const { return col >= 0 && col < m_fixedColCount; }
    bool IsInside(int row, int col) const { return row >= 0 && row < m_rowCount && col >= 0 && col < m_colCount; }
    bool CanDraw() const { return m_hWnd != NULL && (m_style & kGridDrawing) != 0; }
    void ReleasePendingRows();

    uint32_t m_style = kGridDefaultStyle;
    int m_rowCount = 0;
    int m_fixedRowCount = 0;
    int m_colCount = 0;
    int m_fixedColCount = 0;
    std::vector<int> m_rowHeights;
    std::vector<int> m_colWidths;
    int m_headerHeight = 27;
    int m_defaultColWidth = 49;
    int m_defaultRowHeight = 20;
    int m_vScrollMax = 0;
    int m_hScrollMax = 0;
    std::vector<GridRow*> m_rows;
    std::vector<GridRow*> m_pendingRows;  // released by the release timer
    int m_mouseMode = 0;
    CPoint m_mouseDownPoint;
    CPoint m_lastMousePoint;
    GridCellId m_mouseDownCell;
    GridCellId m_selectionAnchor;
    GridCellId m_focusCell;
    UINT_PTR m_autoScrollTimer = 0;
    int m_autoScrollInterval = 25;
    UINT_PTR m_releaseTimer = 0;
    int m_resizeZone = 3;
    int m_wheelLines = 1;
    std::unordered_map<uint64_t, GridCellId> m_selectedCells;
    std::unordered_map<uint64_t, GridCellId> m_previousSelection;
    uint8_t m_sortAscending = 0;
    int m_sortColumn = -1;
    int m_contextColumn = -1;
    int32_t m_sortStyle = 0;
    CWnd* m_dropTarget = nullptr;
    int m_sectionCount = 1;
    BOOL m_pagedMode = FALSE;
    int m_visibleRowsSeen = 0;  // the most data rows the window has shown outside paged mode
    std::vector<GridPageRange> m_pageRanges;
    int m_rowsPerSection = 0;
    int m_pageCount = 0;
    int m_currentPage = 0;
    int m_pendingDataRow = -1;
    CRect m_dataRect;
    int m_dataRowTotal = 0;
    GridListSorter m_listSorter;
    bool m_autoDelete = true;
    UINT_PTR m_pageKeyTimer = 0;
    bool m_printing = false;
    std::unordered_map<uint16_t, CString> m_headingOverrides;
    CString m_name;
    // Resizing: the column or row being sized and where its inverted line is.
    int m_resizeIndex = -1;
    CRect m_resizeLine;
    bool m_resizeLineShown = false;
    bool m_cursorConfined = false;
    // The drag loop: the window that follows the pointer, the drop marker, and a flag that
    // the window's end clears so that the loop leaves at once.
    HWND m_dragWnd = NULL;
    CRect m_dropMarker;
    int m_dropMarkerMode = 0;
    bool* m_dragLoopAlive = nullptr;
    int m_dragLoopDepth = 0;
    bool m_deleteAfterLoop = false;
};
