// The browser view: its host window and control fill the view, and the page's title and
// navigations reach the view through the host.
#include <gtest/gtest.h>
#include <windows.h>
#include <fstream>
#include <string>
#include <vector>
#include "platform/html/HtmlCtrl.h"
#include "tickdesk/info/ZqHtmlView.h"
#include "tickdesk/info/ViewSearchContent.h"
#include "tickdesk/info/ViewSearchIndex.h"

namespace {

class CRecordingHtmlView : public CZqHtmlView {
public:
    void OnBeforeNavigate2(LPCSTR lpszUrl, DWORD, LPCSTR, CByteArray&, LPCSTR, BOOL* pbCancel) override
    {
        urls.push_back(lpszUrl);
        if (std::string(lpszUrl).find("blocked") != std::string::npos)
            *pbCancel = TRUE;
    }
    std::vector<std::string> urls;
};

TEST(HtmlViewTest, HostsTheControlAndHearsItsPages)
{
    char base[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, base);
    const std::string page = std::string(base) + "htmlview_page.htm";
    const std::string blocked = std::string(base) + "htmlview_blocked.htm";
    std::ofstream(page, std::ios::binary | std::ios::trunc) << "<title>个股资料</title><p>正文</p>";
    std::ofstream(blocked, std::ios::binary | std::ios::trunc) << "<title>不该打开</title>";
    GetBrowseRelayState().relayOn = 0;

    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "html view host", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, NULL, NULL));
    auto* view = new CRecordingHtmlView;  // deletes itself with its window
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, AFX_IDW_PANE_FIRST));
    ASSERT_NE(view->GetBrowserControl(), nullptr);
    CRect rc;
    view->GetBrowseWnd()->GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(300, 200));
    EXPECT_TRUE(view->urls.empty());  // the start page of the process is not passed on

    ASSERT_TRUE(view->Navigate(page.c_str()));
    EXPECT_EQ(view->urls, std::vector<std::string>{page});
    EXPECT_STREQ(view->GetPageTitle(), "个股资料");
    EXPECT_FALSE(view->Navigate(blocked.c_str()));
    EXPECT_STREQ(view->GetPageTitle(), "个股资料");
    view->MoveWindow(0, 0, 200, 100);
    view->GetBrowserControl()->GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(200, 100));

    parent.DestroyWindow();
    ::DeleteFileA(page.c_str());
    ::DeleteFileA(blocked.c_str());
}

// The page frame makes the search page's rows by class name: each is a browser view with its
// control once created.
TEST(HtmlViewTest, TheSearchRowsAreBrowserViewsFoundByName)
{
    // Referred to, so the test's static link keeps them (the program links the folder whole).
    const CRuntimeClass* rows[] = {RUNTIME_CLASS(CViewSearchIndex), RUNTIME_CLASS(CViewSearchContent)};
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "search rows", WS_POPUP, 0, 0, 320, 240, NULL, NULL));
    for (LPCSTR name : {"CViewSearchIndex", "CViewSearchContent"}) {
        CRuntimeClass* cls = CRuntimeClass::FromName(name);
        ASSERT_NE(cls, nullptr) << name;
        CObject* made = cls->CreateObject();
        ASSERT_NE(made, nullptr) << name;
        ASSERT_TRUE(made->IsKindOf(RUNTIME_CLASS(CZqHtmlView))) << name;
        auto* view = static_cast<CZqHtmlView*>(made);  // deletes itself with its window
        ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100), &parent, 1));
        EXPECT_NE(view->GetBrowserControl(), nullptr) << name;
    }
    EXPECT_EQ(CRuntimeClass::FromName("CViewSearchIndex"), rows[0]);
    EXPECT_EQ(CRuntimeClass::FromName("CViewSearchContent"), rows[1]);
    parent.DestroyWindow();
}

}  // namespace
