#include "tickdesk/tools/ListBoxText.h"

CString GetListBoxText(HWND list, int row)
{
    CString text;
    const int length = static_cast<int>(::SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0));
    if (length < 0)
        return text;
    ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.GetBuffer(length + 1)));
    text.ReleaseBuffer();
    return text;
}

CString GetSelectedListBoxText(HWND list)
{
    const LRESULT row = ::SendMessageA(list, LB_GETCURSEL, 0, 0);
    return row == LB_ERR ? CString() : GetListBoxText(list, static_cast<int>(row));
}

void AddListBoxText(HWND list, const CString& text)
{
    ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
}
