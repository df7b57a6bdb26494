#include "commlib/PacketForms.h"

#include <cstring>

namespace {

// Copies at most `width` characters of the text into a zero-filled field.
void PutText(uint8_t* field, size_t width, const std::string& text)
{
    std::memcpy(field, text.data(), text.size() < width ? text.size() : width);
}

void Append(std::vector<uint8_t>& out, const void* data, size_t n)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    out.insert(out.end(), p, p + n);
}

void AppendU32(std::vector<uint8_t>& out, uint32_t v)
{
    uint8_t b[4];
    WriteU32(b, v);
    Append(out, b, 4);
}

// A zero-terminated text inside [from, from + max), never past the end.
std::string BoundedText(const uint8_t* from, size_t max)
{
    size_t n = 0;
    while (n < max && from[n])
        ++n;
    return std::string(reinterpret_cast<const char*>(from), n);
}

} // namespace

std::vector<uint8_t> BuildFirstPacket(const std::string& user, const std::string& password)
{
    std::vector<uint8_t> p(kFirstPacketSize, 0);
    WriteU16(&p[0], kFirstPacketType);
    PutText(&p[16], 16, user);
    PutText(&p[32], 16, password);
    return p;
}

std::vector<uint8_t> BuildLoginRequest(int serverKind, uint16_t sessionFlags, const std::string& user,
                                       const std::string& proof)
{
    std::vector<uint8_t> p(kLoginRequestSize, 0);
    WriteU16(&p[0], static_cast<uint16_t>(serverKind));
    WriteU32(&p[4], 102);
    WriteU16(&p[16], 16);
    if (sessionFlags & kSessionFlagLoginBit3)
        p[18] |= 0x08;
    PutText(&p[20], 64, user);
    PutText(&p[84], 64, proof);
    return p;
}

std::vector<uint8_t> BuildCookieLoginRequest(const std::string& account, const uint8_t* extra,
                                             size_t extraLength)
{
    std::vector<uint8_t> p(30, 0);
    WriteU16(&p[0], kCookieLoginType);
    WriteU16(&p[6], 0xFA01);
    std::string text = "account=" + account + "\n[cookie]{";
    Append(p, text.data(), text.size());
    if (!extra)
        extraLength = 0;
    AppendU32(p, static_cast<uint32_t>(extraLength));
    p.push_back('}');
    if (extraLength)
        Append(p, extra, extraLength);
    WriteU32(&p[2], static_cast<uint32_t>(p.size() - 6));
    return p;
}

std::vector<uint8_t> BuildAnonymousQuery(const std::string& sn, const std::string& pw)
{
    std::string text = "ball=5&w=0&ww=0&srv=1001&lg=TRUE&SN=" + sn + "&User=1&PW=" + pw;
    std::vector<uint8_t> p(6, 0);
    WriteU16(&p[0], kAnonymousQueryType);
    WriteU32(&p[2], static_cast<uint32_t>(text.size()));
    Append(p, text.data(), text.size());
    return p;
}

LoginAnswerVerdict JudgeLoginAnswer(const uint8_t* data, size_t length)
{
    LoginAnswerVerdict v;
    if (!data || length < kMinLoginAnswerSize)
        return v;
    uint16_t type = ReadU16(data);
    int16_t count = static_cast<int16_t>(ReadU16(data + 16));
    if (type == kLoginErrorType) {
        v.kind = LoginAnswerVerdict::Refused;
        v.text = BoundedText(data + 20, length - 20);
        v.hasText = !v.text.empty();
        return v;
    }
    if (type != kCompressedType && count < 0) {
        v.kind = LoginAnswerVerdict::Refused;
        int32_t textLength = static_cast<int32_t>(ReadU32(data + 20));
        if (textLength > 0) {
            size_t room = length - 24;
            size_t max = static_cast<size_t>(textLength) < room ? static_cast<size_t>(textLength) : room;
            v.text = BoundedText(data + 24, max);
            v.hasText = !v.text.empty();
        }
        return v;
    }
    v.kind = LoginAnswerVerdict::Accepted;
    v.pollMode = (data[11] & 1) != 0;
    return v;
}

CookieValues ParseCookieAnswerBody(const uint8_t* body, size_t length)
{
    CookieValues values;
    if (!body)
        return values;
    size_t p = 0;
    while (p < length) {
        if (body[p] == '[') {
            size_t close = p + 1;
            while (close < length && body[close] != ']')
                ++close;
            // "]{", a 32-bit length and one separator byte must follow.
            if (close + 7 > length || body[close + 1] != '{')
                break;
            std::string name(reinterpret_cast<const char*>(body + p + 1), close - p - 1);
            uint32_t n = ReadU32(body + close + 2);
            size_t start = close + 7;
            if (n > length - start)
                break;
            values[name].emplace_back(reinterpret_cast<const char*>(body + start), n);
            p = start + n;
        } else {
            size_t eq = p;
            while (eq < length && body[eq] != '=' && body[eq] != '\n')
                ++eq;
            if (eq >= length || body[eq] != '=')
                break;
            size_t end = eq + 1;
            while (end < length && body[end] != '\n')
                ++end;
            values[std::string(reinterpret_cast<const char*>(body + p), eq - p)].emplace_back(
                reinterpret_cast<const char*>(body + eq + 1), end - eq - 1);
            p = end + 1;
        }
    }
    return values;
}

bool CookieAnswerAccepted(const CookieValues& values)
{
    auto it = values.find("errno");
    return it != values.end() && !it->second.empty() && it->second.front() == "0";
}
