// CMainFrmTopTitle: the top title bar of the main window (template 30883): the left move
// button, the [Left] strip of self-drawn buttons, the right move button and the information
// button. The [Right] strip is loaded and kept (the user's own buttons) but given no area in
// the horizontal layout.
#pragma once
#include <memory>
#include "platform/classlib/String.h"
#include "shared/skin/DialogBarBase.h"
#include "tickdesk/info/InfoScrollBtn.h"
#include "tickdesk/shell/TitleButtonStrip.h"
#include "tickdesk/shell/ToolbarMoveButton.h"
#include "tickdesk/shell/TopTitleButtons.h"

constexpr UINT kTopTitleBarId = 30883;
constexpr int kTitleMaxCells = 18;

// The number of cells of pitch p in room r: at most 18, none when p is 0 or r < p.
int TitleStripCells(int room, int pitch);

// The click record of "HTML_MSG_CLICKURL" (sent in this process only).
struct HtmlClickUrl {
    const char* code;  // "-104" for a text to compile
    const char* text;
};

class CMainFrmTopTitle : public CDialogBarBase {
    DECLARE_DYNAMIC(CMainFrmTopTitle)
public:
    CMainFrmTopTitle(int nStyleCode, BOOL bHorizontal, LPCSTR lpszButtonFile);
    ~CMainFrmTopTitle() override;

    int GetStyleCode() const { return m_nStyleCode; }
    BOOL IsHorizontal() const { return m_bHorizontal; }
    const CString& GetButtonFile() const { return m_strButtonFile; }
    // The height the title strip style asks for (the template's when not positive).
    void SetBarHeight(int nHeight);
    // The strip of the main tool bar's commands, kept hidden while [Left] has buttons.
    BOOL CreateButtonStrip();
    CTopTitleButtons& GetButtons() { return m_buttons; }

    TitleButtonStrip& GetLeftStrip() { return m_left; }
    TitleButtonStrip& GetRightStrip() { return m_right; }
    CToolbarMoveButton& GetLeftMove() { return m_leftMove; }
    CToolbarMoveButton* GetRightMove() { return m_pRightMove.get(); }
    CInfoScrollBtn& GetInfoButton() { return m_info; }
    // x of the left strip and its cell count, as the last layout computed them.
    int GetStripLeft() const { return m_nStripLeft; }
    int GetCellCount() const { return m_nCells; }
    void Layout();
    // The bar's picture into hdc (client coordinates).
    void PaintTo(HDC hdc);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnNcPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg LRESULT OnClickUrl(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTitleButton(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    int ComputeCells() const;

    int m_nStyleCode;
    BOOL m_bHorizontal;
    CString m_strButtonFile;
    CTopTitleButtons m_buttons;
    TitleButtonStrip m_left;
    TitleButtonStrip m_right;
    CInfoScrollBtn m_info;
    CToolbarMoveButton m_leftMove;
    std::unique_ptr<CToolbarMoveButton> m_pRightMove;
    int m_nStripLeft = 0;
    int m_nCells = 0;
};
