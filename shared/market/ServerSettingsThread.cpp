#include "shared/market/ServerSettingsJob.h"

#include <process.h>

#include <cstring>
#include <memory>

#include "shared/market/PacketBytes.h"

namespace {

constexpr UINT kNoticeOffset = 112;

unsigned __stdcall ThreadEntry(void* parameter)
{
    ServerSettingsThread(static_cast<ServerSettingsJob*>(parameter));
    return 0;
}

void Notify(ServerSettingsJob* job)
{
    const LRESULT taken =
        job->notifyWindow != NULL && ::IsWindow(job->notifyWindow)
            ? ::SendMessageA(job->notifyWindow, job->message, job->message + kNoticeOffset, reinterpret_cast<LPARAM>(job))
            : 0;
    if (taken != 1)
        delete job;
}

}  // namespace

bool StartServerSettingsThread(ServerSettingsJob* job)
{
    if (job == nullptr)
        return false;
    job->state = 1;
    const uintptr_t thread = _beginthreadex(nullptr, 0, ThreadEntry, job, 0, nullptr);
    if (thread == 0) {
        job->state = 0;
        return false;
    }
    ::CloseHandle(reinterpret_cast<HANDLE>(thread));
    while (job->state == 1)
        ::Sleep(20);
    return true;
}

void ServerSettingsThread(ServerSettingsJob* job)
{
    if (job == nullptr)
        return;
    const int32_t claimed =
        job->block != nullptr && job->blockBytes >= kServerSettingsHead ? ValueAt<int32_t>(job->block, 20) : 0;
    if (claimed <= 0) {
        job->block = nullptr;
        job->state = 2;
        Notify(job);
        return;
    }
    // The copy: the head, the text as far as it arrived, and a closing NUL.
    const int room = job->blockBytes - kServerSettingsHead;
    const int text = claimed < room ? claimed : room;
    std::unique_ptr<uint8_t[]> copy(new uint8_t[kServerSettingsHead + text + 1]());
    std::memcpy(copy.get(), job->block, static_cast<size_t>(kServerSettingsHead + text));
    job->block = copy.get();
    job->blockBytes = kServerSettingsHead + text;
    const int senderKind = job->senderKind;
    const ServerSettingsOut out = job->out;
    job->state = 2;
    ApplyServerSettings(copy.get(), kServerSettingsHead + text, senderKind, out);
    job->block = nullptr;  // the copy goes with this thread, whoever ends up with the job
    Notify(job);
}
