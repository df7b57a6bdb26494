#include "platform/classlib/WindowDC.h"
#include "platform/classlib/Wnd.h"

IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->m_hWnd : nullptr) { Attach(::GetWindowDC(m_hWnd)); }

CWindowDC::~CWindowDC()
{
    ForgetTemporaries();
    if (m_hDC != nullptr)
        ::ReleaseDC(m_hWnd, Detach());
}
