#include "commlib/StockListComposite.h"

#include <cctype>
#include <cstring>

#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"

namespace {

constexpr uint16_t kStockListWithQuotes = 0x0201;
constexpr uint16_t kDistinctCompanion = 0x0A01;
constexpr size_t kHeadSize = 20;
constexpr size_t kTailSize = 8;
constexpr size_t kCompositeHead = 18;

bool SameSecurity(const StockKey& a, const StockKey& b)
{
    if (memcmp(&a.type, &b.type, sizeof a.type) != 0)
        return false;
    for (size_t i = 0; i < sizeof a.code; ++i)
        if (tolower(static_cast<unsigned char>(a.code[i])) != tolower(static_cast<unsigned char>(b.code[i])))
            return false;
    return true;
}

} // namespace

std::vector<uint8_t> BuildStockListRequest(uint16_t type, const StockKey* keys, size_t n)
{
    std::vector<uint8_t> out(kHeadSize + n * sizeof(StockKey) + kTailSize, 0);
    WriteU16(&out[0], type);
    WriteU16(&out[16], static_cast<uint16_t>(n));
    if (n)
        memcpy(&out[kHeadSize], keys, n * sizeof(StockKey));
    return out;
}

std::vector<StockKey> DistinctKeys(const StockKey* keys, size_t n)
{
    std::vector<StockKey> out;
    for (size_t i = 0; i < n; ++i) {
        bool seen = false;
        for (const StockKey& k : out)
            seen = seen || SameSecurity(k, keys[i]);
        if (!seen)
            out.push_back(keys[i]);
    }
    return out;
}

bool BuildCompositeRequest(const std::vector<std::vector<uint8_t>>& requests, std::vector<uint8_t>& out)
{
    if (requests.empty() || requests.size() > 0xFFFF)
        return false;
    size_t total = kCompositeHead + 2 * requests.size();
    for (const auto& r : requests) {
        if (r.size() > 0xFFFF)
            return false;
        total += r.size();
    }
    out.assign(total, 0);
    WriteU16(&out[0], kCompositeRequestType);
    out[2] = AdvanceRequestSequence(1);
    WriteU16(&out[16], static_cast<uint16_t>(requests.size()));
    size_t at = kCompositeHead + 2 * requests.size();
    for (size_t i = 0; i < requests.size(); ++i) {
        WriteU16(&out[kCompositeHead + 2 * i], static_cast<uint16_t>(requests[i].size()));
        memcpy(&out[at], requests[i].data(), requests[i].size());
        at += requests[i].size();
    }
    return true;
}

bool BuildStockListComposite(uint16_t type, const StockKey* keys, size_t n, std::vector<uint8_t>& out)
{
    if (!keys || n == 0 || n > 0xFFFF)
        return false;
    std::vector<std::vector<uint8_t>> requests;
    requests.push_back(BuildStockListRequest(type, keys, n));
    if (type == kStockListWithQuotes) {
        std::vector<StockKey> distinct = DistinctKeys(keys, n);
        requests.push_back(BuildStockListRequest(kDistinctCompanion, distinct.data(), distinct.size()));
    }
    return BuildCompositeRequest(requests, out);
}
