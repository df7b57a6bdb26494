// The proxy record a session keeps its own copy of.
#pragma once
#include <string>

enum ProxyKind : int
{
    kProxySocks4 = 0,
    kProxyHttpConnect = 1,
    kProxySocks5 = 2,
    kProxyTunnelLetters = 3,
    kProxyTunnelPlain = 4,
    kProxySocks4Resolved = 5,
};

struct ProxyInfo
{
    std::string user;
    std::string password;
    std::string host;
    int port = 0;
    int kind = kProxySocks4;
    std::string basicToken;  // filled on first use

    bool IsTunnel() const { return kind == kProxyTunnelLetters || kind == kProxyTunnelPlain; }
};
