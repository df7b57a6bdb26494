// The quote number formatters: a sign character against a reference value, then the absolute
// value over a divisor with a fixed count of decimals, then an optional "%". The result is
// always cut to the buffer's size and terminated.
#pragma once
#include <cstddef>
#include <cstdint>

// Sign-format flags.
enum SignFormatFlags : uint8_t {
    kSignNoPlus = 1,       // above the reference: a blank instead of "+"
    kSignNoMinus = 2,      // below the reference: a blank instead of "-"
    kSignPercent = 4,      // "%" after a formatted number
    kSignBlankIfNone = 8,  // a value that cannot be shown is " " instead of the placeholder
};

// decimals > 0: that many decimals; < 0: the whole quotient zero-padded to -decimals digits;
// 0: a whole number.
// Integers are taken at 64 bits, so figures computed from 32-bit server values never wrap.
void FormatSignedLong(int64_t value, int64_t reference, int64_t divisor, int16_t decimals, char* buffer,
                      size_t bufferSize, uint8_t flags);
void FormatSignedDouble(double value, int64_t reference, int64_t divisor, int16_t decimals, char* buffer,
                        size_t bufferSize, uint8_t flags);
