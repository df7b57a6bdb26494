// The broker seat queue request and answer 0x0805: which buy and sell queues of which stocks
// a broker's seats stand in. The answer is read only as far as its bytes go.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "shared/market/StockKey.h"

constexpr uint16_t kBrokerQueueType = 0x0805;
constexpr uint16_t kBrokerPushType = 0x0A05;
constexpr int kBrokerMaxGroups = 16;

struct BrokerQueueItem {
    StockKey key;
    int8_t side;   // non-zero: buy queue
    int8_t level;  // 档数
    int8_t count;  // 个数
    int8_t spare;
};
static_assert(sizeof(BrokerQueueItem) == 12);

struct BrokerQueueGroup {
    char seat[4];
    std::vector<BrokerQueueItem> items;
};

// The groups of an answer in order: at most 16, each only when all its items are inside the
// bytes; a group that does not fit ends the walk.
std::vector<BrokerQueueGroup> ReadBrokerQueueAnswer(const uint8_t* packet, size_t length);
// The request for the seats (4 characters each), numbered and owned as given.
std::vector<uint8_t> BuildBrokerQueueRequest(uint8_t sequence, uint32_t owner, const std::vector<std::string>& seats);
// The four characters of a seat code as a string.
std::string BrokerSeatText(const char* seat);
