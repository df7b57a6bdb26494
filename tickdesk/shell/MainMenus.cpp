/*
 * Loads the menu bar's menu, trims it by settings and fills several pop-ups as they open.
 * BuildMainMenu puts the new menu in the bar, removes items of absent markets and hands over to
 * ApplyMainMenuFilter, which goes on to the market tables and the tool bar. The pop-up fillers are
 * called in the middle of a command-UI walk: they change the pop-up under the walk and then reset
 * its index and count, or the walk would skip items or run past the end. The information and
 * custom menus are both read from one ini file, divided by section prefix.
 */
#include "tickdesk/shell/MainMenus.h"
#include "shared/market/SeamRegistry.h"
#include "tickdesk/shell/ToolBarEx.h"
#include <cstdlib>
#include <cstring>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/TemplateSettings.h"
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MarketStockLists.h"
#include "shared/market/MarketTablesLock.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "platform/bars/DockToolBar.h"
#include "shared/skin/VelMenu.h"
#include "tickdesk/frame/MarketCommands.h"
#include "tickdesk/pageviews/MenuItemSearch.h"
#include "tickdesk/shell/MainFrame.h"

namespace {

// A key with this text stands for a separator and takes no command id.
constexpr char kSeparatorKey[] = "菜单分割条";
constexpr char kInfoSubMenuSection[] = "添加资料子菜单";
constexpr char kMainMenuSectionPrefix[] = "添加主菜单";

// Null until an appender is set, which counts as having no programs.
OutsideProgramAppender g_outsidePrograms = nullptr;
HMENU g_hBuiltMenu = NULL;  // the variant the menu bar shows, owned here

HMENU MenuBarMenu()
{
    CMainFrame* pFrame = GetMainFrame();
    return pFrame != nullptr ? pFrame->GetMenuBar().GetMenu() : NULL;
}

CString ItemText(HMENU hMenu, int position)
{
    // The zeroed buffer makes an item without text, such as a separator, come back as an empty
    // string; very long text is cut.
    char text[512] = {};
    ::GetMenuStringA(hMenu, static_cast<UINT>(position), text, sizeof(text) - 1, MF_BYPOSITION);
    return text;
}

bool StartsWith(const CString& text, const char* prefix)
{
    const int n = static_cast<int>(std::strlen(prefix));
    return text.GetLength() >= n && std::strncmp(text, prefix, static_cast<size_t>(n)) == 0;
}

bool IsFile(const CString& path) { return ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// Deletes the items from position to the end of the pop-up.
void DeleteToEnd(HMENU hMenu, int position)
{
    // The items behind move up after each deletion, so the same position is deleted until the
    // count falls to it. DeleteMenu also destroys the pop-up an item opens, nested ones included.
    while (position >= 0 && position < ::GetMenuItemCount(hMenu))
        ::DeleteMenu(hMenu, static_cast<UINT>(position), MF_BYPOSITION);
}

// The placeholder and what an earlier opening built after it go; a separator that keeps the
// placeholder's id heads the new list, so the list is built again each time the pop-up opens.
void StartGeneratedList(HMENU hMenu, int index, UINT placeholder)
{
    DeleteToEnd(hMenu, index);
    MENUITEMINFOA marker = {sizeof(marker)};
    marker.fMask = MIIM_FTYPE | MIIM_ID;
    marker.fType = MFT_SEPARATOR;
    marker.wID = placeholder;
    ::InsertMenuItemA(hMenu, static_cast<UINT>(index), TRUE, &marker);
}

// The index set here is the last one dealt with, as the walk adds one before it goes on. A pop-up
// of 12 items given index 11 gets a count of 12, so the walk ends and the generated items are not
// visited. A negative index becomes 0.
void SetWalk(CCmdUI* pCmdUI, int index)
{
    pCmdUI->m_nIndexMax = static_cast<UINT>(::GetMenuItemCount(pCmdUI->m_hMenu));
    pCmdUI->m_nIndex = static_cast<UINT>(index < 0 ? 0 : index);
}

// Ids handed to the items of one information menu, stopping at the end of their range.
class ItemIds {
public:
    // Both ends belong to the range: 28514 to 28572 gives 59 ids.
    ItemIds(UINT first, UINT last, const char* what) : m_next(first), m_last(last), m_what(what) {}
    // 0 once the range is used up; the first refusal is logged.
    UINT Next()
    {
        // m_next stops one past m_last, so every call after the range is used up returns 0.
        if (m_next <= m_last)
            return m_next++;
        if (!m_logged) {
            CString line;
            line.Format("%s: more items than ids, the rest is left out", m_what);
            WriteRunLog(line);
            m_logged = true;
        }
        return 0;
    }

private:
    UINT m_next;
    UINT m_last;
    const char* m_what;
    bool m_logged = false;
};

// Appends the section's keys to the pop-up: separators and items with rising ids. How many
// entries were added.
int AppendSectionKeys(HMENU hMenu, const CString& section, const CString& file, ItemIds& ids, int insertAt = -1)
{
    // The key is the item's visible text; its value and section are stored with the item through
    // SetItemInfo.
    CStringArray keys;
    ReadProfileKeys(section, keys, file);
    CVelMenu menu;
    menu.Attach(hMenu);
    int added = 0;
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        // Counting what was added keeps the file's order: with insertAt 3 the entries land at 3, 4
        // and 5. Without it each one goes to the end.
        const int at = insertAt >= 0 ? insertAt + added : -1;
        if (keys[i] == kSeparatorKey) {
            if (at >= 0)
                menu.InsertMenu(static_cast<UINT>(at), MF_BYPOSITION | MF_SEPARATOR);
            else
                menu.AppendMenu(MF_SEPARATOR);
            // Separators count as well, or the next insert position would be one too low.
            ++added;
            continue;
        }
        const UINT id = ids.Next();
        // The ids are used up: the entries already added stay and the rest of the section is
        // dropped.
        if (id == 0)
            break;
        CString value;
        ReadProfileString(section, keys[i], value, file);
        if (at >= 0)
            menu.InsertMenu(static_cast<UINT>(at), MF_BYPOSITION | MF_STRING, id, keys[i]);
        else
            menu.AppendMenu(MF_STRING, id, keys[i]);
        // The item is addressed by position, so it must be in the menu first; an appended one is
        // then the last.
        menu.SetItemInfo(at >= 0 ? at : ::GetMenuItemCount(hMenu) - 1, keys[i], value, section);
        ++added;
    }
    // The wrapper only borrowed the pop-up, which stays part of its menu.
    menu.Detach();
    return added;
}

// Lets the builders pass over a section before they make pop-ups that would stay empty.
bool SectionHasKeys(const CString& section, const CString& file)
{
    CStringArray keys;
    ReadProfileKeys(section, keys, file);
    return keys.GetSize() > 0;
}

// Adds an empty pop-up at the position, or at the end when it is negative. Once attached it
// belongs to the parent and goes when the parent's item is deleted or the parent is destroyed, so
// callers don't free it.
HMENU NewPopup(HMENU hParent, int position, const CString& text)
{
    HMENU hPopup = ::CreatePopupMenu();
    if (position < 0)
        ::AppendMenuA(hParent, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(hPopup), text);
    else
        ::InsertMenuA(hParent, static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP | MF_STRING,
                      reinterpret_cast<UINT_PTR>(hPopup), text);
    return hPopup;
}

std::vector<CString> SplitPath(const CString& name)
{
    std::vector<CString> parts;
    int start = 0;
    // The end itself is a valid start, so the result has at least one part: "A-B" gives A and B,
    // "A-" gives A and an empty part, and an empty name gives one empty part.
    while (start <= name.GetLength()) {
        int end = name.Find('-', start);
        if (end < 0)
            end = name.GetLength();
        parts.push_back(name.Mid(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace

ZQ_SEAM(OutsideProgramAppender);
// There is one slot: a later call replaces the earlier appender, and null takes it away.
void SetOutsideProgramAppender(OutsideProgramAppender appender) { ZQ_SEAM_SET(OutsideProgramAppender, appender); g_outsidePrograms = appender; }

CString GetFilterMenuCfgPath() { return GetFolderPath(kFolderSetting) + "FilterMenu.cfg"; }

CString GetInfoTreeIniPath() { return GetFolderPath(kFolderSetting) + "InfoTree.ini"; }

int DeleteSubMenuByName(LPCSTR lpszName, int nPosition, HMENU hMenu)
{
    if (hMenu == NULL)
        hMenu = MenuBarMenu();
    // nPosition picks the pop-up in the bar, counted from 0; the name is then looked for among its
    // direct items only.
    HMENU hPopup = hMenu != NULL ? ::GetSubMenu(hMenu, nPosition) : NULL;
    if (hPopup == NULL || lpszName == nullptr)
        return 0;
    CString name(lpszName);
    name.Trim();
    const int count = ::GetMenuItemCount(hPopup);
    for (int i = 0; i < count; ++i) {
        // This is the item's full text, so any & or tabbed shortcut in it must be in the name too.
        CString text = ItemText(hPopup, i);
        text.Trim();
        if (text.CompareNoCase(name) == 0)
            return ::DeleteMenu(hPopup, static_cast<UINT>(i), MF_BYPOSITION) ? 1 : 0;
    }
    return 0;
}

int BuildMainMenu()
{
    const int variant = GetMarketCommandId(kMainMenuBase, -1);
    CMainFrame* pFrame = GetMainFrame();
    // Without a variant or a frame the menu now in the bar stays as it is.
    if (variant == -1 || pFrame == nullptr)
        return 0;
    HMENU hMenu = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(variant));
    if (hMenu == NULL)
        return 0;
    pFrame->GetMenuBar().SetMenu(hMenu);
    // The old menu is destroyed only after the bar has the new one, so the bar does not hold a
    // dead handle.
    if (g_hBuiltMenu != NULL && g_hBuiltMenu != hMenu)
        ::DestroyMenu(g_hBuiltMenu);
    g_hBuiltMenu = hMenu;
    // The quotes menu loses what belongs to markets the stock tables do not hold.
    static const struct {
        MarketType group;
        const char* names[2];
    } kGroupItems[] = {
        {0x4000, {"国内期货", "股指期货"}}, {0x1000, {"沪深排名", nullptr}},   {0x5000, {"国际市场", nullptr}},
        {0x8000, {"外汇市场", nullptr}},    {0x2000, {"香港股市", "港股综合排名"}},
    };
    for (const auto& group : kGroupItems) {
        CPtrArray markets;
        // The list itself is not used, only the count: a group with at least one market keeps its
        // items. With no market in group 0x2000 both of its names are deleted from the first
        // pop-up.
        if (GetMarketsOfGroup(group.group, markets) > 0)
            continue;
        for (const char* name : group.names) {
            if (name != nullptr)
                DeleteSubMenuByName(name, 0, hMenu);
        }
    }
    ApplyMainMenuFilter(hMenu);
    return 1;
}

int ApplyMainMenuFilter(HMENU hMenu)
{
    const CString file = GetFilterMenuCfgPath();
    // Without the file the market and tool-bar filters below are not reached either.
    if (!IsFile(file))
        return 0;
    if (hMenu == NULL)
        hMenu = MenuBarMenu();
    CStringArray keys;
    ReadProfileKeys("主菜单", keys, file);
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        CString value;
        ReadProfileString("主菜单", keys[i], value, file);
        // The key is the item's text and the value its pop-up's position: 2 means the third
        // pop-up. An empty or non-numeric value reads as 0, the first one.
        DeleteSubMenuByName(keys[i], std::atoi(value), hMenu);
    }
    const int result = ApplyMarketMenuFilter();
    ApplyToolBarFilter();
    return result;
}

int ApplyToolBarFilter(CDockToolBar* pToolBar)
{
    const CString file = GetFilterMenuCfgPath();
    CToolBarEx* pMain = GetMainToolBar();
    HWND hBar = pToolBar != nullptr ? pToolBar->GetToolBarCtrl() : (pMain != nullptr ? pMain->GetToolBarCtrl() : NULL);
    if (hBar == NULL || !IsFile(file))
        return 0;
    CStringArray keys;
    ReadProfileKeys("工具条", keys, file);
    int hidden = 0;
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        const long id = std::strtol(keys[i], nullptr, 10);
        // Text that is not a number reads as 0 and is passed over, as are ids above 16 bits.
        // TB_COMMANDTOINDEX answers -1 for a command this bar does not have.
        if (id <= 0 || id > 0xFFFF || ::SendMessageA(hBar, TB_COMMANDTOINDEX, static_cast<WPARAM>(id), 0) < 0)
            continue;
        if (::SendMessageA(hBar, TB_HIDEBUTTON, static_cast<WPARAM>(id), MAKELPARAM(TRUE, 0)))
            ++hidden;
    }
    // The bar is sized again once, after all buttons are done, and only if one was hidden.
    if (hidden > 0)
        ::SendMessageA(hBar, TB_AUTOSIZE, 0, 0);
    return hidden;
}

// Works on the shared market tables, not on a menu. Each key is a market in hexadecimal and its
// value a comma-separated list of the category types to keep, also in hexadecimal.
int ApplyMarketMenuFilter()
{
    const CString file = GetFilterMenuCfgPath();
    if (!IsFile(file))
        return 0;
    CStringArray keys;
    ReadProfileKeys("市场菜单", keys, file);
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        const MarketType market = static_cast<MarketType>(std::strtoul(keys[i], nullptr, 16) & 0xFFFF);
        // Covers a key that is not a hexadecimal number as well, since it also reads as 0.
        if (market == 0)
            continue;
        CString value;
        ReadProfileString("市场菜单", keys[i], value, file);
        std::vector<MarketType> kept;
        int start = 0;
        while (start < value.GetLength()) {
            int end = value.Find(',', start);
            if (end < 0)
                end = value.GetLength();
            CString word = value.Mid(start, end - start);
            word.Trim();
            // Empty words are dropped, so "1100, 1200," yields two types. An empty value yields
            // none, and a whole-market key then clears every category.
            if (!word.IsEmpty())
                kept.push_back(static_cast<MarketType>(std::strtoul(word, nullptr, 16) & 0xFFFF));
            start = end + 1;
        }
        // Taken for each key after its settings are read, and released at the end of the pass, so
        // the tables are not locked during file access.
        const MarketTablesLock::WriteGuard guard;
        MarketInfo* pMarket = GetMarketInfo(market);
        if (pMarket == nullptr)
            continue;
        // The low four bits tell the two kinds of key apart: 0x1100 covers every category of the
        // market's block, 0x1101 only the category of that type.
        const bool wholeMarket = (market & 0xF) == 0;
        MarketBlock& block = pMarket->block;
        // The block's own capacity bounds the walk, whatever its count says.
        const int count = UsedCategoryCount(block);
        for (int c = 0; c < count; ++c) {
            MarketCategory& category = block.categories[c];
            bool listed = false;
            for (MarketType k : kept)
                listed = listed || k == category.type;
            if (listed || !(wholeMarket || category.type == market))
                continue;
            // The category is emptied in place, not removed, so the others keep their positions.
            std::memset(block.categoryNames[c], 0, sizeof(block.categoryNames[c]));
            category.stockCount = 0;
        }
        if (wholeMarket)
            ClearMarketStockLists(pMarket);
    }
    return 1;
}

void FillTemplateMenu(CCmdUI* pCmdUI)
{
    if (pCmdUI == nullptr || pCmdUI->m_hMenu == NULL)
        return;
    HMENU hMenu = pCmdUI->m_hMenu;
    const bool colours = pCmdUI->m_nID == kColourTemplatePlaceholder;
    if (!colours && pCmdUI->m_nID != kFontTemplatePlaceholder)
        return;
    // Takes away the placeholder and all items after it before the names are added.
    DeleteToEnd(hMenu, static_cast<int>(pCmdUI->m_nIndex));
    CString colour, font, hotKey;
    GetPublicData()->LoadTemplateChoice(colour, font, hotKey);
    CStringArray names;
    LoadTemplateNames(names, colours ? kTemplateColour : kTemplateFont);
    // The limits keep the id ranges apart: colours use 29090 to 29098 and fonts 29100 to 29109.
    // Names beyond the limit are left out.
    const int limit = colours ? kMaxColourTemplates : kMaxFontTemplates;
    const UINT first = colours ? kFirstColourTemplate : kFirstFontTemplate;
    const CString& chosen = colours ? colour : font;
    if (colours && names.GetSize() > 0)
        ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
    for (INT_PTR i = 0; i < names.GetSize() && i < limit; ++i) {
        const UINT flags = MF_STRING | (names[i].CompareNoCase(chosen) == 0 ? MF_CHECKED : 0);
        ::AppendMenuA(hMenu, flags, first + static_cast<UINT>(i), names[i]);
    }
    // Puts the walk on the last item, so the names just added are not updated as commands and keep
    // their check mark.
    SetWalk(pCmdUI, ::GetMenuItemCount(hMenu) - 1);
}

void FillOutsideProgramMenu(CCmdUI* pCmdUI)
{
    if (pCmdUI == nullptr || pCmdUI->m_hMenu == NULL)
        return;
    HMENU hMenu = pCmdUI->m_hMenu;
    // Removes what an earlier opening appended; ids that are not in the menu are simply not found.
    for (UINT id = kFirstOutsideProgram; id <= kLastOutsideProgram; ++id)
        ::DeleteMenu(hMenu, id, MF_BYCOMMAND);
    const int appended = g_outsidePrograms != nullptr ? g_outsidePrograms(hMenu) : 0;
    int index = static_cast<int>(pCmdUI->m_nIndex);
    if (appended > 0) {
        // Moves to the last program: three of them from index 5 end at index 7.
        index += appended - 1;
    } else {
        // No programs: the separator above the list goes too.
        const int count = ::GetMenuItemCount(hMenu);
        if (count > 0 && ::GetMenuItemID(hMenu, count - 1) == 0)
            ::DeleteMenu(hMenu, static_cast<UINT>(count - 1), MF_BYPOSITION);
        // Two items are gone, the list's own and the separator. With the list at 5 and the
        // separator at 4 the index becomes 3, and the walk goes on at 4.
        index -= 2;
    }
    pCmdUI->m_nIndexMax = static_cast<UINT>(::GetMenuItemCount(hMenu));
    // SetWalk is no use here, as it would raise -1 to 0 and the walk would then miss the first
    // item.
    pCmdUI->m_nIndex = static_cast<UINT>(index < -1 ? -1 : index);  // the walk's ++ comes next
}

void ClearWindowListItems(CCmdUI* pCmdUI)
{
    if (pCmdUI == nullptr || pCmdUI->m_hMenu == NULL)
        return;
    // Position 0 is deleted twice because the second item moves up; a pop-up with a single item
    // loses just that one.
    for (int i = 0; i < 2 && ::GetMenuItemCount(pCmdUI->m_hMenu) > 0; ++i)
        ::DeleteMenu(pCmdUI->m_hMenu, 0, MF_BYPOSITION);
    pCmdUI->m_nIndexMax = static_cast<UINT>(::GetMenuItemCount(pCmdUI->m_hMenu));
    // As an unsigned value this is the largest UINT, and adding one wraps it to 0.
    pCmdUI->m_nIndex = static_cast<UINT>(-1);  // the walk starts again at the first item
}

void BuildInfoTreeMenus(CCmdUI* pCmdUI)
{
    if (pCmdUI == nullptr || pCmdUI->m_hMenu == NULL)
        return;
    const CString file = GetInfoTreeIniPath();
    CStringArray sections;
    // A null section asks for the names of the sections instead of keys.
    ReadProfileKeys(nullptr, sections, file);
    if (sections.GetSize() == 0)
        return;  // the placeholder stays
    HMENU hInfo = pCmdUI->m_hMenu;
    int index = static_cast<int>(pCmdUI->m_nIndex);
    StartGeneratedList(hInfo, index, kInfoMenuPlaceholder);
    // One counter serves all sections, so no two items of this menu share an id.
    ItemIds ids(kFirstInfoItem, kLastInfoItem, "InfoTree.ini 资讯菜单");
    for (INT_PTR s = 0; s < sections.GetSize(); ++s) {
        const CString& section = sections[s];
        // Sections with the main-menu prefix are left to BuildInfoMainMenus.
        if (StartsWith(section, kMainMenuSectionPrefix) || StartsWith(section, "_系统信息_") ||
            StartsWith(section, "$$$$$$") || !SectionHasKeys(section, file))
            continue;
        // This section makes no pop-up of its own; its keys go straight into the information menu.
        if (section == kInfoSubMenuSection) {
            AppendSectionKeys(hInfo, section, file, ids);
            continue;
        }
        HMENU hCurrent = hInfo;
        // The section name is a path. For "A-B" the loop finds or makes A, then B inside it, and
        // the keys go into B; a later "A-C" uses the same A again.
        for (const CString& part : SplitPath(section)) {
            const int found = FindMenuItemByText(hCurrent, part, TRUE, FALSE);
            HMENU hSub = found >= 0 ? ::GetSubMenu(hCurrent, found) : NULL;
            if (hSub != NULL) {
                hCurrent = hSub;
            } else if (found >= 0) {
                // A command of that name: a pop-up of its own goes in front.
                const bool top = hCurrent == hInfo;
                const int at = top ? index : 0;
                hCurrent = NewPopup(hCurrent, at, part);
                if (top)
                    ++index;
            } else {
                hCurrent = NewPopup(hCurrent, -1, part);
            }
        }
        AppendSectionKeys(hCurrent, section, file, ids);
    }
    SetWalk(pCmdUI, ::GetMenuItemCount(hInfo) - 1);
}

void BuildInfoMainMenus(CCmdUI* pCmdUI)
{
    if (pCmdUI == nullptr || pCmdUI->m_hMenu == NULL)
        return;
    const CString file = GetInfoTreeIniPath();
    CStringArray sections, chosen;
    ReadProfileKeys(nullptr, sections, file);
    for (INT_PTR s = 0; s < sections.GetSize(); ++s) {
        if (StartsWith(sections[s], kMainMenuSectionPrefix))
            chosen.Add(sections[s]);
    }
    // The sections are collected before the menu is touched, so with none chosen the placeholder
    // stays.
    if (chosen.GetSize() == 0)
        return;
    HMENU hCustom = pCmdUI->m_hMenu;
    const int index = static_cast<int>(pCmdUI->m_nIndex);
    StartGeneratedList(hCustom, index, kCustomMenuPlaceholder);
    ItemIds ids(kFirstCustomItem, kLastCustomItem, "InfoTree.ini 自定义菜单");
    for (INT_PTR s = 0; s < chosen.GetSize(); ++s) {
        const CString& section = chosen[s];
        if (!SectionHasKeys(section, file))
            continue;
        const std::vector<CString> parts = SplitPath(section);
        // A name without a dash has no path after the prefix, so its keys go directly into the
        // custom menu.
        if (parts.size() < 2) {
            AppendSectionKeys(hCustom, section, file, ids);
            continue;
        }
        HMENU hCurrent = hCustom;
        bool placed = false;
        // Part 0 is the prefix and names no pop-up, so the search starts at part 1.
        for (size_t p = 1; p < parts.size(); ++p) {
            const int found = FindMenuItemByText(hCurrent, parts[p], TRUE, FALSE);
            HMENU hSub = found >= 0 ? ::GetSubMenu(hCurrent, found) : NULL;
            if (hSub != NULL) {
                hCurrent = hSub;
                continue;
            }
            // The first missing part takes the keys, at the top of the last pop-up reached (in
            // the custom menu the top of what is built here, so that a rebuild replaces it).
            HMENU hPopup = NewPopup(hCurrent, hCurrent == hCustom ? index + 1 : 0, parts[p]);
            // Parts after the missing one are not used: with A absent, a path of A and B makes
            // only A, and the keys go into A. With the marker at 4 each new top pop-up goes in at
            // 5, so later sections stand above earlier ones.
            AppendSectionKeys(hPopup, section, file, ids);
            placed = true;
            break;
        }
        // Every part already had a pop-up, so the keys go to the end of the last one.
        if (!placed)
            AppendSectionKeys(hCurrent, section, file, ids);
    }
    SetWalk(pCmdUI, ::GetMenuItemCount(hCustom) - 1);
}

void ShowServiceMenuNotice(CCmdUI* pCmdUI)
{
    if (pCmdUI == nullptr || pCmdUI->m_hMenu == NULL)
        return;
    // The placeholder gives way to a pop-up without items at the top, which shows the text and
    // offers nothing to choose. With the placeholder at 3, the item that was at 4 is still at 4
    // afterwards, where the walk goes next.
    HMENU hMenu = pCmdUI->m_hMenu;
    ::DeleteMenu(hMenu, kServiceMenuNotice, MF_BYCOMMAND);
    ::InsertMenuA(hMenu, 0, MF_BYPOSITION | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(::CreatePopupMenu()),
                  "请登陆!用户功能限制");
    // One item went at the index and one came at the top: the next item is at the index + 1.
    SetWalk(pCmdUI, static_cast<int>(pCmdUI->m_nIndex));
}
