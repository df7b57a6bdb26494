// The page's side of its indicator tab strip: showing it, filling it from the settings files,
// and what a click or a right click on one of its items does.
#include <vector>
#include "chartlib/objects/ChartOpenRequest.h"
#include "platform/classlib/FrameWnd.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/skin/VelMenu.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/IndicatorTabStrip.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/TabItem.h"
#include "tickdesk/pageviews/VelCoolTab.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

constexpr uint32_t kStripAtTop = 0x20000;

int OpenTypeOf(CViewCutPage* pPage)
{
    const ChartOpenRequest* pRequest = pPage->GetOpenRequest();
    return pRequest != nullptr ? pRequest->openType : 0;
}

bool IsTechnicalType(int openType) { return openType == 36 || openType == 105; }
bool IsMinuteType(int openType) { return openType == 96 || openType == 113 || openType == 115; }

}  // namespace

int CViewCutPage::AddTabItem(LPCSTR lpszText, void* pData, int nKind, BOOL bSelectLast, uint32_t nStyle,
                             CVelCoolTab* pStrip)
{
    return AddIndicatorTab(pStrip != nullptr ? pStrip : GetCoolTab(), lpszText, pData, nKind, bSelectLast, nStyle);
}

CVelCoolTab* CViewCutPage::ShowTabStrip(int nFlags, CVelCoolTab* pStrip)
{
    return ShowViewTabStrip(this, nFlags, pStrip);
}

void CViewCutPage::FillDayTab(CVelCoolTab* pStrip, BOOL bClear)
{
    ::FillDayTab(pStrip != nullptr ? pStrip : GetCoolTab(), bClear, GetAdvanceFilePath());
}

void CViewCutPage::FillMinuteTab(CVelCoolTab* pStrip, BOOL bClear)
{
    ::FillMinuteTab(pStrip != nullptr ? pStrip : GetCoolTab(), bClear, TechListFilePath());
}

int CViewCutPage::FillTemplateTab(LPCSTR lpszSection, CVelCoolTab* pStrip, BOOL bClear)
{
    return ::FillTemplateTab(lpszSection, GetAdvanceFilePath(), pStrip != nullptr ? pStrip : GetCoolTab(), bClear);
}

LRESULT CViewCutPage::OnTabChangeEntry(WPARAM wParam, LPARAM lParam)
{
    if (!IsViewStripNotice(this, GetRegisteredMessageId(kMsgTabChangeActive), wParam, lParam))
        return 0;
    return OnTabItemClick(wParam, reinterpret_cast<const TabNotify*>(lParam));
}

LRESULT CViewCutPage::OnTabRightButtonUpEntry(WPARAM wParam, LPARAM lParam)
{
    if (!IsViewStripNotice(this, GetRegisteredMessageId(kMsgTabRightButtonUp), wParam, lParam))
        return 0;
    return OnTabItemRightClick(wParam, reinterpret_cast<const TabNotify*>(lParam));
}

int CViewCutPage::OnTabItemClick(WPARAM nIndex, const TabNotify* pNotify)
{
    CVelCoolTab* pStrip = GetCoolTab();
    if (pStrip == nullptr || pNotify == nullptr)
        return 0;
    const int code = pNotify->code;
    const int openType = OpenTypeOf(this);
    if (code == -6 || code == -5 || code == -2)
        return 0;
    if (code == -3) {
        // A button: 指标 and 模板 refill the strip for the chart shown.
        const auto* pButton = reinterpret_cast<const TabItem*>(nIndex);
        if (pButton == nullptr || (!IsTechnicalType(openType) && !IsMinuteType(openType)))
            return 0;
        if (pButton->key == kStripIndicatorButton)
            IsTechnicalType(openType) ? FillDayTab(nullptr, TRUE) : FillMinuteTab(nullptr, TRUE);
        else if (pButton->key == kStripTemplateButton)
            FillTemplateTab(TemplateSectionOf(openType), nullptr, TRUE);
        return 0;
    }
    const int index = static_cast<int>(static_cast<INT_PTR>(nIndex));
    if (index == -1)
        return 0;
    CVelCoolTab* pSource = pStrip;
    if (code == -1 && pNotify->pStrip == pStrip->GetLinkedStrip())
        pSource = pStrip->GetLinkedStrip();
    TabItem* pItem = pSource->GetItemPtr(index);
    if (pItem == nullptr)
        return 0;
    CFrameWnd* pFrame = GetActivePageFrame();
    if (pFrame == nullptr)
        return 0;
    if (auto* pHost = dynamic_cast<PageFrameHost*>(pFrame))
        pHost->ActivateFramePage(this);
    const UINT dragMessage = GetRegisteredMessageId(kMsgCompileDragData);
    switch (pItem->key) {
    case kIndicatorTabCommand:
        if ((pItem->flags & kIndicatorTabDropDown) != 0) {
            CVelMenu menu;
            if (!menu.LoadMenu(static_cast<UINT>(reinterpret_cast<INT_PTR>(pItem->data))))
                return 0;
            HMENU hItems = ::GetSubMenu(menu.m_hMenu, 0);
            POINT at{};
            ::GetCursorPos(&at);
            TrackVelMenuPopup(pFrame, hItems != NULL ? hItems : menu.m_hMenu, at.x, at.y, 0);
            return 1;
        }
        return RunIndicatorTab(*pItem, pFrame, this, openType, GetAdvanceFilePath());
    case kIndicatorTabIndicator:
    case kIndicatorTabTemplate:
        return RunIndicatorTab(*pItem, pFrame, this, openType, GetAdvanceFilePath());
    case kIndicatorTabShowGroup:
    case kIndicatorTabHideGroup: {
        const CString name = pItem->text;  // the refill below may delete the item
        pStrip->ShowLinkedStrip(pItem->key == kIndicatorTabShowGroup, nullptr);
        RelayoutAll();
        std::vector<NamedStringList> groups;
        if (LoadTabGroups(name, groups, "Tab公式分组", nullptr) == 0)
            return 0;
        if (CVelCoolTab* pCompanion = pStrip->GetLinkedStrip()) {
            const int at = pCompanion->FindItemByText(groups.back().name);
            if (at >= 0)
                pCompanion->SetCurSel(at, TRUE);
            if (pCompanion->m_hWnd != NULL)
                pCompanion->Invalidate(FALSE);
        }
        SendInProcess(m_hWnd, dragMessage, kDragTemplate, reinterpret_cast<LPARAM>(&groups));
        return 1;
    }
    case kIndicatorTabSaveTemplate: {
        TemplateNameAsker ask = GetTemplateNameAsker();
        CString name;
        if (ask == nullptr || !ask(this, name))
            return 0;
        const char* section = TemplateSectionOf(openType);
        if (section == nullptr)
            return 0;
        // The current chart fills in its template value.
        CString value;
        SendInProcess(m_hWnd, dragMessage, kDragTemplateValue, reinterpret_cast<LPARAM>(&value));
        if (!SaveTemplate(section, GetAdvanceFilePath(), name, value))
            return 0;
        FillTemplateTab(section, nullptr, TRUE);
        return 1;
    }
    default:
        return 0;
    }
}

int CViewCutPage::OnTabItemRightClick(WPARAM nIndex, const TabNotify* pNotify)
{
    CVelCoolTab* pStrip = GetCoolTab();
    const int index = static_cast<int>(static_cast<INT_PTR>(nIndex));
    if (pStrip == nullptr || pNotify == nullptr || pNotify->code == -7 || index == -7)
        return 0;
    TabItem* pItem = pStrip->GetItemPtr(index);
    if (pItem == nullptr || pItem->key != kIndicatorTabTemplate)
        return 0;
    const CString name = pItem->text;
    CRect rcStrip;
    pStrip->GetWindowRect(&rcStrip);
    const int x = rcStrip.left + pItem->rect.left;
    const int y = (pStrip->GetTabStyle() & kStripAtTop) != 0 ? rcStrip.bottom : rcStrip.top - 2 * pItem->rect.Height();
    HMENU hMenu = ::CreatePopupMenu();
    if (hMenu == NULL)
        return 0;
    ::AppendMenuA(hMenu, MF_STRING, kDeleteTemplateEntry, DeleteTemplateMenuText(name));
    const int chosen = TrackVelMenuPopup(this, hMenu, x, y, TPM_RIGHTBUTTON | kVelTrackReturnOnly);
    ::DestroyMenu(hMenu);
    if (chosen != static_cast<int>(kDeleteTemplateEntry))
        return 0;
    const char* section = TemplateSectionOf(OpenTypeOf(this));
    if (section == nullptr)
        return 0;
    WriteProfileString(section, name, nullptr, GetAdvanceFilePath());
    FillTemplateTab(section, nullptr, TRUE);
    return 0;
}
