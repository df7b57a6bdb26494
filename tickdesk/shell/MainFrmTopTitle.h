// CMainFrmTopTitle: the top title bar of the main window (template 30883), a strip of
// self-drawn buttons read from its button file. So far the bar and a strip of command buttons.
#pragma once
#include "shared/skin/DialogBarBase.h"
#include "platform/classlib/String.h"
#include "tickdesk/shell/TopTitleButtons.h"

constexpr UINT kTopTitleBarId = 30883;

class CMainFrmTopTitle : public CDialogBarBase {
    DECLARE_DYNAMIC(CMainFrmTopTitle)
public:
    CMainFrmTopTitle(int nStyleCode, BOOL bHorizontal, LPCSTR lpszButtonFile);

    int GetStyleCode() const { return m_nStyleCode; }
    BOOL IsHorizontal() const { return m_bHorizontal; }
    const CString& GetButtonFile() const { return m_strButtonFile; }
    // The height the title strip style asks for (the template's when not positive).
    void SetBarHeight(int nHeight);
    // The strip of command buttons, once the bar's window exists.
    BOOL CreateButtonStrip() { return m_buttons.CreateStrip(this); }
    CTopTitleButtons& GetButtons() { return m_buttons; }

private:
    int m_nStyleCode;
    BOOL m_bHorizontal;
    CString m_strButtonFile;
    CTopTitleButtons m_buttons;
};
