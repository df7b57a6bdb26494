// The HTML view as a real window over local page files: the announcements its parent gets
// (and can cancel), titles, links followed by a click, pictures, and addresses that are not
// local files shown as not available.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include "platform/html/HtmlCtrl.h"

namespace {

class CHostWnd : public CWnd {
public:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr->code == HTMLN_BEFORENAVIGATE) {
            auto* nm = reinterpret_cast<NMHTMLNAVIGATE*>(lParam);
            urls.push_back(nm->url);
            postSizes.push_back(nm->postDataSize);
            if (!cancelWith.empty() && std::wstring(nm->url).find(cancelWith) != std::wstring::npos)
                nm->cancel = TRUE;
            return TRUE;
        }
        if (hdr->code == HTMLN_TITLECHANGE) {
            titles.push_back(reinterpret_cast<NMHTMLTITLE*>(lParam)->title);
            return TRUE;
        }
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
    std::vector<std::wstring> urls;
    std::vector<DWORD> postSizes;
    std::vector<std::wstring> titles;
    std::wstring cancelWith;
};

std::wstring Wide(const std::string& s)
{
    std::wstring w(s.size() + 1, L'\0');
    const int n = ::MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, w.data(), static_cast<int>(w.size()));
    w.resize(n > 0 ? n - 1 : 0);
    return w;
}

void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A 24-bit BMP file of one colour.
std::string SolidBmp(int width, int height, BYTE r, BYTE g, BYTE b)
{
    const int stride = ((width * 24 + 31) / 32) * 4;
    std::string f(54 + static_cast<size_t>(stride) * height, '\0');
    BITMAPFILEHEADER fh = {0x4D42, static_cast<DWORD>(f.size()), 0, 0, 54};
    BITMAPINFOHEADER h = {40, width, height, 1, 24};
    std::memcpy(f.data(), &fh, 14);
    std::memcpy(f.data() + 14, &h, 40);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            char* p = f.data() + 54 + y * stride + x * 3;
            p[0] = static_cast<char>(b);
            p[1] = static_cast<char>(g);
            p[2] = static_cast<char>(r);
        }
    return f;
}

class HtmlCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char base[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, base);
        folder = std::string(base) + "htmlctrl" + std::to_string(::GetCurrentProcessId()) + "\\";
        ::CreateDirectoryA(folder.c_str(), nullptr);
        ::CreateDirectoryA((folder + "sub").c_str(), nullptr);
        Write(folder + "a.htm", "<html><head><title>页A</title></head><body><p>开头</p>"
                                "<p><a href=\"sub/b.htm\">去B</a></p><img src=\"red.bmp\"></body></html>");
        Write(folder + "sub\\b.htm", "<title>页B</title><p><a href='../a.htm#top'>回A</a>");
        Write(folder + "red.bmp", SolidBmp(12, 10, 255, 0, 0));
        ASSERT_NE(hostWnd->m_hWnd, nullptr);
        host.urls.clear();
        host.postSizes.clear();
        host.titles.clear();
        host.cancelWith.clear();
        ASSERT_TRUE(ctrl.Create(CRect(0, 0, 400, 300), &host, 0xE900));
    }
    // One shown top-level window for the suite: showing one costs seconds under the display.
    static void SetUpTestSuite()
    {
        hostWnd = new CHostWnd;
        hostWnd->CreateEx(0, nullptr, "html host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, NULL, NULL);
    }
    static void TearDownTestSuite()
    {
        hostWnd->DestroyWindow();
        delete hostWnd;
        hostWnd = nullptr;
    }
    void TearDown() override
    {
        ctrl.DestroyWindow();
        for (const char* f : {"a.htm", "sub\\b.htm", "red.bmp"})
            ::DeleteFileA((folder + f).c_str());
        ::RemoveDirectoryA((folder + "sub").c_str());
        ::RemoveDirectoryA(folder.c_str());
    }
    // Clicks the first placed piece of the link.
    void ClickLink(int link)
    {
        for (const HtmlPlaced& placed : ctrl.GetLayout())
            if (placed.link == link) {
                const CPoint c = placed.rect.CenterPoint();
                ctrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
                ctrl.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
                return;
            }
        ADD_FAILURE() << "no link " << link;
    }

    std::string folder;
    static CHostWnd* hostWnd;
    CHostWnd& host = *hostWnd;
    CHtmlCtrl ctrl;
};

CHostWnd* HtmlCtrlTest::hostWnd = nullptr;

TEST_F(HtmlCtrlTest, AnnouncesEveryNavigationAndTheTitles)
{
    ASSERT_EQ(host.urls, std::vector<std::wstring>{L"about:blank"});
    const std::wstring a = Wide(folder + "a.htm");
    ASSERT_TRUE(ctrl.Navigate((folder + "a.htm").c_str()));
    EXPECT_EQ(host.urls.back(), a);
    EXPECT_EQ(host.postSizes.back(), 0u);
    EXPECT_EQ(host.titles.back(), L"页A");
    EXPECT_EQ(ctrl.GetLocationUrl(), a);
    EXPECT_EQ(ctrl.GetDocument().PlainText(), L"开头\n去B\n[]\n");

    ClickLink(0);
    EXPECT_EQ(host.urls.back(), Wide(folder + "sub\\b.htm"));
    EXPECT_EQ(host.titles.back(), L"页B");
    ClickLink(0);
    EXPECT_EQ(host.urls.back(), a + L"#top");
    EXPECT_EQ(host.titles.back(), L"页A");
}

TEST_F(HtmlCtrlTest, CancelledNavigationKeepsThePage)
{
    ASSERT_TRUE(ctrl.Navigate((folder + "a.htm").c_str()));
    host.cancelWith = L"b.htm";
    const size_t titles = host.titles.size();
    ClickLink(0);
    EXPECT_EQ(host.urls.back(), Wide(folder + "sub\\b.htm"));
    EXPECT_EQ(ctrl.GetTitle(), L"页A");
    EXPECT_EQ(host.titles.size(), titles);
}

TEST_F(HtmlCtrlTest, PicturesComeFromLocalBitmapFiles)
{
    ASSERT_TRUE(ctrl.Navigate((folder + "a.htm").c_str()));
    const HtmlPlaced* picture = nullptr;
    for (const HtmlPlaced& placed : ctrl.GetLayout())
        if (placed.image == 0)
            picture = &placed;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->rect.Width(), 12);
    EXPECT_EQ(picture->rect.Height(), 10);
}

TEST_F(HtmlCtrlTest, OtherAddressesAreAnnouncedButNotFetched)
{
    for (const wchar_t* url : {L"http://127.0.0.1:9/x.htm", L"\\\\server\\share\\x.htm", L"file://server/x.htm"}) {
        ASSERT_TRUE(ctrl.Navigate(url));
        EXPECT_EQ(host.urls.back(), url);
        EXPECT_EQ(ctrl.GetTitle(), L"无法显示网页") << url;
    }
    ASSERT_TRUE(ctrl.Navigate((folder + "a.htm").c_str()));
    ASSERT_TRUE(ctrl.Navigate(L"javascript:alert(1)"));
    EXPECT_EQ(ctrl.GetTitle(), L"页A");
    ASSERT_TRUE(ctrl.Navigate((folder + "missing.htm").c_str()));
    EXPECT_EQ(ctrl.GetTitle(), L"无法显示网页");
}

TEST(HtmlCtrlPaths, LocalAddresses)
{
    EXPECT_EQ(CHtmlCtrl::LocalPath(L"file:///C:/pages/a%20b.htm#x"), L"C:\\pages\\a b.htm");
    EXPECT_EQ(CHtmlCtrl::LocalPath(L"C:/pages/a.htm?q=1"), L"C:\\pages\\a.htm");
    EXPECT_EQ(CHtmlCtrl::LocalPath(L"http://host/a.htm"), L"");
    EXPECT_EQ(CHtmlCtrl::LocalPath(L"\\\\host\\share\\a.htm"), L"");
    EXPECT_EQ(CHtmlCtrl::LocalPath(L"file://host/share/a.htm"), L"");
    EXPECT_EQ(CHtmlCtrl::LocalPath(L"a.htm"), L"");
}

}  // namespace
