// The pane host's registrations, pane kinds and periods, and the opening of charts.
#include <algorithm>
#include "shared/market/SeamRegistry.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/CutGannAnalysis.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/MajorIndex.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MarketType.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"

namespace {
// Both ends belong to the range.
bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// While this is null, AddInfoListRequest adds nothing and returns 0.
InfoRequestBuilder g_infoRequestBuilder = nullptr;

// The same three types lead to pane kind 3 in PaneKindOf and to the trend slot in OpenForType.
bool IsTrendType(int type) { return type == 96 || type == 113 || type == 115; }

// Open types whose stock is not looked up before opening.
bool KeepsStockUnresolved(int type)
{
    return type == 80 || type == 114 || type == 256 || type == 272 || InRange(type, 97, 104) || InRange(type, 130, 153);
}
}  // namespace

// Adds an object once and leaves its ownership unchanged. Null or an object already in the first
// list gives 0. Drawn objects also learn the page frame here, which a plain CZqBase has no field
// for.
int CZqView::Register(CZqBase* object)
{
    if (object == nullptr || IsRegistered(object))
        return 0;
    registered.Add(object);
    if (auto* drawn = dynamic_cast<CZqDrawObj*>(object))
        drawn->ownerRef = GetPageFrame();
    return 1;
}

int CZqView::Unregister(CZqBase* object)
{
    int removed = 0;
    for (CPtrArray* list : {&registered, &registered2}) {
        // Walks backwards so that RemoveAt does not shift an unvisited element past the loop.
        for (INT_PTR i = list->GetSize() - 1; i >= 0; --i) {
            if (list->GetAt(i) == object) {
                list->RemoveAt(i);
                removed = 1;
            }
        }
    }
    return removed;
}

// Drops the pointers and leaves the objects alive. RemovePanes therefore gathers what it has to
// delete before calling this.
void CZqView::UnregisterAll()
{
    registered.RemoveAll();
    registered2.RemoveAll();
}

bool CZqView::IsRegistered(const CZqBase* object) const
{
    for (INT_PTR i = 0; i < registered.GetSize(); ++i)
        if (registered.GetAt(i) == object)
            return true;
    return false;
}

bool CZqView::IsOwnObject(const CZqBase* object) const
{
    // The list hands out untyped pointers that are read as CZqDrawObj first and then converted to
    // the base. Casting straight to CZqBase could give another address, and the comparison would
    // miss.
    for (POSITION pos = m_objects.GetHeadPosition(); pos != NULL;)
        if (static_cast<const CZqBase*>(static_cast<CZqDrawObj*>(m_objects.GetNext(pos))) == object)
            return true;
    return false;
}

// Offers the data to registered objects first, then to the host's own objects that are not
// registered. With A and B registered and B and C in the own list, A, B and C are asked once each.
// Returns how many were asked.
int CZqView::DispatchUpdate(void* pNewData)
{
    // Copies: a receiver may register, unregister or delete objects while it takes the
    // answer, so each is asked whether it is still there.
    std::vector<CZqBase*> targets;
    for (INT_PTR i = 0; i < registered.GetSize(); ++i)
        targets.push_back(static_cast<CZqBase*>(registered.GetAt(i)));
    // Marks where registered targets end: an index below it is checked against the registered
    // list, the rest against the own list.
    const size_t registeredCount = targets.size();
    for (POSITION pos = m_objects.GetHeadPosition(); pos != NULL;) {
        CZqBase* object = static_cast<CZqDrawObj*>(m_objects.GetNext(pos));
        if (std::find(targets.begin(), targets.end(), object) == targets.end())
            targets.push_back(object);
    }
    int count = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
        CZqBase* target = targets[i];
        // The checks compare addresses and do not dereference the target, so a deleted object is
        // skipped without being touched. An own object that gets registered during the loop is
        // skipped as well. Objects added meanwhile are not in the copy.
        const bool present = i < registeredCount ? IsRegistered(target) : IsOwnObject(target) && !IsRegistered(target);
        if (!present)
            continue;
        target->OnUpdate(pNewData, this);
        ++count;
    }
    return count;
}

// Maps an open type to a pane kind without opening anything. A null request asks for the kind now
// shown, and a type without a case gives 0.
int CZqView::PaneKindOf(const ChartOpenRequest* request) const
{
    if (request == nullptr)
        return paneKind;
    const int t = request->openType;
    if (InRange(t, 130, 153))
        return 0;
    switch (t) {
    case 16: case 17: case 19: case 20: case 25: case 26: case 28: case 29: return 6;
    case 18: case 27: return 9;
    case 21: case 22: case 23: case 30: case 31: case 32: return 7;
    case 36: return 5;
    case 96: case 113: case 115: return 3;
    case 105: return 4;
    case 114: return 15;
    case 116: return 17;
    default: return 0;
    }
}

int CZqView::IsKLineType(const ChartOpenRequest* request) const
{
    return request != nullptr && (request->openType == 36 || request->openType == 105) ? 1 : 0;
}

// Slots share one numbering over two arrays: those below kPanePairCount index ownPanes, and the
// rest up to kPaneSlotCount index singlePanes after subtracting that count. Other numbers give
// null.
CCutBase* CZqView::OwnPane(int slot) const
{
    if (slot >= 0 && slot < kPanePairCount)
        return ownPanes[slot];
    if (slot >= kPanePairCount && slot < kPaneSlotCount)
        return singlePanes[slot - kPanePairCount];
    return nullptr;
}

// Just the paired slots can be borrowed; a single slot gives null here.
CCutBase* CZqView::SharedPane(int slot) const { return slot >= 0 && slot < kPanePairCount ? sharedPanes[slot] : nullptr; }

// Kinds 4 and 5 share the K-line slot, and 6 and 9 the index trend slot. For a kind without a case
// here, the answer is 1 when no pane is passed.
int CZqView::IsCurrentPane(const CCutBase* pane) const
{
    switch (paneKind) {
    case 3: return pane == ownPanes[kPaneTrend] ? 1 : 0;
    case 4: case 5: return pane == ownPanes[kPaneKLine] ? 1 : 0;
    case 6: case 9: return pane == ownPanes[kPaneIndexTrend] ? 1 : 0;
    case 7: return pane == ownPanes[kPaneAdlBbi] ? 1 : 0;
    default: return pane == nullptr ? 1 : 0;
    }
}

// A null pane stands for the active one. If there is no active pane either, a null among the two
// candidates counts as a match.
int CZqView::IsOneOf(const CCutBase* a, const CCutBase* b, const CCutBase* pane) const
{
    const CCutBase* p = pane != nullptr ? pane : activePane;
    return p == a || p == b ? 1 : 0;
}

CCutBase* CZqView::GetKLinePane(int kind) const
{
    if (kind == 4 || kind == 5)
        return ExistingPane(kPaneKLine);
    return nullptr;
}

// Steps through the periods 1 to 9 and wraps from 9 to 1; -1 starts from the current period.
// Period 5 has no case of its own because the default already gives its successor, 6.
int CZqView::NextPeriod(int period) const
{
    if (period == -1)
        period = GetPeriod();
    switch (period) {
    case 1: case 2: case 3: case 4: case 6: case 7: case 8: return period + 1;
    case 9: return 1;
    default: return 6;
    }
}

// The reverse of NextPeriod: 1 wraps to 9, and 7 reaches 6 through the default. A value outside 1
// to 9 also lands on 6.
int CZqView::PreviousPeriod(int period) const
{
    if (period == -1)
        period = GetPeriod();
    switch (period) {
    case 1: return 9;
    case 2: case 3: case 4: case 5: case 6: case 8: case 9: return period - 1;
    default: return 6;
    }
}

int CZqView::SetPeriod(int period)
{
    const uint32_t page = IsSpecialPage() ? 1u : 3u;
    // Bits 8 to 15 carry the report scope of the page and stay as they are.
    openRequest.subType = (openRequest.subType & 0xFF00FF00u) | page << 16 | (static_cast<uint32_t>(period) & 0xFF);
    return 1;
}

void CZqView::ShowFloatingBox(int show)
{
    if (activePane != nullptr)
        activePane->PlaceFloating(show, RECT{});
}

void CZqView::SetPaneMode(int value)
{
    if (activePane != nullptr)
        activePane->SetMode(value);
}

// A pane of the host's own wins over a borrowed one in the same slot.
CCutBase* CZqView::ExistingPane(int slot) const
{
    CCutBase* pane = OwnPane(slot);
    return pane != nullptr ? pane : SharedPane(slot);
}

// Stores the new pane in its slot without looking at what was there, so callers first make sure
// that the slot is empty. The slot number must be valid, as it is used as an index unchecked. On
// failure the slot keeps its value.
CCutBase* CZqView::MakeOwnPane(const PaneOpening& opening)
{
    CCutBase* pane = MakePane(opening);
    if (pane == nullptr)
        return nullptr;
    if (opening.slot < kPanePairCount)
        ownPanes[opening.slot] = pane;
    else
        singlePanes[opening.slot - kPanePairCount] = pane;
    return pane;
}

// Makes this host the pane's host before the stock is set. With a null stock the pane keeps the
// one it had. The pane must not be null; it may be a borrowed one, which then has this host
// attached.
void CZqView::ActivatePane(CCutBase* pane, StockEntry* stock)
{
    pane->AttachHost(this, 1);
    if (stock != nullptr) {
        pane->SetStockRecord(stock);
        pane->SetStock(stock);
    }
    activePane = pane;
}

int CZqView::OpenTrendPane(StockEntry* stock)
{
    // A null stock counts as not being futures; the outer market group is treated like futures.
    const bool futures = stock != nullptr && (MarketGroupOf(stock->key.type) == kGroupFutures ||
                                              MarketGroupOf(stock->key.type) == kGroupOuter);
    // A reused pane takes the lower figure from the request as it stands. The open interest
    // default further down is for newly made panes.
    if (CCutBase* pane = ExistingPane(kPaneTrend)) {
        ActivatePane(pane, stock);
        pane->SetLowerFigure(static_cast<int>(openRequest.subType & 0xFF));
        if (CCutBase* group = GetRightGroup())
            group->SetStock(stock);
        pane->ClearTickFlag();
        return 1;
    }
    PaneOpening opening{kPaneTrend, this, stock, &openRequest, 0, nullptr, 0x3000};
    CCutBase* pane = MakeOwnPane(opening);
    if (pane == nullptr)
        return 0;
    ActivatePane(pane, stock);
    // Futures show the open interest below the trend.
    if (futures)
        openRequest.subType = (openRequest.subType & ~0xFFu) | kLowerFigureOpenInterest;
    pane->SetLowerFigure(static_cast<int>(openRequest.subType & 0xFF));
    return 1;
}

int CZqView::OpenKLinePane(StockEntry* stock, int)
{
    const int period = GetPeriod();
    if (CCutBase* pane = ExistingPane(kPaneKLine)) {
        ActivatePane(pane, stock);
        // A reused pane still shows its former period and has to be switched; a new one receives
        // the period through its opening.
        pane->SwitchPeriod(period, stock);
        return 1;
    }
    PaneOpening opening{kPaneKLine, this, stock, &openRequest, period, GetIndicatorSet("日线初始指标组合"), 0};
    CCutBase* pane = MakeOwnPane(opening);
    if (pane == nullptr)
        return 0;
    ActivatePane(pane, stock);
    return 1;
}

int CZqView::OpenGannPane(StockEntry* stock)
{
    // Looks at the host's own slot and not at a borrowed pane, unlike the trend and K-line panes.
    CCutBase* pane = OwnPane(kPaneGann);
    if (pane == nullptr) {
        PaneOpening opening{kPaneGann, this, stock, &openRequest, 0, nullptr, 0};
        pane = MakeOwnPane(opening);
        if (pane == nullptr) {
            WriteErrorLog("DrawBaseLib", "ZqViewObj", 1027, "无可分配内存");
            return 0;
        }
    }
    // The request is handed over before ActivatePane sets the stock. ShowFigure follows after it,
    // when the pane has its request, host and stock.
    if (auto* gann = dynamic_cast<CCutGannAnalysis*>(pane))
        gann->SetRequest(&openRequest);
    ActivatePane(pane, stock);
    if (auto* gann = dynamic_cast<CCutGannAnalysis*>(pane))
        gann->ShowFigure(stock);
    if (CCutBase* group = GetRightGroup())
        group->SetStock(stock);
    return 1;
}

// Reuses an own or borrowed pane for the slot, apart from the ADL slot, and makes one when there
// is none. Returns 0 if the pane could not be made.
int CZqView::OpenIndexPane(int slot, StockEntry* stock)
{
    // The ADL pane's figures follow its open type: it is built anew each time.
    if (slot == kPaneAdlBbi && OwnPane(slot) != nullptr)
        DeletePane(OwnPane(slot));
    CCutBase* pane = slot == kPaneAdlBbi ? nullptr : ExistingPane(slot);
    if (pane == nullptr) {
        PaneOpening opening{slot, this, stock, &openRequest, 0, nullptr, slot == kPaneStarField ? 0x3000u : 0u};
        pane = MakeOwnPane(opening);
        if (pane == nullptr)
            return 0;
    }
    ActivatePane(pane, stock);
    return 1;
}

// Ends this host's use of a pane: its registrations go, and activePane if it was that pane. Slots
// and the pane's memory are left alone, which lets a borrower drop a pane its lender keeps.
void CZqView::ForgetPane(CCutBase* pane)
{
    if (pane == nullptr)
        return;
    DetachPaneObjects(pane);
    if (activePane == pane)
        activePane = nullptr;
}

// A pane's figures and dividers are registered as objects of their own, so unregistering the pane
// alone would leave pointers to them in the lists.
void CZqView::DetachPaneObjects(CCutBase* pane)
{
    Unregister(pane);
    for (INT_PTR i = 0; i < pane->figures.GetSize(); ++i)
        Unregister(static_cast<CZqBase*>(pane->figures.GetAt(i)));
    for (INT_PTR i = 0; i < pane->dividers.GetSize(); ++i)
        Unregister(static_cast<CZqBase*>(pane->dividers.GetAt(i)));
}

void CZqView::DropPaneReferences(CCutBase* pane)
{
    ForgetPane(pane);
    for (CCutBase*& own : ownPanes)
        if (own == pane)
            own = nullptr;
    for (CCutBase*& shared : sharedPanes)
        if (shared == pane)
            shared = nullptr;
    for (CCutBase*& own : singlePanes)
        if (own == pane)
            own = nullptr;
    // The entry stays so that its request can be opened again. Clearing ownsPane with the pointer
    // keeps ReleaseAll and DropActiveHistory from deleting the pane again.
    for (ZqHistoryEntry& entry : history)
        if (entry.pane == pane) {
            entry.pane = nullptr;
            entry.ownsPane = false;
        }
}

// Callers may pass a slot's or history entry's pointer: it comes by value, so clearing those
// fields does not change the argument that is deleted at the end.
void CZqView::DeletePane(CCutBase* pane)
{
    if (pane == nullptr)
        return;
    // No host keeps the pane: this one, and those sharing it.
    DropPaneReferences(pane);
    for (CZqView* sharer : sharers)
        sharer->DropPaneReferences(pane);
    // By now neither this host nor its sharers point to the pane, so calls made while it releases
    // its data cannot reach it through their slots.
    pane->ReleaseData();
    delete pane;
}

// Covers own, borrowed and single slots as well as history entries. RemovePanes uses it to tell
// loose objects from panes that are still held.
bool CZqView::HoldsPane(const CZqBase* object) const
{
    for (CCutBase* p : ownPanes)
        if (p == object)
            return true;
    for (CCutBase* p : sharedPanes)
        if (p == object)
            return true;
    for (CCutBase* p : singlePanes)
        if (p == object)
            return true;
    for (const ZqHistoryEntry& e : history)
        if (e.pane == object)
            return true;
    return false;
}

// Empties the registrations and the active pane but leaves panes in their slots for reuse. With
// keep 0 it also deletes registered objects that have no owner and are not held as a pane.
void CZqView::RemovePanes(int keep)
{
    if (keep == 0) {
        // Only objects nobody else owns: panes live in their slots, figures in their panes.
        std::vector<CZqBase*> loose;
        for (INT_PTR i = 0; i < registered.GetSize(); ++i) {
            auto* object = static_cast<CZqBase*>(registered.GetAt(i));
            if (object->owner == nullptr && !HoldsPane(object))
                loose.push_back(object);
        }
        // The lists are emptied before the deletes, so no registration points to a freed object
        // while the others release their data.
        UnregisterAll();
        for (CZqBase* object : loose) {
            object->ReleaseData();
            delete object;
        }
    }
    UnregisterAll();
    OnPanesRemoved(keep);
    activePane = nullptr;
}

// Asks the active pane first, then the embedded window for kinds 1 and 2, and at last looks up the
// stock of the open request.
StockEntry* CZqView::GetCurrentStock(int) const
{
    if (activePane != nullptr)
        return activePane->GetStockRecord();
    if ((paneKind == 1 || paneKind == 2) && HasEmbeddedWindow())
        return GetEmbeddedStock();
    return FindStock(&openRequest.stock, true);
}

// Changes the pane's record and the open request together, so that a paging list or reopening
// based on openRequest starts from the stock on display.
int CZqView::SetPaneStock(int, StockEntry* stock)
{
    if (activePane == nullptr || stock == nullptr)
        return 0;
    activePane->SetStockRecord(stock);
    openRequest.stock = stock->key;
    return 1;
}

int CZqView::CollectStocks(CPtrArray* out) const
{
    if (out == nullptr)
        return 0;
    if (StockEntry* current = GetCurrentStock(0))
        out->Add(current);
    // This is the size of the whole array, including entries the caller had put there before.
    return static_cast<int>(out->GetSize());
}

int CZqView::RefreshStockRecords(const StockEntry* rec)
{
    for (INT_PTR i = 0; i < registered.GetSize(); ++i)
        static_cast<CZqBase*>(registered.GetAt(i))->RefreshStockRecord(rec);
    return 1;
}

int CZqView::RightPageCommand(int n)
{
    if (activePane == nullptr || n < 0 || n > 5)
        return 0;
    // Commands 0 to 2 pass 0 as the last argument and 3 to 5 pass 1.
    return activePane->OnPaneCommand(0, n, n >= 3 ? 1 : 0);
}

// With activeOnly set, just the active pane changes, and nothing happens without one. Otherwise
// the bits go to the objects in the first registration list.
void CZqView::AddStyle(uint32_t bits, int activeOnly)
{
    if (activeOnly) {
        if (activePane != nullptr)
            activePane->AddStyle(bits);
        return;
    }
    for (INT_PTR i = 0; i < registered.GetSize(); ++i)
        static_cast<CZqBase*>(registered.GetAt(i))->AddStyle(bits);
}

void CZqView::ClearStyle(uint32_t bits, int activeOnly)
{
    if (activeOnly) {
        if (activePane != nullptr)
            activePane->ClearStyle(bits);
        return;
    }
    for (INT_PTR i = 0; i < registered.GetSize(); ++i)
        static_cast<CZqBase*>(registered.GetAt(i))->ClearStyle(bits);
}

void CZqView::SetRequestStock(int value)
{
    if (m_pDataObject == nullptr)
        return;
    openRequest.openType = value;
    // The open type changes even when no index belongs to it; the former stock then stays in the
    // request.
    if (const StockEntry* index = FindIndexByKind(value))
        openRequest.stock = index->key;
}

void CZqView::ForwardToPane(void* record, int a)
{
    if (activePane != nullptr)
        activePane->FillLayoutSnapshot(record, a);
}

uint32_t CZqView::TestActiveStyle(uint32_t mask) const { return activePane != nullptr ? activePane->TestStyle(mask) : 0; }

// Chooses the pane slot and kind for an open type, or opens a page window for types shown there.
// The result tells a known type (1) from an unknown one (0).
int CZqView::OpenForType(ChartOpenRequest& request, StockEntry* stock)
{
    const int t = request.openType;
    auto open = [&](int slot, int kind) {
        // These panes start without a paging list. PageStock builds one on the first page key, and
        // OpenChartWithPaging right after opening.
        if (slot == kPaneKLine || slot == kPaneTrend || slot == kPaneStarField || slot == kPaneGann)
            FreePagingList();
        // Set before the pane is opened, so that code running during the opening already sees the
        // new kind.
        paneKind = kind;
        switch (slot) {
        case kPaneKLine: OpenTechnicalPane(stock, 0); break;
        case kPaneTrend: OpenTrendPane(stock); break;
        case kPaneGann: OpenGannPane(stock); break;
        default: OpenIndexPane(slot, stock); break;
        }
        return 1;
    };
    switch (t) {
    case 16: case 17: case 19: case 20: case 25: case 26: case 28: case 29: case 40: return open(kPaneIndexTrend, 6);
    case 18: case 27: return open(kPaneIndexTrend, 9);
    case 21: case 22: case 23: case 30: case 31: case 32: return open(kPaneAdlBbi, 7);
    case 24: return open(kPaneMulIndex1, 8);
    case 33: return open(kPaneMulIndex2, 8);
    case 34: return open(kPaneShSzIndex, 8);
    case 36: return open(kPaneKLine, 5);
    case 105: return open(kPaneKLine, 4);
    case 96: case 113: case 115: return open(kPaneTrend, 3);
    case 114: return open(kPaneStarField, 15);
    case 116: return open(kPaneGann, 17);
    case 132: return open(kPaneBasicInfo, 1);
    case 80:
        // Subtype 104 opens no window, yet the type still counts as handled.
        if (request.subType != 104)
            OpenPageWindow(t, request);
        return 1;
    case 112: case 288: return 1;
    default: break;
    }
    if (InRange(t, 97, 99) || InRange(t, 101, 104) || t == 130 || t == 131 || InRange(t, 134, 137) || t == 144 ||
        t == 153 || t == 272) {
        paneKind = t == 272 ? 2 : 1;
        OpenPageWindow(t, request);
        return 1;
    }
    // Opens the window without setting paneKind, unlike the types above.
    if (t == 256) {
        OpenPageWindow(t, request);
        return 1;
    }
    return 0;
}

int CZqView::OpenChart(const ChartOpenRequest& original, int resolveStock, int notify, int c, int forceTrend)
{
    // Type, subtype and stock are rewritten below; working on a copy leaves the caller's request
    // as it was.
    ChartOpenRequest request = original;
    BeforeOpen(request, resolveStock, notify, c);
    if (!IsPageType(2))
        ShowFloatingBox(0);
    if (m_pDataObject == nullptr)
        return 0;
    StockEntry* stock = nullptr;
    if (resolveStock && !KeepsStockUnresolved(request.openType)) {
        const CString code = request.stock.GetCode();
        // Two lookups are tried in turn, both without fallback. If neither finds the stock,
        // opening ends here, before the panes are removed.
        stock = FindStockByCodeEx(nullptr, code, request.stock.type, kSearchCode | kSearchNoFallback, false);
        if (stock == nullptr)
            stock = FindStockByCode(code, request.stock.type, kSearchCode | kSearchNoFallback, false);
        if (stock == nullptr)
            return 0;
        // Takes the full key from the table entry, since the lookup used just the code and market
        // type.
        request.stock = stock->key;
        const bool index = IsIndexMarketType(stock->key.type);
        int& t = request.openType;
        // This view option comes before the rules below and gives the trend type, for an index
        // too.
        if (TestViewOption(0x400)) {
            t = 96;
        } else if (t == 36 || t == 105) {
            // The K-line type follows the stock: type 105 with an index becomes 36, and type 36
            // with an ordinary stock becomes 105.
            t = index ? 36 : 105;
        } else if (IsTrendType(t)) {
            if (index && TestPageFlags(kZqFlagIndexStaysIndex) == 0)
                t = GetMajorIndexKind(&stock->key);
        } else if (t != 114 && t != 116 && t != 272 && index && !InRange(t, 16, 34)) {
            t = GetMajorIndexKind(&stock->key);
            // Marks an index whose major index type is itself a trend type, because the type alone
            // would no longer show that it came from here.
            if (IsTrendType(t))
                request.subType |= kSubTypeIndexTrend;
        }
    }
    // Comes after the stock rules, so it overrides the type they chose.
    if (forceTrend)
        request.openType = 96;
    if (!IsKLineType(&request)) {
        if ((HasEmbeddedWindow() || activePane != nullptr) && (paneKind == 4 || paneKind == 5)) {
            RemovePanes(1);
            SetOpenRequest(request);
            OnOpenRequest(request);
            OnAfterOpen();
            FreePagingList();
            OpenKLinePane(stock, 0);
        } else {
            request.openType = 105;
            SetOpenRequest(request);
            OnAfterOpen();
        }
        return 1;
    }
    paneKind = 0;
    RemovePanes(1);
    SetOpenRequest(request);
    OnOpenRequest(request);
    OnAfterOpen();
    OnChartOpened();
    if (resolveStock) {
        if (!OpenForType(request, stock))
            return 0;
        (void)notify;  // the data object has no opening notice yet
    }
    OnAfterOpen();
    AfterOpenChart(1);
    lastRequest = request;
    // AddHistory stores activePane, so it follows the opening. A type that OpenForType refuses
    // returns earlier and leaves no entry.
    AddHistory(request);
    return 1;
}

ZQ_SEAM(InfoRequestBuilder);
// Passing null turns the information requests off again.
void SetInfoRequestBuilder(InfoRequestBuilder builder) { ZQ_SEAM_SET(InfoRequestBuilder, builder); g_infoRequestBuilder = builder; }

// Null means that the type has no information path; AddInfoListRequest then builds no packet.
LPCSTR InfoPathKeyOf(int openType)
{
    switch (openType) {
    case 105: return "%s盘后资讯路径";
    case 96: return "%s分时资讯路径";
    case 80: return "%sF10资讯路径";
    case 130: return "%s报表资讯路径";
    default: return nullptr;
    }
}

// Builds one packet for the type's path key and adds it to the batch. A null source is allowed and
// reaches the builder as a null key. Returns 1 if the batch took the packet.
int CZqView::AddInfoListRequest(const StockEntry* source, uint8_t sequence, int openType, DispatchArgs& batch)
{
    LPCSTR pathKey = InfoPathKeyOf(openType);
    if (pathKey == nullptr || g_infoRequestBuilder == nullptr)
        return 0;
    int16_t length = 0;
    uint8_t* packet =
        g_infoRequestBuilder(source != nullptr ? &source->key : nullptr, sequence, &length, 0x0502, pathKey, "infopath.ini");
    if (packet == nullptr)
        return 0;
    if (length <= 0) {
        // A packet without a length is freed here with delete[], so the builder has to allocate
        // with new[].
        delete[] packet;
        return 0;
    }
    return batch.AddPacket(packet, length) ? 1 : 0;
}
