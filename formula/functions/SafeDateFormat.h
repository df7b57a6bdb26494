// strftime over a format taken from a formula: the C runtime ends the program on a conversion it
// does not know, so each conversion is checked and formatted alone, and the result is bounded.
#pragma once
#include <ctime>
#include <string>

inline constexpr size_t kMaxDateTextLength = 255;

// Formats the time. Literal text is copied; the standard conversions (a A b B c d H I j m M p S U
// w W x X y Y z Z) and "%%" are formatted. False, with out empty, for any other conversion, a '%'
// that ends the format, or a result longer than kMaxDateTextLength.
bool FormatDateSafely(const std::tm& time, const char* format, std::string& out);
