// Seeded random day bars as the data source reads them: ten int32 a bar (date, open, high, low,
// close, -, volume), a walk of the close from 200.00.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

// With invalidCloses, every 23rd close from bar 7 on is the invalid mark.
inline std::vector<int32_t> RandomDayBars(int count, unsigned seed, bool invalidCloses) {
    std::mt19937 random(seed);
    std::vector<int32_t> records(static_cast<size_t>(count) * 10, 0);
    int32_t close = 20000;
    for (int i = 0; i < count; ++i) {
        int32_t* r = &records[static_cast<size_t>(i) * 10];
        int32_t open = close;
        close = std::max(100, close + static_cast<int32_t>(random() % 301) - 150);
        r[0] = 20260105 + i;
        r[1] = open;
        r[2] = std::max(open, close) + static_cast<int32_t>(random() % 80);
        r[3] = std::min(open, close) - static_cast<int32_t>(random() % 80);
        r[4] = invalidCloses && i % 23 == 7 ? 0x7FFFFFFF : close;
        r[6] = static_cast<int32_t>(random() % 100000);
    }
    return records;
}

inline uint64_t BitsOf(double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}
