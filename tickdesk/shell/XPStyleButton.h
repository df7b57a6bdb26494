// CXPStyleButton: an owner-drawn push button in the flat style: a framed face while the mouse
// is over it, a darker one while pressed (the dock bars' close button, command 0).
#pragma once
#include "platform/classlib/Button.h"
#include "tickdesk/shell/HoverTracker.h"

class CXPStyleButton : public CButton {
    DECLARE_DYNAMIC(CXPStyleButton)
public:
    explicit CXPStyleButton(UINT nCommand = 0) : m_nCommand(nCommand) {}
    ~CXPStyleButton() override;

    BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Takes over an existing button (a dialog's), owner-drawn from then on.
    BOOL SubclassButton(HWND hWnd);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    BOOL IsHovered() const { return m_tracker.IsInside(); }
    UINT GetCommand() const { return m_nCommand; }

protected:
    void StartTracking();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    CHoverTracker m_tracker;
    UINT m_nCommand;
};
