/*
 * Takes a window's context with GetDC and returns it through ReleaseDC with the same window
 * handle.
 */
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/Wnd.h"

IMPLEMENT_DYNAMIC(CClientDC, CDC)

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->m_hWnd : nullptr) { Attach(::GetDC(m_hWnd)); }

CClientDC::~CClientDC()
{
    ForgetTemporaries();
    if (m_hDC != nullptr)
        ::ReleaseDC(m_hWnd, Detach());
}
