// CVelShadeButton: the owner-drawn push button of the skinned dialogs: a rounded frame over
// a vertical shade from white to a pale tint, a blue rim and focus rectangle while pressed.
#pragma once
#include "platform/classlib/Button.h"

class CDC;

class CVelShadeButton : public CButton {
    DECLARE_DYNAMIC(CVelShadeButton)
public:
    CVelShadeButton() = default;

    // Subclasses an existing button and makes it owner-drawn; FALSE when it cannot be bound.
    BOOL SubclassButton(HWND hButton);
    // Gives the button back its own procedure and style.
    void UnsubclassButton();

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // Fills the face (client coordinates) with the 64-step shade.
    virtual void DrawShade(CDC* pDC, RECT* pFace);

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    BOOL m_bHot = FALSE;
    BOOL m_bFocus = FALSE;

private:
    UINT m_nOldType = BS_PUSHBUTTON;  // the button type before owner drawing
};
