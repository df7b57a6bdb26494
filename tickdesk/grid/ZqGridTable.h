// CZqGridTable: the report table, a grid whose columns are report columns chosen by id and
// whose rows are bound to securities. It asks the quote servers for the rows on screen (a
// page of a list the server sorts, or the quotes of the stocks shown) and fills its rows
// from the answers. Every quote report, detail table and page table derives from it and
// changes its behaviour only through the virtual operations below, in slot order.
#pragma once
#include <windows.h>
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "platform/classlib/MapWordToPtr.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"
#include "tickdesk/grid/GridCalcHelper.h"
#include "tickdesk/grid/ReportAnswerReader.h"
#include "tickdesk/grid/ReportAnswerTarget.h"
#include "tickdesk/grid/ReportColumnWidths.h"
#include "tickdesk/grid/ReportTabSetting.h"
#include "tickdesk/grid/ZqGridCtrl.h"

class CMenu;
class ColumnDescriptor;
class GridLinkedTable;
class GridCell;
class StockEntry;
struct CommNotify;

struct IndicatorLine;

// Column ids the table itself knows.
constexpr uint16_t kColName = 10047;
constexpr uint16_t kColOpen = 10048;
constexpr uint16_t kColPrice = 10049;
constexpr uint16_t kColChangePercent = 10057;
constexpr uint16_t kColCode = 10058;
constexpr uint16_t kColPreviousClose = 10059;
constexpr uint16_t kColRowNumber = 10073;
constexpr uint16_t kColMineMark = 10075;
constexpr uint16_t kColNameMark = 10076;
constexpr uint16_t kColTurnover = 10122;
constexpr uint16_t kColPriceEarnings = 10124;
constexpr uint16_t kColPreviousCloseAlias = 10126;
constexpr uint16_t kColFirstFormula = 11324;
constexpr int kFormulaColumnMax = 200;
constexpr uint32_t kInitFormulaColumns = 0x200000;

// Request types.
constexpr uint16_t kStockListRequest = 0x0201;
constexpr uint16_t kReportPageRequest = 0x0203;
constexpr uint16_t kQuoteBlockRequest = 0x0B07;
constexpr uint16_t kQuoteBlockRequestForm1 = 0x0B0C;
// Kinds of a report page request besides a market word.
constexpr uint16_t kReportKindList = 0x800;
constexpr uint16_t kReportKindBlock = 0x400;
// Extra-data flags of every report request.
constexpr uint16_t kExtraDataReport = 0x0008;

// Timers of the table. The repaint and page-key timers have fixed ids of their own, so
// neither can take the other's (or a 64-bit address's) place.
constexpr UINT_PTR kReportDeferredRowsTimer = 4096;
constexpr UINT_PTR kReportRepaintTimer = 4098;
constexpr UINT_PTR kReportPendingRequestTimer = 4099;
// Formula cells that could not be calculated yet (bars or formulas still loading) are tried
// again on this timer, a bounded number of times.
constexpr UINT_PTR kReportFormulaRetryTimer = 4101;
constexpr UINT kReportFormulaRetryDelay = 1000;
constexpr int kReportFormulaRetries = 30;
constexpr UINT_PTR kReportAutoPageTimer = 30240;
constexpr UINT kReportDeferredRowsDelay = 1000;
constexpr UINT kReportRepaintDelay = 2000;
// Rows bound at once by InitTable; the rest follow on timer 4096.
constexpr int kReportFirstBoundRows = 30;
// Rows a page file may ask for.
constexpr int kReportMaxInitRows = 65535;
// Message 1124.
constexpr UINT kReportRefreshMessage = WM_USER + 100;
// Command the table sends to the frame for F10 ("个股资料").
constexpr UINT kStockInfoCommand = 30224;
constexpr UINT kTradeCommand = 29122;      // "交易委托"
constexpr WPARAM kKeyDoubleClick = 13;     // a double click that came from Enter or F5
constexpr int32_t kAutoPageSecondsKey = 26165;
// Menus and commands of the table.
constexpr UINT kColumnMenuId = 26016;       // "字段分组选择"
constexpr UINT kRowMenuId = 26017;
constexpr UINT kFieldsCommand = 27442;      // "设置显示字段"
constexpr UINT kColumnFormatCommand = 27443;
constexpr UINT kAddFormulaColumnsCommand = 27444;     // "添加指标列..."
constexpr UINT kRemoveFormulaColumnsCommand = 27445;  // "删除指标列"
// Where a report's formula columns are kept: the formula's name under the column set's name.
constexpr char kFormulaColumnsSection[] = "报表指标列";
constexpr UINT kFirstTemplateCommand = 27448;
constexpr UINT kLastTemplateCommand = 27467;
constexpr UINT kPrintCommand = 27470;
// Cursors of the drag feedback.
constexpr UINT kReportDragCursorIds[3] = {28542, 28543, 28545};

// Providers of what the market tables keep beside the stock list (information mines and
// the extra record of a code); without them no code is marked and no extra value is known.
using ReportMineLookup = bool (*)(const StockKey* key);
// The n-th value (0-based) of the code's extra record; false when there is none.
using ReportExtraValueLookup = bool (*)(const StockKey* key, int n, double* value);
// The name the market tables keep for the code; false when none.
using ReportAliasLookup = bool (*)(const StockKey* key, CString* name);

class CZqGridTable : public CZqGridCtrl, public CGridCalcHelper, public ReportAnswerTarget {
    DECLARE_DYNCREATE(CZqGridTable)
public:
    CZqGridTable();
    ~CZqGridTable() override;

    // The 32-bit value the table's requests carry at +4 and its answers bring back.
    uint32_t RequesterId() const { return m_requesterId; }
    // The live table of a requester value, or null.
    static CZqGridTable* FromRequesterId(uint32_t id);
    // The delayed work of the one-shot 50 ms timer the table sets with StartGridDelayedTimer
    // (GridDelayedTimer.h); nothing in the base table.
    virtual void OnDelayedTimer(int, int) {}

    static void SetMineLookup(ReportMineLookup lookup);
    static void SetExtraValueLookup(ReportExtraValueLookup lookup);
    static void SetAliasLookup(ReportAliasLookup lookup);
    // The three drag cursors (loaded on the first construction; null when missing).
    static HCURSOR GetDragCursor(int index);

    // --- virtual operations added by the table, in slot order ---
    virtual int OnCreateGrid(LPCREATESTRUCT createStruct);
    virtual void OnKeyUp(UINT key, UINT repeat, UINT flags);
    virtual void OnHScrollMsg(UINT code, UINT position, CWnd* bar);
    virtual void OnVScrollMsg(UINT code, UINT position, CWnd* bar);
    virtual void OnTimer(UINT_PTR id);
    virtual void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    virtual void OnSysKeyUp(UINT key, UINT repeat, UINT flags);
    virtual void OnContextMenu(CWnd* window, CPoint point);
    virtual void ForwardCharToFrame(UINT ch);
    virtual const StockEntry* GetStockAtRow(int row);
    virtual BOOL SkipRowReload();
    virtual int ResetShared();
    virtual void ReloadRows();
    virtual LRESULT OnRefreshMessage(WPARAM wParam);
    // Builds the request of the rows on screen (new[]; the caller deletes it); null when
    // there is nothing to ask for. requester, length: set to the requester and the length.
    virtual uint8_t* MakeReportRequest(uint32_t* requester, uint8_t sequence, int* length, int mode,
                                       std::vector<const StockEntry*>* stocksOut, std::vector<uint8_t*>* packetsOut,
                                       std::vector<int>* lengthsOut);
    virtual uint8_t* MakeQuoteBlockRequest(uint32_t* requester, uint8_t sequence, int* length, int form);
    // Answers. Each reader of a packet is given the bytes received (length) and reads no
    // further. FindQuoteRecords appends the offsets of the stock's records to recordsOut
    // (a std::vector<size_t>*) when given.
    virtual int64_t FindTickRecordOffset(const uint8_t* packet, size_t length, const StockEntry* stock);
    virtual int FindQuoteRecords(const uint8_t* packet, size_t length, const uint8_t** record,
                                 const StockEntry* stock, void* recordsOut);
    virtual BOOL IsAnswerForStock(const uint8_t* packet, size_t length, const StockEntry* stock);
    virtual BOOL IsAnswerForRequester(const uint8_t* packet, size_t length);
    virtual LRESULT OnCommMessage(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCommMessage(WPARAM wParam, CommNotify* notify);
    virtual int OnCommData(CommNotify* notify);
    virtual int OnStockListAnswer(const uint8_t* packet, const uint8_t* records, int count, CommNotify* notify);
    virtual int OnReportPageAnswer(CommNotify* notify, const uint8_t* answer, CommNotify* source);
    virtual int OnRealtimePush(const uint8_t* packet, const uint8_t* records, int count, CommNotify* notify);
    virtual int OnLevel2Answer(CommNotify* notify);
    virtual int OnQuoteBlockAnswer(CommNotify* notify);
    virtual BOOL AcceptPushedSequence(uint8_t sequence, uint16_t type);
    virtual BOOL IsOwnAnswerType(uint16_t type);
    virtual BOOL IsSameReportRequest(const ChartOpenRequest* request);
    virtual int CollectStocks(std::vector<const StockEntry*>& stocks);
    virtual void PlaceInHost(CWnd* host, int left, int top, int right, int bottom);
    virtual int GetSelectedStocks(std::vector<const StockEntry*>& stocks, int mode);
    virtual int SetRowStocksFromList(const std::vector<StockEntry*>& list, int count);
    virtual int SetRowStocksFromArray(StockEntry* records, int count);
    virtual void AddRowStock(StockEntry* stock);
    virtual void ClearRowStocks();
    virtual void SetColumnList(LPCSTR text);
    virtual void DeleteColumnDescriptors(int first, int end);
    virtual int IndexOfColumnDescriptor(const ColumnDescriptor* descriptor);
    virtual void ReservedTable1() {}
    virtual void ReservedTable2() {}
    virtual void AddColumnById(int id);
    virtual int InitTable(ReportTabSetting* record);
    virtual int InsertRowForStock(ColumnDescriptor* descriptor, int index, BOOL show, const GridCellItem* item);
    virtual int ReplaceColumn(int index, int id);
    virtual void RefreshRows();
    // The cell setters (ReportCellWriter): 1 written or unchanged, 0 outside, -1 refused;
    // SetCellString answers the row, or -1.
    virtual int SetCellLong(int row, int col, int64_t value, int64_t reference, int64_t unit, int decimals, int flags,
                            const void* colours);
    virtual int SetCellString(int row, int col, LPCSTR text, int flags, const void* colours);
    virtual int SetCellDouble(int row, int col, double value, int64_t reference, int64_t unit, int decimals, int flags,
                              const void* colours);
    virtual int SetCellLongNegative(int row, int col, int64_t value, int64_t reference, int64_t unit, int decimals,
                                    int flags, const void* colours);
    virtual void ReservedTable3() {}
    virtual int OpenReport(const ChartOpenRequest* request, void* list);
    virtual void ShowColumnMenu(CPoint point, int col);
    virtual void ShowRowMenu(CPoint point, int row);
    virtual void OnGridCommand(UINT id);
    // Drags the selected stock out to the host view: TRUE when a drop was sent.
    virtual BOOL DragStockOut(UINT flags, CPoint point);
    virtual void SetReportRequest(const ChartOpenRequest* request);
    // A report command with its request, offered to the grid before its page opens it: non-zero
    // when the grid took it (a plain table takes none).
    virtual int OfferReportCommand(UINT command, const ChartOpenRequest& request) { return 0; }
    virtual int GetExportKind();
    virtual BOOL ExportText(LPCSTR file, int kind);
    virtual int ReservedTable4() { return 0; }
    // Deletes the selected rows and stores the rest as the named block.
    virtual int RemoveSelectedFromBlock(LPCSTR block);
    // The display names of the first three known ids of the list, joined by ",".
    virtual CString DescribeColumnIds(LPCSTR list);
    // The row fillers: the market filler of the stock's word, or one named filler.
    virtual int FillRow(const ReportFillArgs& args, const QuoteRecordView& record);
    virtual int FillLevel2Row(int row, int subType, const uint8_t* record, size_t size);
    virtual int FillStockRow(const ReportFillArgs& args, const QuoteRecordView& record);
    virtual int FillIndexRow(const ReportFillArgs& args, const QuoteRecordView& record);
    virtual int FillFuturesRow(const ReportFillArgs& args, const QuoteRecordView& record);
    virtual int FillForexRow(const ReportFillArgs& args, const QuoteRecordView& record);
    virtual int FillHongKongRow(const ReportFillArgs& args, const QuoteRecordView& record);
    virtual int FillMarket7000Row(const ReportFillArgs& args, const QuoteRecordView& record);
    virtual int ReservedFill1() { return 0; }
    virtual int ReservedFill2() { return 0; }
    virtual int FillBlockRecordRow(int row, const StockEntry* stock, int64_t divisor, int decimals, int64_t reference,
                                   const void* record, size_t size, const void* colours, int flags);
    virtual void SetTemplateName(LPCSTR name);
    virtual void SetTabKey(LPCSTR key);
    virtual CString GetTabKey();
    virtual CString GetTabSettingsSection();
    virtual void SaveTabHeading(LPCSTR name);
    // The tab's column template: 1 with a saved or set name, else 0 with the market's default.
    virtual int GetTabHeading(CString* name, LPCSTR fallback);
    virtual void SerializeTab(CArchive& ar);
    virtual uint8_t* RequestSorted(int col, int unused, BOOL fallBack);
    // By bits 8-11 of the request's flags: the number of stocks a page request carries and
    // its kind; 0 when the scope asks for no request.
    virtual int GetRequestScope(ChartOpenRequest* request, int columnId, int* count, uint16_t* kind);
    virtual void BuildTemplateMenu(CMenu* menu);
    virtual void ReservedTable5() {}
    virtual int GetExtraSortColumn();
    virtual void SortByFirstDataColumn(int extraColumn);
    virtual void SetSortState(int extraColumn, uint8_t direction);
    virtual int ApplyTipValue(int row, int col, LPCSTR text);
    virtual void ReservedTable6() {}
    virtual void UpdateColumnRange(ColumnDescriptor* descriptor, int col);
    virtual void UpdateAllColumnRanges();
    // --- end of the table's virtual operations ---

    // Overrides of the grid's operations.
    ColumnDescriptor* GetColumnObjectById(int id, int* index) override;
    ColumnDescriptor* FindColumnObject(int id) override;
    int GetColumnIndexById(int id) override;
    void* GetItemData(int row, int col) override;
    void OnSortDone() override;
    int OnColumnInserted(int id, int col) override;
    int OnColumnCopied(int fromCol, int col) override;
    ColumnDescriptor* GetColumnObject(int col) override;
    void FillCell(int row, int col, const StockEntry* stock, const void* record) override;
    void* FillRowForStock(int row, const StockEntry* stock, int flags) override;
    void RefillVisibleRows() override;
    void* FindVisibleRowOfStock(const StockKey* key, int* row) override;
    void OnPageChanged(GridPageRange* range) override;
    void SetRowCountForStocks(int count, int fromStart) override;
    int OnColumnDeleted(int col) override;
    void OnChar(UINT ch, UINT repeat, UINT flags) override;
    BOOL HandleKey(UINT key, UINT repeat, UINT flags) override;
    void OnDestroy() override;
    void ClearNonFixedCells() override;
    void RefreshLineStyle(BOOL on, int ignored) override;
    const StockEntry* GetRowStock(int row) override;
    const StockEntry* GetSelectedStock() override;
    int LookupColumnIndex(int id) override;
    BOOL CanDragOut() override;
    BOOL ClearSort(int flag) override;
    void RequestData(int flags) override;
    // The rows now on screen (a resize, a scroll, a page key): asked for, or they stay empty.
    void OnVisibleRowsChanged(int first, int last) override;
    BOOL CanSortColumn(int row, int col) override;
    void HandleLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    CString GetDisplayMode() override;
    // Applies a named column template (empty: the tab's heading).
    void SetDisplayMode(LPCSTR mode) override;

    // --- the calculation mix-in's formula columns (ids from 11324, one per drawn line)
    void OnLinesChanged(const std::vector<IndicatorLine*>* lines) override;
    void OnLineValue(int position, IndicatorLine* line, GridCalcRecord* target, int* rowRef, int flags) override;
    // The row writer: a line's values into the line's column, one value per row from the
    // target's row on. Without a row yet it makes room (flag 0x10 after the rows, with the
    // target's code and name; flag 1 right after the fixed rows) and stores the row through
    // rowRef; with neither flag nothing is written. The column widens to its texts.
    void FillFormulaColumn(int position, IndicatorLine* line, const GridCalcRecord* target, int* rowRef, int reserved,
                           int flags);
    // Empties the list of row records.
    void ClearRowList();
    // The table a run over texts fills (report request 162 / 30999): its names are the texts.
    bool IsTextTargetTable() const;
    int GetFormulaColumnCount() const;

    // --- formula columns of a stock report: each drawn line of one technical formula is a
    // column after the report's own, showing the line's last value over the row's day bars.
    // Binds the formula, adds its columns and keeps the choice for the column set; 0 (columns
    // unchanged) for a name no technical formula has.
    int AddFormulaColumns(LPCSTR name);
    // Removes the formula columns and forgets the column set's formula.
    void RemoveFormulaColumns();
    // The formula columns kept for the column set shown, added again (after the columns were
    // set up anew).
    void RestoreFormulaColumns();
    // The name of the formula whose columns the report shows; empty without any.
    CString GetRowFormulaName() const { return m_rowFormula; }
    // The formula cells of the rows shown written again (the retry timer's work).
    void RefreshFormulaCells();
    // The text of a formula column's cell for the stock (computed once per stock and formula).
    CString GetFormulaCellText(const StockEntry* stock, int columnId);
    // A formula column of this stock report: its values are calculated here, from the rows'
    // own day bars, so its order is made here over the whole row list, not by the server.
    bool IsRowFormulaColumn(int columnId) const;

    // Opens the chart page of the stock with the table's stocks (flags of the double click).
    static int OpenStockAnalysisPage(const StockEntry* stock, CZqGridTable* table, CWnd* ownerPage, int flags);
    // The owner page's stock, else the selected one.
    const StockEntry* GetActiveStock();
    // 0 when no linked source took the stock.
    int SyncLinkedSource(int flag);
    // The table the chosen block opens in (not owned; null forgets it).
    void SetLinkedTable(GridLinkedTable* table) { m_linkedTable = table; }
    GridLinkedTable* GetLinkedTable() const { return m_linkedTable; }
    // The block of the current entry opens in the linked table; with bSkipShowing a table
    // that shows it already is left alone. Non-zero when the table opened it.
    int OpenSelectedBlockInLinkedTable(BOOL bSkipShowing);
    // The columns of a named column group; FALSE (columns unchanged) when none is stored.
    BOOL SetColumnGroup(LPCSTR name);
    // Shows a menu built for the table at a screen point (tests read it instead).
    virtual void TrackGridMenu(UINT menuId, CMenu* popup, CPoint screenPoint);

    // Rows.
    void ResetRowStocks();
    const std::vector<StockEntry*>& GetRowStocks() const { return m_rowStocks; }
    std::vector<StockEntry*>& ExplicitStocks() { return m_explicitStocks; }
    // 1, or -1 when saving is asked and the report has no block name.
    int RemoveStockFromList(BOOL save, const StockEntry* stock);
    void ShowPageRows(GridPageRange* range);
    void RefillRow(int row, const StockEntry* stock, int flags);

    // Columns.
    void RebuildColumnMap();
    void RebuildColumnIndex() { RebuildColumnMap(); }
    int GetColumnDescriptorCount() const { return static_cast<int>(m_columns.size()); }
    UINT GetColumnIndexBuckets() const { return m_columnIndex.GetHashTableSize(); }

    // One fixed cell from the stock tables.
    void FillFixedCell(int row, int col, GridCell* cell, const StockEntry* stock, int rowNumber, BOOL redraw = FALSE,
                       CDC* dc = nullptr);
    void RenumberRows();
    void ClearSortState();
    // The or of 0x10, 0x20 and 0x40 for the money-flow column groups shown.
    uint16_t GetExtraDataFlags();

    // Column widths the filled texts ask for, applied together.
    void RequestColumnWidth(int col, int length) override;
    void CalcAllColumnWidths() override;
    // Every column of id (byId) or the column at index gets chars characters of the grid's
    // font plus extra pixels: 1, 0 without widths or outside, -2 when no column shows the id.
    int SetColumnWidths(int column, int chars, int extra, BOOL byIndex);

    // The answer side: cell setters, row fillers and answer reading.
    ReportAnswerReader& Answers() { return m_answers; }

    // --- what the answer reader needs of the table
    int GetCellRowCount() override { return m_rowCount; }
    int GetCellColumnCount() override { return m_colCount; }
    int GetCellFixedRowCount() override { return m_fixedRowCount; }
    bool GetCellSecondText(int row, int col, CString& text) override;
    bool StoreCellText(int row, int col, LPCSTR text, int flags, const void* colourSet) override;
    void RenameColumn(int col, LPCSTR text) override;
    void HandleStockList(const CommNotify* notify, size_t first, int64_t count) override;
    void HandleSortedPage(const CommNotify* notify, int64_t count) override;
    void HandlePush(const CommNotify* notify, size_t first, int64_t count) override;
    void HandleBlock(const CommNotify* notify) override;
    void HandleLevel2(const CommNotify* notify) override;
    uint32_t GetRequesterTag() override { return m_requesterId; }
    StockEntry* FindShownStock(const StockKey& key, int* row) override;
    StockEntry* FindListedStock(const StockKey& key) override;
    StockEntry* GetCurrentStock() override;
    bool GetCurrentPageRange(int* first, int* last) override;
    bool IsPagedLayout() override { return m_pagedMode != FALSE; }
    void RecalcPagesForList(int total, int dataRow, uint32_t flags) override;
    int GetRowStockCount() override { return static_cast<int>(m_rowStocks.size()); }
    void ResizeRowStocks(int count) override;
    void SetRowStock(int index, StockEntry* stock) override;
    void MarkRowsInServerOrder() override { m_rowsInServerOrder = 1; }
    void BindRow(int row, StockEntry* stock, int rowNumber) override;
    bool HasLinkedSource() override { return m_linkedSource != nullptr; }
    void NotifyBlockPage(StockEntry* stock, int flag) override;
    bool IsHostWindowAlive() override;
    bool IsServerSorted() override { return HasGridSort() != FALSE; }
    void RequestAfterSortedPage() override;
    void ResortRows() override;
    bool UsesLargeFont() override { return (m_style & kGridBigFont) != 0; }
    void SetLargeFlashFont(bool on) override;
    const void* GetPushColourSet() override;
    bool IsRepaintTimerRunning() override { return m_repaintTimer != 0; }
    void StopRepaintTimer() override;
    void RepaintTable() override { InvalidateGrid(); }

    const ChartOpenRequest& GetReportRequest() const { return m_reportRequest; }
    void SetMenuColumn(int col) { m_menuColumn = col; }
    // The grid folder's file named by the title and export kind; empty when no plain name.
    CString GetExportPath();
    // One line "market code name" per row stock; false (and a message) when not written.
    BOOL ExportRowStocks(LPCSTR file);
    // A row dragged within a stock list; list scopes store the new order as their block.
    BOOL MoveRow(int from, int to) override;
    // Replaces the named block whole by the non-null stocks: the number stored, -1 on failure.
    int StoreBlock(LPCSTR block, const std::vector<StockEntry*>& stocks);
    int GetDeferredRowCount() const { return m_deferredRowCount; }
    UINT_PTR GetDeferredRowsTimer() const { return m_deferredRowsTimer; }
    UINT_PTR GetRepaintTimer() const { return m_repaintTimer; }
    UINT_PTR GetPendingRequestTimer() const { return m_pendingRequestTimer; }
    int GetAutoPageCode() const { return m_autoPageCode; }
    void StartRepaintTimer() override;
    void StartPendingRequestTimer(UINT delay);
    void SetAutoPageCode(int code) { m_autoPageCode = code; }
    // Starts automatic page turning with the code (-1 stops it).
    void SetAutoPage(int code);
    uint8_t GetSortDirection() const { return m_sortAscending; }
    void SetSortDirection(uint8_t direction) { m_sortAscending = direction; }

protected:
    // Message entries; each calls the virtual operation.
    afx_msg LRESULT OnCreateEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDestroyEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnVScrollEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHScrollEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTimerEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKeyDownEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKeyUpEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSysKeyDownEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSysKeyUpEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCharEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSysCharEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnContextMenuEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRefreshEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCommDataEntry(WPARAM wParam, LPARAM lParam);
    afx_msg void OnGridCommandEntry(UINT id);
    DECLARE_MESSAGE_MAP()

    // Requests.
    uint8_t* BuildPageRequest(uint32_t* requester, uint8_t sequence, int* length, int columnId, uint16_t kind,
                              int count, std::vector<const StockEntry*>* stocksOut);
    uint8_t* BuildVisibleRowsRequest(uint32_t* requester, uint8_t sequence, int* length,
                                     std::vector<const StockEntry*>* stocksOut, std::vector<uint8_t*>* packetsOut,
                                     std::vector<int>* lengthsOut);
    uint8_t* BuildSplitRequests(uint32_t* requester, uint8_t sequence, int* length, int first, int n,
                                std::vector<const StockEntry*>* stocksOut, std::vector<uint8_t*>* packetsOut,
                                std::vector<int>* lengthsOut);
    // The first visible data index and the number of data rows on screen (sections counted);
    // false when none.
    bool GetVisibleDataRows(int* first, int* n);
    void SortRowStocksLocally(int columnId);
    // The stocks of the shown rows and of the frame's collector.
    void CollectShownStocks(CWnd* frame, std::vector<StockEntry*>& stocks);
    void SendRequests(uint8_t sequence, std::vector<uint8_t*>& packets, std::vector<int>& lengths, BOOL collectOwners,
                      uint32_t flags);
    void MarkRequest(uint8_t* packet, int length);
    // Keys of shown rows first + 1 .. first + n at units 1 .. n (the first of them also at
    // +8); rows without a stock stay zero. The stocks written go to stocksOut when given.
    void PutShownRowKeys(uint8_t* packet, int first, int n, std::vector<const StockEntry*>* stocksOut);
    BOOL IsOwnFrameActive();
    void OnDeferredRowsTimer();
    // A key offered first to a parent that takes keys; TRUE when it took it.
    BOOL OfferKeyToParent(UINT key);
    void PassKeyToPages(UINT key);
    void ApplyTemplateCommand(UINT id);
    void RunFieldsDialog();
    void RunColumnFormatDialog();
    // "添加指标列...": the formula library's indicator choice, whose formula becomes the columns.
    void ChooseFormulaColumns();
    // The column set the formula columns are kept under.
    CString FormulaColumnsKey();
    void SaveFormulaColumns(LPCSTR name);
    // The report's columns again with the formula's drawn lines after its own ones.
    void RebuildWithFormulaColumns(const std::vector<IndicatorLine*>* lines);
    void OnAutoPageTimer();
    void FillFinanceCell(GridCell* cell, int columnId, const StockEntry* stock);
    void WriteNameCells(int from);

    uint32_t m_requesterId;
    int32_t m_answerTypeWord = 0;
    uint8_t m_rowsInServerOrder = 0;
    uint16_t m_ownAnswerType = 0xFFFF;
    int m_pageStockCount = 0;
    std::vector<StockEntry*> m_rowStocks;
    CPtrArray m_auxStocks;
    int m_blockFirst = 0;
    int m_blockEnd = 0;
    std::vector<StockEntry*> m_explicitStocks;
    std::vector<ColumnDescriptor*> m_columns;
    CMapWordToPtr m_columnIndex;
    UINT_PTR m_repaintTimer = 0;
    UINT_PTR m_deferredRowsTimer = 0;
    int m_deferredRowCount = 0;
    UINT_PTR m_pendingRequestTimer = 0;
    ChartOpenRequest m_reportRequest = {};
    int m_autoPageCode = -1;
    CString m_tabKey;
    CString m_columnListText;
    CString m_templateName;
    int m_menuColumn = -1;  // the heading column a context menu was opened on
    int m_extraSortColumn = -1;
    int m_reservedFlag = 1;
    CWnd* m_linkedSource = nullptr;
    GridLinkedTable* m_linkedTable = nullptr;
    ReportColumnWidths m_columnWidths;  // characters each column's texts asked for
    ReportAnswerReader m_answers{*this};
    int m_markedStockIndex = -1;
    CString m_rowFormula;  // the formula whose lines are columns of the stock rows
    bool m_rebuildingFormulaColumns = false;
    UINT_PTR m_formulaRetryTimer = 0;
    int m_formulaRetries = 0;
    // One row's formula results: texts and numbers by line.
    struct FormulaRowValues {
        std::vector<CString> texts;
        std::vector<double> values;  // NaN where the text is empty
    };
    // The row's results, calculated once per stock and formula; null while they cannot be yet.
    const FormulaRowValues* FormulaRowOf(const StockEntry* stock);
    std::map<std::string, FormulaRowValues> m_formulaTexts;  // by stock key
};

// A 0x0201 request for the given stocks (a null entry leaves its key zero; the others are
// appended to stocksOut): new[], the caller deletes it; null and length 0 when empty.
uint8_t* BuildStockListRequest(const std::vector<const StockEntry*>& stocks, uint8_t sequence, int* length,
                               uint32_t requester, std::vector<const StockEntry*>* stocksOut);
