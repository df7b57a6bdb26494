// CClientDC: the client area of a window (the screen for none), released on destruction.
#pragma once
#include "platform/classlib/DC.h"

class CWnd;

class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

    HWND m_hWnd;
};
