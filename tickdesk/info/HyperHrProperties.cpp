#include "tickdesk/info/HyperHrProperties.h"
#include "platform/classlib/DataExchange.h"

BOOL CHyperHrProperties::OnInitDialog()
{
    for (const char* item : {"阴影", "无阴影"})
        ::SendDlgItemMessageA(m_hWnd, 1010, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    return CVelBaseDialog::OnInitDialog();  // the data goes in once the list holds its items
}

void CHyperHrProperties::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1012, m_length);
    DDX_Text(pDX, 1013, m_height);
    DDX_Text(pDX, 1014, m_color);
    DDX_CBIndex(pDX, 1010, m_nFormat);
}
