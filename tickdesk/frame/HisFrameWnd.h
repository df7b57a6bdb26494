// CHisFrameWnd: the history window's page frame, a static splitter of one row with the day's
// minute trend on the left and the right-hand view in a column of 200 pixels.
#pragma once
#include <memory>
#include "platform/classlib/DC.h"
#include "platform/classlib/String.h"
#include "tickdesk/frame/HistoryWindow.h"
#include "tickdesk/frame/ZqChildFrame.h"

class CSplitterWnd;
class CViewCutPage;
struct ChartOpenRequest;

constexpr int kHistoryRightColumnWidth = 200;

class CHisFrameWnd : public CZqChildFrame {
public:
    CHisFrameWnd();
    ~CHisFrameWnd() override;

    // The day of the record on both pages, the window shown with its title; always 0.
    int ShowHistoryDay(int nCode, const PageCommandRecord* pRecord);
    // The splitter over the whole client area, the right column 200 wide; 0 without pages.
    int LayoutSplitter();
    int RefreshPageData() override;
    LRESULT OnCommMessage(WPARAM wParam, LPARAM lParam) override;

    int GetCursorIndex() const { return m_nCursorIndex; }
    PageCommandRecord* GetRequestCopy() const { return m_pRequest.get(); }
    const CString& GetDayTitle() const { return m_strTitle; }
    CViewCutPage* GetLeftPage() const { return m_pLeftPage; }
    CViewCutPage* GetRightPage() const { return m_pRightPage; }
    CSplitterWnd* GetSplitter() const { return m_pSplitter.get(); }

    static CRuntimeClass* s_pLeftClass;
    static CRuntimeClass* s_pRightClass;

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    // The wheel goes to the minute trend page (which keeps it as a wheel here).
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    bool CreateSplitter();
    CViewCutPage* OpenLeftPage(const ChartOpenRequest& request);
    CViewCutPage* OpenRightPage(const ChartOpenRequest* pRequest);

    std::unique_ptr<CSplitterWnd> m_pSplitter;
    CViewCutPage* m_pLeftPage = nullptr;
    CViewCutPage* m_pRightPage = nullptr;
    int m_nCursorIndex = 0;
    std::unique_ptr<PageCommandRecord> m_pRequest;
    CString m_strTitle;
};
