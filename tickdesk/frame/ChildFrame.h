// CChildFrame: the page frame the page templates create. The class of its view decides its
// page kind and menus; it keeps its window placement in the page file, can stretch itself
// over the whole MDI client area and answers its page name's text to the views and bars of
// this process.
#pragma once
#include <memory>
#include "platform/classlib/Menu.h"
#include "tickdesk/frame/ZqChildFrame.h"

class CDialogBarBase;
class CSplitterWnd;

// Answers the address of the frame's page-name text (valid while the frame lives).
constexpr UINT kPageNameTextMessage = WM_APP + 234;
// The empty top dialog bar of a page frame under layout flag 0x10.
constexpr UINT kPageDialogBarId = 30877;
constexpr DWORD kPageDialogBarStyle = 0x2830;
// The right-hand tool bar of a page whose view the frame makes itself.
constexpr UINT kRightToolBarId = 4096;
// The page kinds whose view the frame makes itself.
constexpr int kLevel2QuoteKind = 30112;

class CChildFrame : public CZqChildFrame {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame();
    ~CChildFrame() override;
    BOOL IsSplitFrame() const override;
    BOOL IsNeverSavedOnClose() const override;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    // The page kind and menus from the view class, the page definition of the kind, then the
    // view: the search page's two-row splitter, the frame's own view for kinds -1 and 30112,
    // the page frame's way for the others.
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    // A page frame always fills the main window's client area; its name enters the map again.
    void ActivateFrame(int nCmdShow = -1) override;
    // The pane, then the docked bars of the bar map (which the shell places).
    void RecalcLayout(BOOL bNotify = TRUE) override;
    // The placement after the views; applied on load unless the page id is -1.
    void Serialize(CArchive& ar) override;
    // The MDI client hears that no child is active once this one goes.
    BOOL DestroyWindow() override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    // The MDI client's menu for the frame's activation, with the page menu in the place of
    // the template's shared one.
    void OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt);
    // The main frame's menu from the page definition (26028 when it names none).
    virtual void ApplyPageMenus(int nUnused);
    // The frame lets go of its shared menu and stops being the current page frame.
    virtual void OnDetach();

    // Covers the whole MDI client area, or goes back to the rectangle it had before.
    static void ToggleFullClient(CChildFrame* pFrame);
    BOOL IsFilled() const { return m_bFilled != 0; }
    const CRect& GetSavedRect() const { return m_savedRect; }
    CMenu& GetPageMenu() { return m_pageMenu; }
    CDialogBarBase* GetDialogBar() const { return m_pDialogBar; }
    CSplitterWnd* GetSearchSplitter() const { return m_pSearchSplitter.get(); }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnMdiActivate(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnNcCalcSizeDefault(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPageNameText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMenuStyleMessage(WPARAM wParam, LPARAM lParam);

    void CreateDialogBar();
    BOOL CreateSearchSplitter(CCreateContext* pContext);
    BOOL CreateOwnView(CCreateContext* pContext);
    void LoadDefinitionOfKind();

    CMenu m_pageMenu;
    bool m_bDefinitionGiven = false;  // a named page's definition came before the window
    BYTE m_bFilled = 0;
    CRect m_savedRect;
    CDialogBarBase* m_pDialogBar = nullptr;  // a bar frees itself with its window
    std::unique_ptr<CSplitterWnd> m_pSearchSplitter;

    DECLARE_MESSAGE_MAP()
};
