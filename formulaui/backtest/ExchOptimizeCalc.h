// CExchOptimizeCalc: the engine of the trading-system selection tool. It back-tests the checked
// formulas one after the other with the saved settings, every parameter in a window around its
// value, and keeps the best run of each formula for its row.
#pragma once
#include <map>
#include <memory>
#include <vector>
#include "formulaui/backtest/ExchCalcMain.h"
#include "platform/classlib/String.h"

class CFormulaTree;
class CListCtrl;
class CProgressCtrl;
class CWnd;

// The tool's own notices, sent to the engine's notification window.
enum ExchSequenceCode : WPARAM {
    kExchNotifySequenceStarted = 7775,
    kExchNotifySequenceStopped = 7776,
    kExchNotifySequenceDone = 7778,
};

// The formulas of a tree's items in the order the tree shows them, without groups and the bin.
std::vector<CExpression*> CollectTreeFormulas(CFormulaTree* tree);

class CExchOptimizeCalc : public CExchCalcMain {
public:
    CExchOptimizeCalc();
    // Stops the sequence and waits for the worker; the saved settings come back before the
    // engine writes them.
    ~CExchOptimizeCalc() override;

    // Calls that take a list or none use the list remembered by the first call given one.
    int SetupColumns(CListCtrl* list);
    void LoadCandidates(CFormulaTree* tree);
    void FillAllRows(CListCtrl* list);
    void FillRow(CListCtrl* list, CExpression* formula, int row);
    void SelectAll(CListCtrl* list, bool checked);
    void CollectSelected(CListCtrl* list);
    void UseDefaultStock();
    void ChooseTestStocks();
    int StartAll();
    int RunNext(int position);
    int Stop();
    void OnEngineNotify(WPARAM code, LPARAM value);
    int FindCandidate(const CExpression* formula) const;
    void KeepResult(const CExpression* formula, const ExchRunResult* run);
    const ExchRunResult* FindResult(const CExpression* formula) const;

    void SetProgressControl(CProgressCtrl* progress) { m_progress = progress; }
    void SetNotifyWindow(CWnd* window);
    // The figure (ExchStatKind 1 to 5) by which a formula's kept run is chosen.
    void SetTargetKind(int kind) { m_targetKind = kind; }
    // The period a sequence tests when the saved settings hold none (yyyymmdd, both included).
    void SetDefaultPeriod(int32_t startDate, int32_t endDate);
    // Whether a sequence has a security to test; without custom ones or a default the current
    // security of the main program becomes the default.
    bool EnsureTestStock();
    int GetTargetKind() const { return m_targetKind; }

    const std::vector<CExpression*>& Candidates() const { return m_candidates; }
    const std::vector<CExpression*>& Selected() const { return m_selected; }
    std::vector<StockEntry*>& CustomStocks() { return m_customStocks; }
    StockEntry* DefaultStock() const { return m_defaultStock; }
    int CurrentIndex() const { return m_currentIndex; }
    int ProgressTotal() const { return m_progressTotal; }

    // The process-wide sequence flag: 1 running, 0 stop asked, -1 found stopped.
    static int GetSequenceFlag() { return s_sequence; }

private:
    CListCtrl* ListOrRemembered(CListCtrl* list);
    void Notify(WPARAM code, LPARAM value);
    void UseSystemSignals(const CExpression* formula);
    void UseDefaultPeriod();
    void EndRun();

    std::vector<CExpression*> m_candidates;
    std::vector<CExpression*> m_selected;
    std::map<CString, std::unique_ptr<ExchRunResult>> m_results;
    std::vector<StockEntry*> m_customStocks;
    StockEntry* m_defaultStock = nullptr;
    int m_targetKind = 1;
    int m_currentIndex = -1;
    int m_progressTotal = 0;
    double m_progressShare = 1.0;
    CListCtrl* m_list = nullptr;
    CProgressCtrl* m_progress = nullptr;
    CWnd* m_notifyWindow = nullptr;
    bool m_parametersSaved = false;
    // The parts a sequence changes, given back when the tool closes.
    ExchFormulaSetting m_savedFormula;
    ExchOptimizeSetting m_savedOptimize;
    ExchBuySetting m_savedBuy;
    // The buy part as the sequence found it; each formula starts from it.
    ExchBuySetting m_sequenceBuy;
    std::vector<StockEntry*> m_savedStocks;
    int32_t m_savedStartDate = 0;
    int32_t m_savedEndDate = 0;
    int32_t m_defaultStartDate = 0;
    int32_t m_defaultEndDate = 0;
    static inline int s_sequence = -1;
};
