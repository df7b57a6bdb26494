// The packets of the login exchange: the first packet 0x0A00, the login request, the cookie
// login, the anonymous query, and the reading of the login and cookie answers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "shared/market/PacketBytes.h"

constexpr uint16_t kFirstPacketType = 0x0A00;
constexpr uint16_t kLoginErrorType = 0x0104;
constexpr uint16_t kCompressedType = 0x8001;
constexpr uint16_t kPollType = 0x0905;
constexpr uint16_t kCookieLoginType = 7611;
constexpr uint16_t kAnonymousQueryType = 1974;
constexpr size_t kFirstPacketSize = 48;
constexpr size_t kLoginRequestSize = 148;
constexpr size_t kMinLoginAnswerSize = 25;
constexpr uint16_t kSessionFlagLoginBit3 = 0x1000;

std::vector<uint8_t> BuildFirstPacket(const std::string& user, const std::string& password);
std::vector<uint8_t> BuildLoginRequest(int serverKind, uint16_t sessionFlags, const std::string& user,
                                       const std::string& proof);
std::vector<uint8_t> BuildCookieLoginRequest(const std::string& account, const uint8_t* extra,
                                             size_t extraLength);
std::vector<uint8_t> BuildAnonymousQuery(const std::string& sn, const std::string& pw);

struct LoginAnswerVerdict
{
    enum Kind { Ignored, Refused, Accepted };
    Kind kind = Ignored;
    bool hasText = false;   // a refusal with the server's reason
    std::string text;
    bool pollMode = false;  // bit 0 of byte 11 of an accepted answer
};

// Judges a (already inflated) login answer; every text is bounded by the bytes given.
LoginAnswerVerdict JudgeLoginAnswer(const uint8_t* data, size_t length);

using CookieValues = std::map<std::string, std::vector<std::string>>;

// Entries of a cookie answer body ("name=value\n" or "[name]{" u32 length, one byte, value);
// parsing stops at the first entry that does not fit in the body.
CookieValues ParseCookieAnswerBody(const uint8_t* body, size_t length);
// True when "errno" exists and its first value is "0".
bool CookieAnswerAccepted(const CookieValues& values);
