// "Compile Update Data" at a page frame: every other live page of its list hears it, then the
// active page, with the notice's words; a sender outside the process is not heard.
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>
#include "FrameFixture.h"
#include "platform/classlib/InProcessMessage.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

struct Heard {
    CViewCutPage* page;
    WPARAM wParam;
    LPARAM lParam;
};

class NoticePage : public CViewCutPage {
public:
    explicit NoticePage(std::vector<Heard>* log) : m_log(log) {}
    LRESULT OnCompileUpdateData(WPARAM wParam, LPARAM lParam) override
    {
        m_log->push_back({this, wParam, lParam});
        return 0;
    }

private:
    std::vector<Heard>* m_log;
};

TEST(CompileUpdateNotice, OtherPagesOfTheListFirstThenTheActivePage)
{
    std::vector<Heard> log;
    auto* frame = new TestPageFrame;
    ASSERT_TRUE(frame->Create(NULL, "pages", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), World().main));
    auto* active = new NoticePage(&log);
    auto* other = new NoticePage(&log);
    auto* gone = new NoticePage(&log);
    for (CViewCutPage* page : {static_cast<CViewCutPage*>(active), static_cast<CViewCutPage*>(other), static_cast<CViewCutPage*>(gone)})
        ASSERT_TRUE(page->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame, AFX_IDW_PANE_FIRST, nullptr));
    frame->SetMainCutPage(active, FALSE);
    frame->AddPageToList(other);
    frame->AddPageToList(gone);
    gone->DestroyWindow();  // a dead page of the list hears nothing
    frame->SetActiveView(active);
    ASSERT_EQ(active, frame->GetActiveCutPage());

    const UINT message = GetRegisteredMessageId(kMsgCompileUpdateData);
    int formula = 0;  // an address only: no receiver reads it
    EXPECT_EQ(0, AfxSendInProcess(frame->m_hWnd, message, 0, reinterpret_cast<LPARAM>(&formula)));
    ASSERT_EQ(2u, log.size());
    EXPECT_EQ(other, log[0].page);
    EXPECT_EQ(active, log[1].page);
    for (const Heard& heard : log) {
        EXPECT_EQ(0u, heard.wParam);
        EXPECT_EQ(reinterpret_cast<LPARAM>(&formula), heard.lParam);
    }

    log.clear();
    ::SendMessageA(frame->m_hWnd, message, 0, reinterpret_cast<LPARAM>(&formula));
    EXPECT_TRUE(log.empty()) << "a plain send names no sender of this process";
    frame->DestroyWindow();
}

}  // namespace
