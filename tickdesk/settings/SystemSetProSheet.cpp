#include "tickdesk/settings/SystemSetProSheet.h"

CSystemSetProSheet::CSystemSetProSheet(LPCSTR lpszCaption, CWnd* pParentWnd) : CPropertySheet(lpszCaption, pParentWnd, 0) {}

void CSystemSetProSheet::AddPage(CPropertyPage* pPage, int nPageId)
{
    CPropertySheet::AddPage(pPage);
    m_pageIds.push_back(nPageId);
}

int CSystemSetProSheet::GetPageId(int nIndex) const
{
    return nIndex >= 0 && nIndex < static_cast<int>(m_pageIds.size()) ? m_pageIds[static_cast<size_t>(nIndex)] : -1;
}

void CSystemSetProSheet::SetStartPage(int nIndexOrId)
{
    int index = 0;
    if (nIndexOrId >= 0 && nIndexOrId < GetPageCount()) {
        index = nIndexOrId;
    } else {
        for (int i = 0; i < static_cast<int>(m_pageIds.size()); ++i)
            if (m_pageIds[static_cast<size_t>(i)] == nIndexOrId) {
                index = i;
                break;
            }
    }
    SetActivePage(index);
}

CPropertyPage* CSystemSetProSheet::FindPage(int nPageId) const
{
    for (size_t i = 0; i < m_pageIds.size(); ++i)
        if (m_pageIds[i] == nPageId)
            return GetPage(static_cast<int>(i));
    return nullptr;
}
