// CVelStatic: the static text base of the system's coloured labels; its colours come from
// the parent's colour handling.
#pragma once
#include "platform/classlib/Static.h"

class CDC;

class CVelStatic : public CStatic {
    DECLARE_DYNAMIC(CVelStatic)
public:
    CVelStatic() = default;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
