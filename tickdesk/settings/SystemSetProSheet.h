// CSystemSetProSheet: the system settings sheet. Each page is kept with its id, so that the
// sheet can be opened on a page by index or by id.
#pragma once
#include <vector>
#include "platform/classlib/PropertySheet.h"

class CSystemSetProSheet : public CPropertySheet {
public:
    explicit CSystemSetProSheet(LPCSTR lpszCaption, CWnd* pParentWnd = NULL);

    void AddPage(CPropertyPage* pPage, int nPageId);
    // A page index when below the page count, else the page of that id; an id that matches no
    // page leaves the first page.
    void SetStartPage(int nIndexOrId);
    int GetPageId(int nIndex) const;
    // The page added under that key; null when there is none.
    CPropertyPage* FindPage(int nPageId) const;

private:
    std::vector<int> m_pageIds;
};
