#include "commlib/KpdExpressCheck.h"

IMPLEMENT_DYNAMIC(CKpdExpressCheck, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CKpdExpressCheck, CVelBaseDialog)
    ON_REGISTERED_MESSAGE_NAME("VEL Comm Data", OnCommData)
END_MESSAGE_MAP()

CKpdExpressCheck::CKpdExpressCheck(const char* formula, const char* text, int value)
    : CVelBaseDialog(kKpdExpressCheckTemplate, nullptr), m_strText(text), m_nValue(value), m_strFormula(formula)
{
}

LRESULT CKpdExpressCheck::OnCommData(WPARAM, LPARAM)
{
    return 0;
}
