// The information request of the item-list types (0x0501, 0x0502): 420 bytes that name the
// information path entry (pattern;section;key;ini file) and the security. The channel is the
// information server's for the information trees of that server, else the quote server's.
#pragma once
#include <cstdint>
#include "shared/market/StockKey.h"

constexpr int kInfoRequestSize = 420;
constexpr int kInfoRequestTextOffset = 36;
constexpr int kInfoRequestTextSize = 128;
constexpr int kInfoRequestPathOffset = 228;
constexpr int kInfoRequestPathSize = 192;

// A new request (delete[] it) and *pLength 420; null with *pLength 0 for a type outside the
// 0x05xx family, null with *pLength 420 for a type of the family that is not built here. The
// local folder of the path is filled in when the section and key name one.
uint8_t* BuildInfoRequest(const StockKey* pStock, uint8_t sequence, int16_t* pLength, uint16_t type,
                          const char* pattern, uint32_t owner, const char* section, const char* key,
                          const char* iniFile);
