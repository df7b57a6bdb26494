// CControlBar: a bar along one side of its frame, or floating beside it in a small window of
// its own. The frame's CDockLayout places the docked bars; the bar tells it how thick it is.
// Commands of the bar's buttons and controls go to the frame that owns it.
#pragma once
#include "platform/bars/BarStyles.h"
#include "platform/classlib/Size.h"
#include "platform/classlib/Wnd.h"

class CDockLayout;

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    // The size the bar wants: along a top or bottom side the height counts (the width is the
    // frame's), along a left or right side the width. The default is the size it was made with.
    virtual CSize CalcFixedLayout(BOOL bHorz);
    void SetDefaultSize(CSize size) { m_sizeDefault = size; }
    CSize GetDefaultSize() const { return m_sizeDefault; }

    DWORD GetBarStyle() const { return m_dwBarStyle; }
    void SetBarStyle(DWORD dwStyle) { m_dwBarStyle = dwStyle; }
    // Sides the bar may be docked on (CBRS_ALIGN_ bits); CBRS_FLOAT_MULTI alone: floating only.
    void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle; }
    DWORD GetDockStyle() const { return m_dwDockStyle; }

    BarSide GetSide() const { return m_side; }
    BOOL IsFloating() const { return m_bFloating; }
    CDockLayout* GetDockLayout() const { return m_pLayout; }
    CWnd* GetOwnerFrame() const { return m_pOwnerFrame; }

    // A docked bar becomes a small tool window owned by the frame, at a screen point; a
    // floating bar only moves. It leaves the frame's layout.
    BOOL FloatBar(CWnd* pFrame, CPoint ptScreen, CSize size);
    // Shows or hides the bar and lets its frame lay out again.
    void ShowBar(BOOL bShow);

    // Set: a base that deletes its bars deletes this one once its window is gone.
    BOOL m_bAutoDelete = FALSE;

protected:
    // Creates the bar's window as a child of the frame (hidden until docked or shown).
    BOOL CreateBar(CWnd* pParent, DWORD dwBarStyle, UINT nID, LPCSTR lpszWindowName = "");
    // The bar's commands reach its owner frame, also while it floats.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PostNcDestroy() override {}
    afx_msg void OnClose();
    afx_msg void OnDestroy();

    DWORD m_dwBarStyle;
    DWORD m_dwDockStyle;
    CSize m_sizeDefault;
    CWnd* m_pOwnerFrame;

    DECLARE_MESSAGE_MAP()

private:
    friend class CDockLayout;
    BarSide m_side;
    BOOL m_bFloating;
    CDockLayout* m_pLayout;
};
