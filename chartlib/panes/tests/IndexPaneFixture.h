// What the index minute pane tests share: the fixture index markets, a notice handing a packet
// to a pane (which must leave the packet as it was), and a pushed quote list with one record.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "chartlib/objects/ZqDrawObj.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/tests/MarketFixture.h"

// Shanghai 0x1100 (1A0001 at 300000, 1A0002 at 310000) and Shenzhen 0x1200 (2A01 at 900000).
inline void RegisterIndexMarkets()
{
    FreeAllMarkets();
    RegisterMarketInfo(BuildMarket(0x1100, 20240305, {{"指数", 0x1100, 1000, 2,
                                                        {{"1A0001", "上证指数", "SZZS", 300000},
                                                         {"1A0002", "A股指数", "AGZS", 310000}}}}));
    RegisterMarketInfo(BuildMarket(0x1200, 20240305, {{"指数", 0x1200, 1000, 2, {{"2A01", "深证成指", "SZCZ", 900000}}}}));
}

inline CommNotify ReceivedNotice(const std::vector<uint8_t>& packet)
{
    CommNotify notice{};
    notice.size = sizeof notice;
    notice.event = kCommReceived;
    notice.subKind = kCommComplete;
    notice.total = notice.done = static_cast<int32_t>(packet.size());
    notice.data = packet.data();
    return notice;
}

// The pane's answer to the packet; the packet is shared and read-only.
inline int DeliverTo(CZqBase& pane, CZqView* host, const std::vector<uint8_t>& packet)
{
    CommNotify notice = ReceivedNotice(packet);
    const std::vector<uint8_t> before = packet;
    const int taken = pane.OnUpdate(&notice, host);
    EXPECT_EQ(before, packet) << "the packet is read-only";
    return taken;
}

// A pushed quote list (0x0A01) of one record of the stock: minute, latest price and
// cumulative volume filled, the rest zero for the caller.
inline std::vector<uint8_t> PushedQuote(const StockKey& key, uint16_t minute, int32_t price, uint32_t cumulative)
{
    const int size = GetMarketSpecificPart(&key, 192);
    EXPECT_GE(size, 256);
    std::vector<uint8_t> push(20 + static_cast<size_t>(size), 0);
    PutValue<uint16_t>(push.data(), 0, 0x0A01);
    PutValue<int32_t>(push.data(), 16, 1);
    uint8_t* record = push.data() + 20;
    PutValue(record, 0, key);
    PutValue<uint16_t>(record, 8, minute);
    PutValue<int32_t>(record, 204, price);
    PutValue<uint32_t>(record, 208, cumulative);
    return push;
}
