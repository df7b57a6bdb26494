// The main frame's answers to the page-tab strip: a tab chosen activates or opens its page,
// the right button brings the tab-group menu or the page-tab menu.
#include "chartlib/settings/PublicData.h"
#include "shared/market/SeamRegistry.h"
#include "platform/classlib/MDIChildWnd.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/StockEntry.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/skin/VelMenu.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pages/PagesByName.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/VelCoolTab.h"
#include "tickdesk/pageviews/ZqBaseView.h"
#include "tickdesk/shell/MainFrame.h"
#include "tickdesk/shell/TabManagerWnd.h"

namespace {

constexpr int kCodeIgnored = -6;
constexpr int kCodeCategoryClick = -3;
constexpr int kCodeCategoryRightClick = -5;
constexpr int kCodeDoubleClick = -2;
constexpr int kCodeGroupArea = -7;
constexpr int kCodeRemovePage = -8;
constexpr int32_t kCloseButtonKey = 0x2000;
constexpr int32_t kTabListKey = 0x1000;
constexpr UINT kTabMenuFlags = 3713;
constexpr UINT kCmdWorkspaceManager = 1000;
constexpr UINT kCmdRemoveFromGroup = 1;
constexpr UINT kCmdPageProperties = 2;
constexpr UINT kCmdAddToGroup = 100;
constexpr UINT kCmdSavePageAs = 40505;

WorkspaceManagerDialog g_workspaceManager = nullptr;

CZqChildFrame* PageFrameOfTab(const TabItem* pTab)
{
    const HWND hWnd = pTab != nullptr ? static_cast<HWND>(pTab->data) : NULL;
    return AsPageFrame(hWnd != NULL && ::IsWindow(hWnd) ? CWnd::FromHandlePermanent(hWnd) : nullptr);
}

// A record from a message is used only when the strip holds it.
bool StripHolds(const CVelCoolTab* pStrip, const TabItem* pTab)
{
    for (const auto* group : {&pStrip->GetCategoryTabs(), &pStrip->GetButtonTabs()}) {
        for (const TabItem* p : *group) {
            if (p == pTab)
                return true;
        }
    }
    for (int i = 0; i < pStrip->GetItemCount(); ++i) {
        if (pStrip->GetItemPtr(i) == pTab)
            return true;
    }
    return false;
}

// A new page name may become an ini key and a file name: only plain names without ini marks.
bool IsStorableName(const CString& name)
{
    return IsPlainPageName(name) && name.FindOneOf("=[]\r\n") < 0;
}

CPoint CursorPoint()
{
    POINT point = {0, 0};
    ::GetCursorPos(&point);
    return CPoint(point.x, point.y);
}

}  // namespace

ZQ_SEAM(WorkspaceManagerDialog);
void SetWorkspaceManagerDialog(WorkspaceManagerDialog dialog) { ZQ_SEAM_SET(WorkspaceManagerDialog, dialog); g_workspaceManager = dialog; }

LRESULT CMainFrame::OnTabChanged(WPARAM wParam, LPARAM lParam)
{
    // lParam points to the notification code of a tab strip of this program.
    if (!AcceptRegisteredMessage(m_hWnd, GetCurrentMessage()->message, wParam, lParam) || lParam == 0)
        return 0;
    const int code = *reinterpret_cast<const int*>(lParam);
    CTabManagerWnd* pTabs = GetTabManagerWnd();
    CVelCoolTab* pStrip = pTabs != nullptr && pTabs->GetFrame() == this ? pTabs->GetStrip() : nullptr;
    if (code == kCodeIgnored || pStrip == nullptr)
        return 0;
    if (code == kCodeCategoryClick || code == kCodeCategoryRightClick) {
        auto* pTab = reinterpret_cast<TabItem*>(wParam);
        if (pTab == nullptr || !StripHolds(pStrip, pTab))
            return 0;
        if (pTab->key == kCloseButtonKey)
            return 1;
        if (pTab->key == kTabListKey) {
            const int chosen = pStrip->TrackItemMenu(pTab, 0, -1);
            CZqChildFrame* pFrame = chosen > 0 ? PageFrameOfTab(pStrip->GetItemPtr(chosen - 1)) : nullptr;
            if (pFrame == nullptr)
                return 0;
            ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(pFrame->m_hWnd), 0);
            return 1;
        }
        return ActivatePageFromTab(static_cast<HWND>(pTab->data), -1, code);
    }
    const int index = static_cast<int>(wParam);
    if (index == -1) {
        CMDIChildWnd* pActive = MDIGetActive();
        return ActivatePageFromTab(pActive != nullptr ? pActive->m_hWnd : NULL, index, code);
    }
    TabItem* pTab = pStrip->GetItemPtr(index);
    if (pTab == nullptr)
        return 0;
    if (code != kCodeDoubleClick && PageFrameOfTab(pTab) == nullptr) {
        // The group's page is not open yet: it opens showing the security of the active page.
        struct Busy {
            Busy() { CTabManagerWnd::SetBusy(); }
            ~Busy() { CTabManagerWnd::ClearBusy(); }
        } const busy;
        StockKey kept{};
        const bool bKept = GetActivePageStock(kept);
        const CString name = pTab->text;
        CZqChildFrame* pOpened = OpenPageByName(nullptr, name, bKept ? &kept : nullptr);
        pTab = pStrip->GetItemPtr(pStrip->FindItemByText(name));
        if (pOpened == nullptr) {
            // The page cannot be opened (it told the user so): it leaves the group.
            RemovePageFromCurrentGroup(name);
            pStrip->DeleteItem(pStrip->FindItemByText(name));
            return 0;
        }
        if (pTab != nullptr)
            pTab->data = static_cast<void*>(pOpened->GetSafeHwnd());
        return 0;
    }
    return ActivatePageFromTab(static_cast<HWND>(pTab->data), index, code);
}

LRESULT CMainFrame::OnTabRightButtonUp(WPARAM wParam, LPARAM lParam)
{
    if (!AcceptRegisteredMessage(m_hWnd, GetCurrentMessage()->message, wParam, lParam) || lParam == 0)
        return 0;
    const int index = static_cast<int>(wParam);
    int code = *reinterpret_cast<const int*>(lParam);
    if (index != code) {
        OnTabChanged(wParam, lParam);
        code = *reinterpret_cast<const int*>(lParam);
    }
    CTabManagerWnd* pTabs = GetTabManagerWnd();
    CVelCoolTab* pStrip = pTabs != nullptr ? pTabs->GetStrip() : nullptr;
    if (pStrip == nullptr)
        return 0;
    const CString current = GetCurrentTabGroup();
    const CPoint point = CursorPoint();
    if (index == kCodeGroupArea && code == kCodeGroupArea) {
        CStringArray groups;
        CPublicData::ReadIniSectionNames(nullptr, groups, GetWindowTabIniPath(), nullptr);
        if (groups.GetSize() == 0)
            return 0;
        CVelMenu menu;
        menu.CreatePopupMenu();
        for (INT_PTR i = 0; i < groups.GetSize(); ++i) {
            CString text;
            text.Format("%i、%s", static_cast<int>(i + 1), static_cast<LPCSTR>(groups[i]));
            const UINT check = groups[i].CompareNoCase(current) == 0 ? MF_CHECKED : 0;
            menu.AppendMenu(MF_STRING | check, static_cast<UINT_PTR>(i + 1), text);
        }
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, kCmdWorkspaceManager, "管理工作区...");
        const int chosen = TrackVelMenuPopup(this, menu, point.x, point.y, kTabMenuFlags);
        if (chosen >= 1 && chosen <= groups.GetSize()) {
            pTabs->LoadGroup(groups[chosen - 1], TRUE);
            return 1;
        }
        if (chosen == static_cast<int>(kCmdWorkspaceManager) && g_workspaceManager != nullptr)
            g_workspaceManager(this);
        return 0;
    }
    TabItem* pTab = pStrip->GetItemPtr(index);
    if (pTab == nullptr)
        return 0;
    const CString file = GetWindowTabIniPath();
    CVelMenu menu;
    menu.CreatePopupMenu();
    if (!current.IsEmpty()) {
        CString entry;
        ReadProfileString(IniSafeName(current), IniSafeName(pTab->text), entry, file);
        if (entry.IsEmpty())
            menu.AppendMenu(MF_STRING, kCmdAddToGroup, "添加到当前工作区");
        else
            menu.AppendMenu(MF_STRING, kCmdRemoveFromGroup, "从当前工作区中删除");
    }
    menu.AppendMenu(MF_STRING, kCmdSavePageAs, "页面另存为...");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, kCmdPageProperties, "页面设置...");
    const int chosen = TrackVelMenuPopup(this, menu, point.x, point.y, kTabMenuFlags);
    CZqChildFrame* pFrame = PageFrameOfTab(pTab);
    switch (chosen) {
    case kCmdRemoveFromGroup:
        pTab->userValue |= kPageTabTransient;
        RemovePageFromCurrentGroup(pTab->text);
        if (pFrame == nullptr)
            pStrip->DeleteItem(index);  // no window would ever take it away
        else
            ActivatePageFromTab(pFrame->m_hWnd, index, kCodeRemovePage);
        return 1;
    case kCmdAddToGroup:
        AddPageToCurrentGroup(pFrame != nullptr ? static_cast<LPCSTR>(pFrame->m_strPageName)
                                                : static_cast<LPCSTR>(pTab->text));
        pTab->userValue &= ~kPageTabTransient;
        return 1;
    case kCmdPageProperties: {
        if (pFrame == nullptr)
            return 0;
        PageDefinition definition = pFrame->GetPageDefinition();
        const CString oldName = definition.name;
        if (RunNewPageDialog(kNewPageProperties, "页面属性", oldName, &definition) != IDOK)
            return 0;
        const CPageSettings settings;
        if (definition.name != oldName) {
            const CString newName = definition.name;
            definition.name = oldName;
            if (!IsStorableName(newName) || !settings.RenamePage(oldName, newName))
                return 0;
            definition.name = newName;
            if (!current.IsEmpty()) {
                WriteProfileString(IniSafeName(current), IniSafeName(oldName), nullptr, file);
                WriteProfileString(IniSafeName(current), IniSafeName(newName), newName, file);
            }
            pTab->text = newName;
            pStrip->Invalidate(FALSE);
        }
        settings.WritePageDefinition(definition, 0);
        pFrame->SetPageDefinition(definition, TRUE);
        return 1;
    }
    case kCmdSavePageAs:
        if (CZqChildFrame* pActive = GetActiveChildFrame())
            pActive->SendMessage(WM_COMMAND, kCmdSavePageAs, 0);
        return 1;
    default:
        return 0;
    }
}
