/*
 * Prepares the result lists: one shared routine attaches the images, empties the control and
 * rebuilds its columns from a title and width table. The trade and statistics variants differ only
 * in table and extended styles.
 */
#include "formulaui/backtest/ExchListViews.h"
#include <cstdint>
#include "platform/classlib/ImageList.h"
#include "platform/classlib/ListCtrl.h"

namespace {

struct ListColumn {
    const char* title;
    int width;
};

constexpr ListColumn kTradeColumns[6] = {{"成交日期", 80}, {"股票代码", 80}, {"交易类型", 70},
                                         {"成交价", 70},   {"成交量", 70},   {"收益(元)", 80}};
constexpr ListColumn kStatisticsColumns[6] = {{"股票代码", 80}, {"利润率", 80}, {"年回报", 80},
                                              {"胜率", 80},     {"交易数", 80}, {"成功率", 80}};

void SetupColumns(CListCtrl& list, CImageList* images, const ListColumn (&columns)[6], DWORD extendedStyle) {
    if (images != nullptr) {
        // The image list belongs to its owner, not to the control.
        list.ModifyStyle(0, LVS_SHAREIMAGELISTS);
        list.SetImageList(images, LVSIL_SMALL);
    }
    list.DeleteAllItems();
    // Column 0 is deleted repeatedly because the remaining columns move down after each deletion.
    // The loop ends at the first failure, with 300 as an upper bound.
    for (int i = 0; i < 300 && list.DeleteColumn(0); ++i) {
    }
    for (int i = 0; i < 6; ++i)
        list.InsertColumn(i, columns[i].title, i == 0 ? LVCFMT_CENTER : LVCFMT_RIGHT, columns[i].width);
    // Adds to the extended styles already set instead of replacing them.
    list.SetExtendedStyle(list.GetExtendedStyle() | extendedStyle);
}

}  // namespace

BOOL CreateExchResultImages(CImageList& images) {
    // Releases earlier images first, so the same object can be filled again.
    images.DeleteImageList();
    return images.Create(kExchResultImages, 16, 0, RGB(255, 255, 255));
}

void SetupTradeListColumns(CListCtrl& list, CImageList* images) {
    SetupColumns(list, images, kTradeColumns, LVS_EX_FULLROWSELECT);
}

void SetupStatisticsListColumns(CListCtrl& list, CImageList* images) {
    SetupColumns(list, images, kStatisticsColumns, LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
}

int CALLBACK CompareByItemData(LPARAM first, LPARAM second, LPARAM) {
    const auto a = static_cast<int32_t>(first), b = static_cast<int32_t>(second);
    // Comparing avoids the overflow a subtraction could cause: 2000000000 against -2000000000
    // differs by more than 32 bits can hold, yet gives 1 here.
    return a > b ? 1 : a < b ? -1 : 0;
}
