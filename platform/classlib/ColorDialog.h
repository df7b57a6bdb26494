// CColorDialog: the system's colour dialog (ChooseColorA), opening on a given colour.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include "platform/classlib/Wnd.h"

class CColorDialog {
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    // IDOK when a colour was chosen, else IDCANCEL.
    INT_PTR DoModal();
    COLORREF GetColor() const { return m_cc.rgbResult; }

    CHOOSECOLORA m_cc;

private:
    COLORREF m_custom[16];
};
