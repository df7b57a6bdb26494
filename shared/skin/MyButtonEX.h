// A flat owner-drawn push button with settable colours, a hand cursor over it and its own
// repaint on every mouse move.
#pragma once
#include <windows.h>
#include "platform/classlib/Button.h"

class CDC;

class CMyButtonEX : public CButton {
    DECLARE_DYNAMIC(CMyButtonEX)
public:
    CMyButtonEX() = default;
    ~CMyButtonEX() override;

    void SetTransparent(int value) { m_bTransparent = value == 1; }
    void SetFillColor(COLORREF colour) { m_fill = colour; }
    void SetFrameColor(COLORREF colour) { m_frame = colour; }
    void SetTextColor(COLORREF colour) { m_text = colour; }
    static constexpr COLORREF kSelectionFill = 0x333333;

    // Both add the owner-draw style (BS_OWNERDRAW).
    BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL SubclassWindow(HWND hWnd);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    void FillAndFrame(HDC hDC, const RECT& rc, COLORREF fill) const;
    void DrawText(HDC hDC, const RECT& rc);

    COLORREF m_fill = 0;
    COLORREF m_frame = 0x0000FF;
    COLORREF m_text = 0xFFFFFF;
    bool m_bTracking = false;
    bool m_bTransparent = false;
};
