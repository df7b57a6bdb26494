#include "tickdesk/frame/BlockImportText.h"
#include <cstring>
#include <string>

namespace {

// The decimal number of the field, wrapped to 16 bits as the file's writer meant it.
uint16_t MarketWordOf(const char* field, size_t length)
{
    uint32_t value = 0;
    size_t i = 0;
    const bool negative = length > 0 && field[0] == '-';
    if (negative)
        i = 1;
    for (; i < length && field[i] >= '0' && field[i] <= '9'; ++i)
        value = (value * 10u + static_cast<uint32_t>(field[i] - '0')) & 0xFFFFFFu;
    return static_cast<uint16_t>(negative ? 0u - value : value);
}

void ParseLine(const char* line, size_t length, std::vector<StockKey>& out)
{
    const char* space = static_cast<const char*>(std::memchr(line, ' ', length));
    if (space == nullptr)
        return;
    const size_t firstLength = static_cast<size_t>(space - line);
    const char* code = space + 1;
    const size_t rest = length - firstLength - 1;
    const char* end = static_cast<const char*>(std::memchr(code, ' ', rest));
    size_t codeLength = end != nullptr ? static_cast<size_t>(end - code) : rest;
    if (codeLength > 6)
        codeLength = 6;
    StockKey key{};
    key.type = MarketWordOf(line, firstLength);
    std::string text(code, codeLength);
    key.SetCode(text.c_str());
    out.push_back(key);
}

}  // namespace

std::vector<StockKey> ParseBlockImportText(const char* text, size_t length)
{
    std::vector<StockKey> keys;
    if (text == nullptr)
        return keys;
    size_t start = 0;
    while (start < length) {
        size_t stop = start;
        while (stop < length && !(text[stop] == '\r' && stop + 1 < length && text[stop + 1] == '\n'))
            ++stop;
        ParseLine(text + start, stop - start, keys);
        start = stop + 2;
    }
    return keys;
}
