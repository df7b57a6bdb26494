// CViewReportAnalysis: the report analysis page. It makes the analysis table of its open type
// by class name (134 the indicator ranking, 135 the strength report, 136 the interval report,
// 144 the hot-block report) and fills the page with it.
#pragma once
#include <memory>
#include "tickdesk/pageviews/ViewCutPage.h"

class CGridReportAnalysisBase;
class PageTitleStrip;
struct ChartOpenRequest;

constexpr int kOpenTypeTechSort = 134;
constexpr int kOpenTypeStrength = 135;
constexpr int kOpenTypeInterval = 136;
constexpr int kOpenTypeBlockReport = 144;

// The page's warning before a calculation that needs complete history (a box that can be
// told not to come again); tests replace it.
using AnalysisPageWarning = int (*)(HWND owner, const char* text, const char* caption, UINT type,
                                    const char* section);
void SetAnalysisPageWarning(AnalysisPageWarning warning);
// The history warning of an analysis open type (134 to 136) under its key; FALSE for a type
// without one.
BOOL WarnAboutAnalysisHistory(HWND owner, int openType);

class CViewReportAnalysis : public CViewCutPage {
    DECLARE_DYNCREATE(CViewReportAnalysis)
public:
    CViewReportAnalysis();
    ~CViewReportAnalysis() override;

    // Replaces the page's table by the one of the request's open type; FALSE for a type this
    // page has no table for.
    BOOL OpenAnalysis(const ChartOpenRequest& request);
    CGridReportAnalysisBase* GetTable() { return m_pTable.get(); }
    // The title strip (template 30846, style 1) over the table; null until a table opened or
    // without a strip maker.
    PageTitleStrip* GetTitleStrip() { return m_pTitle.get(); }

    // The hot-block report's pop-up menu: 选择股票分类, 重新计算, 打开领跌股票, 打开领涨股票.
    static void ShowBlockReportMenu(CWnd* table, CPoint screen);

protected:
    // The table's answers (the block report's quotes) arrive through the page.
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    // 1034 (a grid value in wParam): on to the page's table window in table mode, else to its
    // analysis table; only from this process.
    afx_msg LRESULT OnAnalysisGridMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void Layout(int cx, int cy);
    // The table's range, period and summary texts go to the strip of its page.
    static void ShowInfoText(CWnd* table, int number, LPCSTR text);

    std::unique_ptr<PageTitleStrip> m_pTitle;
    std::unique_ptr<CGridReportAnalysisBase> m_pTable;
};
