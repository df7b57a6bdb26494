// A page frame with three pages: one answer reaches each page's chart objects once, a page
// destroyed in between is not touched, a throwing chart object stops no page, a login of the
// information channel takes the notification entry, and the frame's requests and page sink
// reach the pages.
#include "FrameFixture.h"
#include <memory>
#include <stdexcept>
#include "chartlib/objects/CutBase.h"
#include "platform/classlib/Exception.h"
#include "tickdesk/frame/PageOperations.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

// A current pane that counts what reaches it; the first answer can make it throw.
class CountingPane : public CCutBase {
public:
    int OnUpdate(void*, CZqView* host) override
    {
        ++updates;
        lastHost = host;
        if (throwNext) {
            throwNext = false;
            throw std::runtime_error("a chart object failed");
        }
        return 0;
    }
    int OnNotifyData(WPARAM, LPARAM) override { return ++notices; }
    uint8_t* BuildRequest(int, int sequence, int16_t* length, int, int, int, int) override
    {
        *length = 20;
        auto* packet = new uint8_t[20]();
        packet[2] = static_cast<uint8_t>(sequence);
        return packet;
    }
    int OnPaneCommand(int a, int b, int c) override
    {
        forwarded = {a, b, c};
        return 5;
    }
    int updates = 0;
    int notices = 0;
    bool throwNext = false;
    CZqView* lastHost = nullptr;
    std::vector<int> forwarded;
};

CViewCutPage* MakePage(CWnd* parent, UINT id, CountingPane* pane)
{
    auto* page = new CViewCutPage;
    if (!page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), parent, id, nullptr))
        return nullptr;
    page->activePane = pane;  // the test's own: the host deletes only the panes of its slots
    page->Register(pane);
    return page;
}

class PageAnswers : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = MakeFrame("");
        ASSERT_NE(frame, nullptr);
        for (int i = 0; i < 3; ++i) {
            pages[i] = MakePage(frame, AFX_IDW_PANE_FIRST + i, &panes[i]);
            ASSERT_NE(pages[i], nullptr);
        }
        frame->SetMainCutPage(pages[0], FALSE);
        frame->AddPageToList(pages[1]);
        frame->AddPageToList(pages[2]);
        frame->SetActiveView(pages[1], FALSE);  // the active view is one of the listed pages
    }
    void TearDown() override
    {
        if (frame != nullptr && frame->IsWindow())
            frame->DestroyWindow();
    }
    void Answer()
    {
        std::vector<uint8_t> packet = MakeAnswer(0x0301, 40, 0);
        CommNotify record = DataNotice(kQuotesSession, packet);
        SendToFrame(frame, record);
    }

    TestPageFrame* frame = nullptr;
    CViewCutPage* pages[3] = {};
    CountingPane panes[3];
};

}  // namespace

TEST_F(PageAnswers, OneAnswerReachesEveryPagesObjectsOnce)
{
    Answer();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(panes[i].updates, 1) << "page " << i;
        EXPECT_EQ(panes[i].lastHost, static_cast<CZqView*>(pages[i])) << "with its own pane host";
    }
    // Another page of the list destroyed between two answers is not touched again.
    pages[2]->DestroyWindow();
    EXPECT_EQ(frame->GetPageListCount(), 2) << "the destroyed page left the frame's list";
    Answer();
    EXPECT_EQ(panes[0].updates, 2);
    EXPECT_EQ(panes[1].updates, 2);
    EXPECT_EQ(panes[2].updates, 1);
    // The main page goes too: the list and the main page forget it.
    pages[0]->DestroyWindow();
    EXPECT_EQ(frame->GetMainCutPage(), nullptr);
    EXPECT_EQ(frame->GetPageListCount(), 1);
}

TEST_F(PageAnswers, AThrowingChartObjectStopsNeitherTheOtherPagesNorTheNextAnswer)
{
    panes[0].throwNext = true;
    Answer();
    EXPECT_EQ(panes[0].updates, 1);
    EXPECT_EQ(panes[1].updates, 1) << "the next page still takes the same answer";
    EXPECT_EQ(panes[2].updates, 1);
    Answer();
    for (const CountingPane& pane : panes)
        EXPECT_EQ(pane.updates, 2);
}

TEST_F(PageAnswers, ALoginOfTheInformationChannelTakesTheNotificationEntryOnly)
{
    CommConnection* info = GetCommDataManager().GetCommConnection(kChannelInfo);
    ASSERT_NE(info, nullptr);
    info->SetSessionHandle(0x5103);
    CommNotify login = {};
    login.size = kCommNotifyTextSize;
    login.session = 0x5103;
    login.event = kCommLoggedIn;
    const UINT message = GetCommDataMessage();
    EXPECT_EQ(AfxSendInProcess(pages[0]->GetSafeHwnd(), message, 0, reinterpret_cast<LPARAM>(&login)), -2);
    CommNotify other = login;
    other.event = kCommConnecting;
    AfxSendInProcess(pages[0]->GetSafeHwnd(), message, 0, reinterpret_cast<LPARAM>(&other));
    info->SetSessionHandle(0);
    for (const CountingPane& pane : panes) {
        EXPECT_EQ(pane.notices, 1) << "only the login";
        EXPECT_EQ(pane.updates, 0) << "never as an answer";
    }
}

TEST_F(PageAnswers, TheFramesRequestsAndPageSinkReachThePages)
{
    pages[0]->AddChildPage(pages[2]);
    std::vector<void*> owners;
    std::vector<uint8_t*> packets;
    std::vector<int> lengths;
    frame->SetActiveView(pages[0], FALSE);
    frame->CollectPageRequests(owners, 0x42, packets, lengths);
    ASSERT_EQ(packets.size(), 2u) << "the active page's pane and its child page";
    EXPECT_EQ(owners, (std::vector<void*>{&panes[0], &panes[2]}));
    EXPECT_EQ(packets[0][2], 0x42);
    EXPECT_EQ(lengths, (std::vector<int>{20, 20}));
    for (uint8_t* packet : packets)
        delete[] packet;

    frame->PassToPageSink(1, 2, 3, 4);
    EXPECT_EQ(panes[0].forwarded, (std::vector<int>{1, 2, 3}));
    frame->PassToPageSink(7, 8, 9, 0);
    EXPECT_EQ(panes[0].forwarded, (std::vector<int>{1, 2, 3})) << "a last value of 0 goes nowhere";
}
