// CDialogBar: a control bar whose window is made from a dialog template (child style), so
// its controls come from the template; its size is the template's until told otherwise.
#pragma once
#include "platform/bars/ControlBar.h"

class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar();

    // Makes the bar from template nIDTemplate of the resource module with the bar style and
    // control id given; the side comes from the style. Shown without activation.
    virtual BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, DWORD dwBarStyle, UINT nID);

protected:
    // Keeps the size the template gave the window: a bar may resize itself while it is made,
    // and the dock layout still gives it the template's size.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

private:
    CSize m_sizeCreated;
};
