// The record that the communication library (and the local data store, in the same shape)
// hands to the client window as the lParam of "VEL Comm Data". It stays inside the process,
// so its addresses are whole pointers; `size` keeps the figure that tells which fields are
// filled (16, 20, 24 or 36).
#pragma once
#include <windows.h>
#include <cstdint>

enum CommEvent : int32_t
{
    kCommConnecting = 1,
    kCommFailed = 2,
    kCommLoggedIn = 4,
    kCommClosed = 8,
    kCommReceived = 0x20,
    kCommSent = 0x40,
};

// Sub-kinds of the received and sent notices.
enum CommProgress : int32_t
{
    kCommBegun = 1,
    kCommProgressing = 2,
    kCommComplete = 4,
};

struct CommNotify
{
    int32_t size;        // +0  16, 20, 24 or 36
    uint32_t session;    // +4  the session handle
    int32_t event;       // +8  CommEvent
    int32_t serverKind;  // +12
    int32_t subKind;     // +16 sub-kind; for event 8 the closed-by-server flag
    int32_t marker;      // +20 proxy marker (received) or proxy kind (sent)
    int32_t total;       // +24 total length (sent and received); the packet length of event 4
    int32_t done;        // +28 bytes done so far
    const void* data;    // +32 the text of event 2, the answer of event 4, the bytes of 0x20/0x40
};

constexpr int32_t kCommNotifyBasicSize = 16;
constexpr int32_t kCommNotifyClosedSize = 20;
constexpr int32_t kCommNotifyTextSize = 24;
constexpr int32_t kCommNotifyDataSize = 36;

// The closed notice (event 8) is the one notice that is posted. Each posted notice has a
// record of its own, taken from the process heap so that any module can release it: the
// client window releases it with this call once it has read it (it comes with wParam 0;
// the copy sent to the status window carries the client window as wParam and is not
// released).
inline void ReleasePostedCommNotify(LPARAM lParam)
{
    if (lParam)
        HeapFree(GetProcessHeap(), 0, reinterpret_cast<void*>(lParam));
}

inline bool IsPostedCommNotify(WPARAM wParam, const CommNotify* notify)
{
    return wParam == 0 && notify && notify->event == kCommClosed;
}
