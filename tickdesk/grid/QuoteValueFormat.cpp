/*
 * Adapts the report code's value formatters to the display settings' formatters. Doubles go to
 * FormatSignedDouble; the integer variants widen to 64 bits and meet in FormatQuoteValueWide,
 * which calls FormatSignedLong. Both ways pass through the same narrowing of decimals and flags.
 */
#include "tickdesk/grid/QuoteValueFormat.h"
#include <algorithm>
#include "chartlib/settings/QuoteFormat.h"

namespace {

// Decimals beyond any cell's width only cost time; the formatter keeps a 16-bit count.
int16_t ClampDecimals(int decimals)
{
    // Clamped before the cast: 100 becomes 40, while 65536 cast directly to 16 bits would become
    // 0.
    return static_cast<int16_t>(std::clamp(decimals, -40, 40));
}

uint8_t FormatFlags(int flags)
{
    // Keeps only the four flags that affect the text, so kQuoteWidthHint is dropped: 0x1F becomes
    // 0x0F.
    return static_cast<uint8_t>(flags & (kQuoteNoPlus | kQuoteNoMinus | kQuotePercent | kQuoteBlankIfNone));
}

}  // namespace

void FormatQuoteValue(double value, int64_t reference, int64_t divisor, int decimals, char* out, size_t size,
                      int flags)
{
    FormatSignedDouble(value, reference, divisor, ClampDecimals(decimals), out, size, FormatFlags(flags));
}

void FormatQuoteValueUInt(uint32_t value, int64_t reference, int64_t divisor, int decimals, char* out,
                          size_t size, int flags)
{
    // Widening from unsigned keeps large values positive: 0xFFFFFFFF is formatted as 4294967295,
    // not -1.
    FormatQuoteValueWide(static_cast<int64_t>(value), reference, divisor, decimals, out, size, flags);
}

void FormatQuoteValueInt(int32_t value, int64_t reference, int64_t divisor, int decimals, char* out, size_t size,
                         int flags)
{
    // Widening from signed keeps the sign, so -1 stays -1.
    FormatQuoteValueWide(value, reference, divisor, decimals, out, size, flags);
}

void FormatQuoteValueWide(int64_t value, int64_t reference, int64_t divisor, int decimals, char* out, size_t size,
                          int flags)
{
    FormatSignedLong(value, reference, divisor, ClampDecimals(decimals), out, size, FormatFlags(flags));
}
