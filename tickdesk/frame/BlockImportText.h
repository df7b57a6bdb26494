// The stocks of a block text file: lines split at CR LF, fields at single spaces, the first
// field the market word in decimal (taken as 16 bits), the first six characters of the
// second the code. Lines with fewer than two fields are skipped.
#pragma once
#include <cstddef>
#include <vector>
#include "shared/market/StockKey.h"

// Files above this size are refused rather than read.
constexpr size_t kMaxBlockImportBytes = 16u * 1024u * 1024u;

std::vector<StockKey> ParseBlockImportText(const char* text, size_t length);
