// The value formatters of report code: a sign mark against a reference, then the magnitude
// over a divisor with a number of decimals (the display settings' rules). Every result is
// cut to the buffer's size and terminated.
#pragma once
#include <cstddef>
#include <cstdint>

// Formatter flags.
constexpr int kQuoteNoPlus = 0x1;      // above the reference: a blank, not '+'
constexpr int kQuoteNoMinus = 0x2;     // below the reference: a blank, not '-'
constexpr int kQuotePercent = 0x4;     // '%' after the number
constexpr int kQuoteBlankIfNone = 0x8; // " " instead of the no-value text
constexpr int kQuoteWidthHint = 0x10;  // carried for the caller; the text is the same

void FormatQuoteValue(double value, int64_t reference, int64_t divisor, int decimals, char* out, size_t size,
                      int flags);
// The value read as unsigned: a 32-bit word with the top bit set is value + 2^32.
void FormatQuoteValueUInt(uint32_t value, int64_t reference, int64_t divisor, int decimals, char* out,
                          size_t size, int flags);
void FormatQuoteValueInt(int32_t value, int64_t reference, int64_t divisor, int decimals, char* out, size_t size,
                         int flags);
// Figures computed at 64 bits from server values.
void FormatQuoteValueWide(int64_t value, int64_t reference, int64_t divisor, int decimals, char* out, size_t size,
                          int flags);
