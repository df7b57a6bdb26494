#include "commlib/HttpTunnel.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "commlib/Base64Codec.h"

namespace {

std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return s;
}

bool ParseLength(const std::string& text, long long& out)
{
    if (text.empty() || text.size() > 12)
        return false;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v > kTunnelBodyLimit)
        return false;
    out = v;
    return true;
}

} // namespace

std::string EncodeLetterPairs(const uint8_t* bytes, size_t n)
{
    std::string out;
    out.reserve(2 * n);
    for (size_t i = 0; i < n; ++i) {
        int v = static_cast<int8_t>(bytes[i]);
        out += static_cast<char>('A' + v % 16);
        out += static_cast<char>('A' + v / 16);
    }
    return out;
}

int NextTunnelCounter()
{
    static std::atomic<int> counter{0};
    return ++counter;
}

std::string MakeBasicToken(const std::string& user, const std::string& password)
{
    std::string plain = user + ":" + password;
    std::string encoded;
    Base64Codec codec;
    codec.Encode(reinterpret_cast<const uint8_t*>(plain.data()), plain.size(), encoded);
    std::fill(plain.begin(), plain.end(), '\0');
    encoded.erase(std::remove_if(encoded.begin(), encoded.end(), [](char c) { return c == '\r' || c == '\n'; }),
                  encoded.end());
    return encoded;
}

std::vector<uint8_t> BuildTunnelRequest(const std::string& serverHost, unsigned serverPort, const uint8_t* packet,
                                        size_t length, ProxyInfo& proxy)
{
    if (proxy.basicToken.empty())
        proxy.basicToken = MakeBasicToken(proxy.user, proxy.password);
    std::string head = "GET http://" + serverHost + ":" + std::to_string(serverPort) + "/hqvmk.dll?";
    std::vector<uint8_t> out(head.begin(), head.end());
    if (proxy.kind == kProxyTunnelLetters) {
        char counter[16];
        snprintf(counter, sizeof counter, "%08d", NextTunnelCounter());
        std::string letters = std::string(counter) + EncodeLetterPairs(packet, length);
        out.insert(out.end(), letters.begin(), letters.end());
    } else if (packet && length) {
        out.insert(out.end(), packet, packet + length);
    }
    std::string tail = " HTTP/1.1\r\nHost: " + proxy.host + ":" + std::to_string(proxy.port) +
                       "\r\nProxy-Connection: Keep-Alive\r\nProxy-Authorization: Basic " + proxy.basicToken + "\r\n\r\n";
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

void CHttpRequest::Reset()
{
    first.clear();
    second.clear();
    rest.clear();
    query.clear();
    headers.clear();
    packetLength = 0;
    bodyOffset = 0;
    parsed = false;
}

bool CHttpRequest::Parse(const uint8_t* data, size_t length, bool& bad)
{
    bad = false;
    static const char kEnd[] = "\r\n\r\n";
    const uint8_t* end = std::search(data, data + length, kEnd, kEnd + 4);
    if (end == data + length) {
        bad = length > kTunnelHeaderLimit;
        return false;
    }
    size_t headSize = static_cast<size_t>(end - data);
    if (headSize > kTunnelHeaderLimit) {
        bad = true;
        return false;
    }
    Reset();
    std::string head(reinterpret_cast<const char*>(data), headSize);
    size_t at = 0;
    bool firstLine = true;
    while (at <= head.size()) {
        size_t lf = head.find('\n', at);
        std::string line = head.substr(at, lf == std::string::npos ? std::string::npos : lf - at);
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        if (firstLine) {
            size_t s1 = line.find(' ');
            first = line.substr(0, s1);
            if (s1 != std::string::npos) {
                size_t s2 = line.find(' ', s1 + 1);
                second = line.substr(s1 + 1, s2 == std::string::npos ? std::string::npos : s2 - s1 - 1);
                if (s2 != std::string::npos)
                    rest = line.substr(s2 + 1);
            }
            size_t q = second.find('?');
            if (q != std::string::npos) {
                query = second.substr(q + 1);
                second.resize(q);
            }
            firstLine = false;
        } else {
            size_t colon = line.find(':');
            if (colon != std::string::npos)
                headers[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
        }
        if (lf == std::string::npos)
            break;
        at = lf + 1;
    }
    auto it = headers.find("content-length");
    long long contentLength = 0;
    if (it != headers.end() && !ParseLength(it->second, contentLength)) {
        bad = true;
        return false;
    }
    packetLength = it == headers.end() ? 0 : contentLength - static_cast<long long>(kTunnelBodySkip);
    bodyOffset = headSize + 4;
    parsed = true;
    return true;
}

void TunnelReader::Feed(const uint8_t* block, size_t length, std::vector<std::vector<uint8_t>>& packets)
{
    if (!head_.parsed && !buffer_.empty() && length >= 4 && _strnicmp(reinterpret_cast<const char*>(block), "HTTP", 4) == 0)
        buffer_.clear();  // a new answer begins
    buffer_.insert(buffer_.end(), block, block + length);
    for (;;) {
        if (!head_.parsed) {
            bool bad = false;
            if (!head_.Parse(buffer_.data(), buffer_.size(), bad)) {
                if (bad) {
                    buffer_.clear();
                    head_.Reset();
                }
                return;
            }
        }
        // content-length below 16: no packet worth taking
        if (head_.packetLength < static_cast<long long>(kTunnelBodySkip)) {
            buffer_.clear();
            head_.Reset();
            return;
        }
        size_t whole = head_.bodyOffset + kTunnelBodySkip + static_cast<size_t>(head_.packetLength);
        if (buffer_.size() < whole)
            return;
        size_t from = head_.bodyOffset + kTunnelBodySkip;
        packets.emplace_back(buffer_.begin() + static_cast<std::ptrdiff_t>(from),
                             buffer_.begin() + static_cast<std::ptrdiff_t>(whole));
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(whole));
        head_.Reset();
        if (buffer_.empty())
            return;
    }
}
