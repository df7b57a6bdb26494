// The progress window "请等待..." as a real window: its stop action in every mode, the bar and
// the log, the details toggle, a worker's progress that never waits, and the job flag that no
// destroyed window leaves set.
#include <gtest/gtest.h>
#include <windows.h>
#include <atomic>
#include <limits>
#include <string>
#include <vector>
#include "tickdesk/tools/DlgWaitProgress.h"
#include "tickdesk/tools/JobContinueFlag.h"
#include "tickdesk/tools/tests/TableToolServices.h"

namespace {

std::vector<std::string> g_questions;
int g_answer = IDNO;
int g_calcStops = 0;

int Answer(HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    g_questions.push_back(std::string(caption) + "|" + text + ((type & MB_DEFBUTTON2) != 0 ? "|no-default" : ""));
    return g_answer;
}
void RecordCalcStop() { ++g_calcStops; }

std::string Text(HWND hWnd)
{
    char text[256] = {};
    ::GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

class WaitProgress : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousQuestion = CDlgWaitProgress::SetStopQuestion(Answer);
        previousStopper = CDlgWaitProgress::SetCalcStopper(RecordCalcStop);
        g_questions.clear();
        g_calcStops = 0;
        g_answer = IDNO;
    }
    void TearDown() override
    {
        if (window != nullptr)
            window->DestroyWindow();
        CDlgWaitProgress::SetStopQuestion(previousQuestion);
        CDlgWaitProgress::SetCalcStopper(previousStopper);
        JobContinueFlag = 0;
    }
    void Open(int mode, BYTE details = 0)
    {
        new CDlgWaitProgress(&window, nullptr, details);
        ASSERT_NE(nullptr, window);
        ASSERT_TRUE(window->IsWindow());
        window->m_nStopMode = mode;
    }
    // The Cancel command as button 2 sends it.
    void Stop() { window->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }
    CDlgWaitProgress* window = nullptr;
    TableToolServices services;
    CDlgWaitProgress::StopQuestion previousQuestion = nullptr;
    CDlgWaitProgress::CalcStopper previousStopper = nullptr;
};

}  // namespace

TEST_F(WaitProgress, TheStopActionByMode)
{
    const std::string ask4 = "提示：|当前正在处理，是否终止？|no-default";
    const std::string ask6 = "提示|这将导致计算结果不完整甚至错误!\n确实要停止吗?";
    const struct {
        int mode, flag, finished, answer;
        bool closed;
        int flagAfter;
        const char* question;
        int calcStops;
        bool reconnects;
    } cases[] = {
        {4, 0, 0, IDNO, true, 0, nullptr, 0, false},
        {4, 1, 0, IDNO, false, 1, "4", 0, false},
        {4, 1, 0, IDYES, true, 0, "4", 0, false},
        {3, 1, 0, IDNO, true, 0, nullptr, 1, false},
        {6, 1, 0, IDNO, false, 1, "6", 0, false},
        {6, 1, 0, IDYES, true, 0, "6", 1, false},
        {6, 1, 1, IDNO, true, 0, nullptr, 1, false},
        {1, 1, 0, IDNO, true, 0, nullptr, 0, true},
        {2, 1, 0, IDNO, true, 0, nullptr, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode * 100 + c.flag * 10 + c.finished + (c.answer == IDYES ? 1000 : 0));
        g_questions.clear();
        g_calcStops = 0;
        services.commands.clear();
        g_answer = c.answer;
        Open(c.mode);
        JobContinueFlag = c.flag;
        window->m_bFinished = c.finished;
        Stop();
        EXPECT_EQ(c.closed, window == nullptr);
        EXPECT_EQ(c.flagAfter, JobContinueFlag.load());
        EXPECT_EQ(c.question == nullptr ? std::vector<std::string>{}
                                        : std::vector<std::string>{c.question[0] == '4' ? ask4 : ask6},
                  g_questions);
        EXPECT_EQ(c.calcStops, g_calcStops);
        EXPECT_EQ(c.reconnects ? std::vector<UINT>{30256} : std::vector<UINT>{}, services.commands);
        if (window != nullptr)
            window->DestroyWindow();
        EXPECT_EQ(0, JobContinueFlag.load()) << "a destroyed window never leaves the flag set";
    }
    // While it cannot stop, no mode does anything.
    for (int mode : {1, 2, 3, 4, 6}) {
        g_questions.clear();
        g_calcStops = 0;
        services.commands.clear();
        Open(mode);
        JobContinueFlag = 1;
        window->ShowStopButton(FALSE);
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(window->m_hWnd, IDCANCEL)));
        Stop();
        ASSERT_NE(nullptr, window) << mode;
        EXPECT_EQ(1, JobContinueFlag.load()) << mode;
        EXPECT_TRUE(g_questions.empty() && g_calcStops == 0 && services.commands.empty()) << mode;
        window->DestroyWindow();
        EXPECT_EQ(0, JobContinueFlag.load()) << mode;
    }
}

TEST_F(WaitProgress, ProgressLogAndBar)
{
    Open(4, 1);
    EXPECT_EQ("请等待...", Text(window->m_hWnd));
    EXPECT_EQ("关闭", Text(::GetDlgItem(window->m_hWnd, IDCANCEL)));
    window->SetProgress(0.4f);
    EXPECT_TRUE(window->OnProgress(5, 0, FALSE, ""));
    EXPECT_EQ(400, window->GetProgressPermille()) << "total 0 leaves the bar";
    EXPECT_TRUE(window->GetLog().IsEmpty()) << "an empty message adds nothing";
    window->OnProgress(3, 4, FALSE, "");
    EXPECT_EQ(750, window->GetProgressPermille());
    window->OnProgress(3, 4, TRUE, "");
    EXPECT_EQ(0, window->GetProgressPermille()) << "reset";
    window->OnProgress(0, 0, FALSE, "第一行");
    window->AddDetailText("第二行");
    EXPECT_EQ("第一行\r\n第二行\r\n", std::string(window->GetLog()));
    EXPECT_EQ("第二行", std::string(window->GetCaptionLine()));

    const struct {
        float fraction;
        int permille;
    } cases[] = {{0.3f, 300}, {-1.0f, 0}, {2.0f, 1000}, {std::numeric_limits<float>::quiet_NaN(), 0}, {1.0f, 1000}};
    for (const auto& c : cases) {
        window->SetProgress(c.fraction);
        EXPECT_EQ(c.permille, window->GetProgressPermille()) << c.fraction;
    }
}

TEST_F(WaitProgress, TheDetailsButtonOpensTheLogAndTwiceReturnsToTheCollapsedHeight)
{
    Open(1);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(window->m_hWnd, kWaitProgressDetails))) << "no details flag";
    window->DestroyWindow();
    Open(1, 1);
    const HWND details = ::GetDlgItem(window->m_hWnd, kWaitProgressDetails);
    const HWND log = ::GetDlgItem(window->m_hWnd, kWaitProgressLog);
    EXPECT_TRUE(::IsWindowVisible(details));
    RECT button{}, edit{}, frame{};
    ::GetWindowRect(details, &button);
    ::GetWindowRect(log, &edit);
    window->GetWindowRect(&frame);
    EXPECT_EQ(button.bottom + 10, frame.bottom) << "the log starts hidden";
    EXPECT_TRUE(window->IsCollapsed());
    window->SendMessage(WM_COMMAND, kWaitProgressDetails, 0);
    window->GetWindowRect(&frame);
    EXPECT_EQ(edit.bottom + 5, frame.bottom);
    EXPECT_FALSE(window->IsCollapsed());
    window->SendMessage(WM_COMMAND, kWaitProgressDetails, 0);
    window->GetWindowRect(&frame);
    EXPECT_EQ(edit.top - 5, frame.bottom);
    EXPECT_TRUE(window->IsCollapsed());
}

TEST_F(WaitProgress, AWorkersProgressNeverWaitsForTheApplicationThread)
{
    Open(4);
    std::atomic<int> posted{0};
    HANDLE worker = ::CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
            auto* args = static_cast<std::pair<CDlgWaitProgress*, std::atomic<int>*>*>(p);
            for (int i = 1; i <= 10000; ++i)
                *args->second += args->first->SetProgress(static_cast<float>(i) / 10000.0f) != 0 ? 1 : 0;
            return 0;
        },
        new std::pair<CDlgWaitProgress*, std::atomic<int>*>(window, &posted), 0, nullptr);
    ASSERT_NE(nullptr, worker);
    // This thread waits for the worker as a program stopping a job at exit does: no pumping.
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(worker, 60000));
    ::CloseHandle(worker);
    EXPECT_GT(posted.load(), 0);
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    EXPECT_EQ(1000, window->GetProgressPermille()) << "the posted fractions applied in order";
}
