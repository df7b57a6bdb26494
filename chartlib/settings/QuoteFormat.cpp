/*
 * Builds a quote number's text in the caller's buffer in three passes: a sign character at
 * position 0, the digits from position 1, then an optional percent sign at the end. The sign comes
 * from comparing value with reference, while the digits come from the absolute value over the
 * divisor, so a positive price below its reference still gets a minus. PutSign has to run first,
 * because PutNumber leaves position 0 alone. A value that cannot be shown overwrites the buffer
 * from position 0, sign included.
 */
#include "chartlib/settings/QuoteFormat.h"
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "chartlib/settings/NoValueText.h"

namespace {

// Bounded copy into the whole buffer.
void PutText(char* buffer, size_t size, const char* text)
{
    std::snprintf(buffer, size, "%s", text);
}

void PutNoValue(char* buffer, size_t size, uint8_t flags)
{
    PutText(buffer, size, (flags & kSignBlankIfNone) ? " " : static_cast<const char*>(GetNoValueText()));
}

// Bounded printf from position 1, after the sign character.
void PutNumber(char* buffer, size_t size, const char* format, ...)
{
    if (size < 2)
        return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer + 1, size - 1, format, args);
    va_end(args);
}

void PutSign(char* buffer, size_t size, int comparison, uint8_t flags)
{
    // One byte holds just the terminator; both formatters have already turned away size 0, so
    // buffer[0] can be written.
    if (size < 2) {
        buffer[0] = '\0';
        return;
    }
    char sign = ' ';
    if (comparison > 0)
        sign = (flags & kSignNoPlus) ? ' ' : '+';
    else if (comparison < 0)
        sign = (flags & kSignNoMinus) ? ' ' : '-';
    buffer[0] = sign;
    buffer[1] = '\0';
}

void AppendPercent(char* buffer, size_t size, uint8_t flags)
{
    if (!(flags & kSignPercent))
        return;
    size_t length = strnlen(buffer, size);
    // Needs room for the percent sign and the terminator: with size 8, a length of 6 fits, while a
    // length of 7 leaves the text without a percent sign.
    if (length + 1 < size) {
        buffer[length] = '%';
        buffer[length + 1] = '\0';
    }
}

// A truncated whole quotient zero-padded to width digits; one that no integer holds is
// printed from the double.
void PutPaddedWhole(char* buffer, size_t size, double quotient, int width)
{
    // Truncation comes first because "%.0f" alone would round: 12.6 gives 12.
    double whole = std::trunc(quotient);
    // 9.0e18 is below the signed 64-bit limit of about 9.22e18, so the cast stays defined.
    if (std::isfinite(whole) && std::fabs(whole) < 9.0e18)
        PutNumber(buffer, size, "%0*lld", width, static_cast<long long>(whole));
    else
        PutNumber(buffer, size, "%0*.0f", width, whole);
}

}  // namespace

void FormatSignedLong(int64_t value, int64_t reference, int64_t divisor, int16_t decimals, char* buffer,
                      size_t bufferSize, uint8_t flags)
{
    if (buffer == nullptr || bufferSize == 0)
        return;
    if (divisor == 0)
        divisor = 1;
    if (value == 0 || divisor < 0) {
        PutNoValue(buffer, bufferSize, flags);
        return;
    }
    // Value 1050 against reference 1100 with divisor 100 and two decimals gives "-10.50"; an equal
    // reference gives a blank in place of the sign.
    PutSign(buffer, bufferSize, value > reference ? 1 : (value < reference ? -1 : 0), flags);
    // Unsigned, so that the smallest 64-bit value has a magnitude too.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const uint64_t whole = magnitude / static_cast<uint64_t>(divisor);
    if (decimals < 0) {
        // Decimals of -4 and a whole quotient of 37 give "0037".
        PutNumber(buffer, bufferSize, "%0*llu", -static_cast<int>(decimals), static_cast<unsigned long long>(whole));
    } else if (decimals > 0) {
        PutNumber(buffer, bufferSize, "%.*f", static_cast<int>(decimals), static_cast<double>(magnitude) / divisor);
    } else if (whole != 0) {
        // This format rounds to nearest: 1260 over 100 prints 13, although whole is 12.
        PutNumber(buffer, bufferSize, "%.0f", static_cast<double>(magnitude) / divisor);
    } else {
        PutNoValue(buffer, bufferSize, flags);
    }
    AppendPercent(buffer, bufferSize, flags);
}

void FormatSignedDouble(double value, int64_t reference, int64_t divisor, int16_t decimals, char* buffer,
                        size_t bufferSize, uint8_t flags)
{
    if (buffer == nullptr || bufferSize == 0)
        return;
    if (divisor == 0)
        divisor = 1;
    // NaN equals nothing, so the comparison with zero would let it through; isfinite stops it.
    if (value == 0.0 || !std::isfinite(value) || divisor < 0) {
        PutNoValue(buffer, bufferSize, flags);
        return;
    }
    PutSign(buffer, bufferSize, value > reference ? 1 : (value < reference ? -1 : 0), flags);
    double quotient = std::fabs(value) / divisor;
    if (decimals < 0) {
        PutPaddedWhole(buffer, bufferSize, quotient, -static_cast<int>(decimals));
    } else if (decimals > 0) {
        PutNumber(buffer, bufferSize, "%.*f", static_cast<int>(decimals), quotient);
    } else if (quotient != 0.0) {
        PutPaddedWhole(buffer, bufferSize, quotient, 0);
    } else {
        PutNoValue(buffer, bufferSize, flags);
    }
    AppendPercent(buffer, bufferSize, flags);
}
