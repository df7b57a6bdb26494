#include "commlib/DeferredSessionWork.h"

#include <windows.h>
#include <map>
#include <mutex>
#include "commlib/Session.h"

namespace {

constexpr UINT kRetryMs = 20;

struct Pending
{
    std::mutex lock;
    std::map<UINT_PTR, CSession*> byTimer;
};

Pending& P()
{
    static Pending p;
    return p;
}

void CALLBACK OnWorkTimer(HWND, UINT, UINT_PTR id, DWORD)
{
    CSession* session = nullptr;
    {
        std::lock_guard<std::mutex> guard(P().lock);
        auto it = P().byTimer.find(id);
        if (it == P().byTimer.end()) {
            KillTimer(nullptr, id);
            return;
        }
        if (it->second->IsBusy())
            return;  // still on the stack: try again at the next tick
        session = it->second;
        P().byTimer.erase(it);
    }
    KillTimer(nullptr, id);
    session->RunDeferredWork();
}

} // namespace

void ScheduleSessionWork(CSession* session)
{
    std::lock_guard<std::mutex> guard(P().lock);
    for (auto& entry : P().byTimer)
        if (entry.second == session)
            return;
    UINT_PTR id = SetTimer(nullptr, 0, kRetryMs, OnWorkTimer);
    if (id)
        P().byTimer[id] = session;
}

void CancelSessionWork(CSession* session)
{
    std::lock_guard<std::mutex> guard(P().lock);
    for (auto it = P().byTimer.begin(); it != P().byTimer.end();) {
        if (it->second == session) {
            KillTimer(nullptr, it->first);
            it = P().byTimer.erase(it);
        } else {
            ++it;
        }
    }
}
