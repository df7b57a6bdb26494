// The market-group, NewTechList and user stock-menu lists that page frames and the title bar
// append to their menus.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/skin/VelMenu.h"
#include "tickdesk/pageviews/TableWindowMenus.h"
#include "tickdesk/pageviews/UserStockMenu.h"

namespace {
constexpr char kNothing[] = "无";
constexpr size_t kMaxLine = 4096;

int MarketCount(MarketType group)
{
    CPtrArray markets;
    return GetMarketsOfGroup(group, markets);
}

// "无" for a group without markets; the leading separator when asked and the group has some.
void BeginList(CVelMenu& menu, MarketType group, BOOL bNoSeparator, BOOL bLeadingSeparator)
{
    const int count = MarketCount(group);
    if (count == 0)
        menu.AppendMenu(MF_STRING, 0, kNothing);
    if (bLeadingSeparator && !bNoSeparator && count > 0)
        menu.AppendMenu(MF_SEPARATOR, 0, kNothing);
}

// The header's text with every "[" removed, cut at its last "]".
CString HeaderText(const CString& line)
{
    CString text = line;
    // "[ABC] x" becomes "ABC] x" and is then cut at index 3 to "ABC"; without a "]" all the
    // remaining text stays.
    text.Remove('[');
    const int end = text.ReverseFind(']');
    return end >= 0 ? text.Left(end) : text;
}
}  // namespace

int AppendMarketGroupMenu(CVelMenu& menu, MarketType group, BOOL bColumnBreak, BOOL bSeparators, BOOL bLeadingSeparator)
{
    CPtrArray markets;
    const int count = GetMarketsOfGroup(group, markets);
    if (count == 0) {
        menu.AppendMenu(MF_STRING, 0, kNothing);
        return 0;
    }
    // A column break rules out the leading separator; the break itself travels on the first item
    // appended below.
    if (bLeadingSeparator && !bColumnBreak)
        menu.AppendMenu(MF_SEPARATOR, 0, kNothing);
    int appended = 0;
    for (INT_PTR m = 0; m < markets.GetSize(); ++m) {
        const auto* pMarket = static_cast<const MarketInfo*>(markets[m]);
        if (pMarket == nullptr)
            continue;
        const MarketBlock& block = pMarket->block;
        int added = 0;
        // Clamping keeps i below kMaxMarketCategories whatever count the market data carries; a
        // negative count gives no pass at all.
        const int categories = std::min<int>(std::max<int>(block.categoryCount, 0), kMaxMarketCategories);
        for (int i = 0; i < categories; ++i) {
            // strnlen stops at kCategoryNameSize, since a name that fills its field may have no
            // terminating zero.
            const CString name(block.categoryNames[i], static_cast<int>(strnlen(block.categoryNames[i], kCategoryNameSize)));
            if (name.IsEmpty() || block.commandNumbers[i] <= 0)
                continue;
            // appended counts across the markets, so the break goes on the very first item of the
            // list even when the first markets add nothing.
            const UINT flags = MF_STRING | (bColumnBreak && appended == 0 ? MF_MENUBREAK | MF_MENUBARBREAK : 0);
            menu.AppendMenu(flags, static_cast<UINT>(block.commandNumbers[i]), name);
            ++appended;
            ++added;
        }
        // added counts this market alone: a market that gave no items gets no separator after it,
        // and neither does the last one in the array.
        if (added > 0 && bSeparators && m + 1 < markets.GetSize())
            menu.AppendMenu(MF_SEPARATOR, 0, kNothing);
    }
    return appended;
}

int BuildNewTechListMenu(CVelMenu& menu, MarketType group, BOOL bNoSeparator, BOOL bLeadingSeparator,
                         CString* pHeader)
{
    // The "无" entry or the separator is written before the file is opened, so it stays in the menu
    // even when the result is 0.
    BeginList(menu, group, bNoSeparator, bLeadingSeparator);
    const CString path = GetFolderPath(kFolderSetting) + "NewTechList.ini";
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return 0;
    // The ids run on from one pop-up to the next: if the first takes 28858 to 28860, the second
    // starts at 28861.
    UINT next = kNewTechListFirstId;
    CString header;
    std::vector<CString> lines;
    auto flush = [&]() {
        // Lines ahead of the first header have nothing to go under: flush returns here and the
        // loop then clears them.
        if (lines.empty() || header.IsEmpty())
            return;
        CVelMenu popup;
        popup.CreatePopupMenu();
        // The ids stop before the first user stock-menu id.
        for (const CString& line : lines)
            if (next <= kNewTechListLastId)
                popup.AppendMenu(MF_STRING, next++, line);
        // Detach gives the handle to the parent menu; popup must not hold it any more when it goes
        // out of scope.
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), HeaderText(header));
    };
    char buffer[kMaxLine];
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
        CString line(buffer);
        line.TrimRight("\r\n");
        if (line.IsEmpty())
            continue;
        // A "[" anywhere in the line makes it a header, not only one at the start.
        if (line.Find('[') >= 0) {
            flush();
            header = line;
            lines.clear();
        } else {
            lines.push_back(line);
        }
    }
    std::fclose(file);
    if (pHeader != nullptr)
        *pHeader = HeaderText(header);
    return 1;
}

int AppendUserStockMenuItems(CVelMenu& menu, MarketType group, BOOL bNoSeparator, int, BOOL bLeadingSeparator)
{
    BeginList(menu, group, bNoSeparator, bLeadingSeparator);
    if (::GetFileAttributesA(GetFolderPath(kFolderSetting) + "STockMenu.ini") == INVALID_FILE_ATTRIBUTES)
        return 0;
    const std::vector<UserStockMenuEntry> entries = ReadUserStockMenuEntries();
    // The frame runs only the first 39 positions: later keys would be dead items.
    const size_t count = std::min(entries.size(), static_cast<size_t>(kUserStockMenuMaxItems));
    for (size_t i = 0; i < count; ++i) {
        // The id carries the position in entries, so an unlisted entry leaves a gap: with 0 and 2
        // listed and 1 not, the ids are 28953 and 28955.
        if (entries[i].IsListed())
            menu.AppendMenu(MF_STRING, kUserStockMenuFirstId + static_cast<UINT>(i), entries[i].fields[0]);
    }
    return 1;
}
