#include "tickdesk/settings/TabCategories.h"
#include <climits>
#include <cstring>
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"

namespace {

constexpr int kExtendedFirstSlot = 30;

CString DisplayName(const MarketBlock& block, int index)
{
    CString name(block.categoryNames[index], static_cast<int>(strnlen(block.categoryNames[index], kCategoryNameSize)));
    return name.Trim();
}

bool IsOffered(const MarketBlock& block, int index)
{
    return !DisplayName(block, index).IsEmpty() && block.categories[index].totalTradeMinutes > 0 &&
           block.commandNumbers[index] > 0;
}

void CollectSlots(const MarketBlock& block, int first, int last, MarketType group, std::vector<TabCategory>& out)
{
    for (int i = first; i < last; ++i) {
        const MarketType type = block.categories[i].type;
        if (IsOffered(block, i) && (group == 0 || (type & 0xF000) == group))
            out.push_back({DisplayName(block, i), type});
    }
}

}  // namespace

std::vector<TabCategory> OfferedTabCategories(MarketType group)
{
    std::vector<TabCategory> offered;
    ForEachMarket([&](MarketType word, MarketInfo* pMarket) {
        if (word == 0x1400 || word == 0xF000 || pMarket == nullptr)
            return true;
        const int count = UsedCategoryCount(pMarket->block);
        CollectSlots(pMarket->block, 0, count < kExtendedFirstSlot ? count : kExtendedFirstSlot, group, offered);
        return true;
    });
    if (MarketInfo* pShSz = GetMarketInfo(0x1100))
        CollectSlots(pShSz->block, kExtendedFirstSlot, UsedCategoryCount(pShSz->block), group, offered);
    return offered;
}

CString TabCategoryName(uint32_t word)
{
    if (word == 0 || word > 0xFFFF)
        return CString();
    MarketInfo* pMarket = FindMarketInfo(static_cast<MarketType>(word & 0xFFF0));
    const int index = GetMarketCategoryIndex(static_cast<MarketType>(word));
    if (pMarket == nullptr || index >= UsedCategoryCount(pMarket->block))
        return CString();
    return DisplayName(pMarket->block, index);
}

std::vector<CString> SplitTabFields(const CString& text, char separator)
{
    std::vector<CString> pieces;
    int start = 0;
    for (;;) {
        const int at = text.Find(separator, start);
        if (at < 0) {
            pieces.push_back(text.Mid(start));
            return pieces;
        }
        pieces.push_back(text.Mid(start, at - start));
        start = at + 1;
    }
}

int ParseTabDecimal(const CString& field)
{
    const char* p = field;
    while (*p == ' ' || *p == '\t')
        ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

bool ParseTabWord(const CString& field, MarketType& word)
{
    const char* p = field;
    while (*p == ' ' || *p == '\t')
        ++p;
    uint32_t value = 0;
    bool any = false;
    for (;; ++p) {
        int digit;
        if (*p >= '0' && *p <= '9')
            digit = *p - '0';
        else if (*p >= 'a' && *p <= 'f')
            digit = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F')
            digit = *p - 'A' + 10;
        else
            break;
        value = value * 16 + static_cast<uint32_t>(digit);
        if (value > 0xFFFF)
            return false;
        any = true;
    }
    if (!any)
        return false;
    word = static_cast<MarketType>(value);
    return true;
}
