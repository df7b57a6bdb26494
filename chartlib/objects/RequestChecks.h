// The checks every answer handler starts with: is the answer pushed data or one of the
// current request sequence, is it of a type, does a list hold a security.
#pragma once
#include <cstdint>
#include <vector>
#include "shared/market/RequestSequence.h"
#include "shared/market/StockCompare.h"

class StockEntry;

// 1 while answer handlers compare the answer's sequence byte with the current sequence.
int IsAnswerSequenceChecked();
// Pushed data (types 0x0A00 to 0x0AFF) passes whatever its sequence byte; everything else
// only with the current sequence. 0 for null.
int IsAnswerForCurrentRequest(const void* answer);
// With type 0 the push registration type 0x0A01 is meant. 0 for null.
int IsAnswerOfType(const void* answer, uint16_t type);
int IsAnswerType0A06(const void* answer);
// The packet of a data notice (event 4, or a received answer complete and whole) and its
// length, when it holds at least a packet head.
bool ReadDataNotice(const void* notice, const uint8_t** packet, int* length);
// 1 when some entry of the list names the same security as entry; 0 for a null entry.
int ContainsStock(const std::vector<StockEntry*>& list, const StockEntry* entry);
