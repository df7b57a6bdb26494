// CSystemSetProSheet: the system settings sheet "系统设置". Each page is kept with a key (the
// command or dialog number by which callers choose it), so that the sheet can be opened on a
// page by index or by key; the help strip of its caption shows the page's HelpID.cfg text.
#pragma once
#include <cstdint>
#include <vector>
#include "shared/skin/ZqPropertySheetBase.h"

class CPropertyPage;

struct SheetPageEntry {
    int32_t flags = 0;  // bit 0: the sheet does not delete the page
    CPropertyPage* page = nullptr;
    int32_t key = 0;
};

class CSystemSetProSheet : public CZqPropertySheetBase {
public:
    static constexpr int32_t kKeepPage = 1;

    explicit CSystemSetProSheet(LPCSTR lpszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    ~CSystemSetProSheet() override;  // deletes the pages whose flag bit 0 is clear

    // A null page is ignored.
    void AddKeyedPage(CPropertyPage* pPage, int nKey, int nFlags);
    // A page index when below the entry count, else the first entry of that key; 0, with
    // nothing changed, when there is none.
    int SetActivePageByKey(int nIndexOrKey);
    int GetPageKey(int nIndex) const;
    // The page of the first entry of that key; null when there is none.
    CPropertyPage* FindPage(int nKey) const;

    BOOL OnInitDialog() override;
    void OnNcLButtonDown(UINT nHitTest, CPoint point);

protected:
    afx_msg LRESULT OnHelpMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    std::vector<SheetPageEntry> m_entries;
};
