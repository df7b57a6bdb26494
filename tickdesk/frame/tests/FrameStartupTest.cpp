// The first frame's one-time start-up, the close guard of the last named page, the frame's
// own registered messages.
#include "FrameFixture.h"
#include <algorithm>
#include "formulaui/CalcforgeApi.h"
#include "tickdesk/frame/LoginReplies.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/PageSettingsHooks.h"
#include "datastore/LocalCommLibrary.h"
#include "platform/classlib/RegisteredMessage.h"
#include "tickdesk/globals/ProgramClosing.h"

TEST(FrameStartup, FirstFrameOpensTheStoreAndSixChannelsOnce)
{
    EXPECT_TRUE(IsFirstFrameCreated());
    EXPECT_EQ(World().firstServiceMessages, 1) << "the first frame runs its start-up operation";
    const uint32_t store = GetLocalStoreSession();
    ASSERT_NE(store, 0u);
    EXPECT_NE(LocalCommLibrary::FindSource(store), nullptr);
    std::vector<CommThreadData*> channels = GetCommDataManager().Channels();
    ASSERT_EQ(channels.size(), 6u);
    for (CommThreadData* data : channels)
        EXPECT_EQ(data->OwnerWindow(), World().main->GetSafeHwnd()) << "channel " << data->Channel();

    TestPageFrame* second = MakeFrame("");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->serviceMessages, 0) << "a later frame does not run the start-up again";
    EXPECT_EQ(CZqChildFrame::InitOnce(second), 0);
    EXPECT_EQ(GetLocalStoreSession(), store);
    EXPECT_EQ(GetCommDataManager().Channels().size(), 6u);
    EXPECT_EQ(GetCommDataManager().Channels(), channels) << "the channels are not made again";
    second->DestroyWindow();
}

TEST(FrameStartup, StartupMessageReachesTheFrameOperation)
{
    TestPageFrame* frame = MakeFrame("");
    ASSERT_NE(frame, nullptr);
    const UINT message = AfxRegisterWindowMessage("VEL_GET_VELMAIN");
    frame->SendMessage(message, message, 0);
    EXPECT_EQ(frame->serviceMessages, 1);
    frame->DestroyWindow();
}

TEST(FrameClose, LastNamedPageStaysOpen)
{
    SetProgramClosing(false);
    g_bClosingAllPages = FALSE;
    TestPageFrame* first = MakeFrame("甲页");
    ASSERT_NE(first, nullptr);
    const HWND hFirst = first->GetSafeHwnd();
    ASSERT_EQ(GetNamedPageCount(), 1) << "the unnamed frames count for nothing";
    first->SendMessage(WM_CLOSE);
    ASSERT_TRUE(::IsWindow(hFirst)) << "WM_CLOSE on the last named page is ignored";

    TestPageFrame* second = MakeFrame("乙页");
    ASSERT_NE(second, nullptr);
    const HWND hSecond = second->GetSafeHwnd();
    EXPECT_EQ(GetNamedPageCount(), 2);
    first->SendMessage(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(hFirst)) << "with two named pages one closes";
    EXPECT_EQ(FindPageFrameByName("甲页"), nullptr);
    second->SendMessage(WM_CLOSE);
    ASSERT_TRUE(::IsWindow(hSecond));

    g_bClosingAllPages = TRUE;
    second->SendMessage(WM_CLOSE);
    g_bClosingAllPages = FALSE;
    EXPECT_FALSE(::IsWindow(hSecond)) << "close-all closes the last page too";
}

TEST(FrameClose, ProgramClosingClosesTheLastPage)
{
    TestPageFrame* frame = MakeFrame("丙页");
    ASSERT_NE(frame, nullptr);
    const HWND hFrame = frame->GetSafeHwnd();
    SetProgramClosing(true);
    frame->SendMessage(WM_CLOSE);
    SetProgramClosing(false);
    EXPECT_FALSE(::IsWindow(hFrame));
    EXPECT_EQ(GetNamedPageCount(), 0);
}

TEST(FrameClose, DestroyReleasesTheFrameBars)
{
    TestPageFrame* frame = MakeFrame("");
    ASSERT_NE(frame, nullptr);
    auto* bar = new AnswerSink;
    const HWND hBar = bar->GetSafeHwnd();
    frame->m_barMap.SetAt(kDockedDialogBarId, bar);
    frame->DestroyWindow();
    EXPECT_FALSE(::IsWindow(hBar));
    delete bar;
}

TEST(FrameStartup, StartupRegistersTheStoredPagesWithTheWizard)
{
    static std::vector<std::string> codes;
    codes.clear();
    const CString path = CPageSettings().GetPath();
    const char* section = "启动测试页";
    ASSERT_TRUE(::WritePrivateProfileStringA(section, "页面ID", "26201", path));
    ASSERT_TRUE(::WritePrivateProfileStringA(section, "快键", "QDCS", path));
    SetKeyboardWizardSink([](int, OpenExpressRequest* request) {
        codes.emplace_back(static_cast<PageWizardEntry*>(request->argument)->code.GetString());
    });
    TestPageFrame* frame = MakeFrame("");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->OnServiceMessage(GetServiceMessage(), 0), 1);
    SetKeyboardWizardSink(nullptr);
    ::WritePrivateProfileStringA(section, nullptr, nullptr, path);
    EXPECT_NE(std::find(codes.begin(), codes.end(), "QDCS"), codes.end()) << "the stored page reached the wizard";
    frame->DestroyWindow();
}
