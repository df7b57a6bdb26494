// The body of a history-bar request, at offset 20 of its packet.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "shared/market/BarRecord.h"
#include "shared/market/KLineRequestBody.h"
#include "shared/market/StockKey.h"

// The store reads the K-line request body as it comes.
using BarRequest = KLineRequestBody;

constexpr int kBarRequestOffset = kKLineRequestBodyOffset;
constexpr uint16_t kHistoryBarAnswer = 0x0402;

// Reading modes of the bar files.
enum BarReadMode : int {
    kBarsOlder = 0,       // older bars before those held
    kBarsWholeFile = 1,
    kBarsWholeUnheld = 2, // the whole file; the caller must hold none
};

// Bars read for one caller: each call has its own, so callers on several threads (the
// background calculation reads bars too) never share one.
using BarBlock = std::vector<BarRecord>;

// Copies the bars into a new block, adjusted for ex-rights first when exRightsMode is not 0
// and the kind is day bars, then aggregated into the body's period (weeks, months, quarters,
// years, minute groups; bars already of it pass unchanged). Empty without bars or body, or
// for a mode other than 0 to 2.
BarBlock PrepareBarsWithExRights(const BarRecord* bars, int count, const BarRequest* body, int mode,
                                 int exRightsMode);
