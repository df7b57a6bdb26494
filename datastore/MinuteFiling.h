// Minute and tick answers filed into the stock's data block of its market's intraday file:
// the stored minutes are taken and the fields each answer carries are written over them.
#pragma once
#include <cstdint>
#include "shared/market/StockKey.h"

constexpr int kMaxMinuteRecords = 1441;
constexpr int kMaxTicksKept = 18;

// Minute records of a data block of the key's market: the category's trading minutes + 1
// when above 241 (at most 1441), else 241.
int MinuteAreaRecords(MarketType word);
// Files one minute or tick answer (0x0301 to 0x0303, 0x0603, 0x060B, 0x0702 to 0x0706);
// nothing for an unknown stock, a count below 1, or items that reach past length.
void FileMinuteAnswer(const void* packet, int length);
// Writes the quote parts (when given) and the data block: the last 18 ticks when ticks are
// given, else the first minutes up to the area's size. 0 when nothing was written.
int WriteMinuteArea(const StockKey& key, const void* marketPart, const void* commonPart, const void* ticks,
                    int tickCount, const void* minutes, int minuteCount);
