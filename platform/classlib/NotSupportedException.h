// CNotSupportedException: an operation the object does not offer (storing a class that
// has no schema, writing to a read-only memory file, ...).
#pragma once
#include "platform/classlib/Exception.h"

class CNotSupportedException : public CException {
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    CNotSupportedException() = default;
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) const override;
};

[[noreturn]] void AfxThrowNotSupportedException();
