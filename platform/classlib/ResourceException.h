// CResourceException: a Windows resource (a window class, a picture, a string) that could
// not be loaded or made.
#pragma once
#include "platform/classlib/Exception.h"

class CResourceException : public CException {
    DECLARE_DYNAMIC(CResourceException)
public:
    CResourceException() = default;
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;
};

[[noreturn]] void AfxThrowResourceException();
