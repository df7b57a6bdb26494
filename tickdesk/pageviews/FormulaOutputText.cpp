/*
 * Turns calculated values into cell text. FormatOutputValue picks the source of the text and hands
 * a line's format to FormatWithOutputFormat, which scans it and lets FormatConversion try a '%'.
 * FormatConversion rebuilds an accepted conversion from checked parts, so snprintf does not get
 * the formula's own text as its format.
 */
#include "tickdesk/pageviews/FormulaOutputText.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/IndicatorLine.h"

namespace {

// Widths and precisions past these are cut: a cell is never that wide.
constexpr int kMaxWidth = 64;
constexpr int kMaxPrecision = 20;

int64_t TruncatedTo64(double value)
{
    if (!std::isfinite(value))
        return 0;
    // As a double this rounds up to 2^63, the first value that does not fit, so the test must be
    // >=; a cast beyond the range would be undefined.
    constexpr double kLimit = 9223372036854775807.0;
    if (value >= kLimit)
        return std::numeric_limits<int64_t>::max();
    if (value <= -kLimit)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

// Reads the digits at i (at most a few kept), advancing i.
int ReadNumber(const char* text, size_t& i, size_t length)
{
    int number = 0;
    while (i < length && text[i] >= '0' && text[i] <= '9') {
        // Further digits are skipped but not added, which prevents overflow: "1234567" reads as
        // 123456.
        if (number < 100000)
            number = number * 10 + (text[i] - '0');
        ++i;
    }
    return number;
}

// One conversion at text[start] == '%': its text when it is a numeric one (end set past it).
bool FormatConversion(const char* text, size_t start, size_t length, double value, std::string& out, size_t& end)
{
    size_t i = start + 1;
    std::string spec = "%";
    // strchr also finds the closing zero of its list, so a zero byte needs its own test.
    while (i < length && std::strchr("-+ #0", text[i]) != nullptr && text[i] != '\0')
        spec += text[i++];
    int width = ReadNumber(text, i, length);
    // -1 stands for no precision and survives the cap below; "%.f" gives 0 instead.
    int precision = -1;
    if (i < length && text[i] == '.') {
        ++i;
        precision = ReadNumber(text, i, length);
    }
    if (i >= length)
        return false;
    const char letter = text[i];
    const bool integer = letter == 'd' || letter == 'i';
    const bool real = std::strchr("fFeEgG", letter) != nullptr && letter != '\0';
    if (!integer && !real)
        return false;
    width = std::min(width, kMaxWidth);
    precision = std::min(precision, kMaxPrecision);
    if (width > 0)
        spec += std::to_string(width);
    if (precision >= 0)
        spec += "." + std::to_string(precision);
    char buffer[128];
    if (integer) {
        // The argument is 64 bits wide, so d and i both become lld: "%05d" with 12.9 prints 00012.
        spec += "lld";
        std::snprintf(buffer, sizeof buffer, spec.c_str(), static_cast<long long>(TruncatedTo64(value)));
    } else {
        spec += letter;
        // A long result is cut to 127 characters: 1e200 through "%f" has 201 digits before the
        // point.
        std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
    }
    out += buffer;
    end = i + 1;
    return true;
}

}  // namespace

CString FormatWithOutputFormat(const CString& format, double value)
{
    const char* text = format;
    const size_t length = static_cast<size_t>(format.GetLength());
    std::string out;
    bool converted = false;
    for (size_t i = 0; i < length;) {
        if (text[i] != '%') {
            out += text[i++];
            continue;
        }
        if (i + 1 < length && text[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        size_t end = 0;
        // Only the first numeric conversion takes the value: "%.1f%% of %d" with 12.34 gives
        // "12.3% of %d". A refused one leaves out and i as they were, and its '%' is then copied
        // as text.
        if (!converted && FormatConversion(text, i, length, value, out, end)) {
            converted = true;
            i = end;
            continue;
        }
        out += text[i++];
    }
    return CString(out.c_str(), static_cast<int>(out.size()));
}

CString FormatOutputValue(const CalcValue& element, const IndicatorLine& line)
{
    // An element's own text wins even when its value is invalid.
    if (element.attachment != nullptr && element.attachment->text != nullptr && !element.attachment->text->IsEmpty())
        return *element.attachment->text;
    if (IsInvalidValue(element.value))
        return CString();
    if (line.text != nullptr && line.text->Find('%') >= 0)
        return FormatWithOutputFormat(*line.text, element.value);
    CString result;
    result.Format("%.3f", element.value);
    return result;
}

CString JoinOutputTexts(const IndicatorLine& line)
{
    CString joined;
    for (int32_t i = 0; line.elements != nullptr && i < line.count; ++i) {
        const CalcAttachment* pAttachment = line.elements[i].attachment;
        if (pAttachment != nullptr && pAttachment->text != nullptr)
            joined += *pAttachment->text;
    }
    return joined;
}
