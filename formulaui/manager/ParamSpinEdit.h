// CParamSpinEdit: a parameter wizard's field; every change goes into its formula parameter at once.
#pragma once
#include "formulaui/manager/VelNumSpinEdit.h"

class CNumericValue;
class CValue;

class CParamSpinEdit : public CVelNumSpinEdit {
public:
    CParamSpinEdit() = default;

    // Hidden, range 0 to 100 wrapping, step 1, red text.
    BOOL Create(CWnd* parent, const RECT& rect, UINT id);
    // Binds a numeric parameter (taking its range and value); anything else unbinds.
    void BindValue(CValue* value);
    CNumericValue* GetBoundValue() const { return m_pValue; }

    LRESULT OnEditUpdate(WPARAM wParam, LPARAM lParam) override;

private:
    CNumericValue* m_pValue = nullptr;  // not owned
};
