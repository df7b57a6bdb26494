#include "datastore/FuturesMonthCode.h"
#include <cstring>
#include <string>

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Dalian: the letter, then the year's last digit and the month.
std::string DalianCode(const char* c, int length)
{
    if (!IsLetter(c[0]))
        return {};
    std::string out(1, c[0]);
    if (length > 5)
        out += {c[1], c[4], c[5]};
    else if (length == 5)
        out += {c[3], c[4]};
    else
        out += {c[1], c[2], c[3]};
    // The soybean contracts of even years are told apart by a trailing "A".
    if (c[0] == 'A' && IsDigit(c[1]) && IsDigit(c[2]) && ((c[1] - '0') * 10 + (c[2] - '0')) % 2 == 0 &&
        out.size() <= 5)
        out += 'A';
    return out;
}

std::string ShanghaiCode(const char* c, int length)
{
    if (!IsLetter(c[0]) && !IsLetter(c[1]))
        return {};
    std::string out{c[0], c[1]};
    if (length > 5)
        out += {c[4], c[5]};
    else if (length == 5)
        out += {c[3], c[4]};
    else
        out += {c[2], c[3]};
    return out;
}

std::string ZhengzhouCode(const char* c, int length)
{
    if (!IsLetter(c[0]) && !IsLetter(c[1]))
        return {};
    std::string out{c[0], c[1]};
    if (length > 4)
        out += {c[3], c[4]};
    else
        out += {c[2], c[3]};
    const bool marked = (c[0] == 'W' && c[1] == 'S') || (c[0] == 'S' && c[1] == 'R');
    if (marked && IsDigit(c[2]) && (c[2] - '0') % 2 == 0 && out.size() <= 5)
        out += 'A';
    return out;
}

}  // namespace

int GetFuturesMonthCode(const StockKey& in, StockKey& out)
{
    if ((in.type & 0xF000) != 0x4000)
        return 0;
    char c[7] = {};
    std::memcpy(c, in.code, 6);
    bool allLetters = true;
    for (int i = 0; i < 6; ++i)
        allLetters = allLetters && IsLetter(c[i]);
    if (allLetters)
        return 0;
    const int length = static_cast<int>(std::strlen(c));
    std::string code;
    switch (in.type & 0xFFF0) {
    case 0x4100:
        code = DalianCode(c, length);
        break;
    case 0x4200:
    case 0x4500:
        code = ShanghaiCode(c, length);
        break;
    case 0x4300:
        code = ZhengzhouCode(c, length);
        break;
    default:
        return 0;
    }
    // A short code made of the zero bytes after a short input ends there.
    code = code.substr(0, std::strlen(code.c_str()));
    if (code.empty())
        return 0;
    out = in;
    std::memset(out.code, 0, sizeof(out.code));
    std::memcpy(out.code, code.data(), code.size() < 6 ? code.size() : 6);
    return 1;
}
