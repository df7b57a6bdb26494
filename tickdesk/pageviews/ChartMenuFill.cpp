#include "tickdesk/pageviews/ChartMenuFill.h"
#include <algorithm>
#include "tickdesk/pageviews/MenuItemSearch.h"

namespace {

constexpr int kMaxMenuText = 128;
constexpr int kColumnEvery = 15;
constexpr int kMaGroups = 10;
constexpr const char* kDefaultGroup = "缺省";

CString ItemText(HMENU hMenu, int position)
{
    char text[kMaxMenuText + 1] = {};
    ::GetMenuStringA(hMenu, position, text, kMaxMenuText, MF_BYPOSITION);
    return text;
}

UINT ColumnFlag(int number) { return number % kColumnEvery == 0 ? MF_MENUBARBREAK : 0; }

}  // namespace

int FillCommonIndicatorMenu(HMENU hMenu, const std::vector<std::pair<CString, CString>>& formulas)
{
    if (hMenu == NULL || formulas.empty())
        return 0;
    ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
    const int limit = static_cast<int>(kCmdCommonIndicatorLast - kCmdCommonIndicatorFirst + 1);
    const int count = std::min(static_cast<int>(formulas.size()), limit);
    for (int i = 0; i < count; ++i) {
        CString text;
        text.Format("%s %s", static_cast<LPCSTR>(formulas[i].first), static_cast<LPCSTR>(formulas[i].second));
        ::AppendMenuA(hMenu, MF_STRING | ColumnFlag(i + 1), kCmdCommonIndicatorFirst + i, text);
    }
    return count;
}

int FillMaGroupMenu(HMENU hMenu, const std::function<bool(const CString&)>& exists, const CString& shown)
{
    if (hMenu == NULL)
        return 0;
    ::DeleteMenu(hMenu, 0, MF_BYPOSITION);
    int added = 0;
    for (int i = 0; i < kMaGroups; ++i) {
        CString name = "ma";
        CString text = "均线组";
        if (i > 0) {
            name.Format("ma%d", i);
            text.Format("均线组%d", i);
        }
        if (!exists(name))
            continue;
        const UINT id = kCmdMaGroupFirst + i;
        ::AppendMenuA(hMenu, MF_STRING, id, text);
        if (name.CompareNoCase(shown) == 0)
            ::CheckMenuRadioItem(hMenu, id, id, id, MF_BYCOMMAND);
        ++added;
    }
    if (added == 0)
        ::AppendMenuA(hMenu, MF_STRING, kCmdNoMaGroup, "无均线");
    return added;
}

int FillIndicatorGroupMenu(HMENU hMenu, const std::function<std::vector<CString>()>& loadNames,
                           const std::function<bool(LPCSTR, LPCSTR)>& writeEntry)
{
    if (hMenu == NULL)
        return 0;
    std::vector<CString> names = loadNames();
    const auto hasDefault = [&names] {
        return std::any_of(names.begin(), names.end(),
                           [](const CString& name) { return name.CompareNoCase(kDefaultGroup) == 0; });
    };
    // One attempt: when the entry does not take, the list goes on without it.
    if (!hasDefault() && writeEntry(kDefaultGroup, "VOL;MACD"))
        names = loadNames();
    if (!names.empty())
        ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
    const int limit = static_cast<int>(kCmdIndicatorGroupLast - kCmdIndicatorGroupFirst + 1);
    int added = 0;
    for (size_t i = 0; i < names.size() && added < limit; ++i) {
        if (names[i].IsEmpty())
            continue;
        ::AppendMenuA(hMenu, MF_STRING | ColumnFlag(static_cast<int>(i) + 1), kCmdIndicatorGroupFirst + added,
                      names[i]);
        ++added;
    }
    return added;
}

void InsertTradeItems(HMENU hMenu, bool bTradingBar)
{
    if (hMenu == NULL)
        return;
    if (bTradingBar) {
        ::InsertMenuA(hMenu, 0, MF_BYPOSITION | MF_STRING, 30033, "卖出");
        ::InsertMenuA(hMenu, 0, MF_BYPOSITION | MF_STRING, 30032, "买入");
        ::InsertMenuA(hMenu, 2, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    }
    ::InsertMenuA(hMenu, 0, MF_BYPOSITION | MF_STRING, 30031, "闪电卖出");
    ::InsertMenuA(hMenu, 0, MF_BYPOSITION | MF_STRING, 30030, "闪电买入");
    ::InsertMenuA(hMenu, 2, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
}

bool IsIndexMarketWord(uint16_t marketWord)
{
    const int category = marketWord & 0xF;
    return (marketWord & 0xF000) == 0x1000 && (marketWord & 0x0F00) != 0 && (category == 0 || category == 14);
}

bool CheckIndexChartItem(HMENU hMenu, int nOpenType)
{
    return hMenu != NULL &&
           ::CheckMenuItem(hMenu, static_cast<UINT>(nOpenType + kIndexMenuCheckBase), MF_BYCOMMAND | MF_CHECKED) !=
               static_cast<DWORD>(-1);
}

bool RetitleSelfBlockItem(HMENU hMenu, bool bInSelfBlock)
{
    if (hMenu == NULL || !bInSelfBlock || FindMenuItemByText(hMenu, "加入到自选板块\tIns", FALSE, FALSE) < 0)
        return false;
    return ::ModifyMenuA(hMenu, kCmdAddToSelfBlock, MF_BYCOMMAND | MF_STRING, kCmdAddToSelfBlock,
                         "从自选板块删除\tIns") != FALSE;
}

int DeleteItemsAt(HMENU hMenu, int nPosition, int nTimes)
{
    int deleted = 0;
    while (hMenu != NULL && deleted < nTimes && nPosition >= 0 && nPosition < ::GetMenuItemCount(hMenu)) {
        ::DeleteMenu(hMenu, nPosition, MF_BYPOSITION);
        ++deleted;
    }
    return deleted;
}

HMENU FindSubMenuByText(HMENU hMenu, LPCSTR lpszText)
{
    const int count = hMenu != NULL ? ::GetMenuItemCount(hMenu) : 0;
    for (int i = 0; i < count; ++i) {
        CString text = ItemText(hMenu, i);
        text.Trim();
        if (text.CompareNoCase(lpszText) == 0)
            return ::GetSubMenu(hMenu, i);
    }
    return NULL;
}

int ChooseChartMenuId(int nPaneKind, bool bHasPane, int nPaneAnswer, bool bRightPage)
{
    switch (nPaneKind) {
    case 17:
        return bHasPane ? nPaneAnswer : -1;
    case 3:
        if (!bHasPane)
            return 24300;
        return nPaneAnswer != -1 ? nPaneAnswer : (bRightPage ? static_cast<int>(kCmdBottomPaneMenu) : -1);
    case 4:
    case 5:
        if (!bHasPane)
            return 24400;
        if (nPaneAnswer == 26033)  // the time axis: no menu
            return -1;
        if (nPaneAnswer == -1)
            return bRightPage && nPaneKind == 4 ? static_cast<int>(kCmdBottomPaneMenu) : -1;
        return nPaneAnswer;
    case 6:
    case 7:
    case 8:
    case 9:
        return 26036;
    case 15:
        if (bRightPage)
            return kCmdBottomPaneMenu;
        return bHasPane ? nPaneAnswer : -1;
    default:
        return kChartMenuOtherPage;
    }
}
