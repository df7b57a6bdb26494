// The finance table's two answers: the limit answer (0x0207), whose head names the
// requester, and the day's figures (0x0606): trading minutes, volume, amount, price and trade
// count of the current quote, the 10-, 20- and 50-day averages and the month's and year's
// extremes of the day bars.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "shared/market/BarRecord.h"

constexpr uint16_t kLimitRequest = 0x0207;
constexpr uint16_t kFiguresRequest = 0x0606;

// The current quote of a stock as the figures take it.
struct FiguresQuote {
    int32_t price = 0;
    int32_t volume = 0;
    float amount = 0;
    int32_t minutes = 240;
};

// 36 bytes: the request's head, its stock at +20 and the limits at +28 and +32 as floats
// (10% of the previous close, in price units). Empty for a request shorter than 28 bytes.
std::vector<uint8_t> BuildLimitAnswer(const uint8_t* request, size_t length, int32_t previousClose);
// 68 bytes: the request's head and the figures; the bars oldest first. Empty for a request
// shorter than 28 bytes.
std::vector<uint8_t> BuildFiguresAnswer(const uint8_t* request, size_t length, const FiguresQuote& quote,
                                        const std::vector<BarRecord>& days);
