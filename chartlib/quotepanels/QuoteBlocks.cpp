#include "chartlib/quotepanels/QuoteBlocks.h"
#include <algorithm>
#include <cstring>

bool LoadMarketBlock(const uint8_t* at, int64_t available, QuoteMarketBlock* out, int needed)
{
    if (at == nullptr || out == nullptr || available < needed || needed > QuoteMarketBlock::kSize)
        return false;
    *out = QuoteMarketBlock{};
    std::memcpy(out->bytes, at, static_cast<size_t>(std::min<int64_t>(available, QuoteMarketBlock::kSize)));
    return true;
}

bool LoadCommonBlock(const uint8_t* at, int64_t available, QuoteCommonBlock* out)
{
    if (at == nullptr || out == nullptr || available < static_cast<int64_t>(sizeof(QuoteCommonBlock)))
        return false;
    std::memcpy(out, at, sizeof *out);
    return true;
}

bool LoadDepthBlock(const uint8_t* at, int64_t available, DepthBlock* out)
{
    if (at == nullptr || out == nullptr || available < static_cast<int64_t>(sizeof(DepthBlock)))
        return false;
    std::memcpy(out, at, sizeof *out);
    return true;
}
