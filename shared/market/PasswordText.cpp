#include "shared/market/PasswordText.h"
#include <windows.h>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

namespace {

uint8_t RandomLeadByte()
{
    static std::minstd_rand source(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return static_cast<uint8_t>(1 + source() % 255);
}

std::vector<char> EncodeRound(const char* bytes, size_t length)
{
    std::vector<int8_t> chain(length + 1);
    chain[0] = static_cast<int8_t>(RandomLeadByte());
    std::memcpy(chain.data() + 1, bytes, length);
    for (size_t i = chain.size() - 1; i >= 1; --i)
        chain[i] = static_cast<int8_t>(chain[i] ^ chain[i - 1]);
    std::vector<char> text;
    text.reserve(chain.size() * 2);
    for (int8_t b : chain) {
        text.push_back(static_cast<char>('A' + b % 16));
        text.push_back(static_cast<char>('A' + b / 16));
    }
    SecureZeroMemory(chain.data(), chain.size());
    return text;
}

}  // namespace

CString EncodePasswordText(const char* text)
{
    const char* plain = text != nullptr ? text : "";
    std::vector<char> first = EncodeRound(plain, std::strlen(plain));
    std::vector<char> second = EncodeRound(first.data(), first.size());
    CString result(second.data(), static_cast<int>(second.size()));
    SecureZeroMemory(first.data(), first.size());
    SecureZeroMemory(second.data(), second.size());
    return result;
}
