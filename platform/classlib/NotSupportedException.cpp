#include "platform/classlib/NotSupportedException.h"

IMPLEMENT_DYNAMIC(CNotSupportedException, CException)

BOOL CNotSupportedException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    return GiveMessage("不支持的操作。", lpszError, nMaxError, pnHelpContext);
}

void AfxThrowNotSupportedException()
{
    throw new CNotSupportedException;
}
