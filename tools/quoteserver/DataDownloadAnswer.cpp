/*
 * Builds 0x0403 packets for two roles: answering a client's download request, and acknowledging a
 * packet that arrives forwarded in an envelope. Both start from Header, which gives a zeroed
 * packet with type, requester and sub-kind set, and then fill in their own fields. For bars and
 * deletions, market keys are widened to securities, each security gets a packet of its own, and a
 * 0x1000 packet closes the list. Both builders write the log line on every path, so the caller
 * must pass a string.
 */
#include "tools/quoteserver/DataDownloadAnswer.h"
#include <cstring>
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MarketTypeName.h"
#include "shared/market/StockEntry.h"

namespace {

// These four copy bytes because 32-bit fields sit at offsets such as 22 and 26, which are not
// multiples of four. They check no bounds; the callers test the length first.
uint16_t Read16(const uint8_t* at) { uint16_t v; std::memcpy(&v, at, 2); return v; }
uint32_t Read32(const uint8_t* at) { uint32_t v; std::memcpy(&v, at, 4); return v; }
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); }
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

std::vector<uint8_t> Header(uint32_t requester, uint16_t subKind, size_t size)
{
    std::vector<uint8_t> out(size, 0);
    Put16(out, 0, 0x0403);
    Put32(out, 4, requester);
    Put16(out, 16, subKind);
    return out;
}

// The securities a key names: every one of a market key's market, or the key itself.
std::vector<StockKey> Securities(const StockKey& key)
{
    // A key with a code is passed on without checking that its market holds it. A market key whose
    // market is not found gives an empty list.
    if (key.code[0] != '\0') return {key};
    std::vector<StockKey> out;
    if (MarketInfo* market = FindMarketInfo(key.type))
        for (int i = 0; i < market->GetStockCount(); ++i)
            if (const StockEntry* entry = market->GetStock(i)) out.push_back(entry->key);
    return out;
}

std::vector<uint8_t> BarsAnswer(uint32_t requester, const StockKey& key, uint16_t kind, const std::vector<uint8_t>& file,
                                uint32_t first, uint32_t last)
{
    // A whole history replaces the client's file (sub-kind 1); a range of dates is merged into
    // it (sub-kind 8), so the older bars stay.
    const uint16_t subKind = first == 0xFFFFFFFFu && last == 0xFFFFFFFFu ? 1 : 8;
    std::vector<uint8_t> data;
    // Steps through whole 40-byte records that begin with their date, so a 100-byte file gives two
    // and the 20 bytes left over are ignored.
    for (size_t at = 0; at + 40 <= file.size(); at += 40) {
        // 0xFFFFFFFF leaves its side of the range open. With just one side open the answer is
        // still a merge, sub-kind 8.
        const uint32_t date = Read32(file.data() + at);
        if ((first == 0xFFFFFFFFu || date >= first) && (last == 0xFFFFFFFFu || date <= last))
            data.insert(data.end(), file.begin() + at, file.begin() + at + 40);
    }
    // A security without matching bars still gets its 26-byte packet, with a data length of 0.
    std::vector<uint8_t> out = Header(requester, subKind, 26 + data.size());
    std::memcpy(out.data() + 8, &key, sizeof key);
    Put16(out, 18, kind);
    Put32(out, 22, static_cast<uint32_t>(data.size()));
    std::memcpy(out.data() + 26, data.data(), data.size());
    return out;
}

}  // namespace

std::vector<std::vector<uint8_t>> BuildDataDownloadAnswers(const uint8_t* request, size_t length,
                                                            const std::vector<uint16_t>& markets,
                                                            const BarFileReader& readBars, std::string* line)
{
    std::vector<std::vector<uint8_t>> answers;
    if (length < 46) {
        *line = "download request too short";
        return answers;
    }
    const uint32_t requester = Read32(request + 4);
    const uint16_t operation = Read16(request + 20);
    const uint32_t kind = Read32(request + 22);
    const uint32_t first = Read32(request + 26), last = Read32(request + 30);
    const uint64_t count = Read32(request + 42);
    // Keeps the allocation and copy below within the request: 70 bytes hold (70 - 46) / 8 = 3
    // keys. Dividing the bytes, instead of multiplying the count, leaves nothing to overflow.
    if (count > (length - 46) / 8) {
        *line = "download request with more keys than bytes";
        return answers;
    }
    std::vector<StockKey> keys(static_cast<size_t>(count));
    if (count > 0) std::memcpy(keys.data(), request + 46, 8 * keys.size());
    *line = "download operation " + std::to_string(operation) + " kind " + std::to_string(kind) + " keys " +
            std::to_string(count);
    switch (operation) {
    case 128: {
        // Each market takes 66 bytes: 2 for the type and 64 for the name. At most 63 name bytes
        // are copied into the zeroed buffer, so a zero always ends the name. This one packet is
        // the whole answer, without the closing 0x1000.
        std::vector<uint8_t> out = Header(requester, 128, 26 + 66 * markets.size());
        Put32(out, 22, static_cast<uint32_t>(markets.size()));
        for (size_t i = 0; i < markets.size(); ++i) {
            Put16(out, 26 + 66 * i, markets[i]);
            const CString name = GetMarketTypeName(markets[i]);
            std::memcpy(out.data() + 28 + 66 * i, name.GetString(), std::min<size_t>(63, name.GetLength()));
        }
        answers.push_back(std::move(out));
        return answers;
    }
    case 1:
        if (kind != 16 && kind != 48 && kind != 192) {
            *line += " (kind not served)";
            // Leaves the switch rather than the function, so a kind that is not served still gets
            // the closing packet.
            break;
        }
        for (const StockKey& key : keys)
            for (const StockKey& security : Securities(key))
                answers.push_back(BarsAnswer(requester, security, static_cast<uint16_t>(kind),
                                             readBars(security, static_cast<uint16_t>(kind)), first, last));
        break;
    case 16:
        for (const StockKey& key : keys)
            for (const StockKey& security : Securities(key)) {
                std::vector<uint8_t> out = Header(requester, 16, 26);
                std::memcpy(out.data() + 8, &security, sizeof security);
                answers.push_back(std::move(out));
            }
        break;
    default:
        *line += " (logged only)";
        return answers;
    }
    // Reached from operations 1 and 16, even when their keys named no security.
    answers.push_back(Header(requester, 0x1000, 26));
    return answers;
}

std::vector<uint8_t> BuildForwardTargetAnswer(const uint8_t* envelope, size_t length, bool checkPassword,
                                              uint32_t password, std::string* line)
{
    *line = "forwarded " + std::to_string(length) + " bytes";
    // 20 bytes of envelope, 18 of packet up to the end of its sub-kind, and 8 trailing bytes. This
    // covers the fixed fields read before the switch, and the key at 8 as well.
    if (length < 20 + 18 + 8) {
        *line += " (too short)";
        return {};
    }
    const uint16_t operation = Read16(envelope + 18);
    const bool accepted = !checkPassword || Read32(envelope + 4) == password;
    *line += " operation " + std::to_string(operation) + (accepted ? " password accepted" : " password refused");
    if (!accepted) return {};
    const uint8_t* packet = envelope + 20;
    const size_t size = length - 28;
    if (Read16(packet) != 0x0403) {
        *line += " (not a download answer)";
        return {};
    }
    const uint16_t subKind = Read16(packet + 16);
    *line += " sub-kind " + std::to_string(subKind);
    const uint32_t requester = Read32(packet + 4);
    switch (subKind) {
    case 1:
    case 8: {
        std::vector<uint8_t> out = Header(requester, subKind, 26);
        std::memcpy(out.data() + 8, packet + 8, 8);
        return out;
    }
    case 4: {
        // The file name field runs from 26 to 282 and is echoed whole, so a packet that ends
        // inside it gets no answer.
        if (size < 282) return {};
        std::vector<uint8_t> out = Header(requester, 4, 282);
        std::memcpy(out.data() + 26, packet + 26, 256);
        return out;
    }
    case 0x1000:
        return Header(requester, 4096, 26);
    default:
        return {};
    }
}
