// The fields of a page's 72-byte open request that the report tables read, taken from its
// bytes so that no reader runs past the record or past a field.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"
#include "shared/market/MarketType.h"

constexpr int kOpenRequestSize = 72;
constexpr int kOpenBlockNameOffset = 16;
constexpr int kOpenBlockNameSize = 32;

// Kinds of the sub-type word (bits 0xF00).
constexpr int32_t kOpenKindMarket = 0x100;
constexpr int32_t kOpenKindBlock = 0x200;
constexpr int32_t kOpenKindBlockList = 0x300;
// The open type of the ranking pages, whose reports cycle through built-in sort columns.
constexpr int32_t kOpenTypeRanking = 272;

// Each reader takes the record's 72 bytes; a null record reads as zero or empty.
int32_t ReadOpenType(const void* request);
int32_t ReadOpenSubType(const void* request);
int32_t ReadOpenKind(const void* request);      // sub-type AND 0xF00
MarketType ReadOpenMarketWord(const void* request);
int32_t ReadOpenAnalysisKind(const void* request);  // the int32 at byte 8
bool IsBlockOpenKind(int32_t kind);
// The block name at +16: up to its first zero byte, at most 32 bytes.
CString ReadOpenBlockName(const void* request);
