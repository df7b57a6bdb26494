#include "tickdesk/frame/RunTimeMenus.h"
#include "shared/market/SeamRegistry.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/skin/VelMenu.h"
#include "tickdesk/frame/PageNameMap.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/PageSettings.h"

namespace {

MarketRankingAppender g_rankingAppender = nullptr;

// The update context's pop-up, borrowed for the builder's run.
class PopupMenu {
public:
    explicit PopupMenu(HMENU hMenu) { m_menu.Attach(hMenu); }
    ~PopupMenu() { m_menu.Detach(); }
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;
    CVelMenu* operator->() { return &m_menu; }
    int Count() const { return ::GetMenuItemCount(m_menu.GetSafeHmenu()); }
    void Clear()
    {
        while (Count() > 0)
            m_menu.DeleteMenu(0, MF_BYPOSITION);
    }
    // The ids first ... first + n - 1, and the run of ids after them that an earlier build
    // left (its items take the ids after the placeholder, one more than n).
    void DeleteCommands(UINT first, int n)
    {
        for (int i = 0; i < n; ++i)
            m_menu.DeleteMenu(first + static_cast<UINT>(i), MF_BYCOMMAND);
        for (UINT id = first + static_cast<UINT>(n < 0 ? 0 : n); m_menu.DeleteMenu(id, MF_BYCOMMAND); ++id) {
        }
    }

private:
    CVelMenu m_menu;
};

bool HasPopup(const CCmdUI* pCmdUI) { return pCmdUI != nullptr && pCmdUI->m_hMenu != NULL && ::IsMenu(pCmdUI->m_hMenu); }
bool OpensSubMenu(const CCmdUI* pCmdUI) { return ::GetSubMenu(pCmdUI->m_hMenu, static_cast<int>(pCmdUI->m_nIndex)) != NULL; }

// The walk goes on after the last inserted item.
void Continue(CCmdUI* pCmdUI, int nLastIndex, int nCount)
{
    pCmdUI->m_nIndex = static_cast<UINT>(nLastIndex);
    pCmdUI->m_nIndexMax = static_cast<UINT>(nCount);
}

struct Category {
    CString name;
    MarketType word;
    int stocks;
};

std::vector<Category> CategoriesOf(const MarketInfo* market)
{
    std::vector<Category> list;
    if (market == nullptr)
        return list;
    const MarketBlock& block = market->block;
    const int count = UsedCategoryCount(block);
    for (int k = 0; k < count; ++k) {
        CString name(block.categoryNames[k], static_cast<int>(strnlen(block.categoryNames[k], kCategoryNameSize)));
        name.Trim();
        list.push_back({name, block.categories[k].type, block.categories[k].stockCount});
    }
    return list;
}

UINT CategoryCommand(MarketType word)
{
    const int number = GetCategoryCommandId(static_cast<MarketType>(word & 0xFFF0), word & 0xF);
    return number < 0 ? 0 : static_cast<UINT>(kCategoryCommandOffset + number);
}

bool Listed(const Category& c, bool bIndexesToo)
{
    return !c.name.IsEmpty() && c.stocks > 0 && (bIndexesToo || !IsIndexMarketType(c.word));
}

}  // namespace

ZQ_SEAM(MarketRankingAppender);
MarketRankingAppender SetMarketRankingAppender(MarketRankingAppender appender)
{
    ZQ_SEAM_SET(MarketRankingAppender, appender);
    MarketRankingAppender previous = g_rankingAppender;
    g_rankingAppender = appender;
    return previous;
}

void BuildHongKongRankingMenu(CCmdUI* pCmdUI)
{
    if (!HasPopup(pCmdUI) || OpensSubMenu(pCmdUI))
        return;
    PopupMenu menu(pCmdUI->m_hMenu);
    menu.Clear();
    const MarketInfo* main = GetMarketInfo(0x2100);
    const MarketInfo* second = GetMarketInfo(0x2200);
    const std::vector<Category> first = CategoriesOf(main), other = CategoriesOf(second);
    int at = 0;
    if (main != nullptr && second != nullptr && !(first.empty() && other.empty())) {
        for (const Category& c : first)
            if (Listed(c, false))
                menu->InsertMenu(static_cast<UINT>(at++), MF_BYPOSITION | MF_STRING, CategoryCommand(c.word), c.name);
        if (!first.empty())
            menu->InsertMenu(static_cast<UINT>(at++), MF_BYPOSITION | MF_SEPARATOR);
        for (const Category& c : other)
            if (Listed(c, true))
                menu->InsertMenu(static_cast<UINT>(at++), MF_BYPOSITION | MF_STRING, CategoryCommand(c.word), c.name);
    }
    Continue(pCmdUI, at - 1, menu.Count());
}

void BuildShanghaiShenzhenRankingMenu(CCmdUI* pCmdUI)
{
    if (!HasPopup(pCmdUI) || OpensSubMenu(pCmdUI))
        return;
    PopupMenu menu(pCmdUI->m_hMenu);
    menu.Clear();
    const MarketInfo* shanghai = GetMarketInfo(0x1100);
    const MarketInfo* shenzhen = GetMarketInfo(0x1200);
    const std::vector<Category> first = CategoriesOf(shanghai), other = CategoriesOf(shenzhen);
    if (shanghai == nullptr || shenzhen == nullptr || (first.empty() && other.empty())) {
        Continue(pCmdUI, -1, menu.Count());
        return;
    }
    int appended = 0;
    for (const Category& c : first)
        if (Listed(c, false) && (c.word & 0x40) == 0) {
            menu->AppendMenu(MF_STRING, CategoryCommand(c.word), c.name);
            ++appended;
        }
    if (appended > 0)
        menu->AppendMenu(MF_SEPARATOR);
    int second = 0;
    for (const Category& c : other)
        if (Listed(c, false)) {
            menu->AppendMenu(MF_STRING, CategoryCommand(c.word), c.name);
            ++second;
        }
    if (appended + second == 0)
        menu->AppendMenu(MF_STRING, 0, "无");
    Continue(pCmdUI, menu.Count() - 1, menu.Count());
}

void BuildFuturesCategoryMenu(CCmdUI* pCmdUI)
{
    if (!HasPopup(pCmdUI) || OpensSubMenu(pCmdUI))
        return;
    const MarketInfo* futures = GetMarketInfo(0x4000);
    if (futures == nullptr)
        return;
    PopupMenu menu(pCmdUI->m_hMenu);
    CStringArray special;
    const CString file = GetFolderPath(kFolderBlock, 0x4000) + "UsrDefblock.def";
    CPublicData::ReadIniSectionNames("@期货特别分类@", special, file, nullptr);
    const std::vector<Category> categories = CategoriesOf(futures);
    const int specialCount = static_cast<int>(special.GetSize());
    const int count = static_cast<int>(categories.size());
    menu.DeleteCommands(pCmdUI->m_nID, std::min(specialCount, menu.Count()) + count);
    if (count == 0) {
        menu->InsertMenu(0, MF_BYPOSITION | MF_STRING, 0, "服务端不支持期货数据源");
        Continue(pCmdUI, 0, menu.Count());
        return;
    }
    int at = static_cast<int>(pCmdUI->m_nIndex);
    if (at > menu.Count())
        at = menu.Count();
    const int start = at;
    for (int k = 1; k < count; ++k)
        if (!categories[k].name.IsEmpty())
            menu->InsertMenu(static_cast<UINT>(at++), MF_BYPOSITION | MF_STRING, CategoryCommand(categories[k].word),
                             categories[k].name);
    const bool inserted = at > start;
    if (inserted)
        menu->InsertMenu(static_cast<UINT>(at++), MF_BYPOSITION | MF_SEPARATOR);
    menu->InsertMenu(static_cast<UINT>(at++), MF_BYPOSITION | MF_STRING, kFuturesFirstCategoryCommand, categories[0].name);
    if (inserted)
        menu->InsertMenu(static_cast<UINT>(at++), MF_BYPOSITION | MF_SEPARATOR);
    for (int i = 0; i < specialCount; ++i)
        menu->InsertMenu(static_cast<UINT>(at++), MF_BYPOSITION | MF_STRING,
                         kFuturesFirstCategoryCommand + static_cast<UINT>(count + i), special[i]);
    if (specialCount > 0)
        menu->InsertMenu(static_cast<UINT>(at++), MF_BYPOSITION | MF_SEPARATOR);
    Continue(pCmdUI, at - 1, menu.Count());
}

void BuildRankingGroupsMenu(CCmdUI* pCmdUI)
{
    if (!HasPopup(pCmdUI))
        return;
    PopupMenu menu(pCmdUI->m_hMenu);
    while (menu.Count() > 3)
        menu->DeleteMenu(static_cast<UINT>(menu.Count() - 1), MF_BYPOSITION);
    int added = 0;
    if (g_rankingAppender != nullptr) {
        const UINT groups[] = {0x1000, 0x2000, 0x4000, 0x5000, 0x8000};
        int previous = 0;
        for (UINT group : groups) {
            const BOOL separator = group == 0x1000 || (group != 0x8000 && previous > 0) ||
                                   (group == 0x5000 && previous == 0);
            previous = g_rankingAppender(pCmdUI->m_hMenu, group, separator);
            added += previous;
        }
    }
    Continue(pCmdUI, static_cast<int>(pCmdUI->m_nIndex) + added - 1, menu.Count());
}

void BuildPageDefinitionMenu(CCmdUI* pCmdUI)
{
    if (!HasPopup(pCmdUI))
        return;
    PopupMenu menu(pCmdUI->m_hMenu);
    const CPageSettings settings;
    const std::vector<CString> names = settings.ListPages();
    int index = static_cast<int>(pCmdUI->m_nIndex);
    if (names.empty()) {
        menu->DeleteMenu(pCmdUI->m_nID, MF_BYCOMMAND);
        if (menu.Count() > 0)
            menu->DeleteMenu(static_cast<UINT>(menu.Count() - 1), MF_BYPOSITION);
        Continue(pCmdUI, index - 2, menu.Count());
        return;
    }
    menu.DeleteCommands(pCmdUI->m_nID, static_cast<int>(names.size()));
    int number = 0;
    for (const CString& name : names) {
        PageDefinition definition;
        if (settings.ReadPageDefinition(name, definition) != 1 || definition.showInMainMenu == 0)
            continue;
        CString text;
        text.Format("%i、%s\t%s", number + 1, name.GetString(), definition.wizardCode.GetString());
        menu->InsertMenu(static_cast<UINT>(index + number), MF_BYPOSITION | MF_STRING,
                         kPageDefinitionPlaceholder + 1 + static_cast<UINT>(number), text);
        ++number;
    }
    if (number == 0) {
        if (menu.Count() > 0)
            menu->DeleteMenu(static_cast<UINT>(menu.Count() - 1), MF_BYPOSITION);
        Continue(pCmdUI, index - 1, menu.Count());
        return;
    }
    Continue(pCmdUI, index + number - 1, menu.Count());
}

namespace {

struct WindowListRun {
    CVelMenu* menu;
    int index;
    int number;
    CMDIChildWnd* active;
};

void AddWindowItem(const char* name, CZqChildFrame* pFrame, void* context)
{
    auto* run = static_cast<WindowListRun*>(context);
    if (pFrame == nullptr || !::IsWindow(pFrame->GetSafeHwnd()))
        return;
    CString title;
    pFrame->GetWindowText(title);
    const int dash = title.Find('-');
    CString text;
    if (dash >= 0)
        text.Format("%i、[%s]%s", run->number + 1, title.Left(dash).GetString(), title.Mid(dash + 1).GetString());
    else
        text.Format("%i、%s", run->number + 1, name);
    UINT flags = MF_BYPOSITION | MF_STRING;
    if (pFrame == run->active)
        flags |= MF_CHECKED;
    run->menu->InsertMenu(static_cast<UINT>(run->index + run->number), flags,
                          kWindowListPlaceholder + 1 + static_cast<UINT>(run->number), text);
    ++run->number;
}

}  // namespace

void BuildWindowListMenu(CCmdUI* pCmdUI)
{
    if (!HasPopup(pCmdUI))
        return;
    const int n = GetPageNameMapCount();
    if (n == 0)
        return;
    PopupMenu menu(pCmdUI->m_hMenu);
    menu.DeleteCommands(pCmdUI->m_nID, n);
    auto* pMain = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    WindowListRun run{menu.operator->(), static_cast<int>(pCmdUI->m_nIndex), 0,
                      pMain != nullptr ? pMain->MDIGetActive() : nullptr};
    ForEachNamedPage(&AddWindowItem, &run);
    Continue(pCmdUI, run.index + run.number - 1, menu.Count());
}

void BuildPageFileMenu(CCmdUI* pCmdUI)
{
    if (!HasPopup(pCmdUI))
        return;
    const CString pattern = GetFolderPath(kFolderSplitStockPoolDir) + "*.page";
    WIN32_FIND_DATAA found{};
    HANDLE h = ::FindFirstFileA(pattern, &found);
    if (h == INVALID_HANDLE_VALUE)
        return;
    PopupMenu menu(pCmdUI->m_hMenu);
    int index = static_cast<int>(pCmdUI->m_nIndex);
    int number = 0;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || found.cFileName[0] == '.')
            continue;
        menu->InsertMenu(static_cast<UINT>(index + number), MF_BYPOSITION | MF_STRING,
                         kPageFilePlaceholder + 1 + static_cast<UINT>(number), found.cFileName);
        ++number;
    } while (::FindNextFileA(h, &found));
    ::FindClose(h);
    if (number == 0)
        return;
    menu->DeleteMenu(pCmdUI->m_nID, MF_BYCOMMAND);
    // The placeholder stood after the inserted items.
    Continue(pCmdUI, index + number - 1, menu.Count());
}

void CZqChildFrame::OnUpdateRunTimeMenu(CCmdUI* pCmdUI)
{
    if (pCmdUI == nullptr)
        return;
    switch (pCmdUI->m_nID) {
    case kHongKongRankingPlaceholder: BuildHongKongRankingMenu(pCmdUI); break;
    case kShanghaiShenzhenRankingPlaceholder: BuildShanghaiShenzhenRankingMenu(pCmdUI); break;
    case kFuturesCategoryPlaceholder: BuildFuturesCategoryMenu(pCmdUI); break;
    case kRankingGroupsPlaceholder: BuildRankingGroupsMenu(pCmdUI); break;
    case kPageDefinitionPlaceholder: BuildPageDefinitionMenu(pCmdUI); break;
    case kWindowListPlaceholder: BuildWindowListMenu(pCmdUI); break;
    case kPageFilePlaceholder: BuildPageFileMenu(pCmdUI); break;
    default: break;
    }
}

int AppendHongKongCategoryItems(HMENU hMenu)
{
    int appended = 0;
    for (MarketType market : {MarketType(0x2100), MarketType(0x2200)}) {
        for (const Category& c : CategoriesOf(GetMarketInfo(market))) {
            const UINT command = CategoryCommand(c.word);
            if (!Listed(c, true) || command == 0)
                continue;
            ::AppendMenuA(hMenu, MF_STRING, command, c.name);
            ++appended;
        }
    }
    return appended;
}
