#include "tickdesk/globals/ProgramWorkers.h"
#include "platform/classlib/String.h"
#include "shared/market/RunLog.h"

ProgramWorkers& ProgramWorkers::Instance()
{
    // Never destroyed: workers may still look at the stop event while the process ends.
    static ProgramWorkers* const instance = new ProgramWorkers;
    return *instance;
}

ProgramWorkers::ProgramWorkers() : m_stop(::CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

bool ProgramWorkers::Add(HANDLE thread)
{
    HANDLE copy = nullptr;
    if (thread == nullptr ||
        !::DuplicateHandle(::GetCurrentProcess(), thread, ::GetCurrentProcess(), &copy,
                           SYNCHRONIZE | THREAD_QUERY_LIMITED_INFORMATION, FALSE, 0))
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    // Workers that ended by themselves need no waiting.
    for (auto it = m_threads.begin(); it != m_threads.end();) {
        if (::WaitForSingleObject(*it, 0) == WAIT_OBJECT_0) {
            ::CloseHandle(*it);
            it = m_threads.erase(it);
        } else {
            ++it;
        }
    }
    m_threads.push_back(copy);
    return true;
}

HANDLE ProgramWorkers::StopEvent() { return m_stop; }

bool ProgramWorkers::IsStopping() { return m_stop != nullptr && ::WaitForSingleObject(m_stop, 0) == WAIT_OBJECT_0; }

bool ProgramWorkers::JoinAll(DWORD timeoutMs)
{
    if (m_stop != nullptr)
        ::SetEvent(m_stop);
    std::vector<HANDLE> threads;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        threads.swap(m_threads);
    }
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    int left = 0;
    for (HANDLE thread : threads) {
        const ULONGLONG now = ::GetTickCount64();
        const DWORD wait = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
        if (::WaitForSingleObject(thread, wait) != WAIT_OBJECT_0) {
            ++left;
            CString line;
            line.Format("worker %lu still running at exit", static_cast<unsigned long>(::GetThreadId(thread)));
            WriteRunLog(line);
        }
        ::CloseHandle(thread);
    }
    return left == 0;
}

int ProgramWorkers::Count()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_threads.size());
}

void ProgramWorkers::Reset()
{
    if (m_stop != nullptr)
        ::ResetEvent(m_stop);
}
