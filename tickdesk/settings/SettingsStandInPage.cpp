#include "tickdesk/settings/SettingsStandInPage.h"
#include "shared/skin/DlgTemplateBuilder.h"

CSettingsStandInPage::CSettingsStandInPage(LPCSTR lpszTitle)
    : m_template(std::make_unique<CDlgTemplateBuilder>(WS_CHILD | DS_CONTROL, 260, 150, lpszTitle))
{
    m_template->AddItem(CDlgTemplateBuilder::kStatic, WS_CHILD | WS_VISIBLE | SS_LEFT, 12, 12, 236, 12, 0xFFFF,
                        "此页设置暂未提供。");
    m_strCaption = lpszTitle;
    m_psp.dwFlags |= PSP_DLGINDIRECT | PSP_USETITLE;
    m_psp.pResource = reinterpret_cast<PROPSHEETPAGE_RESOURCE>(m_template->GetTemplate());
    m_psp.pszTitle = m_strCaption;
}

CSettingsStandInPage::~CSettingsStandInPage() = default;
