// Worker and user-interface threads: results posted to a window arrive complete and in
// order, joins are bounded, a user-interface thread runs its own loop with thread messages,
// idle calls and the catch-all.
#include <gtest/gtest.h>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>
#include "platform/classlib/ExceptionLog.h"
#include "platform/classlib/WinThread.h"
#include "platform/classlib/Wnd.h"
#include "PumpUntil.h"

namespace {

constexpr UINT WM_RESULT = WM_APP + 50;
constexpr UINT WM_THREAD_WORK = WM_APP + 51;
constexpr UINT WM_THREAD_STOP = WM_APP + 52;
constexpr UINT WM_THREAD_THROW = WM_APP + 53;
constexpr int kResults = 2000;

class CResultWnd : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> results;

protected:
    afx_msg LRESULT OnResult(WPARAM wParam, LPARAM lParam)
    {
        results.emplace_back(wParam, lParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CResultWnd, CWnd)
    ON_MESSAGE(WM_RESULT, OnResult)
END_MESSAGE_MAP()

struct WorkerArgs {
    HWND hTarget;
    CWinThread* pSeenThread = nullptr;
};

UINT PostResults(LPVOID pParam)
{
    WorkerArgs* args = static_cast<WorkerArgs*>(pParam);
    args->pSeenThread = AfxGetThread();
    for (int i = 0; i < kResults; ++i) {
        // A full queue refuses posts; a worker waits and tries again rather than lose one.
        while (!::PostMessageA(args->hTarget, WM_RESULT, static_cast<WPARAM>(i), static_cast<LPARAM>(i) * 3))
            ::Sleep(1);
    }
    return 0;
}

TEST(WorkerThread, PostedResultsArriveCompleteAndInOrder)
{
    CResultWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageOnly());
    WorkerArgs args{wnd.m_hWnd};
    CWinThread* pThread = AfxBeginThread(PostResults, &args);
    ASSERT_NE(nullptr, pThread);  // deletes itself when done
    ASSERT_TRUE(PumpUntil([&] { return wnd.results.size() >= static_cast<size_t>(kResults); }, 20000));
    ASSERT_EQ(static_cast<size_t>(kResults), wnd.results.size());
    for (int i = 0; i < kResults; ++i) {
        ASSERT_EQ(static_cast<WPARAM>(i), wnd.results[i].first);
        ASSERT_EQ(static_cast<LPARAM>(i) * 3, wnd.results[i].second);
    }
    EXPECT_NE(nullptr, args.pSeenThread);
    EXPECT_EQ(nullptr, AfxBeginThread(static_cast<AFX_THREADPROC>(nullptr), nullptr));
}

struct JoinArgs {
    HANDLE hGo;
};

UINT WaitForGo(LPVOID pParam)
{
    // Bounded, so that a failing test cannot leave the thread behind for ever.
    return ::WaitForSingleObject(static_cast<JoinArgs*>(pParam)->hGo, 10000) == WAIT_OBJECT_0 ? 7 : 9;
}

TEST(WorkerThread, JoinIsBounded)
{
    JoinArgs args{::CreateEventA(NULL, TRUE, FALSE, NULL)};
    CWinThread* pThread = AfxBeginThread(WaitForGo, &args, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, pThread);
    pThread->m_bAutoDelete = FALSE;
    EXPECT_NE(nullptr, pThread->m_hThread);
    EXPECT_NE(0u, pThread->m_nThreadID);
    pThread->ResumeThread();
    // Timed on the fine clock: the tick count moves in steps of 10-16 ms.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(pThread->Join(100));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(90));
    EXPECT_EQ(static_cast<DWORD>(STILL_ACTIVE), pThread->GetExitCode());
    ::SetEvent(args.hGo);
    EXPECT_TRUE(pThread->Join(5000));
    EXPECT_EQ(7u, pThread->GetExitCode());
    delete pThread;
    ::CloseHandle(args.hGo);
}

std::mutex g_logLock;
std::vector<std::string> g_logLines;
void RecordLogLine(LPCSTR, int, LPCSTR lpszDescription)
{
    std::lock_guard<std::mutex> guard(g_logLock);
    g_logLines.push_back(lpszDescription);
}

// A user-interface thread: a main window, thread messages, an exit code.
class CTestUIThread : public CWinThread {
    DECLARE_DYNCREATE(CTestUIThread)
public:
    static HWND s_hReport;      // where work results go
    static HANDLE s_hReady;     // set once the loop can take thread messages
    static LONG s_nIdleCalls;
    static int s_nExitCalls;

    BOOL InitInstance() override
    {
        m_pMainWnd = new CWnd;
        if (!m_pMainWnd->CreateMessageOnly("ui thread")) {
            delete m_pMainWnd;
            m_pMainWnd = nullptr;
            return FALSE;
        }
        MSG msg;
        ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE);  // makes the thread's queue
        ::SetEvent(s_hReady);
        return TRUE;
    }
    int ExitInstance() override
    {
        ++s_nExitCalls;
        CWinThread::ExitInstance();
        return 31;
    }
    BOOL OnIdle(LONG lCount) override
    {
        ::InterlockedIncrement(&s_nIdleCalls);
        return CWinThread::OnIdle(lCount);
    }

protected:
    afx_msg void OnWork(WPARAM wParam, LPARAM)
    {
        ::PostMessageA(s_hReport, WM_RESULT, wParam, static_cast<LPARAM>(::GetCurrentThreadId()));
    }
    afx_msg void OnStop(WPARAM, LPARAM)
    {
        CWnd* pMain = m_pMainWnd;
        pMain->DestroyWindow();  // the main window's end ends the loop
        delete pMain;
    }
    afx_msg void OnThrow(WPARAM, LPARAM) { throw std::runtime_error("thread message failed"); }
    DECLARE_MESSAGE_MAP()
};

HWND CTestUIThread::s_hReport = NULL;
HANDLE CTestUIThread::s_hReady = NULL;
LONG CTestUIThread::s_nIdleCalls = 0;
int CTestUIThread::s_nExitCalls = 0;

IMPLEMENT_DYNCREATE(CTestUIThread, CWinThread)

BEGIN_MESSAGE_MAP(CTestUIThread, CWinThread)
    ON_THREAD_MESSAGE(WM_THREAD_WORK, OnWork)
    ON_THREAD_MESSAGE(WM_THREAD_STOP, OnStop)
    ON_THREAD_MESSAGE(WM_THREAD_THROW, OnThrow)
END_MESSAGE_MAP()

TEST(UIThread, RunsItsOwnLoopUntilItsMainWindowEnds)
{
    CResultWnd wnd;
    ASSERT_TRUE(wnd.CreateMessageOnly());
    CTestUIThread::s_hReport = wnd.m_hWnd;
    CTestUIThread::s_hReady = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    g_logLines.clear();
    AFX_EXCEPTION_LOG_HOOK old = AfxSetExceptionLogHook(RecordLogLine);

    CWinThread* pThread = AfxBeginThread(RUNTIME_CLASS(CTestUIThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, pThread);
    pThread->m_bAutoDelete = FALSE;
    pThread->ResumeThread();
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(CTestUIThread::s_hReady, 5000));

    ASSERT_TRUE(pThread->PostThreadMessage(WM_THREAD_WORK, 1, 0));
    ASSERT_TRUE(pThread->PostThreadMessage(WM_THREAD_THROW, 0, 0));  // logged; the loop goes on
    ASSERT_TRUE(pThread->PostThreadMessage(WM_THREAD_WORK, 2, 0));
    ASSERT_TRUE(PumpUntil([&] { return wnd.results.size() >= 2; }));
    ASSERT_EQ(2u, wnd.results.size());
    EXPECT_EQ(1u, wnd.results[0].first);
    EXPECT_EQ(2u, wnd.results[1].first);
    EXPECT_EQ(static_cast<LPARAM>(pThread->m_nThreadID), wnd.results[0].second);

    // The loop goes idle once its queue is empty.
    ASSERT_TRUE(PumpUntil([] { return CTestUIThread::s_nIdleCalls > 0; }));
    ASSERT_TRUE(pThread->PostThreadMessage(WM_THREAD_STOP, 0, 0));
    ASSERT_TRUE(pThread->Join(5000));
    EXPECT_EQ(31u, pThread->GetExitCode());
    EXPECT_EQ(1, CTestUIThread::s_nExitCalls);
    AfxSetExceptionLogHook(old);
    {
        std::lock_guard<std::mutex> guard(g_logLock);
        ASSERT_EQ(1u, g_logLines.size());
        EXPECT_NE(std::string::npos, g_logLines[0].find("thread message failed"));
        EXPECT_NE(std::string::npos, g_logLines[0].find("CWinThread::Run"));
    }
    delete pThread;
    ::CloseHandle(CTestUIThread::s_hReady);
}

// A thread object that ends at once and tells when it is gone.
class CShortThread : public CWinThread {
    DECLARE_DYNCREATE(CShortThread)
public:
    static HANDLE s_hDeleted;
    static DWORD s_dwRanOn;
    ~CShortThread() override { ::SetEvent(s_hDeleted); }
    BOOL InitInstance() override
    {
        s_dwRanOn = ::GetCurrentThreadId();
        return FALSE;  // nothing to do: ExitInstance, then the end
    }
};

HANDLE CShortThread::s_hDeleted = NULL;
DWORD CShortThread::s_dwRanOn = 0;
IMPLEMENT_DYNCREATE(CShortThread, CWinThread)

TEST(UIThread, SelfDeletingObjectIsFreedWhenItsThreadEnds)
{
    CShortThread::s_hDeleted = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    CWinThread* pThread = AfxBeginThread(RUNTIME_CLASS(CShortThread));
    ASSERT_NE(nullptr, pThread);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(CShortThread::s_hDeleted, 5000));
    EXPECT_NE(0u, CShortThread::s_dwRanOn);
    EXPECT_NE(::GetCurrentThreadId(), CShortThread::s_dwRanOn);
    ::CloseHandle(CShortThread::s_hDeleted);
    // Only thread classes can be started this way.
    EXPECT_EQ(nullptr, AfxBeginThread(RUNTIME_CLASS(CWnd)));
}

}  // namespace
