// The HTTP tunnel: each packet goes out in the query of one GET request, each answer comes
// back in the body of one HTTP answer on the same keep-alive connection.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "commlib/ProxyInfo.h"

constexpr size_t kTunnelHeaderLimit = 65536;
constexpr long long kTunnelBodyLimit = 104857600;
constexpr size_t kTunnelBodySkip = 8;

// Each byte as two characters, 'A' + (v mod 16) then 'A' + (v / 16), v signed.
std::string EncodeLetterPairs(const uint8_t* bytes, size_t n);
// The next value of the process-wide request counter of kind 3 (1, 2, ...).
int NextTunnelCounter();
// "user:password" in Base64, on one line.
std::string MakeBasicToken(const std::string& user, const std::string& password);
// The GET request; fills the record's Basic token on first use.
std::vector<uint8_t> BuildTunnelRequest(const std::string& serverHost, unsigned serverPort, const uint8_t* packet,
                                        size_t length, ProxyInfo& proxy);

// One HTTP answer's head.
class CHttpRequest
{
public:
    // Parses the head at the front of `data`; false while it is incomplete. `bad` tells that
    // the head can never be taken (too long, content-length not a number or too large).
    bool Parse(const uint8_t* data, size_t length, bool& bad);
    void Reset();

    std::string first, second, rest, query;
    std::map<std::string, std::string> headers;
    long long packetLength = 0;  // content-length minus 8
    size_t bodyOffset = 0;
    bool parsed = false;
};

// Collects answers until whole; every whole answer's packet is handed on in order.
class TunnelReader
{
public:
    // Appends the block; the packets of the answers now complete are appended to `packets`.
    void Feed(const uint8_t* block, size_t length, std::vector<std::vector<uint8_t>>& packets);
    size_t Buffered() const { return buffer_.size(); }
    long long KnownPacketLength() const { return head_.parsed ? head_.packetLength : -1; }

private:
    std::vector<uint8_t> buffer_;
    CHttpRequest head_;
};
