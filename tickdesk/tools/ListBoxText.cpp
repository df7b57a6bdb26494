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
