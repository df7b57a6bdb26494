// The browser view: its host window and control fill the view, and the page's title and
// navigations reach the view through the host.
#include <gtest/gtest.h>
#include <windows.h>
#include <fstream>
#include <string>
#include <vector>
#include "platform/html/HtmlCtrl.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/info/ZqHtmlView.h"
#include "tickdesk/info/ViewSearchContent.h"
#include "tickdesk/info/ViewSearchIndex.h"

namespace {

// Drives live browser views inside popup windows and checks what reaches the view and its owner.
// Pages are small files written to the temp directory, and the tests read the title straight after
// each navigation, without running a message loop. The relay switch behind GetBrowseRelayState and
// the address behind CZqHtmlView::HomeAddress are shared by the process, so the tests that depend
// on the switch set it first and the last test resets both. Views are made on the heap and end
// with their windows, so each test destroys the parent or owner window instead of deleting a view.
class CRecordingHtmlView : public CZqHtmlView {
public:
    void OnBeforeNavigate2(LPCSTR lpszUrl, DWORD, LPCSTR, CByteArray&, LPCSTR, BOOL* pbCancel) override
    {
        // Recorded before the cancel decision, so a refused address is kept in urls too.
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
    // The switch is shared by the process and the owner test turns it on, so this test sets its
    // own starting value and doesn't depend on test order.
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
    // The override cancels this address because it contains "blocked": Navigate must answer FALSE,
    // and the title must stay that of the page already shown.
    EXPECT_FALSE(view->Navigate(blocked.c_str()));
    EXPECT_STREQ(view->GetPageTitle(), "个股资料");
    // The new size has to pass from the view through the host window to the control, so it is the
    // control that is measured: 300 x 200 becomes 200 x 100.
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
        // The kind is checked before the static_cast below, which does no check of its own.
        ASSERT_TRUE(made->IsKindOf(RUNTIME_CLASS(CZqHtmlView))) << name;
        auto* view = static_cast<CZqHtmlView*>(made);  // deletes itself with its window
        // Both rows use the same parent and child id 1; the first still exists when the second is
        // made, as the parent goes after the loop.
        ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100), &parent, 1));
        EXPECT_NE(view->GetBrowserControl(), nullptr) << name;
    }
    // The pointers are compared, not the names: the lookup has to find the same class object that
    // RUNTIME_CLASS refers to.
    EXPECT_EQ(CRuntimeClass::FromName("CViewSearchIndex"), rows[0]);
    EXPECT_EQ(CRuntimeClass::FromName("CViewSearchContent"), rows[1]);
    parent.DestroyWindow();
}

// The owner of a browser view: what "HTML_MSG_CLICKURL" brings it.
class COwnerWnd : public CWnd {
public:
    // Sorts the registered message by its parameters: the id in both means a finished document, a
    // zero wParam means an address in lParam. Other messages go on to CWnd.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // An id of 0 is ruled out because message 0 is WM_NULL, which would otherwise be taken for
        // a notice.
        const UINT id = GetRegisteredMessageId(kMsgHtmlClickUrl);
        if (message == id && id != 0) {
            if (wParam == id && lParam == static_cast<LPARAM>(id)) {
                ++finished;
                return 0;
            }
            // AcceptRegisteredMessage has to agree before lParam is read as a string; the text is
            // then copied into clicks.
            if (wParam == 0 && AcceptRegisteredMessage(m_hWnd, message, wParam, lParam))
                clicks.push_back(reinterpret_cast<LPCSTR>(lParam));
            // A result of 1 means the owner takes the address and the view doesn't navigate; 0
            // lets the view go there itself.
            return take ? 1 : 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int finished = 0;
    bool take = true;
    std::vector<std::string> clicks;
};

TEST(HtmlViewTest, TheOwnerHearsClicksAndFinishedDocuments)
{
    char base[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, base);
    const std::string start = std::string(base) + "htmlview_start.htm";
    const std::string other = std::string(base) + "htmlview_other.htm";
    std::ofstream(start, std::ios::binary | std::ios::trunc) << "<title>起始</title><p>s</p>";
    std::ofstream(other, std::ios::binary | std::ios::trunc) << "<title>别页</title><p>o</p>";
    GetBrowseRelayState().relayOn = 1;

    COwnerWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, NULL, NULL));
    auto* view = new CZqHtmlView;  // deletes itself with its window
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &owner, AFX_IDW_PANE_FIRST));
    // Owner and start address are set between Create and OnInitialUpdate, since the latter opens
    // the start page.
    view->m_pOwner = &owner;
    view->m_strStartUrl = start.c_str();
    view->OnInitialUpdate();
    EXPECT_STREQ(view->GetPageTitle(), "起始");
    EXPECT_EQ(view->m_bNavigated, 0) << "an owned view leaves the home address alone";
    EXPECT_EQ(owner.finished, 1);
    EXPECT_TRUE(owner.clicks.empty()) << "the start address is no click";

    // The owner takes another address: it is not navigated.
    EXPECT_FALSE(view->Navigate(other.c_str()));
    ASSERT_EQ(owner.clicks.size(), 1u);
    EXPECT_EQ(owner.clicks[0], other);
    EXPECT_STREQ(view->GetPageTitle(), "起始");
    // The address stays the same and just the owner's answer changes, so the different result of
    // Navigate comes from that answer.
    owner.take = false;
    EXPECT_TRUE(view->Navigate(other.c_str()));
    EXPECT_STREQ(view->GetPageTitle(), "别页");
    EXPECT_EQ(owner.finished, 2);
    owner.DestroyWindow();

    // The first unowned view with a start address sets the home address of the later ones.
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "unowned", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, NULL, NULL));
    auto* first = new CZqHtmlView;
    ASSERT_TRUE(first->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100), &parent, 1));
    first->m_strStartUrl = other.c_str();
    first->OnInitialUpdate();
    EXPECT_EQ(first->m_bNavigated, 1);
    // This view gets no start address of its own, so the title it shows proves that it opened the
    // home address set by the first.
    auto* later = new CZqHtmlView;
    ASSERT_TRUE(later->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 100, 300, 200), &parent, 2));
    later->OnInitialUpdate();
    EXPECT_STREQ(later->GetPageTitle(), "别页");
    EXPECT_STREQ(CZqHtmlView::HomeAddress(), other.c_str());
    parent.DestroyWindow();
    // The home address outlives the views; emptied here, it can't send a later view to a file
    // deleted just below.
    CZqHtmlView::HomeAddress().Empty();
    GetBrowseRelayState().relayOn = 0;
    ::DeleteFileA(start.c_str());
    ::DeleteFileA(other.c_str());
}

}  // namespace
