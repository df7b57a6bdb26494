// CPaintDC: BeginPaint and EndPaint around a window's WM_PAINT handling.
#pragma once
#include "platform/classlib/DC.h"

class CWnd;

class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    HWND m_hWnd;
    PAINTSTRUCT m_ps;
};
