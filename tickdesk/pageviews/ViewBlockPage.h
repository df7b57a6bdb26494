// CViewBlockPage: a page of a block home view. It keeps two lists of the pages that follow
// it: the first shows every stock its table selects, the second follows the block chosen in
// it. It joins its frame's page list without becoming the frame's main page, and of the keys
// it hears only those the keyboard wizard hands on, which go to the frame's active page.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "tickdesk/pageviews/PageKeyCommands.h"
#include "tickdesk/pageviews/ViewCutPage.h"

// The dispatch flags of the block pages' grouped requests.
constexpr uint32_t kBlockPageDispatchFlags = 513;

class CViewBlockPage : public CViewCutPage {
    DECLARE_DYNCREATE(CViewBlockPage)
public:
    CViewBlockPage();

    enum LinkList : int { kStockLinks = 0, kBlockLinks = 1 };
    // Adds a page to one of the lists (once); a destroyed page leaves it by itself.
    void AddLinkedPage(int nList, CViewCutPage* pPage);
    // The live pages of a list, in the order they were added.
    std::vector<CViewCutPage*> GetLinkedPages(int nList) const;
    std::vector<int32_t>& GetLinkValues() { return m_linkValues; }

    void OnInitialUpdate() override;
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    // Mode 2: the first link list, else the frame's page list. Codes 13 and 34 collect the
    // requests of the list's pages, 34 and 41 add this page's; a non-zero mode sends them
    // grouped. The number of pages in the list; 0 without a list or a frame.
    int SyncLinkedPages(int nCode, const StockEntry* pStock = nullptr, BOOL bSend = TRUE) override;
    // Every other page of the first list shows the stock; with flag 0 their data is then
    // asked for at once. The number of pages that were handed the stock.
    int ShowStockInBlockPages(const StockEntry* pStock, int nFlag);

private:
    // Pages with the window they had when added: a page whose window went is skipped.
    using LinkedPage = std::pair<CViewCutPage*, HWND>;
    static std::vector<CViewCutPage*> LiveOf(const std::vector<LinkedPage>& list);
    std::vector<LinkedPage> m_links[2];
    std::vector<int32_t> m_linkValues;

};
