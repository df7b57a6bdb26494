// CFontDialog: the system's font dialog (ChooseFontA) on a given font description.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include "platform/classlib/String.h"
#include "platform/classlib/Wnd.h"

class CFontDialog {
public:
    // Screen fonts with effects, opening on the description when one is given.
    explicit CFontDialog(const LOGFONTA* lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CWnd* pParentWnd = nullptr);

    INT_PTR DoModal();
    // The chosen description (valid after IDOK).
    const LOGFONTA& GetLogFont() const { return m_lf; }
    CString GetFaceName() const { return CString(m_lf.lfFaceName); }
    COLORREF GetColor() const { return m_cf.rgbColors; }

    CHOOSEFONTA m_cf;

private:
    LOGFONTA m_lf;
};
