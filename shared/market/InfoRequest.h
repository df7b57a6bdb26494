// The information requests (0x0501-0x0504, 0x0507): 420 bytes that name the information key
// text (pattern;section;key;ini file), the security, an item and the resolved path. The channel
// is the information server's for the information trees of that server, else the quote server's.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"
#include "shared/market/InfoItem.h"
#include "shared/market/StockKey.h"

constexpr int kInfoRequestSize = 420;
constexpr int kInfoRequestTextOffset = 36;
constexpr int kInfoRequestTextSize = 128;
constexpr int kInfoRequestTitleOffset = 164;
constexpr int kInfoRequestTitleSize = 64;
constexpr int kInfoRequestPathOffset = 228;
constexpr int kInfoRequestPathSize = 192;

// A new request (delete[] it) and *pLength 420; null with *pLength 0 for a type outside the
// 0x05xx family, null with *pLength 420 for a type of the family not built here, a missing
// item (0x0503, 0x0504, 0x0507) or a failed resolution. 0x0501/0x0502 carry the resolved text
// path, 0x0503/0x0507 the item's title, range and resolved path, 0x0504 the item's title and
// the caller's path (given as pattern).
uint8_t* BuildInfoRequest(const StockKey* pStock, uint8_t sequence, int16_t* pLength, uint16_t type,
                          const char* pattern, uint32_t owner, const InfoItem* pItem, const char* section,
                          const char* key, const char* iniFile);
// The local cache name of an item request's body (the bytes after the 20-byte head): the title
// (body offset 144), "-" and the file-name part of the path (body offset 208); empty for null.
CString InfoItemCacheName(const uint8_t* body);
