#include "tickdesk/pages/RightPageNames.h"
#include <iterator>
#include "tickdesk/pageviews/MenuListRecord.h"

namespace {

RightPageNameSource g_source = nullptr;

struct RightPageName {
    int kind;
    const char* name;
};

constexpr RightPageName kNames[] = {
    {40000, "报价"},     {40002, "分价表"},   {40003, "走势"},     {40004, "指数"},     {40008, "成本分布"},
    {40010, "分笔明细"}, {40012, "报价"},     {40013, "买卖盘"},   {40014, "买-号"},    {40015, "卖-号"},
    {40016, "买-名"},    {40017, "卖-名"},    {40018, "相关证券"}, {40019, "静态数据"}, {40020, "值"},
    {40021, "报价"},     {40022, "静态数据"}, {40023, "值"},       {40024, "值"},       {40025, "分笔明细"},
    {40026, "报价"},     {40027, "报价"},     {40028, "多空统计表"}, {40030, "财务指标"}, {40031, "买卖盘"},
    {40032, "配股"},     {40034, "值"},       {40039, "ETF"},      {40040, "标题"},
};

CString TableName(int nKind, BOOL bLong)
{
    for (const RightPageName& entry : kNames) {
        if (entry.kind != nKind)
            continue;
        CString name(entry.name);
        if (bLong)
            return name;
        // The short name is the first character.
        const size_t n = GbkPrefixLength(name.GetString(), static_cast<size_t>(name.GetLength()), 2);
        return name.Left(static_cast<int>(n));
    }
    return CString();
}

}  // namespace

CString GetRightPageName(int nKind, BOOL bLong) { return g_source != nullptr ? g_source(nKind, bLong) : TableName(nKind, bLong); }

void SetRightPageNameSource(RightPageNameSource source) { g_source = source; }
