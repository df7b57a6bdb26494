#include "commlib/PasswordEditWipe.h"
#include "platform/classlib/String.h"

void WipePasswordEdit(HWND edit)
{
    const int length = edit ? ::GetWindowTextLengthA(edit) : 0;
    if (length <= 0)
        return;
    CString blank('*', length);
    ::SetWindowTextA(edit, blank);
    ::SetWindowTextA(edit, "");
}
