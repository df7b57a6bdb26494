/*
 * Builds the pop-up menus for market categories, system and user blocks and rankings, and tracks
 * some of them at a screen point. TrackCategoryBlockMenu gathers the categories through
 * AppendMarketCategoryItems, lets BuildBlockMenu add the block part and then shows the result.
 * BuildRankingMenu turns profile items into entries, either in a menu handed to it or in one it
 * tracks itself. Category and ranking commands come from stored data, while block ids are counted
 * up from a base, so the order of names and sections decides which id a block gets. The page found
 * by OwnerPage tells which entries are checked.
 */
#include "tickdesk/pageviews/TableWindowMenus.h"
#include <algorithm>
#include <cstring>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/skin/VelMenu.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/pageviews/BlockCommandResolve.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/reports/RankingMenu.h"

namespace {

constexpr MarketType kExtendedShSz = 0x1140;
constexpr int kExtendedFirstSlot = 30;
constexpr int kMaxUserBlocks = 20;
constexpr int kBlockColumn = 20;
constexpr char kUserBlockSection[] = "自定义板块";
constexpr UINT kTrackFlags = 0x801;

// The item is left untouched when the profile value does not decode, so callers must test the
// result before reading it.
bool ReadRankingItem(LPCSTR lpszKey, LPCSTR lpszProfile, RankingItem& item)
{
    const std::optional<RankingItem> read =
        RankingMenu::DecodeItem(ReadProfileValue(kRankingMenuSection, lpszKey, "", lpszProfile));
    if (read)
        item = *read;
    return read.has_value();
}

CString ProfileFile()
{
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->m_pszProfileName != nullptr ? CString(pApp->m_pszProfileName) : CString();
}

// The page the owner shows: the owner itself or the active view of a frame.
CViewCutPage* OwnerPage(CWnd* pOwner)
{
    // The owner is tried as a page first, and only then as a frame; a null owner fails both casts
    // and gives null.
    if (auto* pPage = dynamic_cast<CViewCutPage*>(pOwner))
        return pPage;
    auto* pFrame = dynamic_cast<CFrameWnd*>(pOwner);
    return pFrame != nullptr ? dynamic_cast<CViewCutPage*>(pFrame->GetActiveView()) : nullptr;
}

CString NameOf(const char* field, size_t size)
{
    return CString(field, static_cast<int>(strnlen(field, size)));
}

// The id of a name is first plus its index, so the names must keep the order in which the id is
// later looked up. A new column starts at index 20, 40 and so on; an empty current checks nothing.
void AppendBlockItems(CVelMenu& menu, const CStringArray& names, UINT first, const CString& current, int limit)
{
    for (INT_PTR i = 0; i < names.GetSize() && i < limit; ++i) {
        UINT flags = MF_STRING;
        if (i > 0 && i % kBlockColumn == 0)
            flags |= MF_MENUBARBREAK;
        if (!current.IsEmpty() && names[i].CompareNoCase(current) == 0)
            flags |= MF_CHECKED;
        menu.AppendMenu(flags, first + static_cast<UINT>(i), names[i]);
    }
}

}  // namespace

bool AppendMarketCategoryItems(CVelMenu& menu, MarketType market, MarketType checked, const std::vector<uint16_t>& leftOut)
{
    const bool extended = market == kExtendedShSz;
    // 0x1140 reads the market data of 0x1100 but starts at slot 30, so with 30 or fewer used
    // categories nothing is appended and the result is false.
    MarketInfo* pMarket = GetMarketInfo(extended ? static_cast<MarketType>(0x1100) : market);
    if (pMarket == nullptr)
        return false;
    const MarketBlock& block = pMarket->block;
    const int count = UsedCategoryCount(block);
    bool appended = false;
    for (int i = extended ? kExtendedFirstSlot : 0; i < count; ++i) {
        const CString name = NameOf(block.categoryNames[i], kCategoryNameSize);
        const MarketType code = block.categories[i].type;
        if (name.IsEmpty() || block.commandNumbers[i] <= 0)
            continue;
        bool skipped = false;
        for (uint16_t left : leftOut)
            skipped = skipped || left == code;
        if (skipped)
            continue;
        // A checked value of 0 means no check mark, even for a category whose own code is 0.
        menu.AppendMenu(MF_STRING | (code == checked && checked != 0 ? MF_CHECKED : 0),
                        static_cast<UINT>(block.commandNumbers[i]), name);
        appended = true;
    }
    return appended;
}

void BuildBlockMenu(ChartOpenRequest* pRequest, CVelMenu* pMenu, UINT nCommand, CPtrArray*, int nMode, CString current,
                    BOOL bAlias, CString category, CString blockFile)
{
    // Without a menu nothing is built: the command id goes to ResolveBlockCommand instead. The
    // request and nMode are used on this path alone.
    if (pMenu == nullptr) {
        ResolveBlockCommand(pRequest, nCommand, nMode, blockFile);
        return;
    }
    UINT first = nCommand;
    // Twenty user blocks take 26237 to 26256, which stays below the add base 26258. The alias
    // moves only the first of the two bases, to 27476.
    if (first == kUserBlockMenuBase || first == kUserBlockAddBase) {
        if (bAlias && first == kUserBlockMenuBase)
            first = 27476;
        CStringArray names;
        GetPublicData()->GetBlockNames(kBlockKindUser, &names, nullptr, nullptr);
        if (names.GetSize() > 0)
            pMenu->AppendMenu(MF_SEPARATOR);
        AppendBlockItems(*pMenu, names, first, current, kMaxUserBlocks);
        return;
    }
    // An id that is not one of the known bases leaves the menu as it was.
    if (first != kSystemBlockMenuBase && first != 26566 && (first < 41223 || first > 41225))
        return;
    if (bAlias && first == kSystemBlockMenuBase)
        first = 27497;
    // The three ids share one range from 41237, whichever of them was passed; 26566 keeps counting
    // from itself.
    if (first >= 41223 && first <= 41225)
        first = 41237;
    const CString file = GetFolderPath(kFolderBlock) + (blockFile.IsEmpty() ? CString("block.def") : blockFile);
    CStringArray sections;
    // With a null section the list holds the section names of the file, not keys.
    ReadProfileKeys(nullptr, sections, file);
    CStringArray keys;
    if (!category.IsEmpty())
        ReadProfileKeys(category, keys, file);
    // System block ids run out after 300 blocks.
    int left = kMaxSystemBlocks;
    if (keys.GetSize() > 0) {
        // The category's ids are those it has in the full menu.
        for (INT_PTR i = 0; i < sections.GetSize() && sections[i] != category; ++i) {
            if (sections[i] == kUserBlockSection)
                continue;
            CStringArray before;
            ReadProfileKeys(sections[i], before, file);
            // With sections of 3 and 5 blocks, the second one asked for as category starts at
            // 26265 + 3 = 26268 and has 297 ids left. The user section is skipped here as in the
            // full menu, or the two numberings would drift apart.
            first += static_cast<UINT>(before.GetSize());
            left -= static_cast<int>(before.GetSize());
        }
        pMenu->AppendMenu(MF_SEPARATOR);
        AppendBlockItems(*pMenu, keys, first, current, std::max(0, left));
        return;
    }
    // A category without blocks (or none): every section.
    if (sections.GetSize() > 0) {
        pMenu->AppendMenu(MF_SEPARATOR);
        pMenu->AppendMenu(MF_STRING, kSystemBlocksEntry, "系统板块...");
        pMenu->AppendMenu(MF_SEPARATOR);
    }
    for (INT_PTR i = 0; i < sections.GetSize(); ++i) {
        if (sections[i] == kUserBlockSection)
            continue;
        CStringArray keys;
        ReadProfileKeys(sections[i], keys, file);
        CVelMenu sub;
        sub.CreatePopupMenu();
        // The limit is spread over the sections in file order: with 298 ids used, a section of 5
        // blocks shows 2 and the later ones show none.
        const int shown = std::min(std::max(0, left), static_cast<int>(keys.GetSize()));
        AppendBlockItems(sub, keys, first, current, shown);
        first += static_cast<UINT>(shown);
        left -= shown;
        // The parent owns the pop-up from here on.
        pMenu->AppendMenu(MF_POPUP | (keys.GetSize() == 0 ? MF_GRAYED : 0), reinterpret_cast<UINT_PTR>(sub.Detach()),
                          sections[i]);
    }
}

int TrackCategoryBlockMenu(int nBlockKind, int x, int y, CWnd* pOwner, const std::vector<uint16_t>& markets,
                           const std::vector<uint16_t>& leftOut, LPCSTR lpszBlockName)
{
    CViewCutPage* pPage = OwnerPage(pOwner);
    const ChartOpenRequest* pCurrent = pPage != nullptr ? pPage->GetOpenRequest() : nullptr;
    // Only a request whose subType has 1 in its third hex digit marks a category; otherwise 0 is
    // passed, which checks nothing.
    const MarketType checked = pCurrent != nullptr && (pCurrent->subType & 0xF00) == 0x100 ? pCurrent->stock.type : 0;
    CVelMenu menu;
    menu.CreatePopupMenu();
    bool before = false;
    for (uint16_t market : markets) {
        // Each market is built in a menu of its own first, so that a separator is added only when
        // the market really has items and another came before it.
        CVelMenu part;
        part.CreatePopupMenu();
        if (!AppendMarketCategoryItems(part, market, checked, leftOut))
            continue;
        if (before)
            menu.AppendMenu(MF_SEPARATOR);
        // Moves the items over, keeping their ids, checks and texts.
        for (int i = 0; i < part.GetMenuItemCount(); ++i) {
            // A text longer than 63 characters is cut here.
            char text[64] = {};
            ::GetMenuStringA(part, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            const UINT state = ::GetMenuState(part, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED;
            menu.AppendMenu(MF_STRING | state, ::GetMenuItemID(part, i), text);
        }
        before = true;
    }
    // The base stays 0 for kinds other than 0x300 and 0x200, and the menu then holds categories
    // alone.
    UINT base = 0;
    CString caption;
    if (nBlockKind == 0x300) {
        base = kUserBlockMenuBase;
        caption = "自定义板块";
    } else if (nBlockKind == 0x200) {
        base = kSystemBlockMenuBase;
        // The caption is passed on as the category: a name that is a section with keys in
        // block.def narrows the menu to its blocks, any other brings every section. For user
        // blocks it has no effect.
        caption = lpszBlockName != nullptr && *lpszBlockName != '\0' ? lpszBlockName : "查看系统板块";
    }
    if (base != 0) {
        CString selected;
        // The low byte of subType is ignored: 0x8205 counts as 0x8200, and the name of the request
        // is then the block to check.
        if (pCurrent != nullptr && ((pCurrent->subType & 0xFF00) == 0x8200 || (pCurrent->subType & 0xFF00) == 0x8300))
            selected = NameOf(pCurrent->name, sizeof pCurrent->name);
        menu.AppendMenu(MF_SEPARATOR | MF_MENUBREAK);
        // The mode argument does not matter here, since BuildBlockMenu reads it only when it gets
        // no menu.
        BuildBlockMenu(nullptr, &menu, base, nullptr, kBlockKindUser, selected, FALSE, caption, "block.def");
        // A menu of blocks alone does not start with separators.
        while (menu.GetMenuItemCount() > 1 && (::GetMenuState(menu, 0, MF_BYPOSITION) & MF_SEPARATOR) != 0)
            menu.DeleteMenu(0, MF_BYPOSITION);
    }
    TrackVelMenuPopup(pOwner, menu, x, y, kTrackFlags);
    return 1;
}

int FindRankingCommand(int nColumnId, LPCSTR lpszProfile)
{
    CStringArray keys;
    ReadProfileKeys(kRankingMenuSection, keys, lpszProfile);
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        RankingItem item;
        // The first item of the column decides: if both of its commands are 0 the result is -1,
        // and later items of the same column are not tried.
        if (!ReadRankingItem(keys[i], lpszProfile, item) || item.columnId != nColumnId)
            continue;
        if (item.descendingCommand != 0)
            return item.descendingCommand;
        return item.ascendingCommand != 0 ? item.ascendingCommand : -1;
    }
    return -1;
}

int BuildRankingMenu(int x, int y, CWnd* pOwner, RankingMenuInsertion* pInsert, int nMode)
{
    // The sort of the page's table grid marks the current ranking.
    int currentColumn = -1;
    int currentDirection = -1;
    // A page frame without a page ends here with 0; another kind of owner goes on, only without a
    // check mark.
    if (AsPageFrameWnd(pOwner) != nullptr && OwnerPage(pOwner) == nullptr)
        return 0;
    if (CViewCutPage* pPage = OwnerPage(pOwner)) {
        CTableBaseWnd* pTable = pPage->GetTableWnd();
        CZqGridTable* pGrid = pTable != nullptr ? pTable->GetGridTable() : nullptr;
        // The grid sorts by column position, but ranking items name column ids, so the position is
        // translated through the column object. Both values stay -1 without a sort and then match
        // no direction below.
        if (pGrid != nullptr && pGrid->GetSortColumn() >= 0) {
            if (ColumnDescriptor* pColumn = pGrid->GetColumnObject(pGrid->GetSortColumn())) {
                currentColumn = pColumn->ColumnId();
                currentDirection = pGrid->GetSortDirection();
            }
        }
    }
    const CString profile = ProfileFile();
    if (nMode == 1) {
        static const struct {
            const char* caption;
            int columnId;
        } kBuiltIn[] = {{"涨幅排名", 10057}, {"成交价震幅排名", 10070}, {"成交量排名", 10051},
                        {"成交量变化(量比)排名", 10060}, {"资金流向排名", 10067}, {"买卖量差(委比)排名", 10071}};
        CVelMenu menu;
        menu.CreatePopupMenu();
        for (const auto& entry : kBuiltIn) {
            // A built-in ranking needs an item for its column in the profile to supply the
            // command; without one it is left out. This mode ignores pInsert.
            const int command = FindRankingCommand(entry.columnId, profile);
            if (command != -1)
                menu.AppendMenu(MF_STRING | (entry.columnId == currentColumn ? MF_CHECKED : 0),
                                static_cast<UINT>(command), entry.caption);
        }
        menu.TrackPopupMenu(TPM_RIGHTBUTTON, x, y, pOwner);
        return 1;
    }
    CStringArray keys;
    ReadProfileKeys(kRankingMenuSection, keys, profile);
    if (pInsert != nullptr) {
        CMenu target;
        target.Attach(pInsert->menu);
        // The bound is inclusive, so the placeholder is removed even when there are no keys; with
        // 3 keys four ids from firstCommand on are deleted.
        for (INT_PTR j = 0; j <= keys.GetSize(); ++j)
            target.DeleteMenu(pInsert->firstCommand + static_cast<UINT>(j), MF_BYCOMMAND);
        if (keys.GetSize() == 0) {
            // The menu belongs to the caller, so target has to let go of it on both ways out;
            // otherwise its destructor would destroy the menu.
            target.Detach();
            return 0;
        }
        // Both directions share one count: a first item with two commands gives the entries 1 and
        // 2, and the next item begins at 3.
        int number = 0;
        bool any = false;
        const int start = pInsert->position;
        for (INT_PTR j = 0; j < keys.GetSize(); ++j) {
            RankingItem item;
            if (!ReadRankingItem(keys[j], profile, item))
                continue;
            any = true;
            // The break goes by the index of the key, so items that were skipped count too, and
            // only the descending entry carries it.
            const UINT breakFlag = j > 0 && j % 15 == 0 ? MF_MENUBREAK : 0;
            CString text;
            if (item.descendingCommand != 0) {
                text.Format("%i、%s", ++number, item.descendingCaption);
                const bool on = item.columnId == currentColumn && currentDirection == 0;
                target.InsertMenu(static_cast<UINT>(pInsert->position++), MF_BYPOSITION | MF_STRING | breakFlag |
                                      (on ? MF_CHECKED : 0), static_cast<UINT>(item.descendingCommand), text);
            }
            if (item.ascendingCommand != 0) {
                text.Format("%i、%s", ++number, item.ascendingCaption);
                const bool on = item.columnId == currentColumn && currentDirection == 1;
                target.InsertMenu(static_cast<UINT>(pInsert->position++), MF_BYPOSITION | MF_STRING | (on ? MF_CHECKED : 0),
                                  static_cast<UINT>(item.ascendingCommand), text);
            }
        }
        // The separator goes before the ranking items, not between the last two of them.
        if (any) {
            // start is the position from before the loop; inserting there pushes every ranking
            // entry down by one, hence the step of position.
            target.InsertMenu(static_cast<UINT>(start), MF_BYPOSITION | MF_SEPARATOR);
            ++pInsert->position;
        }
        // The position ends on the last entry inserted: from 5, two entries move it to 7, the
        // separator to 8, and this step back to 7.
        --pInsert->position;
        // This is the count of the whole menu, including the entries it had before.
        pInsert->itemCount = target.GetMenuItemCount();
        target.Detach();
        return 1;
    }
    CVelMenu menu;
    menu.CreatePopupMenu();
    int number = 0;
    for (INT_PTR j = 0; j < keys.GetSize(); ++j) {
        RankingItem item;
        if (!ReadRankingItem(keys[j], profile, item))
            continue;
        CString text;
        if (item.descendingCommand != 0) {
            text.Format("%i、%s", ++number, item.descendingCaption);
            const UINT breakFlag = j > 0 && j % 20 == 0 ? MF_MENUBREAK | MF_MENUBARBREAK : 0;
            menu.AppendMenu(MF_STRING | breakFlag | (item.columnId == currentColumn && currentDirection == 0 ? MF_CHECKED : 0),
                            static_cast<UINT>(item.descendingCommand), text);
        }
        if (item.ascendingCommand != 0) {
            text.Format("%i、%s", ++number, item.ascendingCaption);
            const UINT breakFlag = j > 0 && j % 15 == 0 ? MF_MENUBREAK : 0;
            menu.AppendMenu(MF_STRING | breakFlag | (item.columnId == currentColumn && currentDirection == 1 ? MF_CHECKED : 0),
                            static_cast<UINT>(item.ascendingCommand), text);
        }
    }
    // Nothing is shown when no key decodes to an item with a command, and the caller gets 0.
    if (menu.GetMenuItemCount() == 0)
        return 0;
    TrackVelMenuPopup(pOwner, menu, x, y, kTrackFlags);
    return 1;
}
