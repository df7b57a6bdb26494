#include <cstdlib>
#include "tickdesk/pageviews/ViewDetail.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "tickdesk/pageviews/PageFile.h"
#include "platform/classlib/FrameWnd.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/PageKeyCommands.h"
#include "tickdesk/pageviews/TableBaseWndDetail.h"
#include "formula/engine/DragStockInfo.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/reports/DetailRequest.h"
#include "tickdesk/reports/GridHisBuySellOrder.h"
#include "tickdesk/reports/GridTableDetailBase.h"
#include "shared/market/MarketTables.h"

namespace {
// The data is asked for once the page is the active one and no page file is being read.
constexpr UINT_PTR kAskTimer = 26023;
constexpr UINT kAskDelay = 300;
constexpr UINT kDetailTitleBar = 30844;
constexpr WORD kTitleWholeWidth = 1;  // the title centred over the whole strip, clear of its controls
constexpr int kOfferedStock = 4096;

ChartOpenRequest& Pending()
{
    static ChartOpenRequest pending = {};
    return pending;
}
}  // namespace

IMPLEMENT_DYNCREATE(CViewDetail, CViewCutPage)

BEGIN_MESSAGE_MAP(CViewDetail, CViewCutPage)
    ON_WM_SIZE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CViewDetail::CViewDetail() {}

CViewDetail::~CViewDetail() = default;

void CViewDetail::SetPendingRequest(const ChartOpenRequest& request) { Pending() = request; }

void CViewDetail::OnInitialUpdate()
{
    CViewCutPage::OnInitialUpdate();
    if (GetDetailTable() == nullptr && Pending().openType != 0) {
        const ChartOpenRequest request = Pending();
        Pending() = {};
        ShowDetail(request);
    }
}

CTableBaseWnd* CViewDetail::GetDetailWindow() const
{
    CTableBaseWnd* pWindow = GetTableSlot(kDetailSlot);
    return pWindow != nullptr && pWindow->GetSafeHwnd() != NULL ? pWindow : nullptr;
}

CGridTableDetailBase* CViewDetail::GetDetailTable() const
{
    CTableBaseWnd* pWindow = GetDetailWindow();
    return pWindow != nullptr ? dynamic_cast<CGridTableDetailBase*>(pWindow->GetGridTable()) : nullptr;
}

int CViewDetail::GetShownOpenType() const
{
    CTableBaseWnd* pWindow = GetDetailWindow();
    return pWindow != nullptr && pWindow->GetGridTable() != nullptr ? pWindow->m_request.openType : 0;
}

BOOL CViewDetail::ShowDetail(const ChartOpenRequest& given)
{
    ChartOpenRequest request = given;
    if (!NormaliseDetailRequest(&request, 0) || m_hWnd == NULL || DetailCaptionOf(request.openType).IsEmpty())
        return FALSE;
    // An unknown stock leaves the shown table as it is.
    if (FindStock(&request.key, false) == nullptr)
        return FALSE;
    GetTitleBar();  // the table window puts its caption there
    CZqView::SetOpenRequest(request);
    if (ShowTableWindowOn(this, kDetailSlot, RUNTIME_CLASS(CTableBaseWndDetail), request) == 0 ||
        GetDetailTable() == nullptr)
        return FALSE;
    SetLastShownStock(request.key);
    RelayoutAll();
    m_bAsked = false;
    SetTimer(kAskTimer, kAskDelay, nullptr);
    return TRUE;
}

void CViewDetail::AskForData()
{
    KillTimer(kAskTimer);
    m_bAsked = true;
    if (CTableBaseWnd* pWindow = GetDetailWindow())
        pWindow->RefreshData();
}

void CViewDetail::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kAskTimer) {
        CViewCutPage::OnTimer(nIDEvent);
        return;
    }
    if (GetDetailTable() == nullptr || m_bAsked) {
        KillTimer(kAskTimer);
        return;
    }
    if (PageOpenMode == 0 || !IsOnActivePage())
        return;
    AskForData();
}

void CViewDetail::Refresh()
{
    CViewCutPage::Refresh();
    if (GetDetailTable() != nullptr && PageOpenMode != 0 && IsOnActivePage())
        GetDetailWindow()->RefreshData();
}

bool CViewDetail::IsOnActivePage() const
{
    CWnd* pActive = GetGridActiveFrame();
    return pActive != nullptr && ::IsChild(pActive->m_hWnd, m_hWnd);
}

void CViewDetail::OnSize(UINT nType, int cx, int cy)
{
    CViewCutPage::OnSize(nType, cx, cy);
    if (cx > 0 && cy > 0)
        RelayoutAll();
}

void CViewDetail::Relayout(int left, int top, int right, int bottom, int flags)
{
    RelayoutBelowTitleStrip(m_pTitle.get(), left, top, right, bottom, flags);
}

// The page's own detail requests (a page file's among them) show in its own table window.
void* CViewDetail::OpenPageWindow(int openType, const ChartOpenRequest& request)
{
    if (TableSlotOfRequest(request) != kDetailSlot)
        return CViewCutPage::OpenPageWindow(openType, request);
    ShowDetail(request);
    return GetDetailWindow();
}

void CViewDetail::SetOpenRequest(const ChartOpenRequest& request)
{
    CViewCutPage::SetOpenRequest(request);
    CTableBaseWnd* pWindow = GetDetailWindow();
    if (pWindow == nullptr)
        return;
    ChartOpenRequest open = request;
    pWindow->OpenRequest(&open, 1, 0);
    RelayoutAll();
}

PageTitleStrip* CViewDetail::GetTitleBar()
{
    if (!m_pTitle && m_hWnd != NULL)
        m_pTitle = CreatePageTitleStrip(this, kDetailTitleBar, kTitleWholeWidth);
    return m_pTitle.get();
}

int CViewDetail::ShowStock(const StockEntry* pStock, int nFlags, int, const std::vector<StockKey>*)
{
    CTableBaseWnd* pWindow = GetDetailWindow();
    if (pStock == nullptr || pWindow == nullptr)
        return 0;
    ChartOpenRequest request = pWindow->m_request;
    request.stock = pStock->key;
    if (!ShowDetail(request))
        return 0;
    if ((nFlags & 0xFFFF) != 0)
        AskForData();
    return 1;
}

int CViewDetail::HandleStockCommand(int nCode, const StockEntry* pStock)
{
    if (nCode != kOfferedStock || pStock == nullptr)
        return 0;
    if ((pStock->key.type & 0xF000) != (GetOpenRequest()->key.type & 0xF000))
        return kOfferedStock;
    SendMessage(WM_KEYDOWN, VK_RETURN, kOfferedStock);
    return 1;
}

int CViewDetail::ProcessAnswer(int nReserved, CommNotify* pNotify)
{
    // The bid/ask table hears every answer through the broadcast list already.
    auto* orders = dynamic_cast<CGridHisBuySellOrder*>(GetDetailTable());
    if (orders != nullptr && orders->HearsBroadcasts() && IsTableMode())
        return -2;
    return CViewCutPage::ProcessAnswer(nReserved, pNotify);
}

void CViewDetail::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const bool fromWizard = nRepCnt == kWizardKeyRepeat && nFlags == 0;
    auto* pHost = dynamic_cast<PageFrameHost*>(static_cast<CWnd*>(GetActivePageFrame()));
    CViewCutPage* pActive = pHost != nullptr ? pHost->GetActiveFramePage() : nullptr;
    if (!fromWizard || pActive == nullptr || pActive->GetOpenRequest() == nullptr) {
        CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const CString text = KeyboardWizardText();
    if (text.GetLength() == 1 || text.GetLength() == 2 || nChar == VK_F10) {
        const int n = std::atoi(text.GetString());
        CTableBaseWnd* pTable = pActive->GetTableWnd();  // null outside table mode
        CWnd* pGrid = pTable != nullptr ? pTable->GetGrid() : nullptr;
        if (text.GetLength() == 2 && n >= 3 && n <= 5 && pGrid != nullptr && pGrid->GetSafeHwnd() != NULL) {
            pGrid->SendMessage(WM_KEYDOWN, VK_F3 + n - 3, kWizardKeyRepeat);
            return;
        }
        CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    // The wizard's chosen stock by its full key: a code listed in two markets shows the one
    // the user picked.
    const StockEntry* pStock = FindTypedStock(KeyboardWizardRecord());
    ClearKeyboardWizard();
    if (pStock == nullptr)
        return;
    ChartOpenRequest request = *GetOpenRequest();
    request.stock = pStock->key;
    ShowDetail(request);
}
