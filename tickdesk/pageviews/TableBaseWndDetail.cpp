/*
 * Runs one detail table per request in a window without tabs. OpenRequest normalises the request's
 * open type and hands it to the base class; CreateGrid then replaces the old grid, with
 * MakeGridForType choosing the class, and puts the caption on the page's title strip. The
 * captions, the pairs and the grid classes are separate switches over the same open types, so they
 * have to agree. A right click goes the other way: the picked pair becomes a key press sent to the
 * parent, which decides what to open.
 */
#include "tickdesk/pageviews/TableBaseWndDetail.h"
#include "shared/market/MarketType.h"
#include "shared/skin/VelMenu.h"
#include "tickdesk/reports/DetailRequest.h"
#include "tickdesk/reports/GridTableDetailBase.h"
#include "tickdesk/reports/GridHisBuySellOrder.h"
#include "tickdesk/reports/GridMajorIndexDetail.h"
#include "tickdesk/reports/GridSpread.h"
#include "tickdesk/reports/GridTechDetail.h"
#include "tickdesk/reports/GridTrendDetail.h"
#include "tickdesk/pageviews/PageTitleStrip.h"
#include "tickdesk/pageviews/ReportTabItem.h"
#include "tickdesk/grid/ReportTabSetting.h"

namespace {

bool IsIndex(const ChartOpenRequest& request) { return IsIndexMarketType(request.stock.type); }

constexpr DWORD kDetailGridStyle = 0x50810000;

}  // namespace

// Covers the same types as MakeGridForType; a type added to one needs a case in the other, or it
// shows without a caption.
CString DetailCaptionOf(int nOpenType)
{
    switch (nOpenType) {
    case 97: return "成交明细";
    case 98: return "分价表";
    case 99: return "一分钟成交明细";
    case 101: return "日线成交明细";
    case 102: return "大盘一分钟成交明细";
    case 103: return "大盘五分钟成交明细";
    case 104: return "买卖盘明细";
    default: return CString();
    }
}

// The pairing is not symmetric: 99 offers the price table, but the price table (98) offers the
// plain trades of 97, not 99. For 101 the stock decides: an index gets the five-minute index
// table, any other stock the price table. Type 104 keeps key 0.
DetailPairItem DetailPairOf(const ChartOpenRequest& request)
{
    DetailPairItem item;
    switch (request.openType) {
    case 97:
    case 99:
        item = {kDetailKeyF2, "分价表"};
        break;
    case 98:
        item = {kDetailKeyF1, "成交明细"};
        break;
    case 101:
        item = IsIndex(request) ? DetailPairItem{kDetailKeyF2, "大盘五分钟成交明细"} : DetailPairItem{kDetailKeyF2, "分价表"};
        break;
    case 102:
        item = {kDetailKeyF2, "大盘五分钟成交明细"};
        break;
    case 103:
        item = {kDetailKeyF1, "大盘一分钟成交明细"};
        break;
    default: break;
    }
    return item;
}

IMPLEMENT_DYNCREATE(CTableBaseWndDetail, CTableBaseWnd)

BEGIN_MESSAGE_MAP(CTableBaseWndDetail, CTableBaseWnd)
END_MESSAGE_MAP()

CTableBaseWndDetail::CTableBaseWndDetail() {}

int CTableBaseWndDetail::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CTableBaseWnd::OnCreate(lpcs) == -1)
        return -1;
    // One table at a time: no tab strip, no market buttons.
    m_bTabsShown = FALSE;
    // With m_bTabsShown off, StripHeight returns 0 and LayoutChildren hides both the strip and the
    // horizontal bar beside it.
    m_nMarketTabFlags = 0;
    return 0;
}

// Types sharing a class, 97 with 99 and 102 with 103, differ just in the request that CreateGrid
// hands over afterwards.
CZqGridTable* CTableBaseWndDetail::MakeGridForType(int nOpenType)
{
    switch (nOpenType) {
    case 97:
    case 99: return new CGridTrendDetail;
    case 98: return new CGridSpread;
    case 101: return new CGridTechDetail;
    case 102:
    case 103: return new CGridMajorIndexDetail;
    case 104: return new CGridHisBuySellOrder;
    default: return nullptr;
    }
}

int CTableBaseWndDetail::OpenRequest(ChartOpenRequest* pRequest, int nReloadTabs, int nExtra)
{
    if (pRequest != nullptr)
        NormaliseDetailRequest(pRequest, 0);
    // One table and no strip: there are no report tabs to load for another market.
    (void)nReloadTabs;
    return CTableBaseWnd::OpenRequest(pRequest, 0, nExtra);
}

CZqGridTable* CTableBaseWndDetail::CreateGrid(LPCSTR lpszName, ChartOpenRequest* pRequest, ReportTabItem* pItem, int,
                                              int, int)
{
    // The old grid goes before the request is checked, so a null request or an unknown type leaves
    // the window without a grid.
    DestroyGrid();
    if (pRequest == nullptr)
        return nullptr;
    auto* pGrid = dynamic_cast<CGridTableDetailBase*>(MakeGridForType(pRequest->openType));
    if (pGrid == nullptr)
        return nullptr;
    // The C++ object must outlive its window because m_pGrid owns it; that is also why a failed
    // Create needs the explicit delete.
    pGrid->SetAutoDelete(false);
    if (pGrid->Create(CRect(0, 0, 0, 0), this, 0, kDetailGridStyle) == 0 || pGrid->GetSafeHwnd() == NULL) {
        delete pGrid;
        return nullptr;
    }
    pGrid->SetReportRequest(pRequest);
    ReportTabSetting setting;
    DefaultSetting(setting);
    NameGridAndItem(pGrid, lpszName, *pRequest, pItem, setting);
    // A detail grid lays out its own columns and pages (its table set-up).
    pGrid->SetColumns(nullptr);
    // Stored once the grid is fully set up, so the failure paths above leave no half-made grid in
    // m_pGrid.
    m_pGrid = pGrid;
    if (PageTitleBarOwner* pOwner = TitleBarOwnerOf(this)) {
        if (PageTitleStrip* pBar = pOwner->GetTitleBar()) {
            pBar->SetTitle(lpszName != nullptr ? lpszName : "", &pRequest->key);
            if (CWnd* pBarWnd = pBar->GetStripWindow(); pBarWnd != nullptr && pBarWnd->GetSafeHwnd() != NULL)
                pBarWnd->Invalidate(TRUE);
        }
    }
    return pGrid;
}

void CTableBaseWndDetail::GetTabCaption(CString& text, const ChartOpenRequest* pRequest, int, int)
{
    text.Empty();
    if (pRequest == nullptr)
        return;
    // Works on a copy because the request is const; the caption then names the type that
    // OpenRequest would show.
    ChartOpenRequest normalised = *pRequest;
    NormaliseDetailRequest(&normalised, 0);
    text = DetailCaptionOf(normalised.openType);
}

UINT CTableBaseWndDetail::PickPairKey(const DetailPairItem& item)
{
    if (item.key == 0)
        return 0;
    CVelMenu menu;
    if (!menu.CreatePopupMenu())
        return 0;
    menu.AppendMenu(MF_STRING, item.key, item.text);
    POINT at{};
    ::GetCursorPos(&at);
    // TPM_RETURNCMD makes the call return the item's id, which is the key itself, or 0 when the
    // menu is dismissed; TPM_NONOTIFY keeps the choice from also arriving as a command message.
    return static_cast<UINT>(
        menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, this, nullptr));
}

LRESULT CTableBaseWndDetail::OnTabRightButtonUp(WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CTableBaseWnd::OnTabRightButtonUp(wParam, lParam);
    // Read after the base has handled the click, and checked against m_items since the strip may
    // have no selection (-1).
    const int selected = m_strip.GetCurSel();
    CWnd* pParent = GetParent();
    if (selected < 0 || selected >= static_cast<int>(m_items.size()) || pParent == nullptr)
        return result;
    const UINT key = PickPairKey(DetailPairOf(m_items[static_cast<size_t>(selected)]->request));
    if (key != 0)
        pParent->SendMessage(WM_KEYDOWN, key, 0);
    return result;
}

int CTableBaseWndDetail::ShowDetail(const ChartOpenRequest* pRequest, int, int, int, BOOL bOpen)
{
    if (pRequest == nullptr)
        return 0;
    if (bOpen) {
        // OpenRequest changes the request it is given, so the caller's const one is copied.
        ChartOpenRequest request = *pRequest;
        OpenRequest(&request, 0, 1);
    }
    // No detail grid positions itself: a shown grid is all there is to it.
    return GetGridTable() != nullptr ? 1 : 0;
}
