#include "commlib/ProxyHandshake.h"

#include <cstdio>
#include <algorithm>
#include <cstring>

const char ProxyHandshake::kRefusedText[] = "SOCKS代理服务器拒绝提供代理服务.";
const char ProxyHandshake::kSocks5FailedText[] = "SOCKS代理服务器拒绝提供服务或请求失败。";

namespace {

constexpr size_t kSocks4ReplySize = 8;
constexpr uint8_t kSocks4Granted = 90;
constexpr uint8_t kSocks5Version = 5;
constexpr uint8_t kMethodNone = 0;
constexpr uint8_t kMethodPassword = 2;

void PutPort(std::vector<uint8_t>& out, uint16_t port)
{
    out.push_back(static_cast<uint8_t>(port >> 8));
    out.push_back(static_cast<uint8_t>(port & 0xFF));
}

void PutText(std::vector<uint8_t>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

} // namespace

bool IsCleanProxyText(const std::string& text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return false;
    return true;
}

bool ProxyRecordUsable(const ProxyInfo& proxy, const std::string& serverHost)
{
    if (proxy.host.empty() || proxy.port <= 0 || proxy.port > 65535)
        return false;
    if (!IsCleanProxyText(proxy.host) || !IsCleanProxyText(proxy.user) || !IsCleanProxyText(serverHost))
        return false;
    if (proxy.kind == kProxySocks5 && (serverHost.size() > 255 || proxy.user.size() > 255 || proxy.password.size() > 255))
        return false;
    return proxy.kind >= kProxySocks4 && proxy.kind <= kProxySocks4Resolved;
}

bool ParseDottedAddress(const std::string& host, uint8_t out[4])
{
    int part = 0, digits = 0, value = 0;
    uint8_t bytes[4] = {};
    for (char c : host) {
        if (c == '.') {
            if (digits == 0 || part == 3)
                return false;
            bytes[part++] = static_cast<uint8_t>(value);
            digits = value = 0;
        } else if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            if (++digits > 3 || value > 255)
                return false;
        } else {
            return false;
        }
    }
    if (part != 3 || digits == 0)
        return false;
    bytes[3] = static_cast<uint8_t>(value);
    memcpy(out, bytes, 4);
    return true;
}

std::vector<uint8_t> BuildSocks4Request(const std::string& host, uint16_t port, const std::string& userId)
{
    std::vector<uint8_t> out = {4, 1};
    PutPort(out, port);
    uint8_t address[4];
    bool dotted = ParseDottedAddress(host, address);
    if (dotted)
        out.insert(out.end(), address, address + 4);
    else
        out.insert(out.end(), {0, 0, 0, 1});
    PutText(out, userId);
    if (!dotted)
        PutText(out, host);
    return out;
}

std::vector<uint8_t> BuildSocks4ResolvedRequest(const std::string& host, uint16_t port, const uint8_t* resolved)
{
    std::vector<uint8_t> out = {4, 1};
    PutPort(out, port);
    if (resolved) {
        out.insert(out.end(), resolved, resolved + 4);
        out.push_back(0);  // empty user id; nothing more goes to the proxy
        return out;
    }
    out.insert(out.end(), {0, 0, 0, 1});
    out.push_back(0);
    PutText(out, host);
    return out;
}

std::vector<uint8_t> BuildSocks5Greeting(bool withPassword)
{
    if (withPassword)
        return {kSocks5Version, 2, kMethodPassword, kMethodNone};
    return {kSocks5Version, 1, kMethodNone};
}

std::vector<uint8_t> BuildSocks5Auth(const std::string& user, const std::string& password)
{
    if (user.size() > 255 || password.size() > 255)
        return {};
    std::vector<uint8_t> out = {1, static_cast<uint8_t>(user.size())};
    out.insert(out.end(), user.begin(), user.end());
    out.push_back(static_cast<uint8_t>(password.size()));
    out.insert(out.end(), password.begin(), password.end());
    return out;
}

std::vector<uint8_t> BuildSocks5Connect(const std::string& host, uint16_t port)
{
    std::vector<uint8_t> out = {kSocks5Version, 1, 0};
    uint8_t address[4];
    if (ParseDottedAddress(host, address)) {
        out.push_back(1);
        out.insert(out.end(), address, address + 4);
    } else {
        out.push_back(3);
        out.push_back(static_cast<uint8_t>(host.size()));
        out.insert(out.end(), host.begin(), host.end());
    }
    PutPort(out, port);
    return out;
}

std::string BuildConnectRequest(const std::string& host, uint16_t port)
{
    char head[700];
    snprintf(head, sizeof head, "CONNECT %s:%d HTTP/1.0\r\nHost: %s:%d\r\nProxy-Connection: Keep-Alive\r\n\r\n",
             host.c_str(), port, host.c_str(), port);
    return head;
}

bool ConnectStatusGrants(const std::string& line)
{
    // "HTTP/1." digit, blank(s), then a three-digit code starting with 2
    if (line.size() < 12 || line.compare(0, 7, "HTTP/1.") != 0 || line[7] < '0' || line[7] > '9' || line[8] != ' ')
        return false;
    size_t at = line.find_first_not_of(' ', 8);
    if (at == std::string::npos || at + 3 > line.size())
        return false;
    if (line[at] != '2' || line[at + 1] < '0' || line[at + 1] > '9' || line[at + 2] < '0' || line[at + 2] > '9')
        return false;
    return at + 3 == line.size() || line[at + 3] == ' ';
}

ProxyHandshake::ProxyHandshake(const ProxyInfo& proxy, const std::string& serverHost, uint16_t serverPort,
                               const std::string& userId)
    : proxy_(proxy), host_(serverHost), port_(serverPort), userId_(userId)
{
}

std::vector<uint8_t> ProxyHandshake::FirstRequest()
{
    got_.clear();
    switch (proxy_.kind) {
    case kProxySocks4:
        phase_ = Phase::Socks4Reply;
        return BuildSocks4Request(host_, port_, userId_);
    case kProxySocks4Resolved: {
        phase_ = Phase::Socks4Reply;
        uint8_t address[4];
        if (ParseDottedAddress(host_, address))
            return BuildSocks4ResolvedRequest(host_, port_, address);
        return BuildSocks4ResolvedRequest(host_, port_, nullptr);
    }
    case kProxySocks5:
        phase_ = Phase::Socks5Method;
        return BuildSocks5Greeting(!proxy_.password.empty());
    case kProxyHttpConnect: {
        phase_ = Phase::ConnectReply;
        std::string r = BuildConnectRequest(host_, port_);
        return std::vector<uint8_t>(r.begin(), r.end());
    }
    default:
        phase_ = Phase::Done;
        return {};
    }
}

ProxyHandshake::Step ProxyHandshake::Feed(const uint8_t* data, size_t length)
{
    if (phase_ == Phase::Done)
        return Step::NeedMore;
    if (data && length)
        got_.insert(got_.end(), data, data + length);
    outgoing_.clear();
    outgoingSecret_ = false;
    switch (phase_) {
    case Phase::Socks4Reply: return Socks4();
    case Phase::Socks5Method: return Socks5Method();
    case Phase::Socks5Auth: return Socks5Auth();
    case Phase::Socks5Reply: return Socks5Reply();
    case Phase::ConnectReply: return ConnectReply();
    default: return Step::NeedMore;
    }
}

ProxyHandshake::Step ProxyHandshake::Socks4()
{
    if (got_.size() < kSocks4ReplySize)
        return Step::NeedMore;
    if (got_[1] != kSocks4Granted)
        return Refuse(std::string());
    return Grant(kSocks4ReplySize);
}

ProxyHandshake::Step ProxyHandshake::Socks5Method()
{
    if (got_.size() < 2)
        return Step::NeedMore;
    uint8_t version = got_[0], method = got_[1];
    if (got_.size() > 2)
        return Socks5Refuse();  // a proxy does not speak before it is asked
    got_.clear();
    if (version != kSocks5Version)
        return Socks5Refuse();
    if (method == kMethodPassword && !proxy_.password.empty())
        return SendNext(BuildSocks5Auth(proxy_.user, proxy_.password), Phase::Socks5Auth, true);
    if (method == kMethodNone || (method == kMethodPassword && proxy_.password.empty()))
        return SendNext(BuildSocks5Connect(host_, port_), Phase::Socks5Reply, false);
    return Socks5Refuse();
}

ProxyHandshake::Step ProxyHandshake::Socks5Auth()
{
    if (got_.size() < 2)
        return Step::NeedMore;
    bool ok = got_.size() == 2 && got_[1] == 0;
    got_.clear();
    if (!ok)
        return Socks5Refuse();
    return SendNext(BuildSocks5Connect(host_, port_), Phase::Socks5Reply, false);
}

ProxyHandshake::Step ProxyHandshake::Socks5Reply()
{
    if (got_.size() < 2)
        return Step::NeedMore;
    if (got_[0] != kSocks5Version || got_[1] != 0)
        return Socks5Refuse();
    if (got_.size() < 5)
        return Step::NeedMore;
    size_t size = 0;
    switch (got_[3]) {
    case 1: size = 4 + 4 + 2; break;
    case 3: size = 4 + 1 + got_[4] + 2; break;
    case 4: size = 4 + 16 + 2; break;
    default: return Socks5Refuse();
    }
    if (got_.size() < size)
        return Step::NeedMore;
    return Grant(size);
}

ProxyHandshake::Step ProxyHandshake::ConnectReply()
{
    static const char kEnd[] = "\r\n\r\n";
    auto end = std::search(got_.begin(), got_.end(), kEnd, kEnd + 4);
    if (end == got_.end()) {
        if (got_.size() > kProxyHeaderLimit)
            return Refuse(std::string());
        return Step::NeedMore;
    }
    size_t headerEnd = static_cast<size_t>(end - got_.begin()) + 4;
    if (headerEnd > kProxyHeaderLimit + 4)
        return Refuse(std::string());
    std::string head(got_.begin(), got_.begin() + static_cast<std::ptrdiff_t>(headerEnd));
    std::string line = head.substr(0, head.find_first_of("\r\n"));
    if (!ConnectStatusGrants(line)) {
        // Only printable bytes of the status line go into the notice.
        std::string shown;
        for (unsigned char c : line.substr(0, 256))
            shown += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
        return Refuse(shown);
    }
    return Grant(headerEnd);
}

ProxyHandshake::Step ProxyHandshake::Grant(size_t used)
{
    rest_.assign(got_.begin() + static_cast<std::ptrdiff_t>(used), got_.end());
    got_.clear();
    phase_ = Phase::Done;
    return Step::Granted;
}

ProxyHandshake::Step ProxyHandshake::Refuse(const std::string& reason)
{
    refusal_ = std::string(kRefusedText) + "原因：" + reason;
    got_.clear();
    phase_ = Phase::Done;
    return Step::Refused;
}

ProxyHandshake::Step ProxyHandshake::Socks5Refuse()
{
    refusal_ = kSocks5FailedText;
    got_.clear();
    phase_ = Phase::Done;
    return Step::Refused;
}

ProxyHandshake::Step ProxyHandshake::SendNext(std::vector<uint8_t> bytes, Phase next, bool secret)
{
    if (bytes.empty())
        return Socks5Refuse();
    outgoing_ = std::move(bytes);
    outgoingSecret_ = secret;
    phase_ = next;
    return Step::Send;
}
