/*
 * Runs the chart page around a map of tab strips keyed by open type. After a chart opens,
 * AfterOpenChart leads to ShowIndicatorTabs, which makes the strip on first need, refills it when
 * the strip or market class has changed, hides the others and hands it to ShowTabStrip. The view
 * owns the strips until DeleteStrips, which runs from both OnDestroy and the destructor. Double
 * clicks and stock commands are turned into key input for the page.
 */
#include "tickdesk/pageviews/ViewQuote.h"
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/ZqBase.h"
#include "platform/classlib/Document.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/PreviewView.h"
#include "shared/market/StockEntry.h"
#include "shared/skin/VelMenu.h"
#include "tickdesk/pageviews/DataEditWindow.h"
#include "tickdesk/pageviews/GraphAnalysisOpen.h"
#include "tickdesk/pageviews/IndicatorTabStrip.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/QuoteBarNotice.h"
#include "tickdesk/pageviews/VelCoolTab.h"

namespace {
constexpr int kStockCommand = 4096;
constexpr int32_t kNoticeWord = 4097;
constexpr uint32_t kIndicatorButtons = kStripIndicatorButton | kStripTemplateButton;  // 指标, 模板
constexpr uint32_t kStarFieldMarketTabs = 0x100061;
constexpr UINT kStarFieldMenu = 31912;

// These two types take the day tabs and get a companion strip; the other types get neither.
bool IsTechnicalType(int t) { return t == 36 || t == 105; }

// The market class of the active page's stock (0 without an active page or a stock).
int ActiveMarketClass()
{
    PageFrameHost* pHost = dynamic_cast<PageFrameHost*>(GetActivePageFrame());
    CViewCutPage* pPage = pHost != nullptr ? pHost->GetActiveFramePage() : nullptr;
    const StockEntry* pStock = pPage != nullptr ? pPage->GetCurrentStock(0) : nullptr;
    // Only the top four bits count, so 0x1101 gives 0x1000 and categories of one market compare
    // equal.
    return pStock != nullptr ? static_cast<int>(pStock->key.type & 0xF000) : 0;
}

void HideStrip(CVelCoolTab* pStrip)
{
    // A null strip is accepted, so callers can pass a companion that may not exist. Disabling is
    // done even for a strip that is already hidden.
    if (pStrip == nullptr || pStrip->m_hWnd == NULL)
        return;
    if (pStrip->IsWindowVisible())
        pStrip->ShowWindow(SW_HIDE);
    pStrip->EnableWindow(FALSE);
}

void FillFromMenu(CVelCoolTab* pStrip, UINT nMenu)
{
    CVelMenu menu;
    if (!menu.LoadMenu(nMenu))
        return;
    // The items normally sit in the first popup of the menu resource; a menu without one is used
    // directly.
    HMENU hItems = ::GetSubMenu(menu.m_hMenu, 0);
    FillTabFromMenu(hItems != NULL ? hItems : menu.m_hMenu, pStrip, FALSE);
}
}  // namespace

IMPLEMENT_DYNCREATE(CViewQuote, CViewCutPage)

namespace {
constexpr UINT kFilePrintPreview = 0xE109;
}

BEGIN_MESSAGE_MAP(CViewQuote, CViewCutPage)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
    ON_COMMAND(kFilePrintPreview, OnFilePrintPreview)
END_MESSAGE_MAP()

CViewQuote::CViewQuote() {}

// After OnDestroy the map is already empty and this does nothing; it matters for a view deleted
// without that message.
CViewQuote::~CViewQuote() { DeleteStrips(); }

void CViewQuote::OnDestroy()
{
    DeleteStrips();
    CViewCutPage::OnDestroy();
}

void CViewQuote::DeleteStrips()
{
    // Each strip deletes its companion with itself.
    std::map<uint16_t, CVelCoolTab*> strips;
    // The member map is emptied before the first delete, so a lookup made while a strip is going
    // down finds nothing instead of a dying pointer.
    strips.swap(m_strips);
    // Cleared so that a later strip at the same address is not taken for the one filled last.
    m_pLastStrip = nullptr;
    for (auto& entry : strips)
        delete entry.second;
}

bool CViewQuote::HasOwnStrip(int nOpenType)
{
    return nOpenType == 36 || nOpenType == 96 || nOpenType == 105 || (nOpenType >= 113 && nOpenType <= 116);
}

CVelCoolTab* CViewQuote::GetStripOfType(int nOpenType) const
{
    // The key is cut to 16 bits here just as ShowIndicatorTabs does when it stores the strip.
    const auto it = m_strips.find(static_cast<uint16_t>(nOpenType));
    return it != m_strips.end() ? it->second : nullptr;
}

CVelCoolTab* CViewQuote::GetCoolTab()
{
    // This getter has a side effect: finding a strip hides all the others. Without one, nothing is
    // hidden.
    CVelCoolTab* pStrip = GetStripOfType(GetOpenRequest()->openType);
    if (pStrip != nullptr)
        HideStrips(pStrip);
    return pStrip;
}

CVelCoolTab* CViewQuote::ShowTabStrip(int nFlags, CVelCoolTab* pStrip)
{
    if (pStrip == nullptr)
        pStrip = GetCoolTab();
    if (pStrip == nullptr)
        return nullptr;  // a kind without a strip makes none
    // View mode 2 shows the chart alone.
    return CViewCutPage::ShowTabStrip(GetViewMode() == 2 ? 0 : nFlags, pStrip);
}

void CViewQuote::HideStrips(const CVelCoolTab* pExcept)
{
    for (auto& entry : m_strips) {
        // The companion of the excepted strip is left as it is too, since the loop skips the whole
        // entry.
        if (entry.second == pExcept)
            continue;
        HideStrip(entry.second);
        HideStrip(entry.second->GetLinkedStrip());
    }
}

void CViewQuote::FillStrip(int nOpenType, CVelCoolTab* pStrip)
{
    // Type 114 gets market tabs followed by the menu items, 116 the menu items alone. Types 96,
    // 113 and 115 fall through to the minute tabs.
    if (IsTechnicalType(nOpenType)) {
        FillDayTab(pStrip, FALSE);
    } else if (nOpenType == 114) {
        pStrip->AddMarketTabs(kStarFieldMarketTabs, nullptr);
        FillFromMenu(pStrip, kStarFieldMenu);
    } else if (nOpenType == 116) {
        FillFromMenu(pStrip, kStarFieldMenu);
    } else {
        FillMinuteTab(pStrip, FALSE);
    }
}

void CViewQuote::ShowIndicatorTabs()
{
    const int openType = GetOpenRequest()->openType;
    // A type without a strip still needs a new tab layout, as the previous chart's strip has just
    // gone; view mode 2 skips that step.
    if (GetViewMode() == 2 || !HasOwnStrip(openType)) {
        HideStrips(nullptr);
        if (GetViewMode() != 2)
            RecalcTabLayout();
        return;
    }
    const uint16_t key = static_cast<uint16_t>(openType);
    CVelCoolTab* pStrip = GetStripOfType(openType);
    if (pStrip == nullptr) {
        // A strip is created as a child of this view, so nothing can be made before the view has
        // its window.
        if (m_hWnd == NULL)
            return;
        pStrip = CVelCoolTab::CreateVelCoolTab(this, kPageTabStripStyle);
        if (pStrip == nullptr)
            return;
        // Stored before the companion is made, so the strip is owned and later deleted even if the
        // companion cannot be created.
        m_strips[key] = pStrip;
        if (IsTechnicalType(openType)) {
            pStrip->AddMarketTabs(kIndicatorButtons, nullptr);
            if (CVelCoolTab* pCompanion = CVelCoolTab::CreateVelCoolTab(this, kPageTabStripStyle)) {
                HideStrip(pCompanion);
                pStrip->SetLinkedStrip(pCompanion);
            }
        }
    }
    const int marketClass = ActiveMarketClass();
    // Going from a stock of class 0x1000 to another of that class on the same strip keeps the
    // items and only clears the selection. A stock of class 0x2000, another strip or an empty one
    // forces a refill.
    if (pStrip->GetItemCount() > 0 && pStrip == m_pLastStrip && marketClass == m_nLastMarketClass) {
        pStrip->SetCurSel(-1);
    } else {
        pStrip->DeleteAllItems();
        FillStrip(openType, pStrip);
    }
    m_pLastStrip = pStrip;
    m_nLastMarketClass = marketClass;
    HideStrips(pStrip);
    // A strip that stayed empty after filling is passed with flags 0 instead of being shown.
    ShowTabStrip(pStrip->GetItemCount() > 0 ? kTabStripShown : 0, pStrip);
}

void CViewQuote::AfterOpenChart(int nOpened)
{
    CViewCutPage::AfterOpenChart(nOpened);
    ShowIndicatorTabs();
}

int CViewQuote::OnCurrentStock(StockEntry* pStock)
{
    PageFrameHost* pHost = dynamic_cast<PageFrameHost*>(GetChildFrame());
    CWnd* pBar = pHost != nullptr ? pHost->GetFrameBar(kQuoteBarId) : nullptr;
    auto* pNotice = dynamic_cast<QuoteBarNotice*>(pBar);
    if (pNotice == nullptr || pBar->m_hWnd == NULL || !pBar->IsWindowVisible())
        return 0;
    const StockEntry* pShown = GetCurrentStock(0);
    // The stock of pane 0 takes precedence; the one passed in serves only when that pane has none.
    pNotice->ShowPageStock(pShown != nullptr ? pShown : pStock, *GetOpenRequest());
    return 0;
}

void CViewQuote::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // The order of the tests decides who gets the click: table, pan mode, active pane, then the
    // page itself. Each stage that handles it returns.
    if (IsTableMode()) {
        CViewCutPage::OnLButtonDblClk(nFlags, point);
        return;
    }
    if (TestActiveStyle(kZqStylePanMode) != 0) {
        SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        return;
    }
    if (CCutBase* pPane = GetActivePane()) {
        const CPoint pane = ToPanePoint(point);
        // A nonzero answer means the pane has used the click, so the chart must not switch as
        // well.
        if (pPane->OnLButtonDblClk(nFlags, pane.x, pane.y, 0) != 0)
            return;
    }
    const int openType = GetOpenRequest()->openType;
    // These types end here, so neither the F5 switch nor the base handler sees the click.
    if (openType == 80 || (openType >= 114 && openType <= 116))
        return;
    // While the user corrects bars in the data-edit window, a double click picks a bar there.
    if (TestPageFlags(kZqFlagSpecialPage) == 0 && !IsDataEditWindowOpen() && !IsRightPane() && GetViewMode() != 2) {
        SendMessage(WM_KEYDOWN, VK_F5, 0);
        return;
    }
    CZqBaseView::OnLButtonDblClk(nFlags, point);
}

int CViewQuote::OpenGraphAnalysis(const ChartOpenRequest* pRequest)
{
    // Works on a copy, so everything but the stock is carried over from the current request. With
    // a null argument the current stock is opened again.
    ChartOpenRequest request = *GetOpenRequest();
    if (pRequest != nullptr)
        request.stock = pRequest->stock;
    OpenChart(request, 1, 1, 0, 0);
    RelayoutAll();
    return 0;
}

int CViewQuote::HandleStockCommand(int nCode, const StockEntry* pStock)
{
    return StockCommandOf(this, nCode, pStock);
}

int CViewQuote::StockCommandOf(CViewCutPage* pPage, int nCode, const StockEntry* pStock)
{
    if (pPage == nullptr || nCode != kStockCommand || pStock == nullptr || pStock->key.type == kNoticeWord)
        return 0;
    const StockEntry* pShown = pPage->GetCurrentStock(0);
    // With 0x1101 shown, a stock of 0x1102 shares group 0x1000 and goes on to Enter, while 0x2101
    // returns 4096 to the caller. A page showing no stock accepts any group.
    if (pShown != nullptr && (pShown->key.type & 0xF000) != (pStock->key.type & 0xF000))
        return kStockCommand;
    return pPage->KeyDownDefault(VK_RETURN, kStockCommand, 0);
}

LRESULT CViewQuote::ForwardToGrid(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Here the message goes to the view's own window; without a window the answer is 0.
    return m_hWnd != NULL ? SendMessage(message, wParam, lParam) : 0;
}
