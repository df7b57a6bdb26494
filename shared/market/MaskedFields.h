// Quote records whose fields are chosen by bit masks: a StockKey head, one 32-bit value per
// set bit of a 28-bit field mask, then one per set bit of a 6-bit extra mask.
#pragma once
#include <cstddef>
#include <cstdint>
#include "shared/market/StockKey.h"

constexpr int kMaskedFieldCount = 28;
constexpr int kMaskedExtraCount = 6;

// Copies the head (when asked) and each selected value into its slot (other slots stay) and
// returns the position after the last value read. Null for a null record or value array, or
// when the record's length does not hold every selected value.
const uint8_t* UnpackMaskedFields(const void* record, size_t length, uint32_t fieldMask, uint32_t extraMask,
                                  int32_t* fields, int32_t* extras, StockKey* head = nullptr);
// Bytes of the values of a mask in a local-store record: 4 per set bit, 256 when bit 6 is set.
int MaskedFieldsSize(uint32_t mask);
// Field index of a report column id, or -1.
int ReportColumnToFieldIndex(int columnId);
