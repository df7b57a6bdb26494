#include "platform/classlib/ResourceException.h"

IMPLEMENT_DYNAMIC(CResourceException, CException)

BOOL CResourceException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    return GiveMessage("无法装入或建立所需的 Windows 资源。", lpszError, nMaxError, pnHelpContext);
}

void AfxThrowResourceException()
{
    throw new CResourceException;
}
