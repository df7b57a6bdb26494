// The web browser's proxy and automatic dial-up settings in the current user's registry, for
// users who tell the client to use them instead of its own. Read only.
#pragma once
#include <cstdint>
#include <string>

#include "shared/market/ProxyEntry.h"

constexpr int kBrowserProxyHttp = 1;
constexpr int kBrowserProxySocks = 0;
constexpr int kBrowserProxyAny = 0xFFFF;

// 1 when "使用IE网络设置" of "行情站点信息" in Communication.ini is 1.
int UseBrowserNetworkSettings();
// Sets the entry's host, port and type from the browser's proxy; 1 on success, else 0 and
// the entry unchanged. User and password are never touched.
int ReadBrowserProxy(ProxyEntry* entry, int type);
// 1 when the browser dials automatically and names a connection; the name is emptied first.
int ReadBrowserAutodial(uint32_t* noNetAutodial, std::string& profile);
// The choice of one "ProxyServer" value for a type (1 or 0); false when none fits.
bool PickBrowserProxy(const std::string& value, int type, std::string& host, int& port);
