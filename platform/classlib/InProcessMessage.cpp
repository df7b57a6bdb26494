#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/InFlightMessages.h"

namespace {

struct HostEntries {
    ZqSendInProcessFn send = nullptr;
    ZqPostInProcessFn post = nullptr;
    ZqCameFromThisProcessFn check = nullptr;
    ZqNotifyInProcessFn notify = nullptr;  // optional
};

// Looked up once in the program file of the process; all three or none.
const HostEntries& Host()
{
    static const HostEntries entries = [] {
        HostEntries found;
        const HMODULE program = ::GetModuleHandleA(nullptr);
        if (program == nullptr)
            return found;
        found.send = reinterpret_cast<ZqSendInProcessFn>(
            reinterpret_cast<void*>(::GetProcAddress(program, ZQ_SEND_IN_PROCESS_EXPORT)));
        found.post = reinterpret_cast<ZqPostInProcessFn>(
            reinterpret_cast<void*>(::GetProcAddress(program, ZQ_POST_IN_PROCESS_EXPORT)));
        found.check = reinterpret_cast<ZqCameFromThisProcessFn>(
            reinterpret_cast<void*>(::GetProcAddress(program, ZQ_CAME_FROM_THIS_PROCESS_EXPORT)));
        if (found.send == nullptr || found.post == nullptr || found.check == nullptr)
            return HostEntries();
        found.notify = reinterpret_cast<ZqNotifyInProcessFn>(
            reinterpret_cast<void*>(::GetProcAddress(program, ZQ_NOTIFY_IN_PROCESS_EXPORT)));
        return found;
    }();
    return entries;
}

// Takes the sent message out of the register however the call ends.
class SentMessageScope {
public:
    explicit SentMessageScope(const CInFlightMessages::Message& message)
        : m_token(CInFlightMessages::Instance().Enter(message, false))
    {
    }
    ~SentMessageScope() { CInFlightMessages::Instance().Leave(m_token); }
    SentMessageScope(const SentMessageScope&) = delete;
    SentMessageScope& operator=(const SentMessageScope&) = delete;

private:
    uint64_t m_token;
};

// A message handed on without waiting stays in the register until its receiver checks it. It
// is entered before the call (the receiver's thread may take it at once) and taken out again
// when the call fails.
BOOL DeliverUntilChecked(const CInFlightMessages::Message& message, BOOL(WINAPI* deliver)(HWND, UINT, WPARAM, LPARAM))
{
    CInFlightMessages& inFlight = CInFlightMessages::Instance();
    const uint64_t token = inFlight.Enter(message, true);
    if (deliver(message.hWnd, message.message, message.wParam, message.lParam))
        return TRUE;
    inFlight.Leave(token);
    return FALSE;
}

}  // namespace

LRESULT AfxSendInProcessHere(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    SentMessageScope scope({hWnd, message, wParam, lParam});
    return ::SendMessageA(hWnd, message, wParam, lParam);
}

BOOL AfxPostInProcessHere(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DeliverUntilChecked({hWnd, message, wParam, lParam}, &::PostMessageA);
}

BOOL AfxNotifyInProcessHere(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DeliverUntilChecked({hWnd, message, wParam, lParam}, &::SendNotifyMessageA);
}

bool AfxCameFromThisProcessHere(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CInFlightMessages::Instance().Check({hWnd, message, wParam, lParam});
}

LRESULT AfxSendInProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HostEntries& host = Host();
    if (host.send != nullptr)
        return host.send(hWnd, message, wParam, lParam);
    return AfxSendInProcessHere(hWnd, message, wParam, lParam);
}

BOOL AfxPostInProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HostEntries& host = Host();
    if (host.post != nullptr)
        return host.post(hWnd, message, wParam, lParam);
    return AfxPostInProcessHere(hWnd, message, wParam, lParam);
}

bool AfxCameFromThisProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HostEntries& host = Host();
    if (host.check != nullptr)
        return host.check(hWnd, message, wParam, lParam) != FALSE;
    return AfxCameFromThisProcessHere(hWnd, message, wParam, lParam);
}

BOOL AfxNotifyInProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HostEntries& host = Host();
    if (host.notify != nullptr)
        return host.notify(hWnd, message, wParam, lParam);
    if (host.send != nullptr) {
        host.send(hWnd, message, wParam, lParam);
        return TRUE;
    }
    return AfxNotifyInProcessHere(hWnd, message, wParam, lParam);
}
