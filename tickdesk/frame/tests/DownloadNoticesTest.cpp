// "VEL_DOWNLOADDATA_MSG" at the page frame: the one progress window of the running job, data
// jobs handed to a worker thread, prompt texts, the version list's arrival, and senders
// outside this process.
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include "NoticeFrame.h"
#include "ScreenCapture.h"
#include "tickdesk/frame/DownloadNotices.h"
#include "tickdesk/frame/FrameServices.h"
#include "tickdesk/globals/tests/ForeignProcess.h"
#include "tickdesk/tools/DlgWaitProgress.h"
#include "tickdesk/tools/JobContinueFlag.h"

namespace {

UINT DownloadMessage() { return AfxRegisterWindowMessage("VEL_DOWNLOADDATA_MSG"); }

LRESULT Notify(CWnd* frame, uint32_t kind, uint32_t total = 0, uint32_t done = 0)
{
    ProgressNotice notice{kind, total, done};
    return AfxSendInProcess(frame->GetSafeHwnd(), DownloadMessage(), kDownloadProgressNotice,
                            reinterpret_cast<LPARAM>(&notice));
}

LRESULT SendJob(CWnd* frame, WPARAM wParam, DataJobRequest* request)
{
    return AfxSendInProcess(frame->GetSafeHwnd(), DownloadMessage(), wParam, reinterpret_cast<LPARAM>(request));
}

// A job engine that records each job with the thread that ran it.
struct RanJob {
    DWORD thread;
    uint16_t flags;
    uint32_t window;
    std::string text;
};
std::mutex g_jobsLock;
std::vector<RanJob> g_jobs;

void RecordJob(const DataJobDescription* job)
{
    std::lock_guard<std::mutex> lock(g_jobsLock);
    g_jobs.push_back(job != nullptr ? RanJob{::GetCurrentThreadId(), job->flags, job->window, job->text.GetString()}
                                    : RanJob{::GetCurrentThreadId(), 0xFFFF, 0, ""});
}

std::vector<RanJob> WaitForJobs(size_t count)
{
    for (int i = 0; i < 500; ++i) {
        {
            std::lock_guard<std::mutex> lock(g_jobsLock);
            if (g_jobs.size() >= count)
                return g_jobs;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::lock_guard<std::mutex> lock(g_jobsLock);
    return g_jobs;
}

class DownloadNotices : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = NoticeFrame::Make();
        ASSERT_NE(frame, nullptr);
        JobContinueFlag = 0;
        std::lock_guard<std::mutex> lock(g_jobsLock);
        g_jobs.clear();
    }
    void TearDown() override
    {
        if (frame != nullptr)
            Notify(frame, kNoticeJobEnds);
        SetDataJobEngine(nullptr);
        JobContinueFlag = 0;
        if (frame != nullptr)
            frame->DestroyWindow();
    }
    NoticeFrame* frame = nullptr;
};

TEST_F(DownloadNotices, OneProgressWindowFollowsTheJob)
{
    const LRESULT first = Notify(frame, kNoticeJobStarts);
    EXPECT_EQ(reinterpret_cast<LRESULT>(&JobContinueFlag), first);
    EXPECT_EQ(1, JobContinueFlag.load());
    CDlgWaitProgress* window = GetActiveProgressWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ("准备...", window->GetCaptionLine());
    EXPECT_EQ(kWaitProgressDownloadMode, window->m_nStopMode);
    EXPECT_NE(nullptr, ::GetDlgItem(window->GetSafeHwnd(), kWaitProgressCancelId)) << "the download mode's button";
    EXPECT_EQ(first, Notify(frame, kNoticeJobStarts));
    EXPECT_EQ(window, GetActiveProgressWindow()) << "a second start reuses the window";

    EXPECT_EQ(0, Notify(frame, kNoticeJobRuns));
    EXPECT_STREQ("进行中...", window->GetCaptionLine());
    window->ShowWindow(SW_HIDE);
    Notify(frame, kNoticeProgress, 10, 3);
    EXPECT_STREQ("进行中: 3 / 10", window->GetCaptionLine());
    EXPECT_EQ(300, window->GetProgressPermille());
    EXPECT_TRUE(window->IsWindowVisible()) << "a hidden window is shown";
    Notify(frame, kNoticeProgressToo, 0, 5);
    EXPECT_STREQ("进行中: 5 / 0", window->GetCaptionLine());
    EXPECT_EQ(0, window->GetProgressPermille()) << "no total: the bar stays at the start";
    Notify(frame, kNoticeProgress, 4, 9);
    EXPECT_EQ(1000, window->GetProgressPermille()) << "more done than the total: full";
    Notify(frame, 3, 10, 1);
    Notify(frame, 7, 10, 1);
    EXPECT_EQ(1000, window->GetProgressPermille()) << "other kinds change nothing";

    const HWND handle = window->GetSafeHwnd();
    EXPECT_EQ(0, Notify(frame, kNoticeJobEnds));
    EXPECT_EQ(nullptr, GetActiveProgressWindow());
    EXPECT_FALSE(::IsWindow(handle));
    EXPECT_EQ(0, JobContinueFlag.load()) << "the job's window is gone: it stops";
    // Without a window the running kinds do nothing.
    EXPECT_EQ(0, Notify(frame, kNoticeProgress, 10, 3));
    EXPECT_EQ(0, Notify(frame, kNoticeJobEnds));
    EXPECT_EQ(nullptr, GetActiveProgressWindow());
    EXPECT_EQ(0, AfxSendInProcess(frame->GetSafeHwnd(), DownloadMessage(), kDownloadProgressNotice, 0));
}

TEST_F(DownloadNotices, ARequestWhileAJobRunsIsDroppedAfterTheQuestion)
{
    SetDataJobEngine(RecordJob);
    JobContinueFlag = 1;
    DataJobRequest request;
    request.flags = kDataJobNamed;
    request.text = "install";
    frame->stopAnswer = false;
    EXPECT_EQ(0, SendJob(frame, kDownloadRunJobRequest, &request));
    EXPECT_EQ(1, frame->questions);
    EXPECT_EQ(1, JobContinueFlag.load()) << "No: the running job goes on";
    frame->stopAnswer = true;
    SendJob(frame, kDownloadRunJob, &request);
    EXPECT_EQ(2, frame->questions);
    EXPECT_EQ(0, JobContinueFlag.load()) << "Yes: the running job stops";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::lock_guard<std::mutex> lock(g_jobsLock);
    EXPECT_TRUE(g_jobs.empty()) << "the new request is never run";
    EXPECT_EQ(kDataJobNamed, request.flags.load()) << "and never handed over";
}

TEST_F(DownloadNotices, JobsRunOnOneWorkerWithTheFramesWindow)
{
    SetDataJobEngine(RecordJob);
    const char* names[] = {"first", "second", "third"};
    DataJobRequest list;
    list.names = names;
    list.count = 3;
    EXPECT_EQ(0, SendJob(frame, kDownloadRunJobList, &list));
    EXPECT_EQ(0, list.flags.load() & kDataJobHandOver) << "handed over before the runner returned";
    std::vector<RanJob> jobs = WaitForJobs(3);
    ASSERT_EQ(3u, jobs.size());
    const uint32_t window = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(frame->GetSafeHwnd()));
    const char* expected[] = {"first", "second", "third"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(expected[i], jobs[i].text);
        EXPECT_EQ(kDataJobNamed, jobs[i].flags);
        EXPECT_EQ(window, jobs[i].window);
        EXPECT_EQ(jobs[0].thread, jobs[i].thread) << "one worker";
    }
    EXPECT_NE(::GetCurrentThreadId(), jobs[0].thread);

    // One named job: the request's own window when it is one, its text copied.
    {
        std::lock_guard<std::mutex> lock(g_jobsLock);
        g_jobs.clear();
    }
    DataJobRequest named;
    named.flags = kDataJobNamed;
    named.window = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(World().main->GetSafeHwnd()));
    named.text = "build";
    SendJob(frame, kDownloadRunJob, &named);
    named.text = "changed after the hand-over";
    jobs = WaitForJobs(1);
    ASSERT_EQ(1u, jobs.size());
    EXPECT_EQ("build", jobs[0].text);
    EXPECT_EQ(named.window, jobs[0].window);
    EXPECT_EQ(kDataJobNamed, jobs[0].flags) << "without the hand-over bit";

    // A window field that is no window becomes the frame's.
    {
        std::lock_guard<std::mutex> lock(g_jobsLock);
        g_jobs.clear();
    }
    DataJobRequest stray;
    stray.flags = kDataJobSecond;
    stray.window = 0x7FFFFFF0;
    stray.jobText = "second form";
    SendJob(frame, kDownloadRunJob, &stray);
    jobs = WaitForJobs(1);
    ASSERT_EQ(1u, jobs.size());
    EXPECT_EQ(window, jobs[0].window);
}

TEST_F(DownloadNotices, WithoutAJobEngineTheWorkerOnlyLetsGo)
{
    DataJobRequest request;
    request.flags = kDataJobNamed;
    request.text = "install";
    SendJob(frame, kDownloadRunJob, &request);
    EXPECT_EQ(kDataJobNamed, request.flags.load());
    EXPECT_EQ(0, SendJob(frame, kDownloadRunJob, nullptr));
    EXPECT_EQ(0, SendJob(frame, kDownloadRunJobRequest, nullptr));
    EXPECT_EQ(0, SendJob(frame, kDownloadRunJobList, nullptr));
}

TEST_F(DownloadNotices, PromptsAndTheVersionListsArrival)
{
    PromptMessage prompt;
    prompt.text = "数据已安装 100%";
    EXPECT_EQ(0, AfxSendInProcess(frame->GetSafeHwnd(), DownloadMessage(), kDownloadPromptText,
                                  reinterpret_cast<LPARAM>(&prompt)));
    ASSERT_EQ(1u, frame->prompts.size());
    EXPECT_EQ("数据已安装 100%", frame->prompts[0]) << "a percent sign is shown as it is";
    EXPECT_EQ(0, AfxSendInProcess(frame->GetSafeHwnd(), DownloadMessage(), kDownloadPromptText, 0));
    EXPECT_EQ(1u, frame->prompts.size());

    EXPECT_EQ(1, AfxSendInProcess(frame->GetSafeHwnd(), DownloadMessage(), kDownloadClientVersionArrived, 0));
    EXPECT_EQ((std::vector<UINT>{kAutoVersionCheckCommand}), frame->commands);
    for (WPARAM nothing : {0, 1, 3, 6, 7, 11, 100})
        EXPECT_EQ(0, AfxSendInProcess(frame->GetSafeHwnd(), DownloadMessage(), nothing, 0)) << nothing;
}

// Run by the test below as a second process: a start notice sent plainly, its address
// being of the other process.
TEST(DownloadNoticesForeignSender, SendsAStartNotice)
{
    const HWND target = foreign::Target();
    if (target == nullptr)
        GTEST_SKIP() << "runs as the second process only";
    ProgressNotice notice{kNoticeJobStarts, 0, 0};
    const LRESULT result = ::SendMessageA(target, DownloadMessage(), kDownloadProgressNotice,
                                          reinterpret_cast<LPARAM>(&notice));
    EXPECT_EQ(0, result);
}

TEST_F(DownloadNotices, ASecondProcessChangesNothing)
{
    ASSERT_EQ(0, foreign::Run("DownloadNoticesForeignSender.SendsAStartNotice", frame->GetSafeHwnd(), 1));
    EXPECT_EQ(nullptr, GetActiveProgressWindow());
    EXPECT_EQ(0, JobContinueFlag.load());
}

// Seeded random notices: the bar stays within its range, the flag's address is the only
// answer, and an end always leaves no window.
TEST_F(DownloadNotices, RandomNoticesKeepTheWindowSound)
{
    std::mt19937 random(104);
    for (int round = 0; round < 3000; ++round) {
        // Starts and ends come every 600 rounds: making and destroying the window is slow
        // under the virtual display, and the running kinds are what reads the numbers.
        uint32_t kind = 1 + random() % 11;
        if (kind == kNoticeStartSetup || kind == kNoticeJobEnds)
            kind = random() % 2 == 0 ? kNoticeProgress : kNoticeProgressToo;
        if (round % 600 == 0)
            kind = kNoticeJobStarts;
        else if (round % 600 == 599)
            kind = kNoticeJobEnds;
        const uint32_t total = random() % 3 == 0 ? static_cast<uint32_t>(random()) : random() % 20;
        const uint32_t done = random() % 3 == 0 ? static_cast<uint32_t>(random()) : random() % 25;
        const LRESULT result = Notify(frame, kind, total, done);
        ASSERT_EQ(kind == kNoticeJobStarts ? reinterpret_cast<LRESULT>(&JobContinueFlag) : 0, result) << round;
        if (kind == kNoticeJobEnds)
            ASSERT_EQ(nullptr, GetActiveProgressWindow()) << round;
        if (CDlgWaitProgress* window = GetActiveProgressWindow()) {
            const int permille = window->GetProgressPermille();
            ASSERT_GE(permille, 0);
            ASSERT_LE(permille, 1000);
        }
    }
}

// Seeded random job requests: every one is let go before the runner returns, and each name
// of a list (never more than it holds) is run once.
TEST_F(DownloadNotices, RandomRequestsAreAlwaysLetGo)
{
    SetDataJobEngine(RecordJob);
    std::mt19937 random(4);
    const char* names[] = {"a", "b", nullptr, "d", "e"};
    size_t expected = 0;
    for (int round = 0; round < 300; ++round) {
        DataJobRequest request;
        request.flags = static_cast<uint16_t>(random());
        request.window = static_cast<uint32_t>(random());
        request.names = random() % 4 == 0 ? nullptr : names;
        request.count = random() % 6;
        const WPARAM wParam = random() % 2 == 0 ? kDownloadRunJobList : kDownloadRunJob;
        const uint16_t flags = wParam == kDownloadRunJobList ? kDataJobList : request.flags.load();
        SendJob(frame, wParam, &request);
        ASSERT_EQ(0, request.flags.load() & kDataJobHandOver) << round;
        if ((flags & kDataJobNamed) == 0 && (flags & kDataJobList) != 0) {
            for (uint32_t i = 0; request.names != nullptr && i < request.count; ++i)
                expected += names[i] != nullptr ? 1 : 0;
        } else {
            ++expected;
        }
        ASSERT_EQ(expected, WaitForJobs(expected).size()) << round;
    }
}

// For a person: the notice window at 3 of 10 over a page frame, as download_notice.bmp
// beside the test program.
TEST_F(DownloadNotices, ScreenshotAtThreeOfTen)
{
    World().main->ShowWindow(SW_SHOWNORMAL);
    World().main->MoveWindow(0, 0, 800, 600);
    frame->MoveWindow(10, 10, 600, 420);
    frame->ShowWindow(SW_SHOW);
    Notify(frame, kNoticeJobStarts);
    Notify(frame, kNoticeProgress, 10, 3);
    CDlgWaitProgress* window = GetActiveProgressWindow();
    ASSERT_NE(window, nullptr);
    window->AddDetailText("安装数据: SH600000");
    window->SetCaptionLine("进行中: 3 / 10");
    ::SetWindowPos(window->GetSafeHwnd(), HWND_TOPMOST, 180, 160, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    for (int i = 0; i < 20; ++i) {
        PumpMessages();
        ::UpdateWindow(window->GetSafeHwnd());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_STREQ("进行中: 3 / 10", window->GetCaptionLine());
    EXPECT_TRUE(SaveScreen("download_notice.bmp"));
    World().main->ShowWindow(SW_HIDE);
}

}  // namespace

namespace {

TEST_F(DownloadNotices, TheHistoryFinanceJobRunsOnTheJobWorker)
{
    SetDataJobEngine(RecordJob);
    const DataJobThreadStart* start = GetHistoryFinanceJob(frame->GetSafeHwnd());
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start, GetHistoryFinanceJob(frame->GetSafeHwnd())) << "built once";
    EXPECT_EQ(3, start->request->options[0]);
    HANDLE thread = ::CreateThread(nullptr, 0, start->worker, start->request, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(thread, 5000));
    ::CloseHandle(thread);
    const std::vector<RanJob> jobs = WaitForJobs(1);
    ASSERT_EQ(1u, jobs.size());
    EXPECT_EQ(std::string(GetFolderPath(kFolderSetting)) + "hisfinance.dat", jobs[0].text);
    EXPECT_EQ(kDataJobNamed | 0x8000, jobs[0].flags);
    EXPECT_EQ(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(frame->GetSafeHwnd())), jobs[0].window);
}

}  // namespace
