// CUserException: an operation the user was told about (a message box already shown) and
// that stops without a further report, such as a failed data exchange.
#pragma once
#include "platform/classlib/Exception.h"

class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
public:
    CUserException() = default;
};

[[noreturn]] void AfxThrowUserException();
