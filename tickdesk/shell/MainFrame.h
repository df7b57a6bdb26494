// CMainFrame: the program's one top-level window, the MDI frame of the page frames. So far
// its window class, its title and the close that saves everything before the program ends.
#pragma once
#include "platform/classlib/MDIFrameWnd.h"

// The product title; also the frame's resource id.
constexpr UINT kMainFrameResource = 128;

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame();

    // Window class "CZqMainFrame", registered once.
    static BOOL RegisterFrameClass();
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = NULL, CCreateContext* pContext = NULL) override;
    // The frame title from string resource 128, set as the caption.
    void SetTitleFromResource();

    // The close: the closing flag, every page saved and closed, the "data" folder emptied
    // (sparing the data store's root), the window destroyed; the program then ends through
    // its message loop, so the application's exit writes its settings too.
    afx_msg void OnClose();
    afx_msg LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
