#include "tickdesk/shell/Lvl2Right.h"
#include "chartlib/panes/CutRMainManager.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/FrameWnd.h"
#include <new>
#include "shared/market/MarketType.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/globals/RightBarSizes.h"
#include "tickdesk/pageviews/ViewRight.h"
#include "tickdesk/shell/RightColumnRequests.h"

IMPLEMENT_DYNAMIC(CLvl2Right, CDlgToolBarBase)

BEGIN_MESSAGE_MAP(CLvl2Right, CDlgToolBarBase)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr uint32_t kRightPanelShown = 0x80;
constexpr uint32_t kRightPanelKept = 0x20000000;
constexpr int16_t kBackgroundColour = 4;  // "背景"
constexpr int16_t kBorderColour = 21;     // "图形边框线"
constexpr int kFirstPanelRequest = 40029;
constexpr int kLastPanelRequest = 40035;

uint32_t DisplayFlags()
{
    const uint32_t* flags = GetDefaultDisplayFlags();
    return flags != nullptr ? *flags : 0;
}

void SetDisplayFlag(uint32_t flag, bool set)
{
    uint32_t* flags = GetDefaultDisplayFlags();
    if (flags == nullptr)
        return;
    if (set)
        *flags |= flag;
    else
        *flags &= ~flag;
}

CCutRMainManager* FindManager(CViewRight* view) { return view != nullptr ? view->FindRightManager() : nullptr; }

CSize ScreenSize() { return CSize(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)); }

}  // namespace

CLvl2Right::CLvl2Right() : m_sizes(GetRightBarSizes())
{
    GetRightBarSizes().LoadOnce(GetRightBarSizesFile());
    m_nWidth = m_nSavedWidth = kLvl2RightWidth;
    m_nHeight = m_nSavedHeight = kLvl2RightHeight;
}

// The sizes are the program's one store, shared with the right information bar: the main
// frame's close writes it once, before the bars go, so neither bar overwrites the other's.
CLvl2Right::~CLvl2Right() { DestroyContent(); }

int CLvl2Right::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CDialogBarBase::OnCreate(lpcs) == -1)
        return -1;
    auto* view = new CViewRight;
    view->SetCreateManager(false);  // the bar makes the pane group of its own kind
    if (!view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kLvl2RightViewId, nullptr))
        return -1;  // a view whose window failed has deleted itself
    m_pView = view;
    // No page frame holds the view: its panels fill through the program's data object.
    if (view->GetDataObject() == nullptr)
        view->SetDataObject(GetMainDataObject(nullptr));
    view->OnInitialUpdate();
    // The view's own pane group of the bar's kind, its current pane: the view hands it the
    // answers and paints it.
    view->InitRightManager(kLvl2RightViewKind);
    // A bar of the main frame: the page frames' answers reach it through their list.
    JoinRightColumnAnswers(view);
    return 0;
}

void CLvl2Right::ReleaseView()
{
    if (m_pView == nullptr)
        return;
    CViewRight* view = m_pView;
    m_pView = nullptr;
    LeaveRightColumnAnswers(view);
    view->ReleasePaneHost();
    if (view->m_hWnd != NULL)
        view->DestroyWindow();  // the view deletes itself with its window
    else
        delete view;
}

void CLvl2Right::DestroyContent() { ReleaseView(); }

uint16_t CLvl2Right::GetShownGroup() const
{
    CCutRMainManager* manager = FindManager(m_pView);
    const StockEntry* stock = manager != nullptr ? manager->GetStockRecord() : nullptr;
    return stock != nullptr ? static_cast<uint16_t>(stock->key.type & 0xF000) : 0;
}

void CLvl2Right::SyncExtent(bool fromBar)
{
    if (fromBar) {
        m_sizes.current = CSize(m_nWidth, m_nHeight);
        m_sizes.previous = CSize(m_nSavedWidth, m_nSavedHeight);
    } else {
        m_nWidth = m_sizes.current.cx;
        m_nHeight = m_sizes.current.cy;
        m_nSavedWidth = m_sizes.previous.cx;
        m_nSavedHeight = m_sizes.previous.cy;
    }
}

int CLvl2Right::StoreSize(uint16_t group, CSize size)
{
    try {
        return m_sizes.StoreSize(group, group == 0 ? GetShownGroup() : 0, size);
    } catch (const std::bad_alloc&) {
        WriteErrorLog("Tickdesk", "Lvl2Right", 173, "出错了");
        return 0;
    }
}

CSize CLvl2Right::GetSizeForGroup(uint16_t group)
{
    SyncExtent(true);
    return m_sizes.GetSizeForGroup(group, group == 0 ? GetShownGroup() : 0);
}

void CLvl2Right::OnSecurityChanged(MarketType word)
{
    SyncExtent(true);
    const uint16_t shown = (word & 0xF000) == 0 ? GetShownGroup() : 0;
    if (!m_sizes.OnMarketChange(static_cast<uint16_t>(word), shown, ScreenSize()))
        return;
    SyncExtent(false);
    LayoutContent();  // the view (pane 0xE900) takes the new extent
    if (auto* frame = dynamic_cast<CFrameWnd*>(GetParent()))
        frame->RecalcLayout(TRUE);
}

void CLvl2Right::LayoutContent()
{
    if (m_hWnd == NULL)
        return;
    if (m_pView != nullptr && m_pView->m_hWnd != NULL) {
        CRect rc;
        GetClientRect(&rc);
        const CRect inside = GetEdgeRect(rc, 0, kEdgeContent);
        m_pView->MoveWindow(&inside);
        CRect area;
        m_pView->GetClientRect(&area);
        if (CCutRMainManager* manager = FindManager(m_pView))
            manager->SetBounds(&area, m_pView);
    }
    if (IsLvl2RightCollapsed(GetStyleWord(), CSize(m_nWidth, m_nHeight)))
        SetDisplayFlag(kRightPanelShown, false);
    SyncExtent(true);
    StoreSize(0, CSize(m_nWidth, m_nHeight));
}

CRect CLvl2Right::GetEdgeRect(const CRect& rc, int nThickness, int nMode, HCURSOR* pCursor) const
{
    CRect r = rc;
    switch (nMode) {
    case kEdgeCorner:
        r.left = r.right - nThickness;
        r.top = r.bottom - nThickness;
        return r;
    case kEdgeContent:
        switch (GetDockSide()) {
        case kBarSideLeft: r.right -= 1; break;
        case kBarSideTop: r.bottom -= 1; break;
        case kBarSideRight: r.left += 1; break;
        case kBarSideBottom: r.top += 1; break;
        default: break;
        }
        if (r.right < r.left)
            r.right = r.left;
        if (r.bottom < r.top)
            r.bottom = r.top;
        return r;
    default:
        return CDlgToolBarBase::GetEdgeRect(rc, nThickness, nMode, pCursor);
    }
}

void CLvl2Right::ShowForPage(int nShow, int nPageType, const StockKey* pStock)
{
    if (nShow == 2) {
        CTabRight* tab = m_pView != nullptr ? m_pView->GetRightTab() : nullptr;
        const MarketType word = pStock != nullptr ? pStock->type : static_cast<MarketType>(0x1000);
        if (tab != nullptr)
            tab->SetStock(pStock != nullptr && IsIndexMarketType(word) ? TRUE : FALSE, nPageType, word);
        return;
    }
    CDlgToolBarBase::ShowForPage(nShow, nPageType, pStock);
    const bool kept = (DisplayFlags() & kRightPanelKept) != 0;
    switch (nPageType) {
    case 3:
    case 4:
    case 15:
        SetDisplayFlag(kRightPanelShown, nShow != 0 || kept);
        break;
    case 8:
        SetDisplayFlag(kRightPanelShown, kept);
        break;
    default:
        if (m_pView == nullptr)
            break;
        for (int id = kFirstPanelRequest; id <= kLastPanelRequest; ++id) {
            if (m_pView->ChartCommand(id, 0) == 0)
                break;
        }
        break;
    }
}

BOOL CLvl2Right::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    const COLORREF back = FindColorOr(kBackgroundColour, 0);
    if (GetStyleWord() & 0x2) {
        pDC->FillSolidRect(&rc, back);
    } else {
        CSize letter(0, 0);
        FontItem* item = GetPublicData() != nullptr ? GetPublicData()->GetFontMemberAt(kFontRowPlainNormal) : nullptr;
        CFont* old = item != nullptr && item->font != nullptr ? pDC->SelectObject(item->font) : nullptr;
        letter = pDC->GetTextExtent("A", 1);
        if (old != nullptr)
            pDC->SelectObject(old);
        pDC->FillSolidRect(CRect(rc.right - 1, rc.bottom - (letter.cy + 8), rc.right, rc.bottom), back);
    }
    const COLORREF border = FindColorOr(kBorderColour, RGB(128, 0, 0));
    switch (GetDockSide()) {
    case kBarSideTop: pDC->FillSolidRect(CRect(rc.left, rc.bottom - 1, rc.right, rc.bottom), border); break;
    case kBarSideLeft: pDC->FillSolidRect(CRect(rc.right - 1, rc.top, rc.right, rc.bottom), border); break;
    case kBarSideRight: pDC->FillSolidRect(CRect(rc.left, rc.top, rc.left + 1, rc.bottom), border); break;
    case kBarSideBottom: pDC->FillSolidRect(CRect(rc.left, rc.top, rc.right, rc.top + 1), border); break;
    default: break;
    }
    return TRUE;
}
