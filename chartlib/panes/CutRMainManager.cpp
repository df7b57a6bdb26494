/*
 * Runs the right-hand column of a chart page as a switch between a bottom pane and three index
 * panes. The panes are made on demand and kept, and currentPane points at the one on show or is
 * null. ChoosePane picks it from the kind and the security; ShowPage and SwitchBottomPage change
 * it later, detaching the old pane from the host before attaching the new one. Drawing, input and
 * data calls are passed on to currentPane, and SendPanelRequests collects its requests and sends
 * them.
 */
#include "chartlib/panes/CutRMainManager.h"
#include <cstring>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/panes/CutRBottom.h"
#include "chartlib/panes/RightPageNotice.h"
#include "chartlib/panes/RightPaneFactory.h"
#include "chartlib/settings/MainDataObject.h"
#include "platform/classlib/Archive.h"
#include "shared/market/MarketType.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"

IMPLEMENT_DYNCREATE(CCutRMainManager, CCutBase)

namespace {
bool IsBottomKind(int kind) { return kind == 3 || kind == 4 || kind == 15 || kind == 17 || kind == 18 || kind == 19; }

// Tab ids the bottom pane has no page for.
bool IsBottomPageId(int id)
{
    return id >= 40000 && id <= 40040 && id != 40009 && id != 40011 && !(id >= 40035 && id <= 40038);
}
}  // namespace

// The host and the kind are set before ChoosePane, which hands the host to the panes it makes and
// picks the current pane by groupKind.
CCutRMainManager::CCutRMainManager(int kind, const StockEntry* stockRecord, CZqView* pHost) : CCutBase(RECT{})
{
    host = pHost;
    SetStockRecord(stockRecord);
    groupKind = kind;
    ChoosePane(stockRecord);
}

CCutRMainManager::~CCutRMainManager() { DeletePanes(); }

// Leaves the pointers null and the child list empty, so it can run twice, as when ReleaseData is
// followed by the destructor. currentPane is not in the list because it repeats one of the four
// owned pointers and would be deleted twice.
void CCutRMainManager::DeletePanes()
{
    CCutBase* panes[] = {indexDetailGroupPaneB, indexDetailGroupPane, indexTrendGroupPane, bottomPane};
    for (CCutBase* pane : panes) {
        if (pane == nullptr)
            continue;
        // The host must let go of the pane before the delete, or it would be left with a pointer
        // to a destroyed object.
        if (host != nullptr) {
            pane->DetachFromHost(nullptr, 1);
            host->Unregister(pane);
        }
        pane->ReleaseData();
        delete pane;
    }
    bottomPane = nullptr;
    indexTrendGroupPane = indexDetailGroupPane = indexDetailGroupPaneB = nullptr;
    currentPane = nullptr;
    children.RemoveAll();
}

void CCutRMainManager::ReleaseData()
{
    DeletePanes();
    CCutBase::ReleaseData();
}

// Ties a new pane to the group, its child list and its host. Null passes through, so a maker's
// result can be handed in untested.
CCutBase* CCutRMainManager::Adopt(CCutBase* pane)
{
    if (pane == nullptr)
        return nullptr;
    pane->SetOwner(this);
    children.Add(pane);
    pane->SetHost(host);
    return pane;
}

// Makes the pane on first use and returns the same one afterwards. Kind 9 shares the pane of kind
// 7. If the maker gives null, the field stays null and the next call tries again.
CCutBase* CCutRMainManager::IndexPane(int kind)
{
    CCutBase** field = kind == 5 ? &indexTrendGroupPane : kind == 6 ? &indexDetailGroupPane : &indexDetailGroupPaneB;
    if (*field == nullptr)
        *field = Adopt(MakeRightIndexPane(kind == 5 ? 5 : kind == 6 ? 6 : 7, RECT{}, stock, host));
    return *field;
}

void CCutRMainManager::ChoosePane(const StockEntry* stockRecord)
{
    // The bottom pane is made even for the index kinds, because SwitchBottomPage may switch to it
    // later without creating it.
    if (bottomPane == nullptr)
        bottomPane = static_cast<CCutRBottom*>(Adopt(new CCutRBottom(RECT{}, stockRecord != nullptr ? stockRecord : stock, host)));
    // An index kind makes no sense for a security that is not an index: kind 5 with such a record
    // becomes 3, while with an index record it stays 5. A null record leaves the kind alone.
    if (groupKind != 18 && groupKind != 19 && stockRecord != nullptr && !IsIndexMarketType(stockRecord->key.type) &&
        groupKind != 3 && groupKind != 4 && groupKind != 15)
        groupKind = 3;
    switch (groupKind) {
    case 3: case 4: case 15: case 18: case 19:
        currentPane = bottomPane;
        bottomPane->SetMode(groupKind);
        break;
    case 5: case 6: case 7: case 9:
        currentPane = IndexPane(groupKind);
        break;
    default:
        currentPane = nullptr;
        break;
    }
}

// Beyond the base data, only the kind is stored, as 32 bits. Loading runs ChoosePane to make the
// panes again from it.
void CCutRMainManager::Serialize(CArchive& ar)
{
    CCutBase::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(groupKind);
        return;
    }
    int32_t kind = 0;
    ar >> kind;
    groupKind = kind;
    ChoosePane(stock);
}

void CCutRMainManager::DetachCurrent()
{
    // A null currentPane is allowed past this point, since SwitchBottomPage also calls this with
    // nothing on show.
    if (host == nullptr)
        return;
    if (currentPane != nullptr)
        currentPane->DetachFromHost(nullptr, 0);
    host->UnregisterAll();
    PageNotice notice;
    // The notice lives on the stack and is passed by address, so it is valid only for the length
    // of the ChartCommand call.
    notice.action = 0;
    host->ChartCommand(kRightPageHostArea, reinterpret_cast<LPARAM>(&notice));
}

void CCutRMainManager::AttachCurrent()
{
    if (currentPane == nullptr || host == nullptr)
        return;
    currentPane->AttachHost(host, 0);
    // Before the first layout the bounds are empty; the pane then gets its place from a later
    // SetBounds or Layout.
    if (!bounds.IsRectEmpty())
        currentPane->SetBounds(&bounds, host);
}

int CCutRMainManager::ShowPage(int kind)
{
    // Detaching comes first because DetachCurrent works on currentPane, which is replaced below.
    if (currentPane != nullptr)
        DetachCurrent();
    groupKind = kind;
    if (IsBottomKind(kind)) {
        if (bottomPane == nullptr)
            ChoosePane(stock);
        currentPane = bottomPane;
        bottomPane->SetMode(kind);
    } else if (kind == 5) {
        // With the style bit set on the host, kind 5 shows the pane of kind 6, but groupKind stays
        // 5.
        currentPane = IndexPane(host != nullptr && host->TestFlag(kRightHostStyleBit2) != 0 ? 6 : 5);
    } else if (kind == 6 || kind == 7 || kind == 9) {
        currentPane = IndexPane(kind);
    } else {
        currentPane = nullptr;
        return 0;
    }
    if (currentPane == nullptr || host == nullptr)
        return 0;
    lastRefreshDetail = kind == 3 || kind == 4 || kind == 15 || kind == 17;
    host->RedrawHost();
    AttachCurrent();
    return 0;
}

// The current pane is replaced only when there is none or the host has the style bit. An id such
// as 40009 then leaves the column empty. If an index pane is showing without that bit, nothing
// changes and the result is 0.
int CCutRMainManager::SwitchBottomPage(int id)
{
    if (currentPane == nullptr || (host != nullptr && host->TestFlag(kRightHostStyleBit2) != 0)) {
        DetachCurrent();
        currentPane = IsBottomPageId(id) ? bottomPane : nullptr;
        AttachCurrent();
    }
    if (currentPane != nullptr && currentPane == bottomPane)
        return bottomPane->SelectPage(id);
    return 0;
}

void* CCutRMainManager::GetBottomPageObject(int id)
{
    return bottomPane != nullptr ? bottomPane->GetPageObject(id) : nullptr;
}

// Compares with the current pane's record, as GetStockRecord is overridden here, so with no pane
// on show the answer is 0 as well.
int CCutRMainManager::CompareStock(const StockEntry* stockRecord) const
{
    const StockEntry* current = GetStockRecord();
    if (stockRecord == nullptr || current == nullptr)
        return 0;
    const int order = std::memcmp(&stockRecord->key, &current->key, sizeof(StockKey));
    return order == 0 ? 0 : order < 0 ? -1 : 1;
}

// --- forwarding

int CCutRMainManager::SetBounds(const RECT* rect, CZqView* pHost)
{
    const int result = CCutBase::SetBounds(rect, pHost);
    if (rect != nullptr)
        Layout(rect, pHost != nullptr ? pHost : host, 0);
    return result;
}

// A null rect lays the current pane out again in the bounds already held.
int CCutRMainManager::Layout(const RECT* rect, CZqView* pHost, int)
{
    CZqView* view = pHost != nullptr ? pHost : host;
    if (rect != nullptr)
        bounds = *rect;
    if (currentPane != nullptr)
        currentPane->SetBounds(&bounds, view);
    repaintRect = bounds;
    if (view != nullptr)
        view->InvalidateObject(this);
    return 1;
}

void CCutRMainManager::Draw(CDC* pDC, const CRect& clip)
{
    if (currentPane != nullptr && currentPane->IsVisible() != 0)
        currentPane->Draw(pDC, clip);
}

int CCutRMainManager::OnMouseWheel(UINT flags, short delta, int x, int y)
{
    return currentPane != nullptr ? currentPane->OnMouseWheel(flags, delta, x, y) : 0;
}

void CCutRMainManager::OnNotify(CZqView* pHost, int code, LPARAM param)
{
    if (currentPane != nullptr)
        currentPane->OnNotify(pHost, code, param);
}

// A nonzero answer is reduced to 1 here, whereas OnLButtonUp and OnMouseMove return the pane's own
// value.
int CCutRMainManager::OnLButtonDown(UINT flags, int x, int y, int extra)
{
    return currentPane != nullptr && currentPane->OnLButtonDown(flags, x, y, extra) != 0 ? 1 : 0;
}

int CCutRMainManager::OnLButtonDblClk(UINT flags, int x, int y, int extra)
{
    return currentPane != nullptr && currentPane->OnLButtonDblClk(flags, x, y, extra) != 0 ? 1 : 0;
}

int CCutRMainManager::OnLButtonUp(UINT flags, int x, int y, int extra)
{
    return currentPane != nullptr ? currentPane->OnLButtonUp(flags, x, y, extra) : 0;
}

int CCutRMainManager::OnMouseMove(UINT flags, int x, int y, int extra)
{
    return currentPane != nullptr ? currentPane->OnMouseMove(flags, x, y, extra) : 0;
}

int CCutRMainManager::OnRButtonUp(UINT flags, int x, int y, int a, int b)
{
    return currentPane != nullptr && currentPane->OnRButtonUp(flags, x, y, a, b) != 0 ? 1 : 0;
}

int CCutRMainManager::HoverTest(UINT flags, int x, int y)
{
    if (currentPane != nullptr)
        currentPane->HoverTest(flags, x, y);
    return 0;
}

int CCutRMainManager::OnKeyMessage(UINT a, UINT b, UINT c)
{
    return currentPane != nullptr ? currentPane->OnKeyMessage(a, b, c) : 0;
}

StockEntry* CCutRMainManager::GetStockRecord() const
{
    return currentPane != nullptr ? currentPane->GetStockRecord() : nullptr;
}

// With a null host the group keeps its own host, but the pane is still handed the null.
int CCutRMainManager::AttachHost(CZqView* pHost, int)
{
    if (pHost != nullptr)
        SetHost(pHost);
    if (currentPane != nullptr)
        currentPane->AttachHost(pHost, 0);
    return 1;
}

uint8_t* CCutRMainManager::BuildRequest(int stockSlot, int sequence, int16_t* length, int kind, int a, int b, int c)
{
    if (currentPane != nullptr)
        return currentPane->BuildRequest(stockSlot, sequence, length, kind, a, b, c);
    if (length != nullptr)
        *length = 0;
    return nullptr;
}

void CCutRMainManager::Enable(bool bEnable)
{
    if (currentPane != nullptr)
        currentPane->Enable(bEnable);
}

int CCutRMainManager::OnCommand(UINT command, LPARAM param)
{
    return currentPane != nullptr ? currentPane->OnCommand(command, param) : 0;
}

int CCutRMainManager::GetMenuId(UINT a, int b, int c)
{
    return currentPane != nullptr ? currentPane->GetMenuId(a, b, c) : -1;
}

void* CCutRMainManager::GetSourceObject() const
{
    return currentPane != nullptr ? currentPane->GetSourceObject() : nullptr;
}

void* CCutRMainManager::LookupItem(WPARAM a, LPARAM b)
{
    return currentPane != nullptr ? currentPane->LookupItem(a, b) : nullptr;
}

// Goes to the current pane alone; the kind is not chosen again, which is ChoosePane's work.
int CCutRMainManager::SetStock(StockEntry* record)
{
    return currentPane != nullptr ? currentPane->SetStock(record) : 0;
}

int CCutRMainManager::OnUpdate(void* pNewData, CZqView* pView)
{
    return currentPane != nullptr ? currentPane->OnUpdate(pNewData, pView) : 0;
}

void CCutRMainManager::RequestData()
{
    if (currentPane != nullptr)
        SendPanelRequests(AdvanceRequestSequence(1));
}

// An embedded view sends nothing. The bottom pane sends its own page requests; an index pane
// yields one packet, which is entered with the main data object before it is dispatched.
void CCutRMainManager::SendPanelRequests(uint8_t sequence)
{
    if (currentPane == nullptr || host == nullptr || host->IsEmbeddedView() != 0)
        return;
    if (currentPane == bottomPane) {
        bottomPane->SendPageRequests(sequence);
        return;
    }
    int16_t length = 0;
    uint8_t* packet = currentPane->BuildRequest(0, sequence, &length, 0, 0, 0, 0);
    if (packet == nullptr)
        return;
    DispatchArgs batch(sequence, kRightDispatchFlags);
    if (!batch.AddPacket(packet, length))
        return;
    if (MainDataObject* data = GetMainDataObject(host))
        data->AddPaneRequests(batch.packets, batch.lengths, sequence);
    DispatchDataRequests(batch);
}

CString CCutRMainManager::GetNameAt(POINT point) const
{
    // The null test matters because both pointers are null in a group made by the default
    // constructor, and they would compare equal.
    if (currentPane == bottomPane && bottomPane != nullptr)
        return bottomPane->GetNameAt(point);
    if (currentPane != nullptr)
        return currentPane->GetName();
    return GetName();
}

CCutBase* MakeRightGroupPane(const PaneOpening& opening)
{
    return new CCutRMainManager(3, opening.stock, opening.host);
}

namespace {
// The Gann pane's road to the bottom pane's request.
uint8_t* BuildBottomRequestFor(CCutBase* group, int sequence, int16_t* length, DispatchArgs* lists)
{
    auto* manager = dynamic_cast<CCutRMainManager*>(group);
    CCutRBottom* bottom = manager != nullptr ? manager->GetRBottom() : nullptr;
    if (length != nullptr)
        *length = 0;
    return bottom != nullptr ? bottom->BuildRequest(sequence, length, 0, lists) : nullptr;
}
}  // namespace

void InstallRightPanes()
{
    SetPaneMaker(kPaneRightGroup, MakeRightGroupPane);
    SetRightBottomRequestBuilder(BuildBottomRequestFor);
}
