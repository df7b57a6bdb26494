// CWindowDC: the whole window, frame included (the screen for none), released on destruction.
#pragma once
#include "platform/classlib/DC.h"

class CWnd;

class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;

    HWND m_hWnd;
};
