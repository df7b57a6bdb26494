// The page view's charts: showing a stock, layout, data requests, automatic paging,
// redrawing and the title.
#include <cmath>
#include "shared/market/SeamRegistry.h"
#include <cstdlib>
#include <cstring>
#include "chartlib/objects/CutBase.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/settings/PublicData.h"
#include "shared/market/MajorIndex.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MarketType.h"
#include "shared/market/StockEntry.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/SplitterWnd.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/PageTitleStrip.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/VelCoolTab.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {
constexpr uint32_t kTrendCode = 48;
constexpr DWORD kStyleFundamentalPage = 0x20000;
constexpr UINT kMinSwitchMs = 1000;
constexpr UINT kMaxSwitchMs = 3600 * 1000;
constexpr int kFinancePageType = 30859;

bool IsFinanceView(const CViewCutPage* pPage)
{
    return std::strcmp(pPage->GetRuntimeClass()->m_lpszClassName, "CZqGraphicFinanceView") == 0;
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Bits 8-15 of the sub-type pass through every command.
uint32_t TrendSubType(uint32_t old) { return (old & 0xFF00u) | kTrendCode; }
uint32_t TrendLowHalf(uint32_t old) { return (old & 0xFFFFFF00u) | kTrendCode; }

PageTitleSink g_titleSink = nullptr;

void InvalidateIfVisible(CWnd* pWnd)
{
    if (pWnd != nullptr && pWnd->IsWindow() && pWnd->IsWindowVisible())
        pWnd->Invalidate(FALSE);
}
}  // namespace

ZQ_SEAM(PageTitleSink);
void SetPageTitleSink(PageTitleSink sink) { ZQ_SEAM_SET(PageTitleSink, sink); g_titleSink = sink; }

AutoSwitchPeriod AutoSwitchPeriodOf(LPCSTR text)
{
    const double seconds = text != nullptr ? std::strtod(text, nullptr) : 0.0;
    const double ms = seconds * 1000.0;
    // Not a number, infinite, zero or below a millisecond: one second, stored back.
    if (!std::isfinite(ms) || ms < 1.0)
        return {kMinSwitchMs, "1"};
    if (ms >= kMaxSwitchMs)
        return {kMaxSwitchMs, CString()};
    const UINT truncated = static_cast<UINT>(ms);
    return {truncated < kMinSwitchMs ? kMinSwitchMs : truncated, CString()};
}

// --- showing a stock

int CViewCutPage::ShowStock(const StockEntry* pStock, int nFlags, int, const std::vector<StockKey>* pStockList)
{
    if (IsTableMode() || pStock == nullptr)
        return 0;
    SetLastShownStock(pStock->key);
    const bool index = IsIndexMarketType(pStock->key.type);
    if (IsRightPane()) {
        if (!index)
            if (CCutBase* pPane = GetActivePane())
                pPane->SetStock(const_cast<StockEntry*>(pStock));
        return 0;
    }
    ChartOpenRequest request = *GetOpenRequest();
    const int mode = static_cast<int>(static_cast<uint32_t>(nFlags) >> 16);
    const bool highFlags = static_cast<uint32_t>(nFlags) > 0xFFFF;
    const int trendType = GetMajorIndexKind(&pStock->key);
    const int type = request.openType;
    bool untouched = false;
    if (type == 36 || type == 105 || type == 117) {
    } else if (type == 96) {
        if (index) {
            if (mode == 1) {
                untouched = true;
            } else {
                request.openType = trendType;
                request.subType = TrendLowHalf(request.subType);
            }
        }
    } else if (InRange(type, 16, 34) || type == 40) {
        if (mode == 1 && !index) {
            untouched = true;
        } else {
            request.openType = index ? trendType : 96;
            request.subType = TrendLowHalf(request.subType);
        }
    } else if (InRange(type, 160, 163)) {
        untouched = highFlags;
    } else if (type == 0) {
        request.openType = trendType;
        request.subType = TrendSubType(request.subType);
    } else if (type > 0) {
        request.openType = 96;
        request.subType = TrendSubType(request.subType);
    } else {
        untouched = highFlags;
    }
    if (!untouched)
        request.stock = pStock->key;
    OpenChart(request, 1, 1, 0, 0);
    RelayoutAll();
    if ((nFlags & 0xFFFF) != 0)
        RequestData();
    if (pStockList != nullptr) {
        SetStepStocks(*pStockList);
        BuildPagingList(*GetOpenRequest(), pStockList, -1);
    }
    if (IsWindow())
        Invalidate(FALSE);
    return 1;
}

void CViewCutPage::AfterOpenChart(int nOpened)
{
    CZqBaseView::AfterOpenChart(nOpened);
    // The right-hand view follows the page beside it, never itself.
    if (IsRightPane())
        return;
    auto* pHost = dynamic_cast<PageFrameHost*>(static_cast<CWnd*>(GetChildFrame()));
    if (pHost != nullptr)
        pHost->TellSideBar(2, GetPaneKind(), GetCurrentStock(0));
}

int CViewCutPage::ReopenChart()
{
    const ChartOpenRequest request = *GetOpenRequest();
    OpenChart(request, 1, 1, 0, 0);
    RelayoutAll();
    if (IsWindow())
        Invalidate(FALSE);
    return 1;
}

int CViewCutPage::OpenDailyChart(const StockEntry* pStock)
{
    if (pStock == nullptr)
        return 0;
    ChartOpenRequest request = *GetOpenRequest();
    request.openType = 105;
    request.subType = 0x30006;
    request.stock = pStock->key;
    OpenChart(request, 1, 1, 0, 0);
    RelayoutAll();
    return 1;
}

int CViewCutPage::ShowFinanceChart()
{
    // The stock the frame's active page shows.
    PageFrameHost* pHost = dynamic_cast<PageFrameHost*>(static_cast<CWnd*>(GetChildFrame()));
    CViewCutPage* pActive = pHost != nullptr ? pHost->GetActiveFramePage() : nullptr;
    if (pActive == nullptr)
        pActive = this;
    const StockKey* pKey = pActive->GetLastShownStock();
    StockEntry* pStock = pKey != nullptr ? FindStock(pKey, false) : nullptr;
    if (pStock == nullptr)
        pStock = pActive->GetCurrentStock(0);
    if (pStock == nullptr)
        return 0;
    CViewCutPage* pFinance = this;
    if (!IsFinanceView(this)) {
        PageFrameHost* pFinanceHost = dynamic_cast<PageFrameHost*>(static_cast<CWnd*>(FindPageFrameOfType(kFinancePageType)));
        pFinance = pFinanceHost != nullptr ? pFinanceHost->GetActiveFramePage() : nullptr;
        if (pFinance == nullptr || !IsFinanceView(pFinance))
            return 0;
    }
    pFinance->ShowStock(pStock, 1, 0, nullptr);
    pFinance->RequestData();
    return 1;
}

int CViewCutPage::GetReturnCommand() { return ReturnCommandOf(GetOpenRequest()->openType); }

// --- layout

void CViewCutPage::Relayout(int left, int top, int right, int bottom, int flags)
{
    CRect rect(left, top, right, bottom);
    const auto fill = [&]() {
        if (rect.IsRectEmpty() && m_hWnd != NULL)
            GetClientRect(&rect);
    };
    if (CCutBase* pPane = GetActivePane()) {
        fill();
        if (!rect.IsRectEmpty())
            pPane->Layout(&rect, this, flags);
    } else if (IsTableMode()) {
        fill();
        viewRect = rect;
        CRect current;
        tableWnd->GetWindowRect(&current);
        ScreenToClient(&current);
        const bool resized = current.right != rect.right || current.bottom != rect.bottom;
        tableWnd->MoveWindow(&rect, FALSE);
        if (resized)
            tableWnd->RelayoutTable();
    }
    RecalcTabLayout();
}

void CViewCutPage::RelayoutBelowTitleStrip(PageTitleStrip* pStrip, int left, int top, int right, int bottom,
                                           int flags)
{
    CRect page(left, top, right, bottom);
    if (page.IsRectEmpty() && m_hWnd != NULL)
        GetClientRect(&page);
    const CRect rest = PlaceTitleStripOnTop(pStrip, page);
    if (!rest.IsRectEmpty())
        CViewCutPage::Relayout(rest.left, rest.top, rest.right, rest.bottom, flags);
}

void CViewCutPage::OnSize(UINT nType, int cx, int cy)
{
    CZqBaseView::OnSize(nType, cx, cy);
    if (std::abs(cx) + std::abs(cy) > 0 && HasScrollSizes())
        RelayoutAll();
    // A split page's splitter covers the page.
    if (nType != SIZE_MINIMIZED && HasLiveSplitter())
        RelayoutInnerSplitter();
}

void CViewCutPage::OnDraw(CDC* pDC)
{
    if (IsTableMode())
        return;
    if (firstUnit != nullptr && secondUnit != nullptr && GetActivePane() == nullptr)
        return;
    CZqBaseView::OnDraw(pDC);
}

// --- data requests

namespace {
PageRequestFollower g_requestFollower = nullptr;
}  // namespace

ZQ_SEAM(PageRequestFollower);
void SetPageRequestFollower(PageRequestFollower follower) { ZQ_SEAM_SET(PageRequestFollower, follower); g_requestFollower = follower; }

void CViewCutPage::RequestData()
{
    if (CCutBase* pPane = GetActivePane()) {
        m_bRequestPending = false;
        pPane->RequestData();
        if (!IsRightPane() && g_requestFollower != nullptr)
            g_requestFollower(this);
    } else if (IsTableMode()) {
        m_bRequestPending = false;
        tableWnd->RefreshData();
    } else {
        m_bRequestPending = true;
    }
}

void CViewCutPage::CollectRequests(uint8_t sequence, std::vector<void*>& owners, std::vector<uint8_t*>& packets,
                                   std::vector<int>& lengths)
{
    CCutBase* pPane = GetActivePane();
    // A page whose panes live in its content (an analysis unit) answers with the content's.
    if (CViewCutPage* pContent = GetContentPage(); pPane == nullptr && pContent != nullptr && pContent != this)
        pPane = pContent->GetActivePane();
    if (pPane != nullptr) {
        int16_t length = 0;
        uint8_t* pPacket = BuildRequest(0, sequence, &length, 0, 0, 0, 0);
        if (pPacket == nullptr)
            return;
        if (length <= 0) {
            delete[] pPacket;
            return;
        }
        owners.push_back(pPane);
        packets.push_back(pPacket);
        lengths.push_back(length);
    } else if (IsTableMode()) {
        tableWnd->CollectRequests(sequence, owners, packets, lengths);
    }
}

void CViewCutPage::CollectChildRequests(uint8_t sequence, std::vector<void*>& owners, std::vector<uint8_t*>& packets,
                                        std::vector<int>& lengths)
{
    const std::vector<CViewCutPage*> children = childPages;
    for (CViewCutPage* pChild : children)
        if (pChild != nullptr && pChild->self == pChild && pChild->IsWindow())
            pChild->CollectRequests(sequence, owners, packets, lengths);
}

void* CViewCutPage::GetIndicatorSet(LPCSTR name)
{
    if (name == nullptr || std::strcmp(name, kIndicatorSetSection) != 0)
        return nullptr;
    // The pane's maker copies the set at once: one read per new pane, on the window thread.
    static IndicatorSet saved;
    saved = ReadSavedIndicatorSet();
    return saved.empty() ? nullptr : &saved;
}

LRESULT CViewCutPage::ForwardToPane(WPARAM a, LPARAM b, WPARAM c, LPARAM d)
{
    if (d == 0)
        return 0;
    if (CCutBase* pPane = GetActivePane())
        return pPane->OnPaneCommand(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c));
    if (CWnd* pGrid = GetTableGrid())
        return pGrid->SendMessage(static_cast<UINT>(a), static_cast<WPARAM>(b), static_cast<LPARAM>(c));
    return 0;
}

// --- automatic paging

int CViewCutPage::EnableAutoSwitch(BOOL bOn)
{
    if (GetActivePane() == nullptr)
        return 0;
    autoSwitch = bOn ? 1 : 0;
    if (!bOn) {
        KillTimer(kAutoSwitchTimer);
        return 1;
    }
    UINT period = kMinSwitchMs;
    if (OptionItem* pOption = GetPublicData()->FindOptionByKey(kAutoSwitchOptionKey)) {
        const AutoSwitchPeriod repaired = AutoSwitchPeriodOf(pOption->value);
        period = repaired.milliseconds;
        if (!repaired.repairedText.IsEmpty())
            pOption->value = repaired.repairedText;
    }
    m_nAutoSwitchPeriod = period;
    SetTimer(kAutoSwitchTimer, period);
    return 1;
}

void CViewCutPage::RequestPagedData(CCutBase* pane)
{
    if (pane == nullptr)
        return;
    if (m_hWnd == NULL) {
        pane->RequestData();
        return;
    }
    if (m_nPagingTimer != 0)
        KillTimer(m_nPagingTimer);
    m_nPagingTimer = SetTimer(reinterpret_cast<UINT_PTR>(pane), kPagingRequestDelay);
    if (m_nPagingTimer == 0)
        pane->RequestData();
}

void CViewCutPage::OnTimer(UINT_PTR nId)
{
    if (nId != 0 && nId == m_nPagingTimer) {
        KillTimer(nId);
        m_nPagingTimer = 0;
        // Only the pane that was paged, while it is still the current one.
        CCutBase* pPane = GetActivePane();
        if (pPane != nullptr && reinterpret_cast<UINT_PTR>(pPane) == nId)
            RequestData();
        return;
    }
    // The minute pane's paging timer: found among the live panes by its id.
    if (CCutStockTrend::OnSwitchTimer(m_hWnd, nId) != 0)
        return;
    if (nId != kAutoSwitchTimer) {
        Default();
        return;
    }
    if (GetActivePane() == nullptr)
        return;
    autoSwitch = 0;
    KillTimer(kAutoSwitchTimer);
    OnChartKey(VK_NEXT, 1, 0);
    EnableAutoSwitch(TRUE);
}

// --- redrawing and the title

int CViewCutPage::RedrawPage(int x, int y)
{
    if (IsTableMode()) {
        tableWnd->RelayoutTable();
        tableWnd->ResetGridView();
    } else if (CCutBase* pPane = GetActivePane()) {
        pPane->Redraw(this);
    }
    InvalidateIfVisible(GetCoolTab());
    InvalidateIfVisible(splitter);
    InvalidateIfVisible(pageBox);
    return 1;
}

void CViewCutPage::UpdateFrameTitle()
{
    CString title;
    if (TestFlag(kStyleFundamentalPage) != 0)
        title = "基本面分析";
    else
        GetTitleText(&title);
    if (g_titleSink != nullptr)
        g_titleSink(this, title);
}

// --- pane-host entries

void CViewCutPage::InvalidateObject(CZqBase* pObject)
{
    if (pObject == nullptr)
        pObject = GetActivePane();
    CZqBaseView::InvalidateObject(pObject);
}

void CViewCutPage::ShowPaneWindow(int nShow)
{
    if (nShow != 0 && nShow != 1)
        return;
    CCutBase* pPane = GetActivePane();
    if (pPane == nullptr)
        return;
    pPane->SetVisible(nShow == 1, this);
    if (nShow == 0)
        pPane->SetMode(0);
}

void* CViewCutPage::FindLinkedItem(int nId)
{
    CViewCutPage* pMaster = ownerPage;
    if (pMaster == nullptr && !IsRightPane())
        if (PageFrameHost* pHost = dynamic_cast<PageFrameHost*>(static_cast<CWnd*>(GetChildFrame())))
            pMaster = pHost->GetMainFramePage();
    if (pMaster != nullptr && pMaster != this && pMaster->IsWindow() && pMaster->GetActivePane() != nullptr)
        return pMaster->GetActivePane()->LookupItem(static_cast<WPARAM>(nId), 0);
    if (IsRightPane() && GetActivePane() != nullptr)
        return GetActivePane()->LookupItem(static_cast<WPARAM>(nId), 0);
    return nullptr;
}

int CViewCutPage::MaximiseUnit(CWnd* pChild, BOOL bMaximise)
{
    if (!HasLiveSplitter())
        return 0;
    auto* pSplit = dynamic_cast<CSplitterWnd*>(splitter);
    if (pSplit == nullptr)
        return 1;
    // The cell that holds the child (the cell's own window or one inside it).
    int cellRow = -1, cellCol = -1;
    for (int r = 0; r < pSplit->GetRowCount() && cellRow < 0; ++r)
        for (int c = 0; c < pSplit->GetColumnCount(); ++c) {
            CWnd* pCell = pSplit->GetPane(r, c);
            if (pCell != nullptr && pChild != nullptr &&
                (pCell == pChild || ::IsChild(pCell->GetSafeHwnd(), pChild->GetSafeHwnd()))) {
                cellRow = r;
                cellCol = c;
                break;
            }
        }
    CRect rect;
    GetClientRect(&rect);
    // The child's cell takes the whole extent and the other none, or the reverse.
    const auto size = [&](bool holdsChild, int whole) { return holdsChild == (bMaximise != FALSE) ? whole : 0; };
    if (pSplit->GetRowCount() > 1) {
        for (int r = 0; r < pSplit->GetRowCount(); ++r)
            pSplit->SetRowInfo(r, size(r == cellRow, rect.Height()), 0);
    } else if (pSplit->GetColumnCount() > 1) {
        for (int c = 0; c < pSplit->GetColumnCount(); ++c)
            pSplit->SetColumnInfo(c, size(c == cellCol, rect.Width()), 0);
    }
    pSplit->RecalcLayout();
    return 1;
}

void CViewCutPage::MaximiseInParents()
{
    CWnd* pPrevious = this;
    for (CWnd* pWnd = GetParent(); pWnd != nullptr && pWnd->GetSafeHwnd() != NULL; pWnd = pWnd->GetParent()) {
        if (!pWnd->IsKindOf(RUNTIME_CLASS(CViewCutPage)))
            break;
        static_cast<CViewCutPage*>(pWnd)->MaximiseUnit(pPrevious, TRUE);
        pPrevious = pWnd;
    }
}
