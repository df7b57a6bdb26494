/*
 * Maps between channels, server kinds, site prefixes and markets through one constant table, and
 * keeps two numbers per channel: the kinds served and a link indicator. The lookups scan the
 * table, while the per-channel state sits in atomic arrays reached through SetSlot and GetSlot.
 * ChannelServesOwnKind joins the two by testing a channel's table bit against its stored bits.
 */
#include "shared/market/Channels.h"
#include <atomic>

namespace {

struct ChannelRow {
    int channel;
    int serverKind;
    const char* sitePrefix;
    int kindBit;
};

const ChannelRow kChannels[] = {
    {kChannelQuotes, kServerQuotes, "行情", 0x01},
    {kChannelFutures, kServerFutures, "期货", 0x08},
    {kChannelInfo, kServerInfo, "资讯", 0x00},
    {kChannelForex, kServerForex, "外汇", 0x10},
    {kChannelHongKong, kServerHongKong, "港股", 0x02},
    {kChannelOuter, kServerOuter, "外盘", 0x04},
};

const ChannelRow* FindChannel(int channel)
{
    for (const ChannelRow& row : kChannels)
        if (row.channel == channel)
            return &row;
    return nullptr;
}

// Channel numbers index the arrays directly, and the counting loop runs from 1 to kChannelCount,
// hence one slot more than there are channels.
constexpr int kSlotCount = kChannelCount + 1;
// Written by the page frame's thread, read by any.
std::atomic<int> g_servedKinds[kSlotCount];
std::atomic<int> g_linkIndicators[kSlotCount];

int SetSlot(std::atomic<int> (&table)[kSlotCount], int16_t channel, int value)
{
    // Channel -1 clears every slot whatever the value, and must be tested before the range check,
    // which would refuse it. Slots are cleared one by one, so a reader may meanwhile see some old
    // values.
    if (channel == -1) {
        for (auto& slot : table)
            slot = 0;
        return 0;
    }
    if (channel < 0 || channel >= kSlotCount)
        return 0;
    table[channel] = value;
    return table[channel];
}

int GetSlot(const std::atomic<int> (&table)[kSlotCount], int channel)
{
    return channel >= 0 && channel < kSlotCount ? table[channel].load() : 0;
}

}  // namespace

int ServerKindToChannel(int serverKind)
{
    for (const ChannelRow& row : kChannels)
        if (row.serverKind == serverKind)
            return row.channel;
    return 0;
}

int ChannelToServerKind(int channel)
{
    const ChannelRow* row = FindChannel(channel);
    return row != nullptr ? row->serverKind : 0;
}

const char* GetChannelSitePrefix(int channel)
{
    const ChannelRow* row = FindChannel(channel);
    return row != nullptr ? row->sitePrefix : "";
}

int GetMarketChannelOfWord(MarketType word)
{
    // Several groups share the quotes channel. A group without a channel gives -1 here, whereas
    // ServerKindToChannel answers 0 for an unknown kind.
    switch (MarketGroupOf(word)) {
    case kGroupShSz:
    case kGroupQuotes6:
    case kGroupQuotes7:
        return kChannelQuotes;
    case kGroupFutures:
        return kChannelFutures;
    case kGroupForex:
        return kChannelForex;
    case kGroupHongKong:
        return kChannelHongKong;
    case kGroupOuter:
        return kChannelOuter;
    default:
        return -1;
    }
}

int GetMarketChannel(const StockKey* key)
{
    return key != nullptr ? GetMarketChannelOfWord(key->type) : -1;
}

int ChannelKindBit(int16_t channel, int flags)
{
    const ChannelRow* row = FindChannel(channel);
    // Futures with flags 0x09 gives 0x08 & 0x09 = 0x08, and forex with the same flags gives 0. The
    // info channel has no bit, so it always gives 0.
    return row != nullptr ? (row->kindBit & flags) : 0;
}

int ChannelServesOwnKind(int channel)
{
    // The range is checked before the array is indexed, and it also makes the narrowing to int16_t
    // harmless.
    if (channel < 0 || channel > kChannelCount)
        return 0;
    return ChannelKindBit(static_cast<int16_t>(channel), g_servedKinds[channel] & 0xFFFF);
}

int SetServedKinds(int16_t channel, int bits) { return SetSlot(g_servedKinds, channel, bits); }
int GetServedKinds(int channel) { return GetSlot(g_servedKinds, channel); }
int SetLinkIndicator(int16_t channel, int on) { return SetSlot(g_linkIndicators, channel, on); }
int GetLinkIndicator(int channel) { return GetSlot(g_linkIndicators, channel); }

int CountLinkedChannels()
{
    int linked = 0;
    // Slot 0 is left out, and any non-zero indicator counts as one. The slots are read in turn, so
    // a change during the loop may or may not be counted.
    for (int channel = 1; channel <= kChannelCount; ++channel)
        linked += g_linkIndicators[channel] != 0 ? 1 : 0;
    return linked;
}
