// The browser's proxy and automatic dial-up values, written under a current-user key of this
// program's own: in the prefix's, another program's web transfers would take the proxy.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "shared/market/BrowserNetworkSettings.h"
#include "shared/market/tests/PrivateUserKey.h"

namespace {

const char kSettings[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
const char kRemote[] = "RemoteAccess";

class BrowserSettings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(user_.Active());
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kSettings, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                                 &settings_, nullptr));
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kRemote, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                                 &remote_, nullptr));
    }
    void TearDown() override
    {
        for (const char* name : {"ProxyEnable", "ProxyServer", "EnableAutodial", "NoNetAutodial"})
            RegDeleteValueA(settings_, name);
        RegDeleteValueA(remote_, "InternetProfile");
        RegCloseKey(settings_);
        RegCloseKey(remote_);
    }
    void Number(HKEY key, const char* name, DWORD v)
    {
        RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    }
    void Text(HKEY key, const char* name, const char* v)
    {
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v), static_cast<DWORD>(strlen(v) + 1));
    }
    // A value stored without its terminating zero.
    void RawText(HKEY key, const char* name, const char* v)
    {
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v), static_cast<DWORD>(strlen(v)));
    }

    PrivateUserKey user_;
    HKEY settings_ = nullptr;
    HKEY remote_ = nullptr;
};

ProxyEntry Old()
{
    ProxyEntry e = {};
    strcpy(e.userId, "keepuser");
    strcpy(e.password, "keeppw");
    strcpy(e.host, "old.host");
    e.port = 1111;
    e.type = 7;
    return e;
}

TEST_F(BrowserSettings, ProxyValues)
{
    struct Case
    {
        const char* value;
        int type;
        int result;
        const char* host;
        int port;
        int gotType;
    } cases[] = {
        {"proxy:8080", kBrowserProxyAny, 1, "proxy", 8080, kBrowserProxyHttp},
        {"ftp=f:21;socks=s:1080", kBrowserProxyAny, 1, "s", 1080, kBrowserProxySocks},
        {"ftp=f:21;gopher=g:70", kBrowserProxyAny, 0, "old.host", 1111, 7},
        {"http=h:80;sockets=s:1080", kBrowserProxySocks, 1, "s", 1080, kBrowserProxySocks},
        {"http=h:80;sockets=s:1080", kBrowserProxyHttp, 1, "h", 80, kBrowserProxyHttp},
        {"https=hs:443;ftp=f:21", kBrowserProxyHttp, 1, "hs", 443, kBrowserProxyHttp},
        {"h:80:1", kBrowserProxyAny, 0, "old.host", 1111, 7},
        {"h:0", kBrowserProxyAny, 0, "old.host", 1111, 7},
        {"h:70000", kBrowserProxyAny, 0, "old.host", 1111, 7},
        {"h:8x", kBrowserProxyAny, 0, "old.host", 1111, 7},
    };
    Number(settings_, "ProxyEnable", 1);
    for (const Case& c : cases) {
        Text(settings_, "ProxyServer", c.value);
        ProxyEntry e = Old();
        EXPECT_EQ(c.result, ReadBrowserProxy(&e, c.type)) << c.value;
        EXPECT_STREQ(c.host, e.host) << c.value;
        EXPECT_EQ(c.port, e.port) << c.value;
        EXPECT_EQ(c.gotType, e.type) << c.value;
        EXPECT_STREQ("keepuser", e.userId);
        EXPECT_STREQ("keeppw", e.password);
    }
}

TEST_F(BrowserSettings, ProxyOffOrUnterminatedValue)
{
    Number(settings_, "ProxyEnable", 0);
    Text(settings_, "ProxyServer", "proxy:8080");
    ProxyEntry e = Old();
    EXPECT_EQ(0, ReadBrowserProxy(&e, kBrowserProxyAny));
    EXPECT_STREQ("old.host", e.host);
    Number(settings_, "ProxyEnable", 1);
    RawText(settings_, "ProxyServer", "proxy:8081");
    EXPECT_EQ(1, ReadBrowserProxy(&e, kBrowserProxyAny));
    EXPECT_STREQ("proxy", e.host);
    EXPECT_EQ(8081, e.port);
}

TEST_F(BrowserSettings, Autodial)
{
    Number(settings_, "EnableAutodial", 1);
    Number(settings_, "NoNetAutodial", 0);
    Text(remote_, "InternetProfile", "Office line");
    uint32_t noNet = 9;
    std::string name = "stale";
    EXPECT_EQ(1, ReadBrowserAutodial(&noNet, name));
    EXPECT_EQ("Office line", name);
    EXPECT_EQ(0u, noNet);

    Text(remote_, "InternetProfile", "");
    name = "stale";
    EXPECT_EQ(0, ReadBrowserAutodial(&noNet, name));
    EXPECT_TRUE(name.empty());

    Text(remote_, "InternetProfile", "Office line");
    Number(settings_, "EnableAutodial", 0);
    name = "stale";
    EXPECT_EQ(0, ReadBrowserAutodial(&noNet, name));
    EXPECT_TRUE(name.empty());
}

} // namespace
