// The state of an analysis table and its side of the "Compile Data" protocol: the range, the
// request handed out for a run, the column and formula items, and the results per stock. The
// calculation reaches it only through the table's window, synchronously: 30 numbers the
// columns, 4 brings one stock's results and the progress, 5 ends the run.
#pragma once
#include <windows.h>
#include <cstdint>
#include <initializer_list>
#include <map>
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"
#include "tickdesk/reports/AnalysisRequest.h"
#include "tickdesk/reports/AnalysisResults.h"

class AnalysisHost;
struct AnalysisStockResult;

// Codes of "Compile Data" that an analysis table answers.
enum AnalysisMessageCode : int {
    kAnalysisSetRange = 1,     // lParam: CPtrArray of AnalysisRangeChoice*
    kAnalysisAddToBlock = 2,   // lParam: CString*, the block's name
    kAnalysisGetRange = 3,
    kAnalysisProgressCode = 4, // lParam: AnalysisProgress*
    kAnalysisEnd = 5,
    kAnalysisRestart = 12,
    kAnalysisColumns = 30,     // lParam: AnalysisProgress* whose item is CPtrArray of NumberedColumn*
    kAnalysisStop = 72,        // to the page frame: stop the running calculation
};

// What the range dialog sends with code 1.
struct AnalysisRangeChoice {
    const char* name;
    int32_t code;
};

constexpr char kAnalysisBusyText[] = "对不起，只有在停止当前运行的计算才可更改设置！";
constexpr char kAnalysisBoxTitle[] = "报表分析提示";
constexpr char kAnalysisGainCaption[] = "涨幅(%)";
constexpr int32_t kAnalysisListEnd = 0x7FFFFFFF;

class AnalysisSession {
public:
    AnalysisSession();
    ~AnalysisSession();
    AnalysisSession(const AnalysisSession&) = delete;
    AnalysisSession& operator=(const AnalysisSession&) = delete;

    // The table; null detaches it (a run kept after its table went away).
    void SetHost(AnalysisHost* host) { m_host = host; }
    // The address that, sent as wParam, carries an open request naming the range.
    void SetOwnerAddress(const void* owner) { m_owner = owner; }

    // The table window's "Compile Data": acted on only when a sender of this process sent it
    // (its parameters are addresses); 0 otherwise, lParam unread.
    LRESULT OnCompileData(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnAnalysisMessage(WPARAM wParam, LPARAM lParam);

    // The request for a run: kind flags (0x20 kept), range and columns; running from now.
    AnalysisRequest* HandOutRequest(uint16_t kindFlags, bool withFormulas);
    void EndCalculation() { m_running = 0; }
    bool IsRunning() const { return m_running != 0; }
    // Refuses settings while running (warning, -1); else 1.
    int OnReportCommand(int command);

    // Begin, end (-1: the weekday before the Shanghai market's trading date), then market
    // category words; ended by kAnalysisListEnd.
    void SetDefaultRangeAndPeriod(std::initializer_list<int32_t> args);
    void BuildDefaultColumns();
    void AddColumn(const CString& caption, const char* fieldKey);
    // An item per formula name (case-insensitive, once) with its type byte.
    void AddFormulaItem(const CString& name, int type);
    void ClearFormulaItems();

    void TakeStockResult(const AnalysisStockResult* result);
    // The grid columns of the calculation's numbered items, or of the own items without a list.
    void ApplyColumns(const CPtrArray* numbered);
    void Restart();
    // Frees every stock's cells (the host deletes the rows).
    void ClearResults();
    // Replaces the range by copies of the entries (null entries skipped).
    void ReplaceRange(const CPtrArray& choices);
    void SetRangeEntries(std::initializer_list<AnalysisRangeEntry> entries);
    void ShowRangeText();
    void ShowPeriodText();
    void ShowSummaryText();
    CString GetRangeText() const;

    void SortByColumn(int columnId);
    void ApplyDefaultSort();
    int FindColumnByCaption(const CString& caption);
    int GetColumnKind(int columnId);
    void InitColumnKinds();
    void SetColumnKind(int columnId, int kind) { m_columnKinds[columnId] = kind; }
    double GetCellNumber(const StockCellMap* cells, int columnId) const;
    CString GetCellText(const StockCellMap* cells, int columnId) const;

    AnalysisRequest& GetRequest() { return m_request; }
    const CPtrArray& GetRange() const { return m_range; }
    const CPtrArray& GetColumns() const { return m_columns; }
    const CPtrArray& GetFormulas() const { return m_formulas; }
    AnalysisResults& GetResults() { return m_results; }
    int32_t GetKind() const { return m_kind; }
    void SetKind(int32_t kind) { m_kind = kind; }

    // The column whose dictionary entry gives a caption's format: "开盘价" 10048, "收盘价"
    // 10059, "最低价" 10054, "最高价" 10053, "成交量" 10051, "成交额" 10067; else -1.
    static int GetCaptionReferenceColumn(const CString& caption);
    // "时间：从%d年%d月%d日 到 %04d年%02d月%02d日" for a positive begin, "时间：..." of the end
    // alone otherwise; empty when the end is not a date.
    static CString FormatPeriodText(int32_t begin, int32_t end);
    // The request's begin is a yyyymmdd date; the date dialog shows and edits a number of days
    // before the end date, converted here. 0 for no begin (or a date that is not one).
    static int GetBeginDayCount(int32_t begin, int32_t end);
    static int32_t GetBeginFromDayCount(int days, int32_t end);

private:
    LRESULT OnOpenRequest(LPARAM lParam);
    LRESULT OnProgress(LPARAM lParam);
    LRESULT OnRunEnd();
    void ClearRange();
    void AddRangeEntry(const CString& name, int32_t code);

    CPtrArray m_range;          // AnalysisRangeEntry*, owned
    AnalysisRequest m_request;
    CPtrArray m_columns;        // AnalysisColumn*, owned
    AnalysisColumnPair m_columnPair;
    AnalysisResults m_results;
    int32_t m_kind = -1;
    std::map<int, int> m_columnKinds;
    CPtrArray m_formulas;       // UnionItem*, owned
    int32_t m_running = 0;
    AnalysisHost* m_host = nullptr;
    const void* m_owner = nullptr;
};
