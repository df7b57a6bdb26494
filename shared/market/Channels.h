// Server kinds, channel numbers and the per-channel tables of served kinds and link state.
#pragma once
#include <cstdint>
#include "shared/market/MarketType.h"
#include "shared/market/StockKey.h"

constexpr int kChannelCount = 6;  // channels 1 to 6; slot 0 of the tables is unused by channels

// Peltomark.ini's switches of the server kinds after quotes (each on unless it reads 0): they
// decide which channels are made and the channel number the update and information roads use.
constexpr char kChannelSwitchSection[] = "通讯设置-市场分类开关";
constexpr const char* kChannelSwitchKeys[] = {"资讯", "期货", "外汇", "港股", "外盘"};

enum ChannelNumber : int {
    kChannelQuotes = 1,
    kChannelFutures = 2,
    kChannelInfo = 3,
    kChannelForex = 4,
    kChannelHongKong = 5,
    kChannelOuter = 6,
};

enum ServerKind : int {
    kServerQuotes = 258,
    kServerHongKong = 263,
    kServerFutures = 264,
    kServerForex = 265,
    kServerOuter = 266,
    kServerInfo = 267,
};

// Channel of a server kind (1 to 6), 0 for any other kind.
int ServerKindToChannel(int serverKind);
// Server kind of a channel, 0 outside 1 to 6.
int ChannelToServerKind(int channel);
// Site-name prefix of a channel in Communication.ini ("行情", ...), empty outside 1 to 6.
const char* GetChannelSitePrefix(int channel);

// Channel of the market group of a key's market word; -1 for null or a group without one.
int GetMarketChannel(const StockKey* key);
int GetMarketChannelOfWord(MarketType word);

// The bit of a channel's own kind ANDed with flags (0 for channel 3 and unknown numbers).
int ChannelKindBit(int16_t channel, int flags);
// Whether the server of the channel reported its own kind among its served markets.
int ChannelServesOwnKind(int channel);

// Channel -1 clears all seven slots (0); 0 to 6 stores and returns the slot; else 0.
int SetServedKinds(int16_t channel, int bits);
int GetServedKinds(int channel);
int SetLinkIndicator(int16_t channel, int on);
int GetLinkIndicator(int channel);
// Number of channels 1 to 6 whose link is up.
int CountLinkedChannels();
