// CRichEditCtrl: the Rich Edit 2.0 control ("RichEdit20A"); RICHED20.DLL must be loaded first.
#pragma once
#include <windows.h>
#include <richedit.h>
#include "platform/classlib/String.h"
#include "platform/classlib/Wnd.h"

class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    CRichEditCtrl() = default;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // In character positions (a paragraph break counts one).
    long GetTextLength() const
    {
        GETTEXTLENGTHEX ask = {GTL_PRECISE | GTL_NUMCHARS, CP_ACP};
        return static_cast<long>(Send(EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&ask), 0));
    }
    void GetSel(CHARRANGE& range) const { Send(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range)); }
    void SetSel(long nStart, long nEnd)
    {
        CHARRANGE range = {nStart, nEnd};
        Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    }
    void SetSel(CHARRANGE& range) { Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range)); }
    void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE)
    {
        Send(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
    }
    void HideSelection(BOOL bHide, BOOL bPerm) { Send(EM_HIDESELECTION, bHide, bPerm); }
    BOOL SetSelectionCharFormat(CHARFORMATA& format)
    {
        return Send(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)) != 0;
    }
    DWORD GetSelectionCharFormat(CHARFORMATA& format) const
    {
        format.cbSize = sizeof(format);
        return static_cast<DWORD>(Send(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)));
    }
    DWORD SetEventMask(DWORD dwEventMask) { return static_cast<DWORD>(Send(EM_SETEVENTMASK, 0, dwEventMask)); }
    void LimitText(long nChars) { Send(EM_EXLIMITTEXT, 0, nChars); }
    CString GetSelText() const;
    CString GetTextRange(long nFirst, long nLast) const;

private:
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) const
    {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
};
