/*
 * Adapts the table window's popup menus to what the grid shows: the kind of its rows, the kind of
 * analysis grid and the history date. A grid is first sorted into a TableGridKind by its class,
 * and that kind then selects the items to insert or remove. The edits work in place on a menu that
 * is already filled and count on its positions, so their order matters. The editing functions do
 * nothing when given a null menu.
 */
#include "tickdesk/pageviews/TableMenuEdits.h"
#include "platform/classlib/Wnd.h"
#include "tickdesk/pageviews/ChartMenuFill.h"
#include "tickdesk/pageviews/MenuItemSearch.h"
#include "tickdesk/reports/GridBlockReport.h"
#include "tickdesk/reports/GridIntensityReport.h"
#include "tickdesk/reports/GridPhaseReport.h"
#include "tickdesk/reports/GridTechSortResult.h"

namespace {

struct MenuEntry {
    UINT id;  // 0: a separator
    LPCSTR text;
};

void InsertAt(HMENU hMenu, int position, const MenuEntry& entry)
{
    if (entry.id == 0)
        ::InsertMenuA(hMenu, static_cast<UINT>(position), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    else
        ::InsertMenuA(hMenu, static_cast<UINT>(position), MF_BYPOSITION | MF_STRING, entry.id, entry.text);
}

template <size_t N>
void InsertAllAt(HMENU hMenu, int position, const MenuEntry (&entries)[N])
{
    // Each entry goes in at the same position and pushes the earlier ones down, so lists are
    // written bottom to top. Inserting 30130, 30131 and a separator at 1 gives the separator at 1,
    // 30131 at 2 and 30130 at 3.
    for (const MenuEntry& entry : entries)
        InsertAt(hMenu, position, entry);
}

void InsertBefore(HMENU hMenu, UINT before, UINT id, LPCSTR text)
{
    ::InsertMenuA(hMenu, before, MF_BYCOMMAND | MF_STRING, id, text);
}

void DeleteAtCountLessTwo(HMENU hMenu)
{
    // Removes the last item but one: of 10 items, the one at position 8. Shorter menus, and the -1
    // of a failed count, are left alone.
    const int count = ::GetMenuItemCount(hMenu);
    if (count >= 2)
        ::DeleteMenu(hMenu, static_cast<UINT>(count - 2), MF_BYPOSITION);
}

}  // namespace

TableGridKind TableGridKindOf(CWnd* pGrid)
{
    // No grid and a grid of some other class are told apart: kNone also removes the column
    // settings in InsertGridKindItems, kOther alone does not.
    if (pGrid == nullptr)
        return TableGridKind::kNone;
    if (dynamic_cast<CGridIntensityReport*>(pGrid) != nullptr)
        return TableGridKind::kIntensity;
    if (dynamic_cast<CGridPhaseReport*>(pGrid) != nullptr)
        return TableGridKind::kPhase;
    if (dynamic_cast<CGridTechSortResult*>(pGrid) != nullptr)
        return TableGridKind::kTechSort;
    if (dynamic_cast<CGridBlockReport*>(pGrid) != nullptr)
        return TableGridKind::kBlock;
    return TableGridKind::kOther;
}

// Only the third hex digit from the right counts: 0x1301 is a user block list, 0x1201 is not.
bool IsUserBlockListWord(uint16_t word) { return (word & 0x0F00) == 0x0300; }

void EditTableMenuForRows(HMENU hMenu, bool bStockRows, bool bUserBlockList, const CString& blockName)
{
    if (hMenu == NULL)
        return;
    if (!bStockRows) {
        // The batch command marks the place for the new item, so it can be deleted only after the
        // insertion.
        InsertBefore(hMenu, kCmdBatchAddToBlock, kCmdImportFromFile, "从文件导入...");
        ::DeleteMenu(hMenu, kCmdBatchAddToBlock, MF_BYCOMMAND);
        return;
    }
    if (!bUserBlockList)
        return;
    const CString exportText = "导出" + blockName;
    // Inserting before the same command each time keeps the written order, unlike InsertAllAt:
    // remove, export, import, then the batch command.
    InsertBefore(hMenu, kCmdBatchAddToBlock, kCmdRemoveFromBlock, "从板块中删除");
    InsertBefore(hMenu, kCmdBatchAddToBlock, kCmdExportBlock, exportText);
    InsertBefore(hMenu, kCmdBatchAddToBlock, kCmdImportFromFile, "从文件导入...");
    ::DeleteMenu(hMenu, kCmdAddToSelfBlock, MF_BYCOMMAND);
}

void InsertGridKindItems(HMENU hMenu, int nSelector, TableGridKind kind, bool bColumnSettings)
{
    if (hMenu == NULL)
        return;
    if (nSelector == kTableMenuGeneral) {
        switch (kind) {
        case TableGridKind::kIntensity:
            InsertAllAt(hMenu, 1, {{30130, "时间股票设置"}, {30131, "设定强度参数"}, {0, nullptr}});
            break;
        case TableGridKind::kPhase:
            InsertAllAt(hMenu, 1, {{30128, "更改参数设置"}, {0, nullptr}});
            break;
        case TableGridKind::kTechSort:
            InsertAllAt(hMenu, 1, {{30129, "添加分析指标"}, {30131, "更改分析指标"}, {30130, "时间股票设置"}, {0, nullptr}});
            break;
        case TableGridKind::kBlock:
            InsertAllAt(hMenu, 1, {{30082, "重新计算"}, {30131, "选择股票分类"}, {0, nullptr}});
            DeleteItemsAt(hMenu, 1, 7);
            DeleteAtCountLessTwo(hMenu);
            break;
        default:
            break;
        }
        return;
    }
    // This removal comes before the insertions because positions 9 and 10 below are counted in the
    // menu it leaves behind.
    if (kind == TableGridKind::kNone || !bColumnSettings) {
        const int at = FindMenuItemByText(hMenu, "设置显示字段...", FALSE, FALSE);
        if (at >= 0)
            ::DeleteMenu(hMenu, static_cast<UINT>(at), MF_BYPOSITION);
        ::DeleteMenu(hMenu, kCmdColumnSettings, MF_BYCOMMAND);
    }
    switch (kind) {
    case TableGridKind::kIntensity:
        InsertAllAt(hMenu, 10, {{30131, "设定强度参数"}, {30130, "时间股票设置"}});
        break;
    case TableGridKind::kPhase:
        InsertAllAt(hMenu, 10, {{30128, "更改参数设置"}});
        break;
    case TableGridKind::kBlock:
        InsertAllAt(hMenu, 10, {{30131, "选择股票分类"}, {30082, "重新计算"}, {30146, "打开领跌股票"}, {30145, "打开领涨股票"}});
        DeleteItemsAt(hMenu, 1, 7);
        DeleteAtCountLessTwo(hMenu);
        ::DeleteMenu(hMenu, kCmdBatchAddToBlock, MF_BYCOMMAND);
        break;
    case TableGridKind::kTechSort:
        InsertAllAt(hMenu, 10, {{30129, "添加分析指标"}, {30131, "更改分析指标"}, {30130, "时间股票设置"}});
        break;
    // Reached by kOther and kNone, which have no items of their own and lose the one at position 9
    // instead.
    default:
        ::DeleteMenu(hMenu, 9, MF_BYPOSITION);
        break;
    }
}

void InsertHistoryDateItems(HMENU hMenu, bool bNextDay)
{
    if (hMenu == NULL)
        return;
    // Built from the bottom up at position 3, so the menu reads previous day, next day if wanted,
    // choose date, separator.
    InsertAt(hMenu, 3, {0, nullptr});
    InsertAt(hMenu, 3, {26217, "选择日期"});
    if (bNextDay)
        InsertAt(hMenu, 3, {26235, "后一日"});
    InsertAt(hMenu, 3, {26234, "前一日"});
}
