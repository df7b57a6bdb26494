#include "tickdesk/frame/DisplaySettingsRefresh.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/Wnd.h"
#include "tickdesk/frame/ZqChildFrame.h"

void ApplyDisplaySettingsToAllFrames(CZqChildFrame* pFrame)
{
    // The main frame holds every page frame and bar; without one the given frame is enough.
    CWnd* pMain = AfxGetMainWnd();
    HWND hWnd = pMain != nullptr ? pMain->m_hWnd : (pFrame != nullptr ? pFrame->m_hWnd : NULL);
    if (hWnd != NULL)
        ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}
