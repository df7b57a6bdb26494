// The pane host's shared panes, chart history, paging list, key actions and record.
#include <algorithm>
#include <cstring>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/HotKeyTarget.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/HotKeys.h"
#include "chartlib/settings/MainDataObject.h"
#include "platform/classlib/Archive.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockCompare.h"
#include "shared/market/StockEntry.h"

// Borrows another host's pane pointers and history without owning them. OnSharedReleased undoes
// this, and the lender's ReleaseAll calls it for the hosts in its sharers list. Null or this host
// itself gives 0.
int CZqView::ShareFrom(CZqView* other)
{
    if (other == nullptr || other == this)
        return 0;
    // A host borrows from one lender at a time, so the old lender's panes are detached before new
    // ones overwrite them.
    if (sharedFrom != nullptr && sharedFrom != other)
        OnSharedReleased(sharedFrom);
    for (int i = 0; i < kPanePairCount; ++i)
        if (other->ownPanes[i] != nullptr)
            sharedPanes[i] = other->ownPanes[i];
    sharedHistory = &other->history;
    sharedFrom = other;
    // Sharing again from the same lender refreshes the pane pointers but must not add a second
    // entry.
    if (std::find(other->sharers.begin(), other->sharers.end(), this) == other->sharers.end())
        other->sharers.push_back(this);
    return 1;
}

void CZqView::OnSharedReleased(CZqView* other)
{
    if (other == nullptr || sharedFrom != other)
        return;
    for (CCutBase*& pane : sharedPanes) {
        if (pane == nullptr)
            continue;
        ForgetPane(pane);
        pane = nullptr;
    }
    sharedHistory = nullptr;
    auto& list = other->sharers;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    sharedFrom = nullptr;
}

void CZqView::ReleaseAll()
{
    // Sharers first, so that none keeps a pane deleted here.
    std::vector<CZqView*> told = sharers;
    // OnSharedReleased erases from sharers, so the loop walks the copy.
    for (CZqView* sharer : told)
        sharer->OnSharedReleased(this);
    sharers.clear();
    if (sharedFrom != nullptr)
        OnSharedReleased(sharedFrom);
    FreePagingList();
    UnregisterAll();
    activePane = nullptr;
    // A pane that also sits in a slot is left for the slot loop below. DeletePane clears the
    // pointer in all entries, so two entries with the same pane lead to one delete.
    for (ZqHistoryEntry& entry : history)
        if (entry.ownsPane && !HoldsPaneInSlots(entry.pane))
            DeletePane(entry.pane);
    history.clear();
    for (int slot = 0; slot < kPaneSlotCount; ++slot)
        DeletePane(OwnPane(slot));
}

bool CZqView::HoldsPaneInSlots(const CCutBase* pane) const
{
    for (CCutBase* p : ownPanes)
        if (p == pane)
            return true;
    for (CCutBase* p : singlePanes)
        if (p == pane)
            return true;
    return false;
}

// Stores activePane with the request, so it has to run after the new pane is active. A key stays
// with its entry when others are erased, which an index would not.
void CZqView::AddHistory(const ChartOpenRequest& request)
{
    ZqHistoryEntry entry;
    entry.key = ++historySerial;
    entry.request = request;
    entry.pane = activePane;
    history.push_back(entry);
    currentHistory = entry.key;
}

// Searches the given list, then the borrowed one. A key other than 0 decides alone; with key 0 the
// request is compared byte by byte. The pointer returned goes stale once its vector grows or loses
// an entry.
ZqHistoryEntry* CZqView::FindHistory(ZqHistory* list, int32_t key, const ChartOpenRequest* request)
{
    for (ZqHistory* l : {list, sharedHistory}) {
        if (l == nullptr)
            continue;
        for (ZqHistoryEntry& entry : *l) {
            if (key != 0 ? entry.key == key
                         : request != nullptr && std::memcmp(&entry.request, request, sizeof(*request)) == 0)
                return &entry;
        }
        // When both lists are the same one, this stops a second walk through it.
        if (l == sharedHistory)
            break;
    }
    return nullptr;
}

// Removes an entry chosen relative to the key: mode 0 the one after it, mode 1 the one before it,
// other modes the keyed entry itself. With keys 4, 5, 6 and key 5, mode 1 removes 4 and mode 0
// removes 6. A missing neighbour gives false.
bool CZqView::TakeHistory(ZqHistory* list, int32_t key, ZqHistoryEntry* out, int mode)
{
    for (ZqHistory* l : {list, sharedHistory}) {
        if (l == nullptr)
            continue;
        for (size_t i = 0; i < l->size(); ++i) {
            if ((*l)[i].key != key)
                continue;
            size_t at = i;
            if (mode == 0) {
                if (i + 1 >= l->size())
                    return false;
                at = i + 1;
            } else if (mode == 1) {
                if (i == 0)
                    return false;
                at = i - 1;
            }
            if (out != nullptr)
                *out = (*l)[at];
            l->erase(l->begin() + static_cast<std::ptrdiff_t>(at));
            return true;
        }
    }
    return false;
}

int CZqView::DropActiveHistory()
{
    if (activePane == nullptr)
        return 0;
    for (size_t i = 0; i < history.size(); ++i) {
        if (history[i].pane != activePane)
            continue;
        // The copy keeps the pane pointer and ownsPane usable after the erase.
        ZqHistoryEntry entry = history[i];
        history.erase(history.begin() + static_cast<std::ptrdiff_t>(i));
        if (entry.ownsPane)
            DeletePane(entry.pane);
        return 1;
    }
    return 0;
}

int CZqView::GoBack()
{
    if (activePane == nullptr && !HasEmbeddedWindow())
        return 0;
    // The pane may undo a step of its own first; history is touched when it has none left.
    if (activePane != nullptr && activePane->RestoreState() != 0)
        return 1;
    ZqHistoryEntry previous;
    // With keys 4, 5, 6 and 6 current, this takes 5 and the next call takes 6, leaving 4. The
    // order matters: with 6 gone, its neighbour could no longer be found by key.
    if (!TakeHistory(&history, currentHistory, &previous, 1))
        return 0;
    // The entry going back from is dropped: history runs backwards only.
    ZqHistoryEntry current;
    TakeHistory(&history, currentHistory, &current, 2);
    // The key is the truth: the tables may have been reloaded since.
    ChartOpenRequest request = previous.request;
    if (StockEntry* stock = FindStock(&request.stock, false))
        request.stock = stock->key;
    OpenChart(request, 1, 1, 0, 0);
    Relayout(0, 0, 0, 0, -1);
    OnWentBack();
    if (previous.ownsPane && !HoldsPaneInSlots(previous.pane))
        DeletePane(previous.pane);
    return 1;
}

std::vector<StockKey>* CZqView::GetPagingList()
{
    if (pagingList == nullptr)
        pagingList = new std::vector<StockKey>;
    // Index -1 means no position is known, so the caller gets an emptied list to fill.
    if (pagingIndex == -1)
        pagingList->clear();
    return pagingList;
}

void CZqView::FreePagingList()
{
    delete pagingList;
    pagingList = nullptr;
}

int CZqView::BuildPagingList(const ChartOpenRequest& request, const std::vector<StockKey>* list, int index)
{
    // The host's own list must stop here: the clear below would empty the source before it is
    // copied.
    if (list != nullptr && list == pagingList)
        return pagingIndex;
    if (pagingList == nullptr)
        pagingList = new std::vector<StockKey>;
    pagingList->clear();
    pagingIndex = index;
    if (list != nullptr && !list->empty()) {
        *pagingList = *list;
    } else {
        ChartOpenRequest copy = request;
        copy.subType = 256;
        FillPagingList(copy, *pagingList);
    }
    // An index of -1 asks for a search; another value is taken as given. If the stock is not in
    // the list, -1 stays and NextPagingStock steps by code and market type instead.
    if (pagingIndex == -1) {
        // The whole key: an index and a stock may share a code.
        for (size_t i = 0; i < pagingList->size(); ++i) {
            if (IsSameStock(&(*pagingList)[i], &request.stock)) {
                pagingIndex = static_cast<int>(i);
                break;
            }
        }
    }
    return pagingIndex;
}

// Appends to the list and returns its full size, including keys it held before.
int CZqView::FillPagingList(const ChartOpenRequest& request, std::vector<StockKey>& out)
{
    if (m_pDataObject == nullptr)
        return 0;
    // The selector has the request's layout.
    StockSelector selector{};
    selector.reserved = static_cast<uint32_t>(request.openType);
    selector.kind = request.subType;
    selector.key = request.stock;
    // The selector's field sizes set the length, so the request's fields must be at least as long.
    std::memcpy(selector.blockName, request.name, sizeof(selector.blockName));
    std::memcpy(selector.markets, request.marketList, sizeof(selector.markets));
    CPtrArray stocks;
    int count = 0;
    int index = -1;
    m_pDataObject->GetStockList(selector, &count, &stocks, &index);
    for (INT_PTR i = 0; i < stocks.GetSize(); ++i)
        if (auto* entry = static_cast<StockEntry*>(stocks.GetAt(i)))
            out.push_back(entry->key);
    return static_cast<int>(out.size());
}

StockEntry* CZqView::NextPagingStock(const StockEntry* stock, int forward)
{
    if (pagingList != nullptr && !pagingList->empty() && pagingIndex >= 0) {
        const int n = static_cast<int>(pagingList->size());
        // The index wraps at both ends: with three stocks, forward from 2 gives 0 and back from 0
        // gives 2.
        pagingIndex = forward ? (pagingIndex + 1 >= n ? 0 : pagingIndex + 1) : (pagingIndex <= 0 ? n - 1 : pagingIndex - 1);
        // Catches an index beyond the list: back from 5 in a list of three gives 4, which becomes
        // 0.
        if (pagingIndex >= n)
            pagingIndex = 0;
        return FindStock(&(*pagingList)[pagingIndex], false);
    }
    if (stock == nullptr)
        return nullptr;
    const CString code = stock->GetCode();
    return forward ? GetNextStock(code, stock->key.type, kSearchCode) : GetPrevStock(code, stock->key.type, kSearchCode);
}

int CZqView::OpenChartWithPaging(const ChartOpenRequest& request, const std::vector<StockKey>* list, int index)
{
    // OpenChart can rewrite the type and stock, so the list is built from openRequest, not from
    // the argument.
    if (!OpenChart(request, 1, 1, 0, 0))
        return 0;
    // After opening: the K-line and trend panes start without a paging list.
    BuildPagingList(openRequest, list, index);
    return 1;
}

int CZqView::PageStock(int forward)
{
    if (activePane == nullptr)
        return 0;
    StockEntry* current = GetCurrentStock(0);
    if (pagingList == nullptr || pagingList->empty())
        BuildPagingList(openRequest, nullptr, -1);
    StockEntry* next = NextPagingStock(current, forward);
    // The paging index has moved even when the stock is not found, so the next key press continues
    // past it.
    if (next == nullptr || next == current)
        return 0;
    SetPaneStock(0, next);
    activePane->SetStock(next);
    // A pane that leaves the page keys to the host still needs the new stock's data.
    RequestPagedData(activePane);
    RedrawObject(activePane);
    return 1;
}

void CZqView::RequestPagedData(CCutBase* pane)
{
    if (pane != nullptr)
        pane->RequestData();
}

int CZqView::OnChartNavigationKey(UINT key)
{
    switch (key) {
    case VK_BACK: return GoBack();
    case VK_PRIOR: return PageStock(0);
    case VK_NEXT: return PageStock(1);
    default: return 0;
    }
}

int32_t CZqView::OnKeyAction(UINT key, int32_t first, int32_t second)
{
    // The key fills the upper half and the modifiers are joined below it: F5 (0x74) with no
    // modifier bits gives 0x00740000.
    const uint32_t packed = (static_cast<uint32_t>(key) & 0xFFFF) << 16 | CurrentHotKeyModifiers();
    int32_t type = -1;
    if (!FindChordCommand(packed, &type))
        return kHotKeyNotBound;
    return RunKeyAction(type, static_cast<int32_t>(key), first, second);
}

int32_t CZqView::RunKeyAction(int32_t type, int32_t value, int32_t first, int32_t second)
{
    // The type comes from a settings file: only the sixteen known actions run.
    if (type < 0 || type > 15 || type == 8)
        return kHotKeyNotBound;
    // Types 6 and 7 receive the two extra values; the others get zeros whatever the caller passed.
    if (type == 6 || type == 7)
        return KeyAction(type, value, first, second);
    return KeyAction(type, value, 0, 0);
}

void CZqView::SerializeState(CArchive& ar, int pageVersion)
{
    if (ar.IsLoading()) {
        int kind = 0, spare = 0;
        ar >> kind >> spare;
        openRequest.Serialize(ar, pageVersion);
        // Set after the request has loaded, so an exception from its Serialize leaves the old kind
        // in place.
        paneKind = kind;
    } else {
        // The second integer fills the place of the spare value read when loading.
        ar << paneKind << 0;
        openRequest.Serialize(ar, pageVersion);
    }
}
