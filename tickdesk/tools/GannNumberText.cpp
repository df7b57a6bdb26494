/*
 * Trims spaces and tabs from a text, accepts or refuses it by its characters alone, and converts
 * what passes with strtod.
 */
#include "tickdesk/tools/GannNumberText.h"
#include <cstdlib>
#include <cstring>
#include <string>

bool GannNumberText(const char* text, bool wholeNumber, double* pValue)
{
    std::string trimmed = text != nullptr ? text : "";
    const size_t first = trimmed.find_first_not_of(" \t");
    if (first == std::string::npos)
        trimmed.clear();
    else
        trimmed = trimmed.substr(first, trimmed.find_last_not_of(" \t") - first + 1);
    // Letters are refused here, so "1e5" never reaches strtod as an exponent; a refused text
    // leaves *pValue untouched.
    for (const char c : trimmed) {
        const bool digit = c >= '0' && c <= '9';
        if (!digit && c != '+' && c != '-' && (wholeNumber || c != '.'))
            return false;
    }
    // strtod stops at what is not a number: "+-5" and "1-2" give what their start gives.
    const double value = std::strtod(trimmed.c_str(), nullptr);
    if (pValue != nullptr)
        *pValue = value;
    return true;
}
