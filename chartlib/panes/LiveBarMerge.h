// Merging one pushed real-time quote into the newest bar of a K-line period: whether it starts
// a new bar, and how prices, volume and amount of the bar follow the quote's running totals.
#pragma once
#include <cstdint>
#include "chartlib/panes/KLinePeriods.h"
#include "shared/market/BarRecord.h"
#include "shared/market/MarketType.h"

class KLineDataSet;

// The fields of a pushed quote record the merge reads.
struct QuoteFields {
    int32_t open = 0, high = 0, low = 0, price = 0;
    uint32_t volume = 0;
    int32_t amountWhole = 0;  // the amount field read as an integer (futures)
    float amount = 0;         // the amount field read as a float (all others)
    uint16_t lotWord = 0;
    int32_t word108 = 0;
};
// The quote record ends after its word at offset 108.
constexpr int kQuoteRecordNeeded = 112;
// False when the record is shorter than the merge reads.
bool ReadQuoteFields(const uint8_t* record, int length, QuoteFields* out);

struct LiveMergeRules {
    int periodType = 6;
    int multiPeriodKind = 0;
    int multiplier = 1;  // N of the multiple period
    MarketType market = 0;
    int volumeUnit = 1;    // o
    int amountFactor = 1;  // t
    int priceUnit = 1000;
};

// The bar length of a minute period; 0 for the others.
int PeriodMinutes(int periodType);
// A minute index of the trading day rounded up to the bar that holds it: m * ((i - 1) / m + 1).
int RoundUpToBar(int index, int m);
// The volume unit o and the amount factor t of a market (volume unit given for stocks).
void QuoteUnits(MarketType market, int stockVolumeUnit, int* o, int* t);
// Merges the quote, whose bar moment is when, into bar; 1 when it starts a new bar. The data
// set's running totals are updated.
int MergeQuoteFields(BarRecord& bar, const QuoteFields& quote, const BarMoment& when, const LiveMergeRules& rules,
                     KLineDataSet& set);
