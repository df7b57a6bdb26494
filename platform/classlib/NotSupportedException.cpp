#include "platform/classlib/NotSupportedException.h"

IMPLEMENT_DYNAMIC(CNotSupportedException, CException)

BOOL CNotSupportedException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    CopyMessage("不支持的操作。", lpszError, nMaxError);
    return TRUE;
}

void AfxThrowNotSupportedException()
{
    throw new CNotSupportedException;
}
