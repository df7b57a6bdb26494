// CChildFrame: the page frame the page templates create. It keeps its window placement in
// the page file, can stretch itself over the whole MDI client area and answers its page
// name's text to the views and bars of this process.
#pragma once
#include "tickdesk/frame/ZqChildFrame.h"

// Answers the address of the frame's page-name text (valid while the frame lives).
constexpr UINT kPageNameTextMessage = WM_APP + 234;

class CChildFrame : public CZqChildFrame {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame();
    ~CChildFrame() override;
    BOOL IsSplitFrame() const override;
    BOOL IsNeverSavedOnClose() const override;
    // A page frame always fills the main window's client area; its name enters the map again.
    void ActivateFrame(int nCmdShow = -1) override;
    // The placement after the views; applied on load unless the page id is -1.
    void Serialize(CArchive& ar) override;
    // The MDI client hears that no child is active once this one goes.
    BOOL DestroyWindow() override;

    // Covers the whole MDI client area, or goes back to the rectangle it had before.
    static void ToggleFullClient(CChildFrame* pFrame);
    BOOL IsFilled() const { return m_bFilled != 0; }
    const CRect& GetSavedRect() const { return m_savedRect; }

protected:
    afx_msg LRESULT OnPageNameText(WPARAM wParam, LPARAM lParam);

    BYTE m_bFilled = 0;
    CRect m_savedRect;

    DECLARE_MESSAGE_MAP()
};
