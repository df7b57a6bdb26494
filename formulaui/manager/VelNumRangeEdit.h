// CVelNumRangeEdit: a numeric edit with a lower and an upper bound, optionally wrapping round.
#pragma once
#include "formulaui/manager/VelNumEdit.h"

class CVelNumRangeEdit : public CVelNumEdit {
    DECLARE_DYNAMIC(CVelNumRangeEdit)
public:
    CVelNumRangeEdit() = default;

    // Past one bound shows the other when wrapping, else the bound passed.
    void SetValue(double value) override;
    int CheckRange(double value) override;
    double GetLowerBound() override { return m_lower; }
    double GetUpperBound() override { return m_upper; }

    void SetRange(double lower, double upper) { m_lower = lower; m_upper = upper; }
    void SetWrap(BOOL wrap) { m_wrap = wrap ? 1 : 0; }

    double m_upper = 0.0;
    double m_lower = 0.0;
    BYTE m_wrap = 0;
};
