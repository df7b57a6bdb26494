#include "platform/classlib/MemoryException.h"

IMPLEMENT_DYNAMIC(CMemoryException, CException)

BOOL CMemoryException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    CopyMessage("内存不足。", lpszError, nMaxError);
    return TRUE;
}

void AfxThrowMemoryException()
{
    throw new CMemoryException;
}
