// The server's side of the login exchange: reading the first packet 0x0A00 or the 148-byte
// login request, judging it against the accounts, and the login reply (type 0x0102).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class UserTable;

struct LoginAttempt {
    enum Form { None, FirstPacket, Request };
    Form form = None;
    std::string user;
    std::string secret;  // the password (first packet) or the proof (request); never logged
};

// None for a packet that is neither form; every text is bounded by the bytes given.
LoginAttempt ReadLoginAttempt(const uint8_t* packet, size_t length);

// True when the account exists and the password or its proof (made with proofText) matches;
// any user passes with acceptAny.
bool CheckLoginAttempt(const LoginAttempt& attempt, const UserTable& users, bool acceptAny,
                       const std::string& proofText);

constexpr uint16_t kLoginReplyType = 0x0102;
constexpr uint16_t kLoginReplyFlags = 0x0001;  // the server also serves the quotes kind

// The accepted login: kind 258, the flags and the count of the market records that follow
// from +20 (the client's initialisation worker applies them, and only then asks for the rest
// of its initialisation); bit 0 of byte 11 asks the client to poll.
// The settings block after a login reply: the reply's type and kind, flag 0x20, status 0 and
// the ini text from +24.
std::vector<uint8_t> BuildSettingsBlock(uint32_t serverId, const std::string& text, uint16_t word = kLoginReplyType);
std::vector<uint8_t> BuildLoginReply(uint32_t serverId, bool pollMode, int16_t marketCount = 0,
                                     const std::vector<uint8_t>& records = {});
// A refusal: -1 at +16, the text's length at +20 and the text from +24.
std::vector<uint8_t> BuildLoginRefusal(const std::string& text);
