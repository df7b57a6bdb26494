// A stock's real-time record for the formula library (its DYNAINFO items): the entry's fields
// and the latest quote the local store holds for it.
#pragma once
#include "shared/market/StockSummary.h"

// Byte offsets of the parts of a stock snapshot (GetStockSnapshot) that the record is made of.
constexpr int kSnapshotStateAt = 52;      // u16 minutes since the open, u16, current, outer, inner volume
constexpr int kSnapshotQuoteAt = 76;      // the quote record (RealTimeQuote's layout)
constexpr int kSnapshotEarningsAt = 188;  // double
constexpr int kSnapshotLotsAt = 196;      // double, circulating lots
constexpr int kSnapshotPointsAt = 204;    // int16, minutes of the market's trading day

// The record of the stock of key; null without a key, a listed stock or its stored quote.
// The record is one static object of the calling program, overwritten by the next call.
const StockSummary* GetStockRealtimeRecord(const StockKey* key);
