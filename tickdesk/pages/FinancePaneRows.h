// The rows of the right-hand finance pane ("财"): which finance fields it lists, in which
// unit each value is shown and the text of a value.
#pragma once
#include <vector>
#include "platform/classlib/String.h"

// The field ids in the pane's row order.
const std::vector<int>& FinancePaneFieldIds();

struct FinanceUnitChoice {
    const char* unit;
    double divisor;
};
// The unit and divisor of a field's value.
FinanceUnitChoice FinanceUnit(int fieldId, double value);
// The shown text of a value: empty for 0; the number divided, trimmed of trailing zeros,
// two decimals unless it is tiny, a blank before a negative value and the unit after.
CString FinanceValueText(int fieldId, double value);
