// Values the quote panels hand to each other.
#pragma once
#include <cstdint>

// The previous close of the day a history page shows, from the table that received it.
inline int32_t HistoryPrevClose = 0;
// The previous settlement of the last five-level quote: the tick list's reference for 0x5900.
inline int32_t FiveLevelPrevSettlement = 0;
