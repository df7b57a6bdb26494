#include "chartlib/quotepanels/HKQuoteBlock.h"
#include <cstring>

bool LoadHKQuoteBlock(const uint8_t* at, int64_t available, HKQuoteBlock* out)
{
    if (at == nullptr || out == nullptr || available < static_cast<int64_t>(sizeof(HKQuoteBlock)))
        return false;
    std::memcpy(out, at, sizeof *out);
    return true;
}
