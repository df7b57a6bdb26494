// CVelEdit: the edit control base of the system's coloured edits; its colours come from the
// parent's colour handling.
#pragma once
#include "platform/classlib/Edit.h"

class CVelEdit : public CEdit {
    DECLARE_DYNAMIC(CVelEdit)
public:
    CVelEdit() = default;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};
