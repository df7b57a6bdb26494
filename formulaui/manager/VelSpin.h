// CVelSpin: an up-down button that steps the number of its buddy numeric edit.
#pragma once
#include "platform/classlib/SpinButtonCtrl.h"

class CVelSpin : public CSpinButtonCtrl {
    DECLARE_DYNAMIC(CVelSpin)
public:
    CVelSpin() = default;

    void SetStep(double step) { m_step = step; }
    double GetStep() const { return m_step; }
    // Adds count steps to the buddy's value when the buddy is a numeric edit.
    void Step(int count);

    double m_step = 1.0;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
