// CViewReportAnalysis: the report analysis page. Its analysis table window makes the table of
// the request's open type (134 the indicator ranking, 135 the strength report, 136 the
// interval report, 144 the hot-block report) under the page's caption bar.
#pragma once
#include <memory>
#include "tickdesk/pageviews/PageTitleStrip.h"
#include "tickdesk/pageviews/ViewCutPage.h"

class CGridReportAnalysisBase;
class CTableBaseWndReportAnalysis;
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

class CViewReportAnalysis : public CViewCutPage, public PageTitleBarOwner {
    DECLARE_DYNCREATE(CViewReportAnalysis)
public:
    CViewReportAnalysis();
    ~CViewReportAnalysis() override;

    // The page's table window shows the request; FALSE for a type this page has no table for.
    BOOL OpenAnalysis(const ChartOpenRequest& request);
    CTableBaseWndReportAnalysis* GetAnalysisWindow() const;
    // The table window's analysis grid, null without one.
    CGridReportAnalysisBase* GetTable();
    // The caption bar (template 30846, style 1) over the table window, made on first use;
    // null without a strip maker.
    PageTitleStrip* GetTitleBar() override;
    PageTitleStrip* GetTitleStrip() { return m_pTitle.get(); }
    void Relayout(int left, int top, int right, int bottom, int flags) override;
    void* OpenPageWindow(int openType, const ChartOpenRequest& request) override;

    // The hot-block report's pop-up menu: 选择股票分类, 重新计算, 打开领跌股票, 打开领涨股票.
    static void ShowBlockReportMenu(CWnd* table, CPoint screen);

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    // 1034 (a grid value in wParam): on to the page's table window in table mode, else 0;
    // only from this process.
    afx_msg LRESULT OnAnalysisGridMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The table's range, period and summary texts go to the caption bar of its page.
    static void ShowInfoText(CWnd* table, int number, LPCSTR text);

public:
    // The analysis tables' numbered texts go to their page's title strip.
    static void InstallInfoTextHandler();

private:

    std::unique_ptr<PageTitleStrip> m_pTitle;
};
