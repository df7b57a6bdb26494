/*
 * Reads single fields from a raw open request by byte offset. The numeric readers share one
 * helper, which turns a null record into zero.
 */
#include "tickdesk/reports/OpenRequestFields.h"
#include <cstring>
#include "shared/market/PacketBytes.h"

namespace {
template <typename T>
T ReadAt(const void* request, int offset)
{
    return request != nullptr ? ValueAt<T>(request, static_cast<size_t>(offset)) : T{};
}
}  // namespace

int32_t ReadOpenType(const void* request) { return ReadAt<int32_t>(request, 0); }
int32_t ReadOpenSubType(const void* request) { return ReadAt<int32_t>(request, 4); }
int32_t ReadOpenKind(const void* request) { return ReadOpenSubType(request) & 0xF00; }
MarketType ReadOpenMarketWord(const void* request) { return ReadAt<MarketType>(request, 8); }
// Starts at the same offset as the market word, so both readers interpret the same bytes.
int32_t ReadOpenAnalysisKind(const void* request) { return ReadAt<int32_t>(request, 8); }

bool IsBlockOpenKind(int32_t kind) { return kind == kOpenKindBlock || kind == kOpenKindBlockList; }

CString ReadOpenBlockName(const void* request)
{
    if (request == nullptr)
        return CString();
    const char* name = static_cast<const char*>(request) + kOpenBlockNameOffset;
    const void* end = std::memchr(name, 0, kOpenBlockNameSize);
    // A name that fills all 32 bytes has no terminator; its length then comes from the field size.
    const int length = end ? static_cast<int>(static_cast<const char*>(end) - name) : kOpenBlockNameSize;
    return CString(name, length);
}
