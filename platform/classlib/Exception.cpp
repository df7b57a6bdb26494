#include "platform/classlib/Exception.h"
#include "platform/classlib/String.h"
#include <cstring>

#include <new>

IMPLEMENT_DYNAMIC(CException, CObject)

namespace {
// The block operator new handed out last on this thread; the constructor that runs in it
// knows it is on the heap.
thread_local void* t_lastNew = nullptr;
}  // namespace

void* CException::operator new(size_t nSize)
{
    void* p = ::operator new(nSize);
    t_lastNew = p;
    return p;
}

void CException::operator delete(void* p) noexcept
{
    ::operator delete(p);
}

CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete), m_bOnHeap(t_lastNew == this)
{
    t_lastNew = nullptr;
}

void CException::Delete()
{
    if (m_bAutoDelete && m_bOnHeap)
        delete this;
}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (lpszError && nMaxError > 0)
        lpszError[0] = '\0';
    return FALSE;
}

int CException::ReportError(UINT nType, UINT nMessageID) const
{
    char text[512];
    if (!GetErrorMessage(text, sizeof text)) {
        text[0] = '\0';
        if (nMessageID == 0 || LoadStringA(AfxGetResourceHandle(), nMessageID, text, sizeof text) <= 0)
            CopyMessage("发生未知错误。", text, sizeof text);
    }
    return MessageBoxA(GetActiveWindow(), text, NULL, nType);
}

BOOL CException::GiveMessage(LPCSTR text, LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext)
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    CopyMessage(text, lpszError, nMaxError);
    return TRUE;
}

BOOL CException::GiveNamedMessage(LPCSTR lpszName, LPCSTR lpszNoName, LPCSTR lpszCause, LPSTR lpszError,
                                  UINT nMaxError, PUINT pnHelpContext)
{
    CString text;
    text.Format("%s: %s", (lpszName && *lpszName) ? lpszName : lpszNoName, lpszCause);
    return GiveMessage(text, lpszError, nMaxError, pnHelpContext);
}

void CException::CopyMessage(LPCSTR text, LPSTR lpszError, UINT nMaxError)
{
    if (!lpszError || nMaxError == 0)
        return;
    size_t n = std::strlen(text);
    if (n >= nMaxError) {
        // Cut on a character boundary.
        size_t i = 0;
        while (i < nMaxError - 1) {
            size_t step = (CString::IsLeadByte((unsigned char)text[i]) && text[i + 1]) ? 2 : 1;
            if (i + step > nMaxError - 1)
                break;
            i += step;
        }
        n = i;
    }
    std::memcpy(lpszError, text, n);
    lpszError[n] = '\0';
}
