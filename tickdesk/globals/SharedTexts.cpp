#include "tickdesk/globals/SharedTexts.h"
#include <windows.h>

const char* GetGradeIndexTypeName(int indexType)
{
    if (indexType == 1 || indexType == 2)
        return GradeIndexTypeNames[indexType - 1];
    return "";
}

const char* GetFeePeriodName(int period)
{
    if (period < 0 || period > 3)
        return "";
    return FeePeriodNames[period];
}

uint32_t GetStarLevelValue(int level)
{
    if (level < 1 || level > 5)
        return 0;
    return 1u << (22 + level);
}

const char* FindStarLevelText(uint32_t levelValue)
{
    for (int level = 1; level <= 5; ++level)
        if (levelValue == GetStarLevelValue(level))
            return StarLevelTexts[level - 1];
    return nullptr;
}

int FindMarketKind(const char* text)
{
    if (text == nullptr)
        return -1;
    for (int kind = 0; kind < 5; ++kind)
        if (::lstrcmpiA(text, MarketKindNames[kind]) == 0)
            return kind;
    return -1;
}
