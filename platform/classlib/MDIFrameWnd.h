// CMDIFrameWnd: the top-level frame of a multi-document program. Its client area is the
// system's MDI client window, whose children are CMDIChildWnd frames; commands go to the
// active child frame (and its view and document) before the frame itself.
#pragma once
#include "platform/classlib/FrameWnd.h"

class CMDIChildWnd;

// The first id the MDI client gives the children's entries in the window menu.
#define AFX_IDM_FIRST_MDICHILD 0xFF00

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd();

    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    // Makes the MDI client (child id 0xE900) with the window menu given.
    virtual BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, HMENU hWindowMenu);
    virtual HMENU GetWindowMenuPopup(HMENU hMenuBar);

    // The active child frame, or null; pbMaximized tells whether it is maximised.
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = NULL) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDICascade();
    void MDITile();

    CFrameWnd* GetActiveFrame() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnUpdateFrameMenu(HMENU hMenuAlt) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    HWND m_hWndMDIClient;

protected:
    void RecalcLayout(BOOL bNotify = TRUE) override;
    DECLARE_MESSAGE_MAP()
};
