#include "datastore/MarkedLetterText.h"

#include <cstring>
#include <vector>
#include "shared/market/LetterPairs.h"

CString EncodeMarkedLetterPairs(const void* data, int length)
{
    if (data == nullptr || length < 0)
        length = 0;
    std::vector<uint8_t> block(static_cast<size_t>(length) + 4);
    std::memcpy(block.data(), &kMarkedLetterMarker, 4);
    if (length > 0)
        std::memcpy(block.data() + 4, data, static_cast<size_t>(length));
    return EncodeLetterPairs(block.data(), static_cast<int>(block.size()));
}
