// The calculation mix-in every report table carries: one indicator formula evaluated per
// stock, its drawn lines shown as extra columns. The lines are bound as an indicator series
// binds them; the loops are written for a worker thread that talks to the window only with
// SendMessage and stops on its event or on the continue flag the notice window hands back.
#pragma once
#include <windows.h>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>
#include "platform/classlib/String.h"
#include "shared/market/StockKey.h"

class CExpression;
class CTechAnalysisObj;
class LocalDataSource;
class CWnd;
class CZqDataSource;
class StockEntry;
struct FormulaRef;
struct IndicatorLine;

// Calculation flags of CalculateStock and OnLineValue.
constexpr int kCalcRestart = 0x1;
constexpr int kCalcFirstStep = 0x2;
constexpr int kCalcLastStep = 0x4;
constexpr int kCalcStep = 0x10;
// Progress notices: "VEL_DOWNLOADDATA_MSG" with wParam 2.
constexpr int kCalcNoticeBeginEnd = 2;
constexpr int kCalcNoticeStep = 5;
constexpr uint16_t kFormulaRefNotCompiled = 4096;
constexpr uint16_t kFormulaRefOwnName = 2048;

struct GridCalcNotice {
    int kind;
    int total;
    int current;
    CString text;
    int fifth = 2;
};

// The record a run fills for each step: the stock and a text (zero-padded, not terminated
// when all 32 bytes are used). It reaches OnLineValue as the state.
struct GridCalcRecord {
    StockKey key{};
    char name[32] = {};
    // The text: up to the first zero byte, at most 32 bytes.
    CString GetName() const;
};

UINT GetCalcNoticeMessage();

class CGridCalcHelper {
public:
    explicit CGridCalcHelper(CWnd* noticeWindow = nullptr);
    virtual void StopThread();
    virtual ~CGridCalcHelper();
    CGridCalcHelper(const CGridCalcHelper&) = delete;
    CGridCalcHelper& operator=(const CGridCalcHelper&) = delete;
    // The formula's lines are rebuilt: null before, the lines after a successful rebuild.
    virtual void OnLinesChanged(const std::vector<IndicatorLine*>* lines) {}
    // position -1 without line, target and row: a notice, the begin of a run (flags 1 or 2)
    // or its end (flags 1 or 4). Else a shown line's values for the target, position its
    // index among the shown lines; rowRef holds the target's row in the table, 0 until one
    // is made.
    virtual void OnLineValue(int position, IndicatorLine* line, GridCalcRecord* target, int* rowRef, int flags) {}
    virtual int CalculateStock(const StockEntry* stock, int row, int flags);
    virtual int RunStocks(const std::vector<const StockEntry*>& stocks, GridCalcRecord* first);
    virtual int RunFormulaNames(const std::vector<CString>& names, GridCalcRecord* first);

    // 0 for an empty name, another type than 1, 2, 4, 8, a name no public formula has, or a
    // formula whose lines cannot be counted; else 1.
    int SetFormula(LPCSTR name, int type);
    // The formula's parameters as "%.3f" joined by ",".
    static CString FormatParameters(CExpression* formula);
    void TrimLines(int count);
    IndicatorLine* GetLine(int index) const;
    int GetLineCount() const;
    const FormulaRef& GetFormulaRef() const;
    std::map<uint16_t, int>& ColumnWidths() { return m_formulaWidths; }
    // Forgets the bound formula and its lines (a series binds one formula in its life, so
    // another formula needs a fresh one). The table must hold no reference to a line.
    void ResetFormula();
    // The text of the last value of each line over the stock's day bars, by line index (empty
    // for a line not drawn or without a value), written as a chart's title writes it; with
    // values, the numbers too (NaN where the text is empty). False, with no texts, when the
    // formula is not compiled or the stock has no day bars.
    bool CalculateLastValues(const StockEntry* stock, std::vector<CString>& texts, std::vector<double>* values = nullptr);

    // Runs RunStocks on a worker thread (the stocks are copied); FALSE when one runs.
    BOOL StartStocksWorker(const std::vector<const StockEntry*>& stocks);
    bool IsWorkerRunning() const { return m_thread != NULL; }
    int GetWorkerState() const { return m_workerState; }

protected:
    // Sends a notice; the answer of a begin notice is taken as the continue flag only from a
    // window of this process and when not null.
    void SendNotice(int kind, int total, int current, bool takeFlag);
    bool ShouldStop() const;

    HANDLE m_stopEvent = NULL;  // the worker's stop event
    HANDLE m_thread = NULL;
    volatile LONG m_workerState = 0;  // 3 while stopping
    int* m_continue = nullptr;
    CWnd* m_notice = nullptr;
    std::unique_ptr<CZqDataSource> m_source;
    std::unique_ptr<CTechAnalysisObj> m_series;  // the formula reference and the output lines
    std::map<uint16_t, int> m_formulaWidths;
    std::vector<const StockEntry*> m_workerStocks;
    GridCalcRecord* m_runRecord = nullptr;  // the running loop's record, handed on as the state
    std::unique_ptr<LocalDataSource> m_barReader;  // made on the first read of day bars
};
