#include "platform/classlib/InProcessMessage.h"

namespace {

struct HostEntries {
    ZqSendInProcessFn send = nullptr;
    ZqPostInProcessFn post = nullptr;
    ZqCameFromThisProcessFn check = nullptr;
};

// Looked up once in the program file of the process.
const HostEntries& Host()
{
    static const HostEntries entries = [] {
        HostEntries found;
        const HMODULE program = ::GetModuleHandleA(nullptr);
        if (program != nullptr) {
            found.send = reinterpret_cast<ZqSendInProcessFn>(
                reinterpret_cast<void*>(::GetProcAddress(program, ZQ_SEND_IN_PROCESS_EXPORT)));
            found.post = reinterpret_cast<ZqPostInProcessFn>(
                reinterpret_cast<void*>(::GetProcAddress(program, ZQ_POST_IN_PROCESS_EXPORT)));
            found.check = reinterpret_cast<ZqCameFromThisProcessFn>(
                reinterpret_cast<void*>(::GetProcAddress(program, ZQ_CAME_FROM_THIS_PROCESS_EXPORT)));
        }
        return found;
    }();
    return entries;
}

}  // namespace

LRESULT AfxSendInProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HostEntries& host = Host();
    if (host.send != nullptr)
        return host.send(hWnd, message, wParam, lParam);
    return ::SendMessageA(hWnd, message, wParam, lParam);
}

BOOL AfxPostInProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HostEntries& host = Host();
    if (host.post != nullptr)
        return host.post(hWnd, message, wParam, lParam);
    return ::PostMessageA(hWnd, message, wParam, lParam);
}

bool AfxCameFromThisProcess(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HostEntries& host = Host();
    return host.check != nullptr && host.check(hWnd, message, wParam, lParam) != FALSE;
}
