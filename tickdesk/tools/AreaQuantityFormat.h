// The quantity texts of the interval statistics: volumes in shares or hands, amounts in
// thousands of yuan, shown with 万, 亿 or 千亿.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Formats value (taken at scale times its size: the statistics keep sums in thousands once
// they outgrow 32 bits) into out and returns the shown number rounded to hundredths in base
// units (shares or yuan), which later sums add up.
double FormatAreaQuantity(std::string* out, int64_t value, int scale, bool amount);
