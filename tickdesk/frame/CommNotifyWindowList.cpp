#include "tickdesk/frame/CommNotifyWindowList.h"
#include <vector>
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/RegisteredMessage.h"
#include "platform/classlib/Wnd.h"

namespace {

// The handle is taken when the window enters, so that an entry whose object is gone is
// recognised without reading the object.
struct NotifyEntry {
    CWnd* pWnd;
    HWND hWnd;
};

std::vector<NotifyEntry>& Entries()
{
    static auto* entries = new std::vector<NotifyEntry>;
    return *entries;
}

}  // namespace

UINT GetCommDataMessage()
{
    static const UINT id = AfxRegisterWindowMessage("VEL Comm Data");
    return id;
}

bool IsSameLiveWindow(CWnd* pWnd, HWND hWnd)
{
    return pWnd != nullptr && hWnd != NULL && ::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == pWnd;
}

void AddNotifyWindow(CWnd* pWnd)
{
    if (pWnd == nullptr)
        return;
    Entries().push_back({pWnd, pWnd->GetSafeHwnd()});
}

int RemoveNotifyWindow(CWnd* pWnd)
{
    auto& entries = Entries();
    if (pWnd == nullptr || entries.empty())
        return 0;
    int removed = 0;
    for (size_t i = entries.size(); i-- > 0;) {
        if (entries[i].pWnd == pWnd) {
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            ++removed;
        }
    }
    return removed;
}

namespace {
uint32_t g_broadcastNumber = 0;
}

uint32_t GetBroadcastNumber() { return g_broadcastNumber; }

LRESULT BroadcastCommData(WPARAM wParam, const CommNotify* pNotify)
{
    ++g_broadcastNumber;
    LRESULT result = 0;
    auto& entries = Entries();
    for (size_t i = entries.size(); i-- > 0;) {
        if (i >= entries.size())  // receivers removed entries meanwhile
            continue;
        const NotifyEntry entry = entries[i];
        const bool live = entry.pWnd == nullptr ? ::IsWindow(entry.hWnd) != FALSE : IsSameLiveWindow(entry.pWnd, entry.hWnd);
        if (!live)
            continue;
        result = AfxSendInProcess(entry.hWnd, GetCommDataMessage(), wParam, reinterpret_cast<LPARAM>(pNotify));
    }
    return result;
}

int GetNotifyWindowCount() { return static_cast<int>(Entries().size()); }

void AddNotifyHandle(HWND hWnd)
{
    if (hWnd == NULL || !::IsWindow(hWnd))
        return;
    for (const NotifyEntry& entry : Entries())
        if (entry.pWnd == nullptr && entry.hWnd == hWnd)
            return;
    Entries().push_back({nullptr, hWnd});
}

int RemoveNotifyHandle(HWND hWnd)
{
    auto& entries = Entries();
    int removed = 0;
    for (size_t i = entries.size(); i-- > 0;) {
        if (entries[i].pWnd == nullptr && entries[i].hWnd == hWnd) {
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            ++removed;
        }
    }
    return removed;
}
