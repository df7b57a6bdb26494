/*
 * Fills tab strips from settings text, lists of indicator names, a menu or the keys of a template
 * section, and carries out a tab when it is chosen. The fillers add tabs through AddIndicatorTab,
 * giving each a kind and a data value, and RunIndicatorTab later reads both back: a command tab's
 * data is the command number itself, an indicator tab's is the formula's address, and a template
 * tab has only its text, from which the groups are loaded at that moment. ShowViewTabStrip finds
 * or creates the strip of a view, and IsViewStripNotice tells whether a notice came from it.
 */
#include "tickdesk/pageviews/IndicatorTabStrip.h"
#include "chartlib/settings/CommonTech.h"
#include "shared/market/SeamRegistry.h"
#include "tickdesk/pageviews/SplitText.h"
#include <algorithm>
#include <cstdlib>
#include "chartlib/objects/ZqView.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/SettingsFiles.h"
#include "chartlib/settings/SharedFormulaBuild.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/InfoTreeQueries.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/skin/VelMenu.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/TabItem.h"
#include "tickdesk/pageviews/VelCoolTab.h"
#include "tickdesk/pageviews/ZqBaseView.h"

namespace {

constexpr int kCmdOnlineF10 = 28696;
// This id and the two below mark a kind of tab in the menu and are not sent as commands;
// FillTabFromMenu tests for them before it treats an id as a command.
constexpr UINT kMenuIndicatorId = 0xFFFD;
constexpr UINT kMenuShowGroupId = 0xFFFC;
constexpr UINT kMenuHideGroupId = 0xFFFB;
constexpr int kMaxMenuText = 128;
constexpr int kTechnicalFormula = 1;

void* ExpressionOf(const CString& name) { return FindExpressionByName(name, kTechnicalFormula); }

}  // namespace

// A '^' in the text gives the tab a drop-down, and RunIndicatorTab does not run a command tab
// marked that way.
uint32_t IndicatorTabStyle(const CString& text)
{
    return text.Find('^') >= 0 ? (kIndicatorTabPlain | kIndicatorTabDropDown) : kIndicatorTabPlain;
}

// A null strip is accepted and gives 0, so the fillers can pass theirs on untested. A result of 1
// says that there was a strip, not that InsertItem succeeded.
int AddIndicatorTab(CVelCoolTab* pStrip, LPCSTR text, void* data, int kind, BOOL bSelectLast, uint32_t style)
{
    if (pStrip == nullptr)
        return 0;
    pStrip->InsertItem(style, -1, text, kind, data, 0);
    if (bSelectLast)
        pStrip->SetCurSel(pStrip->GetItemCount() - 1);
    return 1;
}

int FillTabFromSpec(const CString& text, CVelCoolTab* pStrip)
{
    bool anyEntry = false;
    for (const CString& entry : SplitText(text, ';')) {
        if (entry.IsEmpty())
            continue;
        // Only the list's first entry may be a button without a kind.
        const bool first = !anyEntry;
        anyEntry = true;
        const std::vector<CString> fields = SplitText(entry, ',');
        const CString& name = fields[0];
        // -1 means that no kind was written. Text that is no number reads as 0 and so makes a
        // button. "A;B;C,1,100" gives a button A, an indicator B and a command C with number 100.
        const int kind = fields.size() >= 2 ? std::atoi(fields[1]) : -1;
        const uint32_t style = IndicatorTabStyle(name);
        if ((kind == -1 && first) || kind == 0) {
            AddIndicatorTab(pStrip, name, nullptr, kIndicatorTabButton, FALSE, style + kIndicatorTabInButtons);
        } else if (kind == 1) {
            // A command without its number would have nothing to send, so the entry is left out.
            if (fields.size() >= 3)
                AddIndicatorTab(pStrip, name, reinterpret_cast<void*>(static_cast<INT_PTR>(std::atoi(fields[2]))),
                                kIndicatorTabCommand, FALSE, style);
        } else {
            AddIndicatorTab(pStrip, name, ExpressionOf(name), kIndicatorTabIndicator, FALSE, style);
        }
    }
    if (!anyEntry)
        return -1;
    // This tab follows as soon as one entry was not empty, even if that entry added no tab of its
    // own.
    AddIndicatorTab(pStrip, "更多...", reinterpret_cast<void*>(static_cast<INT_PTR>(kCmdSelectIndicator)),
                    kIndicatorTabCommand, FALSE, kIndicatorTabPlain);
    return 1;
}

int AddIndicatorItems(const std::vector<CString>& names, CVelCoolTab* pStrip)
{
    if (names.empty())
        return 0;
    // The limit applies before empty names are skipped, so an empty name still uses up one of the
    // places.
    const size_t count = std::min(names.size(), static_cast<size_t>(kMaxCommonIndicatorTabs));
    for (size_t i = 0; i < count; ++i) {
        if (!names[i].IsEmpty())
            AddIndicatorTab(pStrip, names[i], ExpressionOf(names[i]), kIndicatorTabIndicator, FALSE,
                            kIndicatorTabPlain);
    }
    AddIndicatorTab(pStrip, "其他指标...", reinterpret_cast<void*>(static_cast<INT_PTR>(kCmdSelectIndicator)),
                    kIndicatorTabCommand, FALSE, kIndicatorTabPlain);
    return 1;
}

int FillTabFromMenu(HMENU hMenu, CVelCoolTab* pStrip, BOOL bOnlineSources)
{
    const int count = hMenu != NULL ? ::GetMenuItemCount(hMenu) : -1;
    if (count <= 0)
        return 0;
    for (int i = 0; i < count; ++i) {
        char text[kMaxMenuText + 1] = {};
        ::GetMenuStringA(hMenu, i, text, kMaxMenuText, MF_BYPOSITION);
        // Separators have no text and end here.
        if (text[0] == '\0')
            continue;
        const UINT id = ::GetMenuItemID(hMenu, i) & 0xFFFF;
        if (static_cast<int>(id) == kCmdOnlineF10 && !bOnlineSources)
            continue;
        const uint32_t style = IndicatorTabStyle(text);
        if (id == kMenuIndicatorId)
            AddIndicatorTab(pStrip, text, ExpressionOf(text), kIndicatorTabIndicator, FALSE, style);
        else if (id == kMenuShowGroupId)
            AddIndicatorTab(pStrip, text, nullptr, kIndicatorTabShowGroup, FALSE, style);
        else if (id == kMenuHideGroupId)
            AddIndicatorTab(pStrip, text, nullptr, kIndicatorTabHideGroup, FALSE, style);
        else
            AddIndicatorTab(pStrip, text, reinterpret_cast<void*>(static_cast<INT_PTR>(id)), kIndicatorTabCommand,
                            FALSE, style);
    }
    return 1;
}

// The names of the section's keys become the tabs; their values are read only when a tab is run.
// The save tab is added even for an empty section, so the result tells whether there were keys,
// not whether tabs were added.
int FillTemplateTab(LPCSTR lpszSection, LPCSTR lpszFile, CVelCoolTab* pStrip, BOOL bClear)
{
    if (bClear && pStrip != nullptr)
        pStrip->DeleteAllItems();
    CStringArray keys;
    ReadProfileKeys(lpszSection, keys, lpszFile);
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        if (!keys[i].IsEmpty())
            AddIndicatorTab(pStrip, keys[i], nullptr, kIndicatorTabTemplate, FALSE, kIndicatorTabPlain);
    }
    AddIndicatorTab(pStrip, "另存模板...", nullptr, kIndicatorTabSaveTemplate, FALSE, kIndicatorTabPlain);
    return keys.GetSize() > 0 ? 1 : 0;
}

int ParseTabGroups(const CString& value, std::vector<NamedStringList>& list)
{
    int added = 0;
    for (const CString& piece : SplitText(value, ';')) {
        if (piece.IsEmpty())
            continue;
        const std::vector<CString> fields = SplitText(piece, ',');
        NamedStringList group;
        group.name = fields[0];
        // Empty fields stay, unlike in ReadFavouriteGroups, so items keep their positions:
        // "MA,,10" gives the items "" and "10". A piece such as ",5" gives a group without a name.
        group.items.assign(fields.begin() + 1, fields.end());
        list.push_back(std::move(group));
        ++added;
    }
    return added;
}

// Without a file name the application's own profile is read. Groups are appended and the result is
// the size of the whole list, so only a caller that starts with an empty list, as RunIndicatorTab
// does, can take it as the number loaded.
int LoadTabGroups(LPCSTR lpszKey, std::vector<NamedStringList>& list, LPCSTR lpszSection, LPCSTR lpszFile)
{
    CString value;
    if (lpszFile != nullptr && lpszFile[0] != '\0') {
        if (ReadProfileString(lpszSection, lpszKey, value, lpszFile) == 0)
            return 0;
    } else if (CWinApp* pApp = AfxGetApp()) {
        value = pApp->GetProfileString(lpszSection, lpszKey, "");
    }
    ParseTabGroups(value, list);
    return static_cast<int>(list.size());
}

// Types 36 and 105 are the two that GraphAnalysisOpenType yields. Null means that the chart type
// has no templates, and RunIndicatorTab then does nothing.
const char* TemplateSectionOf(int nOpenType)
{
    switch (nOpenType) {
    case 36:
    case 105:
        return "技术-Tab公式分组";
    case 96:
    case 113:
    case 115:
        return "分时-Tab公式分组";
    default:
        return nullptr;
    }
}

bool IsTemplateName(const CString& name)
{
    // The name becomes a key of an ini file, where '=' would end it, a leading ';' would make the
    // line a comment and a leading '[' would open a section.
    return !name.IsEmpty() && name.FindOneOf("=;,[\r\n") < 0;
}

// An empty value is refused as well: LoadTabGroups would find no group in it, and the template's
// tab could not run.
bool SaveTemplate(LPCSTR lpszSection, LPCSTR lpszFile, const CString& name, const CString& value)
{
    // A line break would end the ini line and start a forged key.
    if (lpszSection == nullptr || !IsTemplateName(name) || value.IsEmpty() || value.FindOneOf("\r\n") >= 0)
        return false;
    return WriteProfileString(lpszSection, name, value, lpszFile) != 0;
}

CString DeleteTemplateMenuText(const CString& name)
{
    CString text;
    text.Format("删除 \"%s\" 模板", static_cast<LPCSTR>(name));
    return text;
}

namespace {

// The drag data carries addresses: it goes only to windows of this process.
bool InProcess(CWnd* pWnd)
{
    if (pWnd == nullptr || !::IsWindow(pWnd->GetSafeHwnd()))
        return false;
    // No window belongs to process 0, so if the lookup fails and leaves this value, the comparison
    // below gives false.
    DWORD process = 0;
    ::GetWindowThreadProcessId(pWnd->GetSafeHwnd(), &process);
    return process == ::GetCurrentProcessId();
}

}  // namespace

// Gives 1 when a message was sent and 0 when the tab has nothing to run or its target window fails
// InProcess. Commands and indicators go to the frame, templates to the page.
int RunIndicatorTab(const TabItem& item, CWnd* pFrame, CWnd* pPage, int nOpenType, LPCSTR lpszTemplateFile)
{
    const UINT dragMessage = GetRegisteredMessageId(kMsgCompileDragData);
    switch (item.key) {
    case kIndicatorTabCommand:
        if ((item.flags & kIndicatorTabDropDown) != 0 || !InProcess(pFrame))
            return 0;
        SendInProcess(pFrame->GetSafeHwnd(), WM_COMMAND, static_cast<WPARAM>(reinterpret_cast<INT_PTR>(item.data)), 0);
        return 1;
    case kIndicatorTabIndicator:
        if (!InProcess(pFrame))
            return 0;
        // The address was looked up when the tab was added, so the formula has to live as long as
        // the tab.
        SendInProcess(pFrame->GetSafeHwnd(), dragMessage, kDragIndicator, reinterpret_cast<LPARAM>(item.data));
        return 1;
    case kIndicatorTabTemplate: {
        const char* section = TemplateSectionOf(nOpenType);
        if (section == nullptr || !InProcess(pPage))
            return 0;
        std::vector<NamedStringList> groups;
        if (LoadTabGroups(item.text, groups, section, lpszTemplateFile) == 0)
            return 0;
        // The groups live on this stack frame, so the receiver must copy what it wants to keep
        // before it returns.
        SendInProcess(pPage->GetSafeHwnd(), dragMessage, kDragTemplate, reinterpret_cast<LPARAM>(&groups));
        return 1;
    }
    default:
        return 0;
    }
}

// --- the strip's sources in the Setting folder, and the page's side of the strip

namespace {

// Null until SetTemplateNameAsker is called, so whoever takes it from GetTemplateNameAsker has to
// test it. There is one for the whole program, and setting it replaces the last.
TemplateNameAsker g_templateNameAsker = nullptr;

// The list text of the key "底部技术指标列表" of the section; the main settings file stands in
// for a missing file.
CString ReadStripListText(LPCSTR lpszSection, const CString& file)
{
    CString text;
    ReadProfileStringWithFallback(lpszSection, "底部技术指标列表", text, file, GetSettingsFilePath());
    return text;
}

void ShowStripWindow(CVelCoolTab* pStrip, BOOL bShow)
{
    if (pStrip == nullptr || pStrip->m_hWnd == NULL)
        return;
    pStrip->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    // A hidden strip is disabled too, which keeps it from taking mouse and keyboard input.
    pStrip->EnableWindow(bShow);
}

}  // namespace

CString TechListFilePath() { return GetFolderPath(kFolderSetting) + "TechList.ini"; }

std::vector<std::pair<CString, CString>> CommonIndicatorList()
{
    std::vector<std::pair<CString, CString>> list;
    // The entries are value nodes: each yields its formula.
    for (int i = 0; i < GetCommonTechCount(); ++i)
        if (CExpression* pExpression = GetCommonTechFormula(i))
            list.push_back({pExpression->GetName(), pExpression->GetDescription()});
    return list;
}

int FillDayTab(CVelCoolTab* pStrip, BOOL bClear, LPCSTR lpszFile)
{
    if (pStrip == nullptr)
        return 0;
    if (bClear)
        pStrip->DeleteAllItems();
    const CString text = ReadStripListText("日线分析", lpszFile != nullptr ? CString(lpszFile) : GetAdvanceFilePath());
    // Any text in the settings rules out the common indicators, even text without a usable entry:
    // ";" makes FillTabFromSpec give -1, and the result here is 0.
    if (!text.IsEmpty())
        return FillTabFromSpec(text, pStrip) > 0 ? 1 : 0;
    std::vector<CString> names;
    for (const auto& entry : CommonIndicatorList())
        names.push_back(entry.first);
    return AddIndicatorItems(names, pStrip);
}

// Works like FillDayTab with another section and default file, but falls back to a menu resource
// instead of the common indicators.
int FillMinuteTab(CVelCoolTab* pStrip, BOOL bClear, LPCSTR lpszFile)
{
    if (pStrip == nullptr)
        return 0;
    if (bClear)
        pStrip->DeleteAllItems();
    const CString text = ReadStripListText("分时分析", lpszFile != nullptr ? CString(lpszFile) : TechListFilePath());
    if (!text.IsEmpty())
        return FillTabFromSpec(text, pStrip) > 0 ? 1 : 0;
    CVelMenu menu;
    if (!menu.LoadMenu(kIndicatorTabMenu))
        return 0;
    // The items are normally in the first popup of the loaded menu; a menu without one supplies
    // its own items.
    HMENU hItems = ::GetSubMenu(menu.m_hMenu, 0);
    return FillTabFromMenu(hItems != NULL ? hItems : menu.m_hMenu, pStrip, HasOnlineStockInfo() != 0);
}

// Takes the given strip, else the view's own, else creates one. Only a created strip is stored in
// the view; a given one is used but not recorded. Null comes back without a view, or when a strip
// is needed and cannot be created.
CVelCoolTab* ShowViewTabStrip(CZqBaseView* pView, int nFlags, CVelCoolTab* pStrip)
{
    if (pView == nullptr)
        return nullptr;
    if (pStrip == nullptr)
        pStrip = pView->GetCoolTab();
    if (pStrip == nullptr) {
        // The strip is created as a child of the view, so the view's window must exist first.
        if (pView->m_hWnd == NULL)
            return nullptr;
        pStrip = CVelCoolTab::CreateVelCoolTab(pView, kPageTabStripStyle);
        if (pStrip == nullptr)
            return nullptr;
        pView->SetCoolTab(pStrip);
    }
    const BOOL bShow = (nFlags & kTabStripShown) != 0;
    if (bShow)
        pView->SetFlag(kZqFlagHasTab, FALSE);
    else
        pView->ClearFlag(kZqFlagHasTab, FALSE);
    // Shown by its owner: the layout no longer hides it by its tab count.
    pView->m_bStripShownByOwner = true;
    ShowStripWindow(pStrip, bShow);
    if (pStrip->IsLinkedStripShown())
        ShowStripWindow(pStrip->GetLinkedStrip(), bShow);
    // Comes last so that the layout sees the new flag and the strips' new visibility.
    pView->RecalcTabLayout();
    return pStrip;
}

// The order of the tests matters: lParam is read as an address only after AcceptRegisteredMessage
// has agreed to the message.
bool IsViewStripNotice(CZqBaseView* pView, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The notice carries the strip's address: only a sender of this process, only our strips.
    if (pView == nullptr || lParam == 0 || !AcceptRegisteredMessage(pView->m_hWnd, message, wParam, lParam))
        return false;
    CVelCoolTab* pStrip = pView->GetCoolTab();
    const CWnd* pFrom = reinterpret_cast<const TabNotify*>(lParam)->pStrip;
    // The view's strip and its linked strip both count. The sender's address is only compared, not
    // followed, so a strip that is already gone does no harm here.
    return pStrip != nullptr && pFrom != nullptr && (pFrom == pStrip || pFrom == pStrip->GetLinkedStrip());
}

ZQ_SEAM(TemplateNameAsker);
void SetTemplateNameAsker(TemplateNameAsker asker) { ZQ_SEAM_SET(TemplateNameAsker, asker); g_templateNameAsker = asker; }
TemplateNameAsker GetTemplateNameAsker() { return g_templateNameAsker; }

NamedStringList::NamedStringList(CExpression* entry, const CPtrArray* memberFormulas)
{
    if (entry != nullptr)
        name.Format("%s", entry->GetName().GetString());
    if (memberFormulas == nullptr)
        return;
    // A null member still adds an empty item, so items[i] belongs to member i of the array.
    for (INT_PTR i = 0; i < memberFormulas->GetSize(); ++i) {
        auto* member = static_cast<CExpression*>(memberFormulas->GetAt(i));
        CString item;
        if (member != nullptr)
            item.Format("%s", member->GetName().GetString());
        items.push_back(item);
    }
}
