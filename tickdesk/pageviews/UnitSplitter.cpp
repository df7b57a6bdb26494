/*
 * Finds a window's UnitSplitter side by casting the permanent object of its handle.
 */
#include "tickdesk/pageviews/UnitSplitter.h"
#include "platform/classlib/Wnd.h"

UnitSplitter* AsUnitSplitter(CWnd* pWnd)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == NULL)
        return nullptr;
    return dynamic_cast<UnitSplitter*>(CWnd::FromHandlePermanent(pWnd->GetSafeHwnd()));
}
