// CDlgSingleExchCalcResult "评测结果": one run of a back-test. Five tabs show the summary, the
// details, the trades, the settings and the notice of the whole market or of the security
// marked in the statistics list; 保存结果 writes the result file. Modeless: 关闭窗口 only hides
// it, and the next run is shown in the same window.
#pragma once
#include "formulaui/backtest/ExchTradeRows.h"
#include "formulaui/backtest/RichEditCtrlExch.h"
#include "platform/classlib/ListCtrl.h"
#include "platform/classlib/TabCtrl.h"
#include "shared/skin/VelBaseDialog.h"

class CExchCalcMain;

inline constexpr UINT kExchResultTemplate = 7120;

class CDlgSingleExchCalcResult : public CVelBaseDialog {
public:
    enum : UINT {
        kTab = 7038,
        kSave = 7056,
        kClose = 7087,
        kTrades = 7088,
        kStatistics = 7089,
        kReport = 50004,
    };
    enum Tab : int { kSummary = 0, kDetails = 1, kTradeList = 2, kSettings = 3, kNotice = 4 };

    // Creates the window at once, hidden.
    explicit CDlgSingleExchCalcResult(CWnd* owner);
    ~CDlgSingleExchCalcResult() override;

    // Attaches the engine (none: the library's current one) and prepares the controls; -1 when
    // there is no engine.
    int Setup(CExchCalcMain* engine, int run);
    // Shows a run (-1 the newest) on its first tab and brings the window up; nothing without it.
    void ShowRun(int run);
    void FillStatisticsList(int run);
    void ShowTab(int run);
    void Layout();

    CExchCalcMain* GetEngine() const { return m_engine; }
    int GetRun() const { return m_run; }
    CRichEditCtrlExch& Report() { return m_report; }
    CListCtrl& Trades() { return m_trades; }
    CListCtrl& Statistics() { return m_statistics; }
    CTabCtrl& Tabs() { return m_tab; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnOK() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Results are read only while no run writes them.
    bool CanRead() const;
    void PrepareLists();
    // The current tab's window filled for the security index (-1 the whole market).
    void FillTab(int run, int index);
    void Save();
    void Hide();
    // The owner-data trade list asks for a cell; answered from the shown run while it can be read.
    void AnswerTradeCell(const NMHDR* header);
    // Its type-ahead: the row whose date the typed text starts, or -1.
    LRESULT FindTradeRow(const NMHDR* header) const;

    CExchCalcMain* m_engine = nullptr;
    int m_run = -1;
    CRichEditCtrlExch m_report;
    CTabCtrl m_tab;
    CListCtrl m_trades;  // owner-data: its rows are m_tradeRows over the shown run's books
    ExchTradeRows m_tradeRows;
    CListCtrl m_statistics;
    bool m_listsReady = false;
    bool m_filling = false;
    CRect m_content;  // the trade list's place in the template: where the tabs' windows go
};
