// The composite ranking answer (0x0205): the nine rankings of the client's ranking page from
// the server's market, each the top rows of its kind. The head echoes the request's 16 bytes,
// then the ranking mask 0x1FF at +16, the rows per ranking at +18 and the minutes of the
// N-minute rankings at +20; from +24 one run per kind bit in ascending order of 16-byte
// entries: market word, code, price, ranked value (hundredths: percent, ratio or 10,000 yuan).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "shared/market/StockKey.h"
#include "tools/quoteserver/BlockQuoteAnswer.h"

constexpr uint16_t kRankingRequest = 0x0205;
constexpr uint16_t kRankingAllKinds = 0x1FF;
constexpr int kRankingMaxRows = 50;
constexpr uint16_t kRankingMinutes = 5;

struct RankedStock {
    StockKey key{};
    int32_t previousClose = 0;
    int32_t averageVolume = 0;
    MemberQuote quote;
};

// The client asks for an "all A shares" page under this word; it names no category of its own.
constexpr uint16_t kRankingAllAShares = 0x1301;

// Whether a stock of market word `type` belongs in the ranking asked for under `word`: the
// category itself, or for the all-A-shares word every exchange's A-share categories (no index).
bool RanksInCategory(uint16_t word, uint16_t type);

// Empty for a request shorter than its 26 bytes of fields. Rows: the request's (+22), 1-50.
std::vector<uint8_t> BuildRankingAnswer(const uint8_t* request, size_t length, const std::vector<RankedStock>& stocks);
