#include "formulaui/manager/ParamSpinEdit.h"
#include <cstdio>
#include <cstdlib>
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/NumericValue.h"

BOOL CParamSpinEdit::Create(CWnd* parent, const RECT& rect, UINT id) {
    if (!CreateEx(0, nullptr, "", WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP, rect, parent, id)) return FALSE;
    GetEdit()->SetDecimals(3);
    SetParams(0, 100, 0, TRUE);
    SetStep(1.0);
    SetTextColor(255, 0, 0);
    return TRUE;
}

void CParamSpinEdit::BindValue(CValue* value) {
    auto* numeric = dynamic_cast<CNumericValue*>(value);
    m_pValue = numeric;
    // The parameter's own step is not used: the field steps by 1.
    if (numeric != nullptr)
        SetParams(numeric->GetMinimum(), numeric->GetMaximum(), numeric->GetNumber(nullptr), TRUE);
}

LRESULT CParamSpinEdit::OnEditUpdate(WPARAM, LPARAM) {
    if (m_pValue == nullptr) return 0;
    char text[400];
    std::snprintf(text, sizeof text, "%.3f", GetValue());
    m_pValue->SetValue(std::strtod(text, nullptr));
    CWnd* parent = GetParent();
    if (parent != nullptr) ::SendMessageA(parent->m_hWnd, g_msgCompileUpdateData, 0, 0);
    return 0;
}
