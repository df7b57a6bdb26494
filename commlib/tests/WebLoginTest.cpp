// The web login: which browser addresses count as the provider's answer, the authorisation
// addresses built from the settings, and the dialog against a loopback server standing in for
// the provider and the operator's redirect page.
#include <winsock2.h>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "commlib/ExplorerLogin.h"
#include "commlib/PropertyPageLogin.h"
#include "commlib/WebLoginDlg.h"
#include "commlib/WebLoginSettings.h"
#include "commlib/tests/ModalScript.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/RunLog.h"
#include "shared/market/SiteCommonInfo.h"
#include "shared/market/tests/MarketTempFolder.h"

namespace {

constexpr char kState[] = "0123456789abcdef0123456789abcdef";

TEST(WebLoginAnswer, OnlyTheRedirectHostWithThisRunsStateCounts)
{
    const std::string s = kState;
    const std::vector<std::pair<std::string, WebLoginAnswer>> cases = {
        {"http://r.example:81/goback.html?#access_token=T&state=" + s, WebLoginAnswer::Qq},
        {"http://R.EXAMPLE:81/goback.html?#state=" + s + "&access_token=T", WebLoginAnswer::None},
        {"http://r.example:81/?code=C&state=" + s, WebLoginAnswer::Weibo},
        {"https://r.example:81/?code=C&state=" + s, WebLoginAnswer::Weibo},
        {"http://r.example:81/x?code=C&state=" + s + "?#access_token=T", WebLoginAnswer::Qq},
        {"http://r.example:81/?code=C&state=ffffffffffffffffffffffffffffffff", WebLoginAnswer::None},
        {"http://r.example:81/?code=C", WebLoginAnswer::None},
        {"http://r.example:81/?code=C&state=" + s + "0", WebLoginAnswer::None},
        {"http://r.example:81/?code=C&xstate=" + s, WebLoginAnswer::None},
        {"http://other.example:81/?code=C&state=" + s, WebLoginAnswer::None},
        {"http://r.example:82/?code=C&state=" + s, WebLoginAnswer::None},
        {"http://r.example:81@other.example/?code=C&state=" + s, WebLoginAnswer::None},
        {"file://r.example:81/?code=C&state=" + s, WebLoginAnswer::None},
        {"http://r.example:81/page?state=" + s, WebLoginAnswer::None},
    };
    for (const auto& [address, answer] : cases)
        EXPECT_EQ(ClassifyWebLoginAddress(address.c_str(), "r.example:81", kState), answer) << address;
    EXPECT_EQ(ClassifyWebLoginAddress(cases[0].first.c_str(), "r.example:81", ""), WebLoginAnswer::None);
    EXPECT_EQ(ClassifyWebLoginAddress(cases[0].first.c_str(), "", kState), WebLoginAnswer::None);
}

TEST(WebLoginSettingsTest, AddressesComeFromTheSettingsWithTheState)
{
    MarketTempFolder folder;
    const std::string ini = folder.File("Communication.ini");
    WebLoginSettings empty;
    empty.Read(ini.c_str());
    EXPECT_TRUE(empty.AuthorisationAddress(WebLoginProvider::Qq, kState).IsEmpty()) << "nothing is built in";
    EXPECT_TRUE(empty.AuthorisationAddress(WebLoginProvider::Weibo, kState).IsEmpty());
    const char* keys[][2] = {{"QQHost", "qq.example"},       {"QQClientId", "100000001"},
                             {"WeiboHost", "wb.example"},    {"WeiboClientId", "200000002"},
                             {"RedirectHost", "op.example"}, {"StartPage", "http://portal.example/"}};
    for (auto& kv : keys)
        ::WritePrivateProfileStringA(kWebLoginSection, kv[0], kv[1], ini.c_str());
    ASSERT_TRUE(StoreWebLoginPassword(ini.c_str(), "135790"));
    char stored[512] = {};
    ::GetPrivateProfileStringA(kWebLoginSection, "SharedPassword", "", stored, sizeof stored, ini.c_str());
    EXPECT_EQ(std::string(stored).find("135790"), std::string::npos) << "the shared password is kept protected";
    WebLoginSettings web;
    web.Read(ini.c_str());
    EXPECT_STREQ(web.sharedPassword, "135790");
    EXPECT_STREQ(web.AuthorisationAddress(WebLoginProvider::Qq, kState),
                 (std::string("http://qq.example/oauth/show?which=ConfirmPage&display=pc&auth_time=&page_type=&client_id="
                              "100000001&redirect_uri=http%3A%2F%2Fop.example/goback.html&scope=all&response_type=token"
                              "&state=") + kState).c_str());
    EXPECT_STREQ(web.AuthorisationAddress(WebLoginProvider::Weibo, kState),
                 (std::string("https://wb.example/oauth2/authorize?client_id=200000002&redirect_uri=http://op.example"
                              "&response_type=code&display=page&state=") + kState).c_str());
    EXPECT_TRUE(web.AuthorisationAddress(WebLoginProvider::Qq, "").IsEmpty());
    const CString a = NewWebLoginState(), b = NewWebLoginState();
    EXPECT_EQ(a.GetLength(), 32);
    EXPECT_STRNE(a, b);
}

// A loopback HTTP server: a fixed page per path (the query ignored), each answer closing
// its connection.
class PageServer {
public:
    PageServer()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        listen_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in addr = {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listen_, 8);
        int len = sizeof addr;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~PageServer()
    {
        stop_ = true;
        closesocket(listen_);
        thread_.join();
    }
    void Page(const std::string& path, const std::string& html)
    {
        std::lock_guard<std::mutex> hold(lock_);
        pages_[path] = html;
    }
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> hold(lock_);
        return requests_;
    }

private:
    void Serve()
    {
        while (!stop_) {
            SOCKET peer = accept(listen_, nullptr, nullptr);
            if (peer == INVALID_SOCKET)
                return;
            DWORD timeout = 10000;
            setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
            std::string head;
            char buffer[4096];
            while (head.find("\r\n\r\n") == std::string::npos) {
                const int n = recv(peer, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                head.append(buffer, n);
            }
            const size_t sp = head.find(' ');
            std::string target = sp == std::string::npos ? "" : head.substr(sp + 1, head.find(' ', sp + 1) - sp - 1);
            std::string body;
            bool found = false;
            {
                std::lock_guard<std::mutex> hold(lock_);
                requests_.push_back(target);
                auto page = pages_.find(target.substr(0, target.find('?')));
                if (page != pages_.end()) {
                    body = page->second;
                    found = true;
                }
                // "{state}" stands for the request's state, as a provider hands it back.
                const size_t mark = body.find("{state}");
                const size_t state = target.find("state=");
                if (mark != std::string::npos)
                    body.replace(mark, 7, state == std::string::npos ? "" : target.substr(state + 6, 32));
            }
            const std::string answer = std::string(found ? "HTTP/1.0 200 OK" : "HTTP/1.0 404 Not Found") +
                                       "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                                       std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            send(peer, answer.data(), static_cast<int>(answer.size()), 0);
            shutdown(peer, SD_SEND);
            closesocket(peer);
        }
    }

    SOCKET listen_ = INVALID_SOCKET;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex lock_;
    std::map<std::string, std::string> pages_;
    std::vector<std::string> requests_;
};

// Clicks the first link of the page the browser shows.
void ClickFirstLink(CExplorer_login* browser)
{
    for (const HtmlPlaced& placed : browser->GetLayout()) {
        if (placed.link < 0)
            continue;
        const LPARAM at = MAKELPARAM(placed.rect.left + 2, placed.rect.top + 2);
        ::SendMessageA(browser->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageA(browser->m_hWnd, WM_LBUTTONUP, 0, at);
        return;
    }
    ADD_FAILURE() << "the page shows no link";
}

std::string Location(CExplorer_login* browser)
{
    return browser && !browser->IsLoading() ? std::string(browser->GetLocationURL()) : std::string();
}

std::string ReadFileText(const char* path)
{
    std::string text;
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    ::CloseHandle(file);
    return text;
}

// The provider's page links to the redirect address; the redirect page links on to /next.
// The dialog ends with OK only when the redirect page, reached on the redirect host with the
// state, navigates on.
TEST(WebLoginDialog, TheRedirectPageWithTheStateLogsInWithTheSharedAccount)
{
    PageServer provider, other;
    provider.Page("/goback.html", "<html><body><a href=\"/next\">go on</a></body></html>");
    provider.Page("/", "<html><body><a href=\"/next\">go on</a></body></html>");
    provider.Page("/next", "<html><body>next</body></html>");
    other.Page("/goback.html", "<html><body><a href=\"/next\">go on</a></body></html>");
    other.Page("/next", "<html><body>next</body></html>");
    const std::string token = "TOKEN7f3a9";
    const std::string host = provider.Host();
    struct Row {
        std::string redirect;  // where the provider's page links to
        const char* user;      // null: the dialog stays open
    };
    const std::string s = kState;
    const Row rows[] = {
        {"http://" + host + "/goback.html?#access_token=" + token + "&state=" + s, "qqpublic"},
        {"http://" + host + "/?code=" + token + "&state=" + s, "sinapublic"},
        {"http://" + host + "/?code=" + token + "&state=" + s + "?#access_token=" + token, "qqpublic"},
        {"http://" + host + "/?code=" + token + "&state=ffffffffffffffffffffffffffffffff", nullptr},
        {"http://" + host + "/goback.html?#access_token=" + token, nullptr},
        {"http://" + other.Host() + "/goback.html?#access_token=" + token + "&state=" + s, nullptr},
    };
    const CString runLog = GetRunLogPath();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.redirect);
        provider.Page("/auth", "<html><body><a href=\"" + row.redirect + "\">allow</a></body></html>");
        SiteCommonInfo record = {};
        lstrcpyA(record.savedUser, "before");
        lstrcpyA(record.savedPassword, "beforepw");
        record.savePassword = 1;
        CWebLoginDlg dialog(record, host.c_str(), kState, "135790");
        dialog.m_strStartUrl = ("http://" + host + "/auth?client_id=1").c_str();
        bool stayed = false;
        INT_PTR result = 0;
        {
            auto at = [&](const std::string& want) {
                return [&dialog, want] { return Location(dialog.m_pBrowser).find(want) != std::string::npos; };
            };
            std::vector<ModalScript::Step> steps = {
                {at("/auth"), [&](HWND) { ClickFirstLink(dialog.m_pBrowser); }},
                {[&] { return Location(dialog.m_pBrowser) == row.redirect; },
                 [&](HWND) { ClickFirstLink(dialog.m_pBrowser); }},
            };
            // Refused: the click leads on to /next and the dialog is still there.
            if (!row.user)
                steps.push_back({at("/next"), [&](HWND window) {
                                     stayed = ::IsWindowVisible(window) != FALSE;
                                     ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
                                 }});
            ModalScript script(IDC_WEB_BROWSER, std::move(steps));
            result = dialog.DoModal();
        }
        if (row.user) {
            EXPECT_EQ(result, IDOK);
            EXPECT_STREQ(record.savedUser, row.user);
            EXPECT_STREQ(record.savedPassword, "135790");
            EXPECT_EQ(record.savePassword, 0);
        } else {
            EXPECT_TRUE(stayed);
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_STREQ(record.savedUser, "before");
            EXPECT_STREQ(record.savedPassword, "beforepw");
            EXPECT_EQ(record.savePassword, 1);
        }
    }
    EXPECT_EQ(ReadFileText(runLog).find(token), std::string::npos) << "no address with a token is logged";
    EXPECT_FALSE(provider.Requests().empty());
}

// The login dialog's QQ button: the provider's page hands the state back on the redirect host,
// the web login ends with OK, and so does the login dialog, leaving the caller's ConnectInfo
// as it was. Without a QQ host the button only writes a run-log line.
TEST(WebLoginDialog, TheLoginDialogsQqButtonEndsWithTheSharedAccount)
{
    PageServer provider;
    const std::string host = provider.Host();
    provider.Page("/oauth/show", "<html><body><a href=\"http://" + host +
                                     "/goback.html?#access_token=T1&state={state}\">allow</a></body></html>");
    provider.Page("/goback.html", "<html><body><a href=\"/next\">go on</a></body></html>");
    provider.Page("/next", "<html><body>next</body></html>");
    MarketTempFolder folder;
    const std::string commIni = folder.File("Communication.ini"), programIni = folder.File("Peltomark.ini");
    CommSiteSettings settings;
    ConnectInfo site = {};
    lstrcpyA(site.siteName, "行情-甲");
    lstrcpyA(site.host, "127.0.0.1");
    site.port = 7001;
    ASSERT_TRUE(settings.WriteSiteRecord("行情-甲", &site, commIni.c_str()));
    for (bool configured : {false, true}) {
        SCOPED_TRACE(configured);
        if (configured) {
            ::WritePrivateProfileStringA(kWebLoginSection, "QQHost", host.c_str(), commIni.c_str());
            ::WritePrivateProfileStringA(kWebLoginSection, "QQClientId", "100000001", commIni.c_str());
            ::WritePrivateProfileStringA(kWebLoginSection, "RedirectHost", host.c_str(), commIni.c_str());
            ASSERT_TRUE(StoreWebLoginPassword(commIni.c_str(), "246810"));
        }
        SiteCommonInfo record = {};
        record.mainLogin[0] = 1;
        lstrcpyA(record.currentSite[0], "行情-甲");
        ConnectInfo caller = {};
        CPropertyPageLogin dialog(record, settings, commIni.c_str(), programIni.c_str());
        dialog.m_pCaller = &caller;
        INT_PTR result = 0;
        {
            std::vector<ModalScript::Step> steps = {
                {nullptr, [](HWND login) { ::PostMessageA(login, WM_COMMAND, MAKEWPARAM(28640, BN_CLICKED), 0); }},
            };
            if (configured) {
                // The web login's browser shows the provider's page, then the redirect page.
                auto browser = [] { return FindControl(FindShownDialog(IDC_WEB_BROWSER), IDC_WEB_BROWSER); };
                auto shows = [browser](const char* want) {
                    return [browser, want] {
                        auto* view = dynamic_cast<CExplorer_login*>(CWnd::FromHandlePermanent(browser()));
                        return view && Location(view).find(want) != std::string::npos;
                    };
                };
                auto click = [browser](HWND) {
                    ClickFirstLink(dynamic_cast<CExplorer_login*>(CWnd::FromHandlePermanent(browser())));
                };
                steps.push_back({shows("/oauth/show"), click, IDC_WEB_BROWSER});
                steps.push_back({shows("access_token"), click, IDC_WEB_BROWSER});
            } else {
                steps.push_back({nullptr, [](HWND login) { ::PostMessageA(login, WM_COMMAND, IDCANCEL, 0); }});
            }
            ModalScript script(1068, std::move(steps));
            result = dialog.DoModal();
        }
        if (configured) {
            EXPECT_EQ(result, IDOK);
            EXPECT_STREQ(record.savedUser, "qqpublic");
            EXPECT_STREQ(record.savedPassword, "246810");
            EXPECT_EQ(record.savePassword, 0);
            EXPECT_EQ(caller.port, 0) << "the caller's ConnectInfo stays as it was";
            EXPECT_STREQ(caller.host, "");
            const std::vector<std::string> asked = provider.Requests();
            ASSERT_FALSE(asked.empty());
            EXPECT_EQ(asked[0].find("/oauth/show?which=ConfirmPage&display=pc&auth_time=&page_type=&client_id=100000001"
                                    "&redirect_uri=http%3A%2F%2F" + host + "/goback.html&scope=all&response_type=token"
                                    "&state="), 0u) << asked[0];
        } else {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_STREQ(record.savedUser, "");
            EXPECT_TRUE(provider.Requests().empty());
            EXPECT_NE(ReadFileText(GetRunLogPath()).find("未设置QQ网页登录地址"), std::string::npos);
        }
    }
}

}  // namespace
