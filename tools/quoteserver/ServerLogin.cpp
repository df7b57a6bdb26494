#include "tools/quoteserver/ServerLogin.h"

#include <cstring>
#include "commlib/LoginProof.h"
#include "commlib/PacketForms.h"
#include "shared/market/Channels.h"
#include "tools/quoteserver/UserTable.h"

namespace {

std::string FieldText(const uint8_t* from, size_t width)
{
    size_t n = 0;
    while (n < width && from[n])
        ++n;
    return std::string(reinterpret_cast<const char*>(from), n);
}

bool IsServerKind(uint16_t type)
{
    return type == kServerQuotes || (type >= 263 && type <= 267);
}

// Equal texts, compared over their whole length whatever the first difference.
bool SameText(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

LoginAttempt ReadLoginAttempt(const uint8_t* packet, size_t length)
{
    LoginAttempt a;
    if (!packet || length < 2)
        return a;
    const uint16_t type = ReadU16(packet);
    if (type == kFirstPacketType && length >= kFirstPacketSize) {
        a.form = LoginAttempt::FirstPacket;
        a.user = FieldText(packet + 16, 16);
        a.secret = FieldText(packet + 32, 16);
    } else if (IsServerKind(type) && length >= kLoginRequestSize) {
        a.form = LoginAttempt::Request;
        a.user = FieldText(packet + 20, 64);
        a.secret = FieldText(packet + 84, 64);
    }
    return a;
}

bool CheckLoginAttempt(const LoginAttempt& attempt, const UserTable& users, bool acceptAny,
                       const std::string& proofText)
{
    if (attempt.form == LoginAttempt::None)
        return false;
    if (acceptAny)
        return true;
    std::string password;
    if (!users.Find(attempt.user, password))
        return false;
    if (attempt.form == LoginAttempt::FirstPacket)
        return SameText(attempt.secret, password.substr(0, 16));
    return SameText(attempt.secret, MakeLoginProof(password, proofText));
}

std::vector<uint8_t> BuildLoginReply(uint32_t serverId, bool pollMode, int16_t marketCount,
                                     const std::vector<uint8_t>& records)
{
    std::vector<uint8_t> p(records.empty() ? 28 : 20 + records.size(), 0);
    if (!records.empty())
        std::memcpy(&p[20], records.data(), records.size());
    WriteU16(&p[16], static_cast<uint16_t>(marketCount < 0 ? 0 : marketCount));
    WriteU16(&p[0], kLoginReplyType);
    WriteU32(&p[4], serverId);
    WriteU16(&p[8], kServerQuotes);
    WriteU16(&p[10], kLoginReplyFlags);
    if (pollMode)
        p[11] |= 0x01;
    return p;
}

std::vector<uint8_t> BuildSettingsBlock(uint32_t serverId, const std::string& text, uint16_t word)
{
    std::vector<uint8_t> p(24 + text.size(), 0);
    WriteU16(&p[0], word);
    WriteU32(&p[4], serverId);
    WriteU16(&p[8], kServerQuotes);
    WriteU16(&p[10], 0x20);
    WriteU32(&p[20], static_cast<uint32_t>(text.size()));
    std::memcpy(p.data() + 24, text.data(), text.size());
    return p;
}

std::vector<uint8_t> BuildLoginRefusal(const std::string& text)
{
    std::vector<uint8_t> p(24 + (text.empty() ? 1 : text.size()), 0);
    WriteU16(&p[0], kLoginReplyType);
    WriteU16(&p[8], kServerQuotes);
    WriteU16(&p[16], 0xFFFF);
    WriteU32(&p[20], static_cast<uint32_t>(text.size()));
    if (!text.empty())
        std::memcpy(&p[24], text.data(), text.size());
    return p;
}
