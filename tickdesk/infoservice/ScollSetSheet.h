// CScollSetSheet: the ticker's settings sheet, one page "外观设置"; run modally by the
// context menu's "高级设置".
#pragma once
#include "shared/skin/ZqPropertySheetBase.h"
#include "tickdesk/infoservice/SetProperty.h"

class CScollSetSheet : public CZqPropertySheetBase {
    DECLARE_DYNAMIC(CScollSetSheet)
public:
    CScollSetSheet(LPCSTR pszCaption, CWnd* pParentWnd);

    BOOL OnInitDialog() override;
    CSetProperty& Page() { return m_page; }

private:
    CSetProperty m_page;
};
