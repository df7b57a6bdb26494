#include "tickdesk/info/ViewInfo.h"

IMPLEMENT_DYNCREATE(CViewInfo, CViewCutPage)

CViewInfo::CViewInfo() {}

void CViewInfo::ShowContent(const CString& text, int mode, const CString& title)
{
    m_strContent = text;
    m_nContentMode = mode;
    m_strContentTitle = title;
}

CString CViewInfo::GetContentText(BOOL* pIsHtml) const
{
    if (pIsHtml != nullptr)
        *pIsHtml = !m_strContent.IsEmpty() && m_strContent[0] == '<';
    return m_strContent;
}
