// The hand-shake with a SOCKS 4, SOCKS 4a, SOCKS 5 or HTTP CONNECT proxy: the requests it
// sends and the judgement of the proxy's answers. It never blocks: the session feeds it every
// block received and sends what it asks for. Each answer is collected until whole and sized
// by its own fields; bytes after it belong to the server.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "commlib/ProxyInfo.h"

// Host and user texts that may go into a proxy request: no CR, LF or other control byte.
bool IsCleanProxyText(const std::string& text);
// Whether the record and the server's host can be used for a hand-shake of its kind.
bool ProxyRecordUsable(const ProxyInfo& proxy, const std::string& serverHost);
// Four dotted decimal numbers (digits and exactly three dots) giving an IPv4 address.
bool ParseDottedAddress(const std::string& host, uint8_t out[4]);

std::vector<uint8_t> BuildSocks4Request(const std::string& host, uint16_t port, const std::string& userId);
// Kind 5: the address resolved by the library; `resolved` null sends the name form.
std::vector<uint8_t> BuildSocks4ResolvedRequest(const std::string& host, uint16_t port, const uint8_t* resolved);
std::vector<uint8_t> BuildSocks5Greeting(bool withPassword);
// Empty when a field is longer than 255 bytes.
std::vector<uint8_t> BuildSocks5Auth(const std::string& user, const std::string& password);
std::vector<uint8_t> BuildSocks5Connect(const std::string& host, uint16_t port);
std::string BuildConnectRequest(const std::string& host, uint16_t port);
// "HTTP/1.x 2xx" as the first line.
bool ConnectStatusGrants(const std::string& statusLine);

constexpr size_t kProxyHeaderLimit = 65536;

class ProxyHandshake
{
public:
    enum class Step
    {
        NeedMore,  // wait for more bytes
        Send,      // send `Outgoing()` (unframed) and wait
        Granted,   // the connection now carries frames; `Rest()` holds the server's first bytes
        Refused,   // `RefusalText()` says why
    };

    // `userId` is the SOCKS 4 user id (the proxy user or the Windows user).
    ProxyHandshake(const ProxyInfo& proxy, const std::string& serverHost, uint16_t serverPort,
                   const std::string& userId);

    // The first bytes to send once the TCP connection stands.
    std::vector<uint8_t> FirstRequest();
    Step Feed(const uint8_t* data, size_t length);

    const std::vector<uint8_t>& Outgoing() const { return outgoing_; }
    // True when the outgoing bytes carry the proxy password.
    bool OutgoingSecret() const { return outgoingSecret_; }
    const std::vector<uint8_t>& Rest() const { return rest_; }
    const std::string& RefusalText() const { return refusal_; }
    int Kind() const { return proxy_.kind; }

    static const char kRefusedText[];
    static const char kSocks5FailedText[];

private:
    enum class Phase
    {
        Socks4Reply,
        Socks5Method,
        Socks5Auth,
        Socks5Reply,
        ConnectReply,
        Done,
    };

    Step Socks4();
    Step Socks5Method();
    Step Socks5Auth();
    Step Socks5Reply();
    Step ConnectReply();
    Step Grant(size_t used);
    Step Refuse(const std::string& reason);
    Step Socks5Refuse();
    Step SendNext(std::vector<uint8_t> bytes, Phase next, bool secret);

    ProxyInfo proxy_;
    std::string host_;
    uint16_t port_;
    std::string userId_;
    Phase phase_ = Phase::Done;
    std::vector<uint8_t> got_;
    std::vector<uint8_t> outgoing_;
    bool outgoingSecret_ = false;
    std::vector<uint8_t> rest_;
    std::string refusal_;
};
