#include "tickdesk/pageviews/DataEditWindow.h"
#include "platform/classlib/Wnd.h"

CWnd*& DataEditWindowPointer()
{
    static CWnd* window = nullptr;
    return window;
}

bool IsDataEditWindowOpen()
{
    const CWnd* window = DataEditWindowPointer();
    return window != nullptr && window->GetSafeHwnd() != NULL && ::IsWindow(window->GetSafeHwnd());
}
