#include "tickdesk/globals/InProcessMessages.h"
#include "platform/classlib/InProcessMessage.h"
#include "tickdesk/globals/InFlightMessages.h"

namespace {

// Takes the sent message out of the register however the call ends.
class SentMessageScope {
public:
    explicit SentMessageScope(const InFlightMessages::Message& message)
        : m_token(InFlightMessages::Instance().Enter(message, false))
    {
    }
    ~SentMessageScope() { InFlightMessages::Instance().Leave(m_token); }
    SentMessageScope(const SentMessageScope&) = delete;
    SentMessageScope& operator=(const SentMessageScope&) = delete;

private:
    uint64_t m_token;
};

}  // namespace

LRESULT SendInProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    SentMessageScope scope({hWnd, message, wParam, lParam});
    return ::SendMessageA(hWnd, message, wParam, lParam);
}

BOOL PostInProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Entered before the post: the receiver's thread may take it at once.
    InFlightMessages& inFlight = InFlightMessages::Instance();
    const uint64_t token = inFlight.Enter({hWnd, message, wParam, lParam}, true);
    if (::PostMessageA(hWnd, message, wParam, lParam))
        return TRUE;
    inFlight.Leave(token);
    return FALSE;
}

bool CameFromThisProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return InFlightMessages::Instance().Check({hWnd, message, wParam, lParam});
}

// The entries of the other modules of the process; nothing is thrown across them.
extern "C" __declspec(dllexport) LRESULT WINAPI ZqSendInProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        return SendInProcess(hWnd, message, wParam, lParam);
    } catch (...) {
        return 0;
    }
}

extern "C" __declspec(dllexport) BOOL WINAPI ZqPostInProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        return PostInProcess(hWnd, message, wParam, lParam);
    } catch (...) {
        return FALSE;
    }
}

extern "C" __declspec(dllexport) BOOL WINAPI ZqCameFromThisProcess(HWND hWnd, UINT message, WPARAM wParam,
                                                                   LPARAM lParam)
{
    try {
        return CameFromThisProcess(hWnd, message, wParam, lParam) ? TRUE : FALSE;
    } catch (...) {
        return FALSE;
    }
}
