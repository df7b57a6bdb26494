// The frame's page list, main page and view activation.
#include "FrameFixture.h"
#include "platform/classlib/Document.h"
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

CViewCutPage* MakePage(CWnd* parent, UINT id)
{
    auto* page = new CViewCutPage;
    return page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), parent, id, nullptr) ? page : nullptr;
}

}  // namespace

TEST(FrameViews, MainPageIsTakenOnceUnlessReplaced)
{
    TestPageFrame* frame = MakeFrame("");
    ASSERT_NE(frame, nullptr);
    CViewCutPage* first = MakePage(frame, 0xE900);
    CViewCutPage* second = MakePage(frame, 0xE901);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    CDocument document;
    document.m_bAutoDelete = FALSE;  // on the stack
    document.AddView(first);

    frame->SetMainCutPage(first, FALSE);
    frame->SetMainCutPage(second, FALSE);
    EXPECT_EQ(frame->GetMainCutPage(), first) << "a set main page stays";
    EXPECT_EQ(frame->GetPageListCount(), 1) << "and the other page does not enter the list";
    frame->AddPageToList(first);
    EXPECT_EQ(frame->GetPageListCount(), 1);

    frame->SetMainCutPage(second, TRUE);
    EXPECT_EQ(frame->GetMainCutPage(), second);
    EXPECT_EQ(second->GetDocument(), &document) << "the new page joins the old main page's document";
    EXPECT_EQ(frame->GetPageListCount(), 2);
    EXPECT_EQ(frame->GetActiveCutPage(), second) << "no active view: the main page";
    document.RemoveView(first);
    document.RemoveView(second);
    frame->DestroyWindow();
}

TEST(FrameViews, ActivateViewIgnoresViewsOfOtherFrames)
{
    TestPageFrame* frame = MakeFrame("");
    TestPageFrame* other = MakeFrame("");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(other, nullptr);
    CViewCutPage* own = MakePage(frame, 0xE900);
    CViewCutPage* foreign = MakePage(other, 0xE900);
    frame->ActivateView(own, FALSE);
    ASSERT_EQ(frame->GetActiveView(), own);
    frame->ActivateView(foreign, FALSE);
    EXPECT_EQ(frame->GetActiveView(), own);
    frame->SetFocusView(own);
    frame->ActivateView(nullptr, FALSE);
    EXPECT_EQ(frame->GetFocusView(), nullptr) << "a null view forgets the focus view";
    frame->SetFocusView(own);
    frame->SetActiveViewQuiet(foreign);
    EXPECT_EQ(frame->GetActiveView(), foreign);
    EXPECT_EQ(frame->GetFocusView(), nullptr);
    frame->SetActiveViewQuiet(nullptr);
    other->DestroyWindow();
    frame->DestroyWindow();
}

TEST(FrameViews, FrameFlagsAreSetAndClearedByBits)
{
    TestPageFrame frame;
    frame.SetFrameFlags(0x5);
    frame.SetFrameFlags(0x2);
    frame.ClearFrameFlags(0x4);
    EXPECT_EQ(frame.GetFrameFlags(), 0x3u);
}

namespace {

class RefreshCountingPage : public CViewCutPage {
public:
    void Refresh() override { ++refreshes; }
    int refreshes = 0;
};

}  // namespace

// The home page, run when a login brought its initialisation, has the active page frame ask
// for its page's data again: after a reconnect the new server session pushes only what it
// was asked for. Not while a page file is read, nor when the web home page is switched off.
TEST(FrameViews, TheHomePageAsksTheActivePageForItsDataAgain)
{
    TestPageFrame* frame = MakeFrame("");
    ASSERT_NE(frame, nullptr);
    auto* page = new RefreshCountingPage;
    ASSERT_TRUE(page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), frame, 0xE900, nullptr));
    frame->SetActiveView(page);
    World().main->MDIActivate(frame);
    const int openMode = PageOpenMode;
    PageOpenMode = 1;
    struct Case {
        const char* webHome;
        int openMode;
        int refreshes;
    };
    const Case cases[] = {{"1", 1, 1}, {"0", 1, 0}, {"1", 0, 0}};
    for (const Case& c : cases) {
        AfxGetApp()->WriteProfileString("启用网站", "启用网站", c.webHome);
        PageOpenMode = c.openMode;
        page->refreshes = 0;
        // Any page frame may run it: the active one is refreshed.
        World().first->SendMessage(WM_COMMAND, kHomePageCommand, 0);
        EXPECT_EQ(page->refreshes, c.refreshes) << c.webHome << " " << c.openMode;
    }
    AfxGetApp()->WriteProfileString("启用网站", "启用网站", nullptr);
    PageOpenMode = openMode;
    frame->DestroyWindow();
}
