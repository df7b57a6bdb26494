// The progress window's download mode: its cancel button asks, and the running job stops on
// Yes or when the window goes away; other modes keep the job's flag alone.
#include <gtest/gtest.h>
#include <windows.h>
#include <limits>
#include "tickdesk/tools/DlgWaitProgress.h"
#include "tickdesk/tools/JobContinueFlag.h"

namespace {

int g_asked = 0;
bool g_answer = false;

bool Answer(HWND)
{
    ++g_asked;
    return g_answer;
}

class WaitProgress : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = CDlgWaitProgress::SetStopQuestion(Answer);
        g_asked = 0;
        JobContinueFlag = 1;
        window = new CDlgWaitProgress(&window);
        ASSERT_TRUE(window->CreateWindowFor(nullptr));
    }
    void TearDown() override
    {
        if (window != nullptr)
            window->DestroyWindow();
        CDlgWaitProgress::SetStopQuestion(previous);
        JobContinueFlag = 0;
    }
    void ClickCancel()
    {
        const HWND button = ::GetDlgItem(window->GetSafeHwnd(), kWaitProgressCancelId);
        window->SendMessage(WM_COMMAND, MAKEWPARAM(kWaitProgressCancelId, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    }
    CDlgWaitProgress* window = nullptr;
    CDlgWaitProgress::StopQuestion previous = nullptr;
};

TEST_F(WaitProgress, TheDownloadModesCancelAsksAndStopsOnYes)
{
    EXPECT_EQ(nullptr, ::GetDlgItem(window->GetSafeHwnd(), kWaitProgressCancelId)) << "no button outside the mode";
    window->SetMode(kWaitProgressDownloadMode);
    const HWND button = ::GetDlgItem(window->GetSafeHwnd(), kWaitProgressCancelId);
    ASSERT_NE(nullptr, button);
    window->SetMode(kWaitProgressDownloadMode);
    EXPECT_EQ(button, ::GetDlgItem(window->GetSafeHwnd(), kWaitProgressCancelId)) << "one button";
    g_answer = false;
    ClickCancel();
    EXPECT_EQ(1, g_asked);
    EXPECT_EQ(1, JobContinueFlag.load());
    ASSERT_NE(window, nullptr);
    g_answer = true;
    ClickCancel();
    EXPECT_EQ(2, g_asked);
    EXPECT_EQ(0, JobContinueFlag.load());
    EXPECT_EQ(nullptr, window) << "gone, and the owner's pointer cleared";
}

TEST_F(WaitProgress, OnlyTheDownloadModeStopsTheJobWhenItGoes)
{
    window->DestroyWindow();
    EXPECT_EQ(nullptr, window);
    EXPECT_EQ(1, JobContinueFlag.load()) << "a connection's window leaves the data job alone";
    window = new CDlgWaitProgress(&window);
    ASSERT_TRUE(window->CreateWindowFor(nullptr));
    window->SetMode(kWaitProgressDownloadMode);
    window->DestroyWindow();
    EXPECT_EQ(0, JobContinueFlag.load());
    EXPECT_EQ(0, g_asked);
}

TEST_F(WaitProgress, TheBarStaysInItsRange)
{
    const struct {
        float fraction;
        int permille;
    } cases[] = {{0.3f, 300}, {-1.0f, 0}, {2.0f, 1000}, {std::numeric_limits<float>::quiet_NaN(), 0}, {1.0f, 1000}};
    for (const auto& c : cases) {
        window->SetProgress(c.fraction);
        EXPECT_EQ(c.permille, window->GetProgressPermille()) << c.fraction;
    }
    window->ShowWindow(SW_HIDE);
    window->ShowAnimated();
    EXPECT_TRUE(window->IsWindowVisible());
}

}  // namespace
