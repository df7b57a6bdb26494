// The quote fields of a ticker's stock line from one quote record (192-byte common part and
// at most 112 bytes of the market part, in a zeroed 305-byte buffer).
#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "platform/classlib/String.h"

constexpr int kDynNewsQuoteBuffer = 305;
constexpr int kDynNewsQuoteCommon = 192;
constexpr int kDynNewsQuoteMarketMax = 112;

struct DynNewsQuoteBasis {
    int32_t previousClose = 0;
    int32_t averageVolume = 0;
    int64_t priceUnit = 1;
    int decimals = 0;
    int minutePoints = 0;  // M
    int tradeMinutes = 0;  // T
};

// (id, text) for every field the record gives; 10060 only with an average volume.
std::vector<std::pair<int32_t, CString>> FormatDynNewsQuoteFields(const uint8_t* record,
                                                                  const DynNewsQuoteBasis& basis);
