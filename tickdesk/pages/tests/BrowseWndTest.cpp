// The browser host window: the first navigation of the process is dropped, every later
// one reaches the parent in the system's code page (from every host window), the parent
// can cancel, post data that is not there arrives empty, and titles are passed on.
#include <gtest/gtest.h>
#include <windows.h>
#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>
#include "platform/html/HtmlCtrl.h"
#include "tickdesk/pages/ZqBrowseWnd.h"

namespace {

class CEventParent : public CWnd, public CZqBrowseEvents {
public:
    void OnBeforeNavigate2(LPCSTR lpszUrl, DWORD, LPCSTR, CByteArray& postData, LPCSTR, BOOL* pbCancel) override
    {
        urls.push_back(lpszUrl);
        postSizes.push_back(postData.GetSize());
        if (!cancelWith.empty() && urls.back().find(cancelWith) != std::string::npos)
            *pbCancel = TRUE;
    }
    void OnTitleChange(LPCSTR lpszText) override { titles.push_back(lpszText); }

    std::vector<std::string> urls;
    std::vector<INT_PTR> postSizes;
    std::vector<std::string> titles;
    std::string cancelWith;
};

std::string TempPage(const char* name, const std::string& html)
{
    char base[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, base);
    const std::string path = std::string(base) + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << html;
    return path;
}

TEST(BrowseWndTest, RelaysAllButTheFirstNavigationOfTheProcess)
{
    const std::string page = TempPage("browse_page.htm", "<title>资讯首页</title><p>正文");
    GetBrowseRelayState().relayOn = 0;  // as at program start, whatever ran before
    CEventParent first;
    ASSERT_TRUE(first.CreateEx(0, nullptr, "first", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, NULL, NULL));
    CZqBrowseWnd host1;
    ASSERT_TRUE(host1.Create(&first, CRect(0, 0, 300, 200), 1));
    EXPECT_EQ(CZqBrowseWnd::GetLatest(), &host1);
    ASSERT_NE(host1.CreateBrowserControl(), nullptr);
    // The control's blank start page is the first navigation: not passed on.
    EXPECT_TRUE(first.urls.empty());
    EXPECT_EQ(GetBrowseRelayState().relayOn, 1);
    ASSERT_TRUE(host1.GetBrowserControl()->Navigate(page.c_str()));
    ASSERT_EQ(first.urls.size(), 1u);
    EXPECT_EQ(first.urls[0], page);
    EXPECT_EQ(first.postSizes[0], 0);
    EXPECT_STREQ(GetBrowseRelayState().lastUrl, page.c_str());
    EXPECT_EQ(first.titles.back(), "资讯首页");

    // A second view relays from its first navigation on.
    CEventParent second;
    ASSERT_TRUE(second.CreateEx(0, nullptr, "second", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, NULL, NULL));
    CZqBrowseWnd host2;
    ASSERT_TRUE(host2.Create(&second, CRect(0, 0, 300, 200), 1));
    EXPECT_EQ(CZqBrowseWnd::GetLatest(), &host2);
    ASSERT_NE(host2.CreateBrowserControl(), nullptr);
    EXPECT_EQ(second.urls, std::vector<std::string>{"about:blank"});

    // The parent's cancel stops the navigation.
    second.cancelWith = "browse_page";
    EXPECT_FALSE(host2.GetBrowserControl()->Navigate(page.c_str()));
    EXPECT_EQ(second.urls.back(), page);
    EXPECT_EQ(host2.GetBrowserControl()->GetLocationUrl(), L"about:blank");

    // A notification that does not come from the host's own control is not acted on.
    NMHTMLNAVIGATE forged = {};
    forged.hdr.hwndFrom = first.m_hWnd;
    forged.hdr.idFrom = 0xE900;
    forged.hdr.code = HTMLN_BEFORENAVIGATE;
    forged.url = L"forged";
    host2.SendMessage(WM_NOTIFY, 0xE900, reinterpret_cast<LPARAM>(&forged));
    EXPECT_NE(second.urls.back(), "forged");

    host2.DestroyWindow();
    host1.DestroyWindow();
    second.DestroyWindow();
    first.DestroyWindow();
    ::DeleteFileA(page.c_str());
}

// A parent that navigates its host's control inside the handling of a message another thread
// sent it.
constexpr UINT kNavigateWhileSent = WM_APP + 7;
class CSentParent : public CEventParent {
public:
    CZqBrowseWnd* host = nullptr;
    std::string page;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kNavigateWhileSent)
            return host->GetBrowserControl()->Navigate(page.c_str()) ? 1 : 2;
        return CEventParent::WindowProc(message, wParam, lParam);
    }
};

TEST(BrowseWndTest, NoticesAreRelayedWhileAMessageFromAnotherThreadIsHandled)
{
    CSentParent parent;
    parent.page = TempPage("browse_sent.htm", "<title>线程页</title><p>正文");
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "sent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, NULL, NULL));
    CZqBrowseWnd host;
    parent.host = &host;
    ASSERT_TRUE(host.Create(&parent, CRect(0, 0, 300, 200), 1));
    ASSERT_NE(host.CreateBrowserControl(), nullptr);
    parent.urls.clear();
    parent.titles.clear();
    std::atomic<bool> done{false};
    DWORD_PTR result = 0;
    std::thread sender([&] {
        ::SendMessageTimeoutA(parent.m_hWnd, kNavigateWhileSent, 0, 0, SMTO_NORMAL, 30000, &result);
        done = true;
    });
    while (!done) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT | QS_SENDMESSAGE);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
    }
    sender.join();
    EXPECT_EQ(result, 1u);
    EXPECT_EQ(parent.urls, std::vector<std::string>{parent.page});
    EXPECT_EQ(parent.titles, std::vector<std::string>{"线程页"});
    host.DestroyWindow();
    parent.DestroyWindow();
    ::DeleteFileA(parent.page.c_str());
}

}  // namespace
