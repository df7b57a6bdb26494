/*
 * Keeps links from one page to others and passes stocks, keys and data requests along them. Each
 * link pairs a page pointer with the window handle it had when linked, and IsLive tests that pair
 * before a linked page is used, since pages can close at any time. ShowStockInBlockPages shows a
 * stock in the linked pages and then has SyncLinkedPages gather their packets under one sequence
 * number for a single dispatch.
 */
#include "tickdesk/pageviews/ViewBlockPage.h"
#include <algorithm>
#include "chartlib/objects/DataRequestDispatch.h"
#include "platform/classlib/FrameWnd.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/PageFrameHost.h"

IMPLEMENT_DYNCREATE(CViewBlockPage, CViewCutPage)

namespace {

// PageFrameHost is looked for on the frame's actual class; a null frame or one without that base
// gives null.
PageFrameHost* HostOf(CFrameWnd* pFrame) { return dynamic_cast<PageFrameHost*>(static_cast<CWnd*>(pFrame)); }

// The page pointer is compared but never followed, so it may be stale. A reused handle fails too,
// because it then maps to another object.
bool IsLive(const CViewCutPage* pPage, HWND hWnd)
{
    return pPage != nullptr && hWnd != NULL && ::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == pPage;
}

}  // namespace

CViewBlockPage::CViewBlockPage() {}

// The page needs its window already: a link stored with a null handle counts as dead and goes at
// the next call.
void CViewBlockPage::AddLinkedPage(int nList, CViewCutPage* pPage)
{
    if (nList < 0 || nList > 1 || pPage == nullptr)
        return;
    std::vector<LinkedPage>& list = m_links[nList];
    // Dead entries go before the duplicate search; otherwise a new page at a freed page's address
    // would be taken for one already linked.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const LinkedPage& entry) { return !IsLive(entry.first, entry.second); }),
               list.end());
    for (const LinkedPage& entry : list)
        if (entry.first == pPage)
            return;
    list.emplace_back(pPage, pPage->GetSafeHwnd());
}

std::vector<CViewCutPage*> CViewBlockPage::LiveOf(const std::vector<LinkedPage>& list)
{
    std::vector<CViewCutPage*> pages;
    for (const LinkedPage& entry : list)
        if (IsLive(entry.first, entry.second))
            pages.push_back(entry.first);
    return pages;
}

std::vector<CViewCutPage*> CViewBlockPage::GetLinkedPages(int nList) const
{
    return nList >= 0 && nList <= 1 ? LiveOf(m_links[nList]) : std::vector<CViewCutPage*>();
}

void CViewBlockPage::OnInitialUpdate()
{
    // Calls CZqBaseView directly and so passes over CViewCutPage.
    CZqBaseView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    // One of several pages of a home view: it joins the frame's list, never as the main page.
    PageFrameHost* pHost = HostOf(GetChildFrame());
    std::vector<CViewCutPage*>* pList = pHost != nullptr ? pHost->GetRebuildablePageList() : nullptr;
    if (pList != nullptr && std::find(pList->begin(), pList->end(), this) == pList->end())
        pList->push_back(this);
}

void CViewBlockPage::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Ordinary key presses stop here; only those with the wizard's repeat count and no flags are
    // handed on, and they are sent with the same count.
    if (nRepCnt != kWizardKeyRepeat || nFlags != 0)
        return;
    PageFrameHost* pHost = HostOf(AsPageFrameWnd(GetActivePageFrame()));
    CViewCutPage* pActive = pHost != nullptr ? pHost->GetActiveFramePage() : nullptr;
    // The active page may be this one: handing the key to itself would never end.
    if (pActive != nullptr && pActive != this && pActive->GetSafeHwnd() != NULL)
        pActive->SendMessage(WM_KEYDOWN, nChar, kWizardKeyRepeat);
}

// With bSend 2 the pages are this page's own stock links, otherwise the frame's list; with 0
// packets are collected but not dispatched. The result counts the pages considered, including
// those that gave no packet.
int CViewBlockPage::SyncLinkedPages(int nCode, const StockEntry*, BOOL bSend)
{
    const bool own = bSend == 2;
    std::vector<CViewCutPage*> pages;
    if (own) {
        pages = LiveOf(m_links[kStockLinks]);
    } else if (const std::vector<CViewCutPage*>* pFrameList = GetFramePageList()) {
        for (CViewCutPage* pPage : *pFrameList)
            if (pPage != nullptr)
                pages.push_back(pPage);
    } else {
        return 0;
    }
    if (GetChildFrame() == nullptr)
        return 0;
    // Handles are taken before any page runs code, so the loop below can notice one that closed
    // meanwhile.
    std::vector<HWND> handles;
    for (CViewCutPage* pPage : pages)
        handles.push_back(pPage->GetSafeHwnd());
    const uint8_t sequence = AdvanceRequestSequence(1);
    std::vector<void*> owners;
    std::vector<uint8_t*> packets;
    std::vector<int> lengths;
    if (nCode == 13 || nCode == 34)
        for (size_t i = 0; i < pages.size(); ++i)
            // A page met earlier in the list may have closed this one.
            if (IsLive(pages[i], handles[i]))
                pages[i]->CollectRequests(sequence, owners, packets, lengths);
    // Code 13 asks only the other pages, 41 only this one and 34 both.
    if (nCode == 34 || nCode == 41)
        CollectRequests(sequence, owners, packets, lengths);
    if (!packets.empty()) {
        DispatchArgs args(sequence, kBlockPageDispatchFlags);
        for (size_t i = 0; i < packets.size(); ++i)
            args.AddPacket(packets[i], i < lengths.size() ? lengths[i] : 0);
        if (bSend != 0)
            DispatchDataRequests(args);
    }
    return static_cast<int>(pages.size());
}

int CViewBlockPage::ShowStockInBlockPages(const StockEntry* pStock, int nFlag)
{
    // Showing a stock may close this page as well, so its handle is kept in a local for the test
    // after the loop.
    const HWND hSelf = m_hWnd;
    int shown = 0;
    // Walks a copy, because ShowStock may change the links and upset an iteration over the member.
    for (const LinkedPage& entry : std::vector<LinkedPage>(m_links[kStockLinks])) {
        if (entry.first == this || !IsLive(entry.first, entry.second) || pStock == nullptr)
            continue;
        entry.first->ShowStock(pStock, nFlag, 0, nullptr);
        ++shown;
    }
    // A null stock shows nothing, yet with nFlag 0 the linked pages' requests are still gathered
    // and sent.
    if (nFlag == 0 && IsLive(this, hSelf))
        SyncLinkedPages(13, pStock, 2);
    return shown;
}
