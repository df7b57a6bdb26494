/*
 * Carries out the menu commands of a page and sets the enabled, checked and text state of the
 * matching menu items. A command acts on the page's own panes and request, or is handed to the
 * active frame, the page's master page or the default chart frame. Commands handed on as
 * WM_COMMAND can come back into these functions for another page, which is why some of them check
 * whom they send to. The update functions read the same panes, figures and display flags that the
 * commands work with.
 */
#include "tickdesk/pageviews/PageMenuCommands.h"
#include "chartlib/objects/DrawTechKLine.h"
#include "chartlib/objects/FigurePorts.h"
#include "chartlib/objects/ZqMinuteFigure.h"
#include "chartlib/panes/CutRBottom.h"
#include "chartlib/panes/CutRMainManager.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/Expression.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/PageChartCommands.h"
#include "tickdesk/pageviews/PageDetailOpen.h"
#include "tickdesk/pageviews/VelCoolTab.h"
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/settings/SharedFormulaBuild.h"
#include "platform/classlib/FrameWnd.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/DataEditWindow.h"
#include "tickdesk/pageviews/FavouriteGroups.h"
#include "tickdesk/pageviews/PageChartRequests.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/UserStockMenu.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

constexpr int kTechnicalFormula = 1;

// The drag data carries an address: it goes only to the active frame of this process.
int SendToActiveFrame(WPARAM code, const void* data)
{
    CFrameWnd* pFrame = GetActivePageFrame();
    // The null test on the data also covers a formula lookup that found nothing, so callers pass
    // their result on unchecked.
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == NULL || data == nullptr)
        return 0;
    SendInProcess(pFrame->GetSafeHwnd(), GetRegisteredMessageId(kMsgCompileDragData), code,
                  reinterpret_cast<LPARAM>(data));
    return 1;
}

}  // namespace

int RunFavouriteGroupCommand(UINT nId)
{
    if (nId < kCmdFavouriteGroupFirst || nId > kCmdFavouriteGroupLast)
        return 0;
    const CString name = FavouriteNameAt(static_cast<int>(nId - kCmdFavouriteGroupFirst));
    if (name.IsEmpty())
        return 0;
    // The name is a local string: its address is valid only until this function returns, so the
    // receiver must use or copy the text during the call.
    return SendToActiveFrame(kDragFavouriteGroup, static_cast<LPCSTR>(name));
}

int RunMaGroupCommand(UINT nId)
{
    // The last id is excluded here, while the favourite group range includes its last id. The
    // first id means plain MA, and the third one gives MA2.
    if (nId < kCmdMaGroupFirst || nId >= kCmdMaGroupLast)
        return 0;
    CString name = "MA";
    if (nId > kCmdMaGroupFirst)
        name.Format("MA%u", nId - kCmdMaGroupFirst);
    return SendToActiveFrame(kDragMaFormula, FindExpressionByName(name, kTechnicalFormula));
}

int RunPaneMenuCommand(CViewCutPage* pPage, UINT nId)
{
    CCutBase* pPane = pPage != nullptr ? pPage->GetActivePane() : nullptr;
    if (pPane == nullptr)
        return 0;
    // An open data maintenance window is focused rather than made again.
    if (nId == static_cast<UINT>(kDataMaintainCommand) && IsDataEditWindowOpen())
        return OpenDataMaintainWindow(pPage, 0);
    // The result says that a pane was there to receive the command, not that the pane acted on it.
    pPane->OnCommand(nId, 0);
    return 1;
}

void UpdateTradeDetailCommand(CViewCutPage* pPage, CCmdUI* pCmdUI)
{
    if (pPage == nullptr || pCmdUI == nullptr)
        return;
    // The items are only ever disabled here, on open type 144; otherwise their state is left to
    // the caller.
    const ChartOpenRequest* pRequest = pPage->GetOpenRequest();
    if ((pCmdUI->m_nID == 28402 || pCmdUI->m_nID == 28407) && pRequest != nullptr && pRequest->openType == 144)
        pCmdUI->Enable(FALSE);
}

int RunUserStockKey(CViewCutPage* pPage, UINT nKey)
{
    if (pPage == nullptr || (nKey != VK_F9 && nKey != VK_F10 && nKey != VK_F11))
        return 0;
    const ChartOpenRequest* pRequest = pPage->GetOpenRequest();
    // A page without a request runs the command with an empty code. F9 goes to the menu command,
    // F10 and F11 to the menu item.
    const CString code = pRequest != nullptr ? pRequest->stock.GetCode() : CString();
    return nKey == VK_F9 ? ExecUserStockMenuCommand(code) : ExecUserStockMenuItem(code);
}

int OpenPageUserStockItems(LPCSTR lpszCode) { return ExecUserStockMenuItem(lpszCode); }

namespace {

constexpr int kTrendDetailOpenType = 97;
constexpr int kPriceVolumeOpenType = 98;
constexpr int kIndexKindBase = 28449;  // 28465 -> 16 ... 28483 -> 34
constexpr uint32_t kShowCostOnKLine = 0x200000;
constexpr uint32_t kCostOnRight = 0x400000;
constexpr uint32_t kBackwardAdjust = 0x80000;
constexpr int32_t kStyleOptionOwnChartFrame = 4;
constexpr int32_t kKLineFigureId = 0x20000;

void ShowPageMessage(CViewCutPage* pPage, LPCSTR text)
{
    // The registered chart frames show the message when there are any; otherwise a message box
    // owned by the page's window does.
    if (ChartCommandFrames* pFrames = GetChartCommandFrames()) {
        pFrames->ShowMessage(text);
        return;
    }
    ::MessageBoxA(pPage->GetSafeHwnd(), text, "提示", MB_OK | MB_ICONINFORMATION);
}

bool IsTechPane(CViewCutPage* pPage, const CCutBase* pPane)
{
    // A K-line pane is recognised by its place in the page, own or shared slot, not by its class.
    // IsTrendPane does the same for the trend slot.
    return pPane != nullptr && pPage->IsOneOf(pPage->OwnPane(kPaneKLine), pPage->SharedPane(kPaneKLine), pPane) != 0;
}

bool IsTrendPane(CViewCutPage* pPage, const CCutBase* pPane)
{
    return pPane != nullptr && pPage->IsOneOf(pPage->OwnPane(kPaneTrend), pPage->SharedPane(kPaneTrend), pPane) != 0;
}

int SwitchLowerFigure(CViewCutPage* pPage, UINT nId)
{
    // A right-hand page switches the pane of the page it stands beside.
    CViewCutPage* pSource = pPage->IsRightPane() ? pPage->GetMasterPage() : pPage;
    CCutBase* pPane = pSource != nullptr ? pSource->GetActivePane() : nullptr;
    if (!IsTrendPane(pSource != nullptr ? pSource : pPage, pPane))
        return 0;
    // The tick chart style refuses the switch before anything is changed, so pane and request stay
    // in step.
    if (pPane->TestStyle(kTrendTickChart) != 0) {
        ShowPageMessage(pPage, kTickChartNoSwitch);
        return 0;
    }
    static const int kKinds[] = {kLowerNone, kLowerVolumeRatio, kLowerBuySell, kLowerOpenInterest};
    // The table follows the order of the command ids, and the id is not checked here: the caller
    // must have tested the range, as RunTradeDetailCommand does.
    const int kind = kKinds[nId - kCmdLowerFigureFirst];
    pPane->SetLowerFigure(kind);
    ChartOpenRequest* pRequest = pPage->GetOpenRequest();
    // The figure kind fills the low byte of the sub-type and the upper 24 bits stay, so the
    // request describes the figure now shown. It is the request of the page that got the command,
    // even when the pane belongs to its master.
    pRequest->subType = (pRequest->subType & ~0xFFu) | static_cast<uint32_t>(kind);
    if (pPage->GetSafeHwnd() != NULL)
        pPage->Invalidate(FALSE);
    return 1;
}

}  // namespace

int RunTradeDetailCommand(CViewCutPage* pPage, UINT nId)
{
    if (pPage == nullptr)
        return 0;
    if (nId >= kCmdLowerFigureFirst && nId <= kCmdLowerFigureLast)
        return SwitchLowerFigure(pPage, nId);
    if (nId != 28402 && nId != 28407)
        return 0;
    // The detail page gets a copy, so the page's own request keeps its open type. The current
    // stock, when there is one, replaces the request's stock.
    ChartOpenRequest request = *pPage->GetOpenRequest();
    if (const StockEntry* pStock = pPage->GetCurrentStock())
        request.stock = pStock->key;
    request.openType = nId == 28402 ? kTrendDetailOpenType : kPriceVolumeOpenType;
    return pPage->OpenInDetailPage(request, kDetailPageType, TRUE);
}

int RunIndexChartCommand(CViewCutPage* pPage, UINT nId)
{
    if (pPage == nullptr)
        return 0;
    CPublicData* pData = GetPublicData();
    // The command leaves this page when the page is outside a split layout, is a report, or when
    // the style option asks for it.
    const bool handOver = !pPage->IsInSplitLayout() || CViewCutPage::IsPageOfClass(pPage, "CViewReport") ||
                          (pData != nullptr && pData->TestStyleFlags(kStyleOptionOwnChartFrame) != 0);
    if (handOver) {
        // The command goes on to the default chart frame once; that frame's page handles it
        // itself even when it is not active yet.
        static bool s_handing = false;
        // While a hand-over is under way the finder is not called at all, so the nested call falls
        // through to the page's own handling. This is what stops two frames from passing the
        // command back and forth.
        CFrameWnd* pChart = s_handing ? nullptr : FindPageFrameOfType(-1);
        if (pChart != nullptr && pChart->GetSafeHwnd() != NULL && pChart != GetActivePageFrame() &&
            pChart != pPage->GetChildFrame()) {
            // SendMessage returns only after the target has handled the command, so the flag
            // covers exactly that nested call and must be cleared right after it.
            s_handing = true;
            pChart->SendMessage(WM_COMMAND, nId, 0);
            s_handing = false;
            return 1;
        }
    }
    if (nId < 28465 || nId > 28483 || pPage->IsRightPane())
        return 0;
    // The id becomes the index kind, so 28470 gives 21. The request must be set before the chart
    // is opened from it, and the layout follows because the new chart can need other panes.
    pPage->SetRequestStock(static_cast<int>(nId) - kIndexKindBase);
    pPage->OpenChart(*pPage->GetOpenRequest(), 1, 1, 0, 0);
    pPage->RelayoutAll();
    if (pPage->GetSafeHwnd() != NULL)
        pPage->Invalidate(FALSE);
    return 1;
}

int RunCommonIndicatorCommand(CViewCutPage* pPage, UINT nId)
{
    PageFrameHost* pHost = dynamic_cast<PageFrameHost*>(GetActivePageFrame());
    // The settings command needs only the frame and works without a page; the indicator commands
    // need a page with an active pane and give 0 without one.
    if (nId != kCmdCommonIndicatorSettings) {
        // The indicator goes to the chart that shows the active frame's stock. Handed over
        // once: the chart frame's page is the target, not a frame to ask again.
        if (pHost != nullptr)
            if (CViewCutPage* pChart = pHost->HandStockToDefaultChartPage())
                pPage = pChart;
        return RunPaneMenuCommand(pPage, nId);
    }
    if (pHost == nullptr)
        return 0;
    pHost->ShowSettingsSheetAt(kIndicatorSettingsPage);
    return 1;
}

int RunBottomPageCommand(CViewCutPage* pPage, UINT nId)
{
    if (pPage == nullptr)
        return 0;
    CViewCutPage* pMaster = pPage->GetMasterPage();
    // A page that is its own master does not count, otherwise it would send the command to itself
    // without end. A master without a window cannot receive it either.
    const bool otherMaster = pMaster != nullptr && pMaster != pPage && pMaster->GetSafeHwnd() != NULL;
    if (nId != kCmdCostDistribution) {
        if (otherMaster) {
            pMaster->SendMessage(WM_COMMAND, nId, 0);
            return 1;
        }
        auto* pGroup = dynamic_cast<CCutRMainManager*>(pPage->GetRightGroup());
        if (pGroup == nullptr)
            return 0;
        pGroup->SwitchBottomPage(static_cast<int>(nId));
        if (pPage->GetSafeHwnd() != NULL)
            pPage->Invalidate(TRUE);
        return 1;
    }
    CPublicData* pData = GetPublicData();
    if (pData == nullptr)
        return 0;
    // A reference into the shared settings: changes made to the flags while the master handles the
    // message below are kept when the bit is added afterwards.
    uint32_t& flags = pData->m_displayFlags[0];
    if ((flags & kShowCostOnKLine) == 0 && otherMaster) {
        pMaster->SendMessage(WM_COMMAND, nId, 0);
        if (CCutTechAnalysis* pTech = PageTechAnalysisPane(pPage))
            pTech->ShowCostDistribution(nullptr, -1);
    }
    // The setting is changed for the whole program, not just for this page, and choosing the
    // command again does not switch it off.
    flags |= kCostOnRight;
    if (pPage->GetSafeHwnd() != NULL)
        pPage->Invalidate(FALSE);
    return 1;
}

CCutTechAnalysis* PageTechAnalysisPane(CViewCutPage* pPage)
{
    if (pPage == nullptr)
        return nullptr;
    // An active K-line pane wins over the page's own one, and that over the shared one, so
    // commands act on the pane in use first.
    if (IsTechPane(pPage, pPage->GetActivePane()))
        return dynamic_cast<CCutTechAnalysis*>(pPage->GetActivePane());
    auto* pOwn = dynamic_cast<CCutTechAnalysis*>(pPage->OwnPane(kPaneKLine));
    return pOwn != nullptr ? pOwn : dynamic_cast<CCutTechAnalysis*>(pPage->SharedPane(kPaneKLine));
}

CString ShownMaFormula(CViewCutPage* pPage)
{
    CCutTechAnalysis* pTech = PageTechAnalysisPane(pPage);
    if (pTech == nullptr)
        return CString();
    // Walks the formula names in menu order, ma, ma1, ma2 and so on, and returns the first one the
    // pane shows. With several shown, the lowest number wins; an empty string means none.
    for (int i = 0; i < static_cast<int>(kCmdMaGroupLast - kCmdMaGroupFirst); ++i) {
        CString name = "ma";
        if (i > 0)
            name.Format("ma%d", i);
        const CExpression* pFormula = FindExpressionByName(name, kTechnicalFormula);
        if (pFormula != nullptr && pTech->IsFormulaShown(pFormula->GetName()) != 0)
            return name;
    }
    return CString();
}

int GetMainLineKindCommand(CViewCutPage* pPage)
{
    auto* pTech = pPage != nullptr ? dynamic_cast<CCutTechAnalysis*>(pPage->GetActivePane()) : nullptr;
    auto* pFigure = pTech != nullptr ? dynamic_cast<CDrawTechKLine*>(pTech->FindFigure(kKLineFigureId)) : nullptr;
    // Gives 0 when the active pane is no K-line pane, has no main figure, or the figure has no
    // series port.
    return pFigure != nullptr && pFigure->GetSeriesPort() != nullptr ? pFigure->GetSeriesPort()->GetLineKindCommand() : 0;
}

void UpdateChartObjectCommand(CViewCutPage* pPage, CCmdUI* pCmdUI)
{
    if (pPage == nullptr || pCmdUI == nullptr || pPage->GetActivePane() == nullptr)
        return;
    CCutBase* pPane = pPage->GetActivePane();
    const UINT id = pCmdUI->m_nID;
    // These ids are settled here only on a K-line pane, and the early returns keep them from the
    // switch below. On other panes they reach the switch, which has no case for them, so their
    // state is left alone.
    if (IsTechPane(pPage, pPane) && ((id >= 28724 && id <= 28730) || id == 28736 || id == 30136)) {
        if (id == 30136) {
            CPublicData* pData = GetPublicData();
            pCmdUI->SetCheck(pData != nullptr && (pData->m_displayFlags[0] & kBackwardAdjust) != 0 ? 1 : 0);
            return;
        }
        auto* pTech = dynamic_cast<CCutTechAnalysis*>(pPane);
        auto* pFigure = pTech != nullptr ? dynamic_cast<CDrawTechKLine*>(pTech->FindFigure(kKLineFigureId)) : nullptr;
        bool marked = false;
        // The inverted display is a style bit of the figure and can be checked together with one
        // of the line kinds, which exclude each other because the port reports a single kind.
        if (pFigure != nullptr && id == 28736)
            marked = (pFigure->figureStyle & kFigureInverted) != 0;
        else if (pFigure != nullptr && pFigure->GetSeriesPort() != nullptr)
            marked = pFigure->GetSeriesPort()->GetLineKindCommand() == static_cast<int>(id);
        pCmdUI->SetCheck(marked ? 1 : 0);
        return;
    }
    const int kind = pPage->GetPaneKind();
    const bool chartKind = kind >= 3 && kind <= 7;
    auto* pTech = dynamic_cast<CCutTechAnalysis*>(pPane);
    // A pane that is not a K-line pane counts as merge mode 0.
    const int barMerge = pTech != nullptr ? pTech->barMergeMode : 0;
    switch (id) {
    case 28716:
        pCmdUI->Enable(chartKind);
        break;
    case 28731:
        // Available only while the bars are merged by direction; the two merge mode items
        // themselves are checked but never disabled here.
        pCmdUI->Enable(chartKind && barMerge == kBarMergeByDirection);
        break;
    case kBarMergeNormal:
    case kBarMergeByDirection:
        pCmdUI->SetCheck(chartKind && barMerge == static_cast<int>(id) ? 1 : 0);
        break;
    case 28750:
        // The chart kind is tested first, so the pane is not asked for a page of another kind.
        pCmdUI->Enable(chartKind && pPane->OnPaneCommand(12, -100, 0) != 0);
        break;
    case 28751: {
        // The sign of the pane's answer chooses the text: above 0 offers hiding the indicator,
        // below 0 offers showing it. With 0 the item is disabled and keeps its text.
        const int visible = chartKind ? pPane->OnPaneCommand(1, -100, 0) : 0;
        pCmdUI->Enable(chartKind && visible != 0);
        if (chartKind && visible != 0)
            pCmdUI->SetText(visible > 0 ? "隐藏指标" : "显示指标");
        break;
    }
    default:
        break;
    }
}

void UpdateBottomPageCommand(CViewCutPage* pPage, CCmdUI* pCmdUI)
{
    if (pPage == nullptr || pCmdUI == nullptr || (pPage->m_nTableStyle & 0x2) != 0)
        return;
    CViewCutPage* pSource = pPage;
    auto* pGroup = dynamic_cast<CCutRMainManager*>(pPage->GetRightGroup());
    if (pGroup == nullptr && pPage->GetMasterPage() != nullptr) {
        // Group and tab strip must come from the same page, so the source moves to the master
        // together with the group; otherwise the item would be enabled by one page's tabs and
        // checked by another's.
        pSource = pPage->GetMasterPage();
        pGroup = dynamic_cast<CCutRMainManager*>(pSource->GetRightGroup());
    }
    CCutRBottom* pBottom = pGroup != nullptr ? pGroup->GetRBottom() : nullptr;
    if (pBottom == nullptr)
        return;
    CVelCoolTab* pStrip = pSource->GetCoolTab();
    const UINT id = pCmdUI->m_nID;
    // Each tab is looked up by the command id stored as its item data. A page without that tab, or
    // without a strip, disables the item.
    pCmdUI->Enable(pStrip != nullptr && pStrip->FindItemByData(reinterpret_cast<void*>(static_cast<UINT_PTR>(id))) >= 0);
    pCmdUI->SetCheck(pBottom->page == static_cast<int>(id) ? 1 : 0);
}

void UpdateAlwaysEnabled(CCmdUI* pCmdUI)
{
    if (pCmdUI != nullptr)
        pCmdUI->Enable(TRUE);
}

void UpdateCostCommand(CViewCutPage* pPage, CCmdUI* pCmdUI)
{
    if (pCmdUI == nullptr)
        return;
    CCutBase* pPane = pPage != nullptr ? pPage->GetActivePane() : nullptr;
    const bool own = pPane != nullptr && (IsTechPane(pPage, pPane) || IsTrendPane(pPage, pPane) ||
                                          pPane == pPage->GetRightGroup());
    // The ownership test also guards the call: without a page or pane it is false, the pane is not
    // asked, and the item is disabled.
    pCmdUI->Enable(own && pPane->OnPaneCommand(6, 0, 0) != 0);
}
