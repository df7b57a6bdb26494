// The stock-selection request (0x0506): the server runs a condition and answers with the
// matching securities as text lines.
#pragma once
#include <cstdint>

constexpr uint16_t kSelectStockRequest = 0x0506;
// Conditions longer than this are not sent (the request's lengths are 16-bit on the wire).
constexpr int kSelectConditionMax = 4096;

// A new request (delete[] it): byte 2 the sequence, int32 at 16 the number of 8-byte blocks
// after the head, int32 at 20 the parameter, int32 at 24 the text length, the text from 28;
// 8 x blocks + 20 bytes. Null and *length 0 for an empty or overlong condition.
uint8_t* BuildSelectStockRequest(const char* condition, uint8_t sequence, int16_t* length, int32_t parameter);
