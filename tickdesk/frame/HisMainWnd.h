// CHisMainWnd: the history window's top-level MDI frame with the day menu; it holds one
// CHisFrameWnd, hides on its close button and keeps its placement in the profile.
#pragma once
#include "platform/classlib/DC.h"
#include "platform/classlib/MDIFrameWnd.h"

class CHisFrameWnd;

constexpr UINT kHistoryResourceId = 10084;
constexpr UINT kHistoryPreviousDay = 10085;
constexpr UINT kHistoryNextDay = 10086;
constexpr UINT kHistoryChooseDay = 33409;
constexpr UINT kHistoryIconId = 10111;

class CHisMainWnd : public CMDIFrameWnd {
public:
    explicit CHisMainWnd(CHisMainWnd** ppOwnerSlot) : m_ppOwnerSlot(ppOwnerSlot) {}

    CHisFrameWnd* GetPageFrame() const { return m_pPageFrame; }
    // -1, 0 or +1 day on the frame's copy of the request (0: the date dialog picks it).
    void StepHistoryDay(int nStep);

    // The date dialog: true with a new time. Tests put their own in (null: the dialog).
    using DatePicker = bool (*)(CWnd* pParent, time_t& time);
    static DatePicker SetDatePicker(DatePicker picker);

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void PostNcDestroy() override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg LRESULT OnHelpMessage(WPARAM, LPARAM);
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnPreviousDay() { StepByCommand(-1); }
    afx_msg void OnNextDay() { StepByCommand(1); }
    afx_msg void OnChooseDay();
    afx_msg void OnQuickHelp() {}
    DECLARE_MESSAGE_MAP()

private:
    void StepByCommand(int nStep);
    void FitPageFrame();

    CHisMainWnd** m_ppOwnerSlot;
    CHisFrameWnd* m_pPageFrame = nullptr;
};
