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
    DECLARE_MESSAGE_MAP()
};
