// The HTML view as a real child window: its control's notices reach the view's handlers even
// while the view's thread is handling a message another thread sent it, and a notice sent
// from another thread (a pointer it cannot vouch for) is never acted on.
#include <gtest/gtest.h>
#include <windows.h>
#include <atomic>
#include <string>
#include <thread>
#include <vector>
#include "platform/html/HtmlCtrl.h"
#include "platform/html/HtmlEditCtrl.h"
#include "platform/html/HtmlEditView.h"
#include "platform/html/HtmlView.h"

namespace {

constexpr UINT kShowWhileSent = WM_APP + 1;

// Inside the handling of kShowWhileSent: shows a page (wParam 0) or types a character into the
// editing surface (wParam 1).
template <class Base>
class CHeardView : public Base {
public:
    void OnTitleChange(LPCSTR text) override { titles.emplace_back(text); }
    void OnDocumentComplete(LPCSTR url) override
    {
        Base::OnDocumentComplete(url);
        documents.emplace_back(url);
    }
    std::vector<std::string> titles;
    std::vector<std::string> documents;
    DWORD sentState = ISMEX_NOSEND;  // InSendMessageEx in the handler

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kShowWhileSent) {
            sentState = ::InSendMessageEx(nullptr);
            if (wParam == 0)
                this->GetHtmlControl()->LoadHtml(L"<title>Sent</title><p>x", L"about:sent");
            else
                this->GetHtmlControl()->SendMessage(WM_CHAR, 'a', 1);
            return 1;
        }
        return Base::WindowProc(message, wParam, lParam);
    }
};

class CEditHeardView : public CHeardView<CHtmlEditView> {
public:
    void OnUpdateUI() override { ++updates; }
    int updates = 0;
};

// Sends message to the window from another thread and pumps this one until it is answered.
LRESULT SendFromAnotherThread(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::atomic<bool> done{false};
    DWORD_PTR result = 0;
    std::thread sender([&] {
        ::SendMessageTimeoutW(hWnd, message, wParam, lParam, SMTO_NORMAL, 30000, &result);
        done = true;
    });
    while (!done) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT | QS_SENDMESSAGE);
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    sender.join();
    return static_cast<LRESULT>(result);
}

class HtmlViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        host = new CWnd;
        host->CreateEx(0, nullptr, "html view host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, NULL, NULL);
    }
    static void TearDownTestSuite()
    {
        host->DestroyWindow();
        delete host;
        host = nullptr;
    }
    template <class View>
    View* MakeView()
    {
        auto* view = new View;  // a view deletes itself with its window
        if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), host, 0xE900)) {
            delete view;
            return nullptr;
        }
        view->titles.clear();  // the control's first page, about:blank
        view->documents.clear();
        return view;
    }
    static CWnd* host;
};

CWnd* HtmlViewTest::host = nullptr;

TEST_F(HtmlViewTest, ControlNoticesAreHeardWhileAMessageFromAnotherThreadIsHandled)
{
    auto* view = MakeView<CHeardView<CHtmlView>>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetHtmlControl(), nullptr);
    EXPECT_EQ(SendFromAnotherThread(view->m_hWnd, kShowWhileSent, 0, 0), 1);
    EXPECT_NE(view->sentState & ISMEX_SEND, 0u) << "the page was shown inside a cross-thread send";
    EXPECT_EQ(view->titles, std::vector<std::string>{"Sent"});
    EXPECT_EQ(view->documents, std::vector<std::string>{"about:sent"});
    EXPECT_EQ(view->GetDocumentsCompleted(), 2) << "about:blank, then the page";

    // Shown outside any send, as before.
    view->GetHtmlControl()->LoadHtml(L"<title>Plain</title>", L"about:plain");
    EXPECT_EQ(view->titles.back(), "Plain");
    view->DestroyWindow();
}

TEST_F(HtmlViewTest, TheEditorHearsItsEditsWhileAMessageFromAnotherThreadIsHandled)
{
    auto* view = MakeView<CEditHeardView>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetServerWindow(), nullptr);
    CHtmlDomDocument* document = view->GetHtmlDocument();
    ASSERT_TRUE(document->SetDesignMode(L"On"));
    document->Release();
    view->GetServerWindow()->SendMessage(WM_CHAR, 'b', 1);
    ASSERT_EQ(view->updates, 1) << "an edit outside any send";
    EXPECT_EQ(SendFromAnotherThread(view->m_hWnd, kShowWhileSent, 1, 0), 1);
    EXPECT_NE(view->sentState & ISMEX_SEND, 0u);
    EXPECT_EQ(view->updates, 2) << "the edit inside a cross-thread send";
    view->DestroyWindow();
}

TEST_F(HtmlViewTest, NoticesSentFromAnotherThreadOrNotByTheControlAreIgnored)
{
    auto* view = MakeView<CHeardView<CHtmlView>>();
    ASSERT_NE(view, nullptr);
    const HWND control = view->GetHtmlControl()->GetSafeHwnd();
    NMHTMLTITLE forged = {};
    forged.hdr.hwndFrom = control;
    forged.hdr.idFrom = 1;
    forged.hdr.code = HTMLN_TITLECHANGE;
    forged.title = L"forged";
    SendFromAnotherThread(view->m_hWnd, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&forged));
    // On the view's own thread, a record naming the control that the control did not send.
    view->SendMessage(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&forged));
    EXPECT_TRUE(view->titles.empty());
    view->DestroyWindow();
}

}  // namespace
