// Whether the Hong Kong quotes come delayed: 0, or ten times the delay byte of the Hong Kong
// server's login reply (at least 1). The page frame sets it; while it is not 0 the Hong Kong
// buy and sell queue takes no answers.
#pragma once
#include <cstdint>

inline int32_t HKQuoteDelay = 0;
