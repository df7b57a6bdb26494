#include "shared/market/StockCompare.h"
#include <cctype>

bool IsSameStock(const StockKey* a, const StockKey* b)
{
    if (a == nullptr || b == nullptr || a->type != b->type)
        return false;
    for (size_t i = 0; i < sizeof a->code; ++i)
        if (std::tolower(static_cast<unsigned char>(a->code[i])) != std::tolower(static_cast<unsigned char>(b->code[i])))
            return false;
    return true;
}
