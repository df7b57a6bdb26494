// The readable name of a market word ("国内股票-上证证券"): the folder name of a market's
// local data and part of the names of downloaded server files.
#pragma once
#include <cstddef>
#include "platform/classlib/String.h"
#include "shared/market/MarketType.h"

// Clears the buffer, then writes the name of the word masked with 0xFFF0, cut to fit; a word
// with no name is written as its unmasked value in lower-case hexadecimal. Returns buffer.
char* GetMarketTypeName(MarketType word, char* buffer, size_t size);
CString GetMarketTypeName(MarketType word);
