// The Hong Kong broker seats of broker.ini in the Setting folder: each broker's names,
// telephone and four-character seat codes, found by name or seat.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <string>
#include <vector>
#include "platform/classlib/String.h"

constexpr int kBrokerTextSize = 36;
constexpr int kBrokerTelephoneSize = 16;
constexpr int kBrokerSeatSize = 4;
constexpr int kMaxBrokerSeats = 200;

struct BrokerRecord {
    char ne[kBrokerTextSize];                 // NE key, zero-terminated
    char nc[kBrokerTextSize];                 // NC key
    char telephone[kBrokerTelephoneSize];     // TEL key
    int32_t seatCount;
    std::vector<char> seats;                  // seatCount x 4 characters, not terminated

    CString Seat(int i) const;                // the i-th code, "" outside
};

struct BrokerTable {
    std::vector<std::unique_ptr<BrokerRecord>> records;
    std::unordered_map<std::string, BrokerRecord*> map;  // NC, NE and seat codes
};

// The table, loaded from broker.ini at the first call (or after FreeBrokerTable(true)).
BrokerTable* GetBrokerTable();
// Fills table from file: the number of brokers kept; -1 without "NUM" (or file), -2 when
// memory runs out.
int LoadBrokerFile(BrokerTable& table, const char* file);
// The broker whose NC text, NE text or seat code is text; null when not found or empty.
const BrokerRecord* FindBroker(const CString& text);
// destroy: frees the table and forgets it; otherwise empties it.
void FreeBrokerTable(bool destroy);
