// CVelShadeButton: the owner-drawn push button of the skinned dialogs: a rounded frame over
// a vertical shade from white to a pale tint, an orange rim under the pointer and a blue rim
// with a focus rectangle while pressed; asks the data tip for its hint as the pointer moves.
#pragma once
#include "platform/classlib/Brush.h"
#include "platform/classlib/Button.h"
#include "platform/classlib/Pen.h"
#include "platform/classlib/String.h"

class CDC;

class CVelShadeButton : public CButton {
    DECLARE_DYNAMIC(CVelShadeButton)
public:
    CVelShadeButton();
    ~CVelShadeButton() override = default;

    // Subclasses an existing button and makes it owner-drawn; FALSE when it cannot be bound.
    BOOL SubclassButton(HWND hButton);
    // Gives the button back its own procedure and style.
    void UnsubclassButton();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // Frame and face: state 1 hot, 2 focused while pressed with the mouse, else plain.
    virtual BOOL DrawFrame(HDC hDC, RECT rect, int state);
    // Fills the face (client coordinates) with the 64-step shade.
    virtual void DrawShade(CDC* pDC, RECT* pFace);
    virtual void DrawRim(CDC* pDC, RECT* pFace);

    void SetTipTitle(const CString& title) { m_tipTitle = title; }
    void SetTextColor(COLORREF colour) { m_textColor = colour; }
    void SetEdges3D(BOOL edges) { m_b3DEdges = edges; }
    BOOL IsHot() const { return m_bHot; }
    BOOL IsPointerInside() const { return m_bInside != 0; }

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

    BOOL m_bHot = FALSE;
    BOOL m_bRim = FALSE;
    BOOL m_bFocus = FALSE;
    BYTE m_bInside = 0;
    BYTE m_bPressed = 0;
    CPen m_framePen;
    CPen m_hotPens[4];
    CPen m_focusPens[4];
    CBrush m_hotBrush;
    CBrush m_plainBrush;
    CString m_tipTitle;
    COLORREF m_textColor;
    BOOL m_b3DEdges = FALSE;

private:
    void FollowPointerWhilePressed(CPoint point);
    UINT m_nOldType = BS_PUSHBUTTON;  // the button type before owner drawing
};
