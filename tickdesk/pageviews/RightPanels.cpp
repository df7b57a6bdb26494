/*
 * Maps panel ids to captions and turns a page kind and a market word into the ordered ids of the
 * tabs to offer. The choice narrows in steps: the web-only option wins, then the index flag, then
 * the market group in the top four bits (0xF000), with lower bits settling single entries. Nothing
 * is kept between calls, so equal choices give equal lists.
 */
#include "tickdesk/pageviews/RightPanels.h"

namespace {

struct PanelCaption {
    int id;
    const char* full;
    const char* brief;
};
// Searched by id from the top. 40045 and 40047 carry only a brief caption, so asking for their
// full one gives an empty text although the ids are known.
const PanelCaption kCaptions[] = {
    {40000, "报价", "报"}, {40012, "报价", "报"}, {40021, "报价", "报"}, {40026, "报价", "报"}, {40027, "报价", "报"},
    {40001, "分笔明细", "笔"}, {40010, "分笔明细", "笔"}, {40025, "分笔明细", "笔"},
    {40002, "分价表", "价"}, {40003, "走势", "势"}, {40004, "指数", "指"}, {40007, "网", "网"},
    {40008, "成本分布", "成"}, {40013, "买卖盘", "盘"}, {40031, "买卖盘", "盘"},
    {40014, "买-号", "买"}, {40015, "卖-号", "卖"}, {40016, "买-名", "买"}, {40017, "卖-名", "卖"},
    {40018, "相关证券", "关"}, {40019, "静态数据", "静"}, {40022, "静态数据", "静"},
    {40020, "值", "值"}, {40023, "值", "值"}, {40024, "值", "值"}, {40034, "值", "值"},
    {40028, "多空统计表", "多"}, {40030, "财务指标", "财"}, {40032, "配股", "配"}, {40033, "大单", "单"},
    {40039, "ETF", "ETF"}, {40040, "标题", "标题"}, {40041, "庄", "庄"}, {40045, "", "龙"},
    {40046, "解", "解"}, {40047, "", "仓"},
};

bool IsChartKind(int kind) { return kind == 3 || kind == 6 || kind == 7 || kind == 15; }

}  // namespace

CString GetRightPanelCaption(int id, bool shortCaption)
{
    for (const PanelCaption& c : kCaptions)
        if (c.id == id)
            return shortCaption ? c.brief : c.full;
    return CString();
}

std::vector<int> ChooseRightPanels(const RightPanelChoice& choice, int* result)
{
    std::vector<int> ids;
    *result = 0;
    if (choice.ieOnly) {
        ids.push_back(kPanelWeb);
        return ids;
    }
    if (choice.indexFlag) {
        const int k = choice.pageKind;
        // On page kinds 3, 6, 7 and 9 an index gets an empty list, so callers must cope with no
        // tabs at all.
        if (!(k == 3 || k == 6 || k == 7 || k == 9))
            ids.push_back(kPanelTrend);
        return ids;
    }
    const int group = choice.market & 0xF000;
    const bool domestic = group == 0x1000;
    if (IsChartKind(choice.pageKind)) {
        ids.push_back(group == 0x4000 || group == 0x5000 ? kPanelFuturesTicks : kPanelTicks);
        // Group 0x8000 ends the list early: ticks alone on a chart kind, ticks and trend on the
        // others. These two exits are the only ones that set *result to 1.
        if (group == 0x8000) {
            *result = 1;
            return ids;
        }
        ids.push_back(kPanelPriceTable);
        if (domestic)
            ids.push_back(kPanelIndex);
    } else {
        if (group == 0x8000) {
            ids.insert(ids.end(), {kPanelTicks, kPanelTrend});
            *result = 1;
            return ids;
        }
        ids.insert(ids.end(), {group == 0x4000 ? kPanelFuturesTicks : kPanelTicks, kPanelPriceTable, kPanelTrend});
        if (domestic)
            ids.push_back(kPanelIndex);
        if (domestic && !choice.noCost)
            ids.push_back(kPanelCost);
    }
    if (group == 0x2000) {
        ids.insert(ids.end(), {kPanelBuyQueue, kPanelSellQueue, kPanelRelated,
                               (choice.market & 0xF) == 3 ? kPanelValueHKWarrant : kPanelValueHK});
    } else if (!domestic) {
        if (group == 0x5000)
            ids.push_back(kPanelValueOther);
    } else {
        ids.insert(ids.end(), {kPanelRights, kPanelFinance, kPanelValue});
        const int category = choice.market & 0xF;
        // Market 0x1100 has category 0 and a bit set in 0x0F00, so its list ends with the position
        // panel; 0x1101 has category 1 and ends with the dragon panel.
        const bool index = (choice.market & 0x0F00) != 0 && (category == 0 || category == 14);
        ids.push_back(index ? kPanelPosition : kPanelDragon);
    }
    return ids;
}
