// CGridReportAnalysisBase: the base of the report tables that show a calculation over many
// stocks. It owns the run's state (an analysis session) and is the session's host: the grid's
// columns, rows and sort, the page's texts and the progress window.
#pragma once
#include <map>
#include <memory>
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/reports/AnalysisHost.h"
#include "tickdesk/reports/AnalysisSession.h"

// WM_USER+10 from the host window.
constexpr UINT kAnalysisHostCommand = WM_USER + 10;

// Where the page shows the numbered texts (10221 range, 10223 period, 10225 summary); set by
// the page views.
using AnalysisInfoTextHandler = void (*)(CWnd* table, int number, LPCSTR text);
void SetAnalysisInfoTextHandler(AnalysisInfoTextHandler handler);
// Where the tables' warnings go in place of a message box (tests); null for the box.
using AnalysisWarningHandler = void (*)(CWnd* table, LPCSTR text);
void SetAnalysisWarningHandler(AnalysisWarningHandler handler);
// The active page frame's window, to which a table going away sends its stop; set by the frame.
using AnalysisFrameQuery = HWND (*)();
void SetAnalysisFrameQuery(AnalysisFrameQuery query);

class CGridReportAnalysisBase : public CZqGridTable, protected AnalysisHost {
    DECLARE_DYNCREATE(CGridReportAnalysisBase)
public:
    CGridReportAnalysisBase();
    ~CGridReportAnalysisBase() override;

    // --- operations added, in slot order ---
    virtual LRESULT OnAnalysisMessage(WPARAM wParam, LPARAM lParam);
    virtual void EndCalculation();
    virtual void BuildDefaultColumns();
    virtual void TakeStockResult(const CalcResultDetail* result);
    virtual void ApplyColumns(const ColumnNamingRecord* named);
    virtual CString GetRangeText();
    virtual void Restart();
    virtual int ReservedCheck() { return 1; }
    virtual void OnExtraButton(int) {}
    virtual void OnSettingsButton(int) {}
    virtual LRESULT OnHostCommand(WPARAM id, LPARAM lParam);
    virtual void ShowInfoText(int number, LPCSTR text);
    virtual void FillRowCells(const StockEntry* stock, int row);
    // Each row's fixed cells and results written into the grid's cells: the current page's,
    // or every row when the grid has no pages.
    void FillAllRows();
    void FillRow(const StockEntry* stock, int row);
    virtual void SortByColumn(int columnId);
    virtual void ApplyDefaultSort(int flag);
    virtual int OnReportCommand(int command);
    // The page's summary text (10225); empty unless the table says more.
    virtual void ShowSummaryText();

    // The leading columns 序, 雷, 代码 and 名称; the result columns come with the run.
    virtual void SetColumns(LPCSTR name);

    // --- grid operations ---
    int OnCreateGrid(LPCREATESTRUCT createStruct) override;
    void OnDestroy() override;
    void OnFixedRowClick(GridCellId& cell, int direction) override;
    int GetLineStyleOptionKey() override { return 26189; }
    CString GetTitle() override { return CString(); }
    void RequestData(int flags) override;
    void OnPageChanged(GridPageRange* range) override;
    void SetReportRequest(const ChartOpenRequest* request) override;

    AnalysisSession& Session() { return *m_session; }
    // The grid's columns with the captions the table shows.
    std::vector<AnalysisGridColumn> GetShownColumns() { return GetGridColumns(); }
    AnalysisHost& Host() { return *this; }

protected:
    afx_msg LRESULT OnCompileDataEntry(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHostCommandEntry(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // AnalysisHost.
    std::vector<AnalysisGridColumn> GetGridColumns() override;
    void AddGridColumn(int columnId, const CString& caption) override;
    void InvalidateGrid() override { CZqGridCtrl::InvalidateGrid(); }
    void AppendRowStock(StockEntry* stock) override;
    void LayOutResultRows(int count) override;
    void SetRowOrder(const std::vector<StockEntry*>& stocks) override;
    void SortRowsByNameOrCode(int columnId) override;
    bool IsAbsoluteSortColumn(int columnId) override;
    int GetSortColumnIndex() override { return m_sortColumn; }
    bool IsSortAscending() override { return m_sortAscending != 0; }
    void SetSort(int columnIndex, bool ascending) override;
    int CollectRowStocks(CPtrArray& stocks) override;
    void RestartTable() override;
    void ShowPageText(int number, const CString& text) override { ShowInfoText(number, (LPCSTR)text); }
    void AddStocksToBlock(const CString& block, CPtrArray& stocks) override;
    void ShowProgress(const CString& text, double fraction) override;
    void CloseProgress() override;
    void ShowWarning(const CString& text) override;
    // The same warning under another title.
    void ShowWarningBox(const CString& text, LPCSTR title);
    // The end of a run through the table's own operations: rows laid out, progress closed,
    // summary, default sort, then the end of the calculation.
    LRESULT OnRunEnd();

    // The format of a result column's caption: its reference column's dictionary style with the
    // absolute-sort bit, else the default style with 0x60100.
    virtual int32_t GetCaptionFormat(const CString& caption);
    virtual int32_t GetCaptionWord(const CString& caption);
    // The table's standard set-up record: one heading row.
    static ReportTabSetting TabSetting(uint32_t flags, int rows);
    // The dictionary style and word of a reference column; fallback style without an entry.
    static int32_t ReferenceFormat(int columnId, int32_t fallback);
    static int32_t ReferenceWord(int columnId, int32_t fallback);

private:
    std::unique_ptr<AnalysisSession> m_session;
    // Captions of the result columns, whose ids the calculation numbers outside the dictionary.
    std::map<int, CString> m_resultCaptions;
};
