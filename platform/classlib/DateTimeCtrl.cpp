#include "platform/classlib/DateTimeCtrl.h"

IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

void CDateTimeCtrl::RegisterControlClass()
{
    INITCOMMONCONTROLSEX init = {sizeof(init), ICC_DATE_CLASSES};
    ::InitCommonControlsEx(&init);
}

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    RegisterControlClass();
    return CWnd::Create(DATETIMEPICK_CLASSA, "", dwStyle, rect, pParentWnd, nID);
}

BOOL CDateTimeCtrl::SetRange(const SYSTEMTIME* pMinRange, const SYSTEMTIME* pMaxRange)
{
    SYSTEMTIME range[2] = {};
    DWORD flags = 0;
    if (pMinRange != nullptr) {
        range[0] = *pMinRange;
        flags |= GDTR_MIN;
    }
    if (pMaxRange != nullptr) {
        range[1] = *pMaxRange;
        flags |= GDTR_MAX;
    }
    return static_cast<BOOL>(::SendMessageA(m_hWnd, DTM_SETRANGE, flags, reinterpret_cast<LPARAM>(range)));
}
