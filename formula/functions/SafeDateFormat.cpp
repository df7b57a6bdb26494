/*
 * Walks the format once, copying literal text and handing strftime one conversion at a time, so a
 * refused conversion never reaches the runtime.
 */
#include "formula/functions/SafeDateFormat.h"
#include <cstring>

namespace {

constexpr char kStandardConversions[] = "aAbBcdHIjmMpSUwWxXyYzZ";

// strchr also finds the terminating null, so without the first test a '%' ending the format would
// pass as a conversion.
bool IsStandardConversion(char c) { return c != '\0' && std::strchr(kStandardConversions, c) != nullptr; }

}  // namespace

bool FormatDateSafely(const std::tm& time, const char* format, std::string& out) {
    out.clear();
    if (format == nullptr) return false;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            out.push_back(*p);
        } else if (p[1] == '%') {
            out.push_back('%');
            ++p;
        } else if (IsStandardConversion(p[1])) {
            const char one[3] = {'%', p[1], '\0'};
            char converted[128];
            const size_t n = std::strftime(converted, sizeof(converted), one, &time);
            out.append(converted, n);
            ++p;
        } else {
            out.clear();
            return false;
        }
        // Tested after every step, so out exceeds the limit by one short conversion at most before
        // it is cleared.
        if (out.size() > kMaxDateTextLength) {
            out.clear();
            return false;
        }
    }
    return true;
}
