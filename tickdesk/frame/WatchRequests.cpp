#include "tickdesk/frame/WatchRequests.h"
#include "shared/market/SeamRegistry.h"
#include <algorithm>
#include <cstring>
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/RegisteredMessage.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/Channels.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/StockEntry.h"

namespace {

CWnd* g_pAlarmList = nullptr;
CWnd* g_pTicker = nullptr;
OrderBarStockSource g_orderBar = nullptr;

constexpr size_t kPushTail = 8;  // the push packet's length counts 8 bytes after its keys
constexpr size_t kRequestRecordSize = 28;

bool IsLive(CWnd* pWnd) { return pWnd != nullptr && pWnd->GetSafeHwnd() != NULL && ::IsWindow(pWnd->GetSafeHwnd()); }

void AddWatchedKeys(CWnd* pWnd, std::vector<StockEntry*>& stocks)
{
    if (!IsLive(pWnd))
        return;
    std::vector<StockKey> keys;
    SendCompileData(pWnd, kCompileWatchedKeys, &keys);
    for (const StockKey& key : keys)
        if (StockEntry* pStock = FindStock(&key, true))
            stocks.push_back(pStock);
}

uint8_t* MakePushPacket(const StockKey* keys, size_t count, int kind, size_t* pLength)
{
    const size_t length = kPacketHeaderSize + sizeof(StockKey) * count + kPushTail;
    auto* packet = new uint8_t[length]();
    auto* head = reinterpret_cast<PacketHeader*>(packet);
    head->type = kWatchPushType;
    head->SetChannelNumber(kind);
    head->count = static_cast<int16_t>(count);
    if (count > 0)
        std::memcpy(packet + kPacketHeaderSize, keys, sizeof(StockKey) * count);
    *pLength = length;
    return packet;
}

void Append(std::vector<uint8_t*>& packets, std::vector<uint16_t>& lengths, uint8_t* packet, size_t length)
{
    packets.push_back(packet);
    lengths.push_back(static_cast<uint16_t>(length));
}

// The packets of one kind, the keys split so that no length passes 16 bits.
void AddKindPackets(const std::vector<StockKey>& keys, int kind, std::vector<uint8_t*>& packets,
                    std::vector<uint16_t>& lengths)
{
    size_t start = 0;
    do {
        const size_t count = std::min<size_t>(keys.size() - start, kMaxKeysPerPacket);
        size_t length = 0;
        uint8_t* packet = MakePushPacket(keys.data() + start, count, kind, &length);
        Append(packets, lengths, packet, length);
        if (count > 0) {
            auto* copy = new uint8_t[length];
            std::memcpy(copy, packet, length);
            reinterpret_cast<PacketHeader*>(copy)->type = kWatchQuoteType;
            Append(packets, lengths, copy, length);
        }
        start += count;
    } while (start < keys.size());
}

}  // namespace

void SetQuoteAlarmListWindow(CWnd* pWnd) { g_pAlarmList = pWnd; }
CWnd* GetQuoteAlarmListWindow() { return g_pAlarmList; }
void SetTickerWindow(CWnd* pWnd) { g_pTicker = pWnd; }
CWnd* GetTickerWindow() { return g_pTicker; }
ZQ_SEAM(OrderBarStockSource);
void SetOrderBarStockSource(OrderBarStockSource source) { ZQ_SEAM_SET(OrderBarStockSource, source); g_orderBar = source; }

LRESULT SendCompileData(CWnd* pWnd, WPARAM wParam, void* pData)
{
    static const UINT message = AfxRegisterWindowMessage("Compile Data");
    if (!IsLive(pWnd))
        return 0;
    return AfxSendInProcess(pWnd->GetSafeHwnd(), message, wParam, reinterpret_cast<LPARAM>(pData));
}

int BuildWatchRequests(std::vector<uint8_t*>& packets, std::vector<uint16_t>& lengths)
{
    std::vector<StockEntry*> stocks;
    AddWatchedKeys(g_pAlarmList, stocks);
    AddWatchedKeys(g_pTicker, stocks);
    if (g_orderBar != nullptr)
        for (StockEntry* pStock : g_orderBar())
            if (pStock != nullptr)
                stocks.push_back(pStock);
    // A watcher left with nothing to watch still sends its kinds' empty registrations: they
    // end the watch the server keeps (alarms switched off).
    if (stocks.empty() && !IsLive(g_pAlarmList) && !IsLive(g_pTicker))
        return 0;
    for (int kind = 1; kind <= kChannelCount; ++kind) {
        std::vector<StockKey> keys;
        for (StockEntry* pStock : stocks)
            if (GetMarketChannel(&pStock->key) == kind)
                keys.push_back(pStock->key);
        AddKindPackets(keys, kind, packets, lengths);
    }
    return 0;
}

uint8_t* BuildInfoTextRequest(const InfoTextRequest& request, int* pLength)
{
    if (pLength != nullptr)
        *pLength = 0;
    const size_t textLength = static_cast<size_t>(request.text.GetLength());
    const size_t count = (textLength + 9 + 7) / 8;
    const size_t length = kPacketHeaderSize + 8 * count;
    if (length > static_cast<size_t>(kMaxRequestLength))
        return nullptr;  // the count and the lengths would wrap
    auto* packet = new uint8_t[length]();
    auto* head = reinterpret_cast<PacketHeader*>(packet);
    head->type = kInfoTextRequestType;
    head->sequence = request.sequence;
    head->count = static_cast<int16_t>(count);
    std::memcpy(packet + 20, &request.value, 4);
    const uint32_t stored = static_cast<uint32_t>(textLength);
    std::memcpy(packet + 24, &stored, 4);
    std::memcpy(packet + 28, request.text.GetString(), textLength);
    if (pLength != nullptr)
        *pLength = static_cast<int>(length);
    return packet;
}

void ClearRequestRecord(void* pRecord)
{
    if (pRecord == nullptr)
        return;
    auto* bytes = static_cast<uint8_t*>(pRecord);
    const uint8_t sequence = bytes[2];
    std::memset(bytes, 0, kRequestRecordSize);
    bytes[2] = sequence;
}
