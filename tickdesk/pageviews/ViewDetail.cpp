#include <cstdlib>
#include "tickdesk/pageviews/ViewDetail.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "tickdesk/pageviews/PageFile.h"
#include "platform/classlib/FrameWnd.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/PageKeyCommands.h"
#include "tickdesk/pageviews/PageTitleStrip.h"
#include "tickdesk/pageviews/TableBaseWndDetail.h"
#include "formula/engine/DragStockInfo.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/reports/DetailRequest.h"
#include "tickdesk/reports/GridHisBuySellOrder.h"
#include "tickdesk/reports/GridMajorIndexDetail.h"
#include "tickdesk/reports/GridSpread.h"
#include "tickdesk/reports/GridTechDetail.h"
#include "tickdesk/reports/GridTrendDetail.h"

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

CGridTableDetailBase* MakeDetailTable(int openType)
{
    switch (openType) {
    case kOpenTickDetail:
    case kOpenTickDetailAlt:
        return new CGridTrendDetail;
    case kOpenDailyDetail:
        return new CGridTechDetail;
    case kOpenBidAskHistory:
        return new CGridHisBuySellOrder;
    case kOpenPriceTable:
        return new CGridSpread;
    case kOpenIndexMinuteDetail:
    case kOpenIndexFiveMinuteDetail:
        return new CGridMajorIndexDetail;
    default:
        return nullptr;
    }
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
    if (!m_pTable && Pending().openType != 0) {
        const ChartOpenRequest request = Pending();
        Pending() = {};
        ShowDetail(request);
    }
}

BOOL CViewDetail::ShowDetail(const ChartOpenRequest& given)
{
    ChartOpenRequest request = given;
    if (!NormaliseDetailRequest(&request, 0) || m_hWnd == NULL)
        return FALSE;
    std::unique_ptr<CGridTableDetailBase> table(MakeDetailTable(request.openType));
    if (!table)
        return FALSE;
    table->SetAutoDelete(false);  // the view owns the table
    CRect client;
    GetClientRect(&client);
    if (table->Create(client, this, 0) == 0)
        return FALSE;
    table->SetReportRequest(&request);
    if (table->GetStock() == nullptr)
        return FALSE;
    table->SetColumns(nullptr);
    if (m_pTable)
        m_pTable->DestroyWindow();
    m_pTable = std::move(table);
    m_request = request;
    SetLastShownStock(request.key);
    if (PageTitleStrip* pTitle = GetTitleBar())
        pTitle->SetTitle(DetailCaptionOf(request.openType), &request.key);
    Layout(client.Width(), client.Height());
    m_bAsked = false;
    SetTimer(kAskTimer, kAskDelay, nullptr);
    return TRUE;
}

void CViewDetail::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kAskTimer) {
        CViewCutPage::OnTimer(nIDEvent);
        return;
    }
    if (!m_pTable || m_bAsked) {
        KillTimer(kAskTimer);
        return;
    }
    if (PageOpenMode == 0 || !IsOnActivePage())
        return;
    KillTimer(kAskTimer);
    m_bAsked = true;
    m_pTable->RequestData(-1);
}

void CViewDetail::Refresh()
{
    CViewCutPage::Refresh();
    if (m_pTable && PageOpenMode != 0 && IsOnActivePage())
        m_pTable->RequestData(-1);
}

bool CViewDetail::IsOnActivePage() const
{
    CWnd* pActive = GetGridActiveFrame();
    return pActive != nullptr && ::IsChild(pActive->m_hWnd, m_hWnd);
}

void CViewDetail::OnSize(UINT nType, int cx, int cy)
{
    CViewCutPage::OnSize(nType, cx, cy);
    Layout(cx, cy);
}

void CViewDetail::Layout(int cx, int cy) { LayOutUnderTitleStrip(m_pTitle.get(), m_pTable.get(), cx, cy); }

PageTitleStrip* CViewDetail::GetTitleBar()
{
    if (!m_pTitle && m_hWnd != NULL)
        m_pTitle = CreatePageTitleStrip(this, kDetailTitleBar, kTitleWholeWidth);
    return m_pTitle.get();
}

int CViewDetail::ShowStock(const StockEntry* pStock, int nFlags, int, const std::vector<StockKey>*)
{
    if (pStock == nullptr || !m_pTable || m_pTable->GetSafeHwnd() == NULL)
        return 0;
    ChartOpenRequest request = m_request;
    request.stock = pStock->key;
    if (!ShowDetail(request))
        return 0;
    CZqView::SetOpenRequest(m_request);
    if ((nFlags & 0xFFFF) != 0) {
        KillTimer(kAskTimer);
        m_bAsked = true;
        m_pTable->RequestData(-1);
    }
    return 1;
}

int CViewDetail::HandleStockCommand(int nCode, const StockEntry* pStock)
{
    if (nCode != kOfferedStock || pStock == nullptr)
        return 0;
    if ((pStock->key.type & 0xF000) != (m_request.key.type & 0xF000))
        return kOfferedStock;
    SendMessage(WM_KEYDOWN, VK_RETURN, kOfferedStock);
    return 1;
}

LRESULT CViewDetail::OnCommData(WPARAM wParam, LPARAM lParam)
{
    // The bid/ask table hears every answer through the broadcast list already.
    auto* orders = dynamic_cast<CGridHisBuySellOrder*>(m_pTable.get());
    if (m_pTable && m_pTable->GetSafeHwnd() != NULL && (orders == nullptr || !orders->HearsBroadcasts()))
        m_pTable->OnCommMessage(wParam, lParam);
    return CViewCutPage::OnCommData(wParam, lParam);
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
        if (text.GetLength() == 2 && n >= 3 && n <= 5 && m_pTable && m_pTable->GetSafeHwnd() != NULL) {
            m_pTable->SendMessage(WM_KEYDOWN, VK_F3 + n - 3, kWizardKeyRepeat);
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
    ChartOpenRequest request = m_request;
    request.stock = pStock->key;
    ShowDetail(request);
}
