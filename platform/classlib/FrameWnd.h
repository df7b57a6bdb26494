// CFrameWnd: a frame window that holds views. Made with LoadFrame from a resource id (menu,
// accelerators, caption text) and a creation context naming the view class and the
// document; commands are routed to the active view (and its document), then the frame,
// then the application.
#pragma once
#include "platform/classlib/Wnd.h"

class CDocument;
class CView;
struct CCreateContext;

// Frame style: the document's title is added to the frame's caption.
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L
#define FWS_SNAPTOBARS 0x00002000L

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // The window class of frames: double clicks, the application icon of the resource id.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = NULL, CCreateContext* pContext = NULL);
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CWnd* pParentWnd = NULL, LPCSTR lpszMenuName = NULL,
                        DWORD dwExStyle = 0, CCreateContext* pContext = NULL);
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    // Makes the context's view as the first pane.
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    CWnd* CreateView(CCreateContext* pContext, UINT nID = 0xE900);

    virtual CView* GetActiveView() const;
    virtual void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual CFrameWnd* GetActiveFrame();
    virtual void ActivateFrame(int nCmdShow = -1);
    // Sends WM_INITIALUPDATE to the views, makes the first view active, shows the frame.
    virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    virtual void OnUpdateFrameMenu(HMENU hMenuAlt);
    void UpdateFrameTitleForDocument(LPCSTR lpszDocName);
    void SetTitle(LPCSTR lpszTitle) { m_strTitle = lpszTitle != nullptr ? lpszTitle : ""; }
    CString GetTitle() const { return m_strTitle; }
    virtual BOOL IsFrameWnd() const { return TRUE; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;  // frames are heap objects

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnSize(UINT nType, int cx, int cy);

    static const RECT rectDefault;

    UINT m_nIDHelp;        // the resource id of LoadFrame
    HMENU m_hMenuDefault;  // the frame's menu
    HACCEL m_hAccelTable;
    CString m_strTitle;
    CView* m_pViewActive;
    int m_nWindow;         // the window number in the caption, -1 for none

    // The view pane fills the client area; derived frames move it aside for their bars.
    virtual void RecalcLayout(BOOL bNotify = TRUE);

protected:
    CCreateContext* m_pPendingContext;  // the context of Create, for OnCreate

    DECLARE_MESSAGE_MAP()
};

// The nearest frame among the window's parents, or null.
CFrameWnd* AfxGetParentFrame(const CWnd* pWnd);
