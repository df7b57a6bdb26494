/*
 * Adds bounds to the numeric edit: with 0 to 10, setting 10.5 shows 10, or 0 when wrapping.
 */
#include "formulaui/manager/VelNumRangeEdit.h"

IMPLEMENT_DYNAMIC(CVelNumRangeEdit, CVelNumEdit)

void CVelNumRangeEdit::SetValue(double value) {
    double shown = value;
    if (value > m_upper) shown = m_wrap ? m_lower : m_upper;
    else if (value < m_lower) shown = m_wrap ? m_upper : m_lower;
    CVelNumEdit::SetValue(shown);
}

int CVelNumRangeEdit::CheckRange(double value) {
    if (value < m_lower) return -1;
    if (value > m_upper) return 1;
    return 0;
}
