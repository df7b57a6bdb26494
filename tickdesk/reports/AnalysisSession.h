// The state of an analysis table and its side of the "Compile Data" protocol: the range, the
// request handed out for a run, the column and formula items, and the results per stock. The
// calculation reaches it only through the table's window, synchronously: 30 numbers the
// columns, 4 brings one stock's results and the progress, 5 ends the run.
#pragma once
#include <windows.h>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"
#include "formula/engine/CalcRequest.h"
#include "formula/engine/RangeItem.h"
#include "tickdesk/reports/AnalysisResults.h"

class AnalysisHost;
struct CalcResultDetail;
struct ColumnNamingRecord;
struct BlockColumn;

// Codes of "Compile Data" that an analysis table answers.
enum AnalysisMessageCode : int {
    kAnalysisSetRange = 1,     // lParam: CPtrArray of AnalysisRangeChoice*
    kAnalysisAddToBlock = 2,   // lParam: CString*, the block's name
    kAnalysisGetRange = 3,
    kAnalysisProgressCode = 4, // lParam: CalcResult*
    kAnalysisEnd = 5,
    kAnalysisRestart = 12,
    kAnalysisColumns = 30,     // lParam: ColumnNamingRecord*
    kAnalysisStop = 72,        // to the page frame: stop the running calculation
};

// The kinds the tables hand out.
constexpr uint16_t kAnalysisColumnCalculation = kCalcTechSort;  // strength, indicator ranking
constexpr uint16_t kAnalysisIntervalCalculation = kCalcTechSort | kCalcSortFirstOnOrAfter;
constexpr uint16_t kAnalysisBlockReport = kCalcBlockReport;
// The 精确除权 option of the date dialogs; every hand-out keeps it.
constexpr uint16_t kAnalysisExactExRights = kCalcReaderOption;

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

    // The request for a run: kind flags (0x20 kept), range, columns and the day span of the
    // begin date; running from now.
    CalcRequest* HandOutRequest(uint16_t kindFlags, bool withFormulas);
    void EndCalculation() { m_running = 0; }
    bool IsRunning() const { return m_running != 0; }
    void SetRunning(bool running) { m_running = running ? 1 : 0; }
    // Refuses settings while running (warning, -1); else 1.
    int OnReportCommand(int command);

    // Begin, end (-1: the weekday before the Shanghai market's trading date), then market
    // category words; ended by kAnalysisListEnd.
    void SetDefaultRangeAndPeriod(std::initializer_list<int32_t> args);
    void BuildDefaultColumns();
    // The new item (owned by the session).
    BlockColumn* AddColumn(const CString& caption, const char* fieldKey);
    void ClearColumns();
    // An item per formula name (case-insensitive, once) with its type byte.
    void AddFormulaItem(const CString& name, int type);
    void ClearFormulaItems();

    void TakeStockResult(const CalcResultDetail* result);
    // The grid columns the calculation named in the record's table (first id to end id), or
    // of the own items without a record.
    void ApplyColumns(const ColumnNamingRecord* named);
    void Restart();
    // Frees every stock's cells (the host deletes the rows).
    void ClearResults();
    // Replaces the range by copies of the entries (null entries skipped).
    void ReplaceRange(const CPtrArray& choices);
    void SetRangeEntries(std::initializer_list<RangeItem> entries);
    void SetRangeEntries(const std::vector<RangeItem>& entries);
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

    CalcRequest& GetRequest() { return m_request; }
    // The first date of the period, yyyymmdd; 0 for none.
    int32_t GetBegin() const { return m_begin; }
    void SetBegin(int32_t begin) { m_begin = begin; }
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
    // The table keeps its begin as a yyyymmdd date; the date dialog and the request's day span
    // count days before the end date, converted here. 0 for no begin (or a date that is not one).
    static int GetBeginDayCount(int32_t begin, int32_t end);
    static int32_t GetBeginFromDayCount(int days, int32_t end);

private:
    LRESULT OnOpenRequest(LPARAM lParam);
    LRESULT OnProgress(LPARAM lParam);
    LRESULT OnRunEnd();
    void ClearRange();
    void AddRangeEntry(const CString& name, int32_t code);

    CPtrArray m_range;          // RangeItem*, owned
    CalcRequest m_request;
    int32_t m_begin = 0;
    CPtrArray m_columns;        // BlockColumn*, owned
    CalcColumnRequest m_columnPair;
    AnalysisResults m_results;
    int32_t m_kind = -1;
    std::map<int, int> m_columnKinds;
    CPtrArray m_formulas;       // UnionItem*, owned
    int32_t m_running = 0;
    AnalysisHost* m_host = nullptr;
    const void* m_owner = nullptr;
};
