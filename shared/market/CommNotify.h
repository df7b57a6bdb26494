// The record that Linkwire hands to the client window as the lParam of "VEL Comm Data".
// It stays inside the process, so its addresses are whole pointers, and `size` is the number
// of bytes a receiver must read (or copy) to have every field its event fills: the text and
// packet pointer sits at +32, so every event that carries one has the whole record.
#pragma once
#include <windows.h>
#include <cstddef>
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
    int32_t size;        // +0  bytes filled for this event (see below)
    uint32_t session;    // +4  the session handle
    int32_t event;       // +8  CommEvent
    int32_t serverKind;  // +12
    int32_t subKind;     // +16 sub-kind; for event 8 the closed-by-server flag
    int32_t marker;      // +20 proxy marker (received) or proxy kind (sent)
    int32_t total;       // +24 total length (sent and received); the packet length of event 4
    int32_t done;        // +28 bytes done so far
    const void* data;    // +32 the text of event 2, the answer of event 4, the bytes of 0x20/0x40
};

static_assert(offsetof(CommNotify, subKind) == 16 && offsetof(CommNotify, marker) == 20 &&
              offsetof(CommNotify, total) == 24 && offsetof(CommNotify, done) == 28 &&
              offsetof(CommNotify, data) == 32 && sizeof(CommNotify) == 40);

// Event 1 fills the head; event 8 adds the closed-by-server flag; events 2 and 4 (text or
// answer pointer, and event 4's packet length) and the transfer notices fill the whole record.
constexpr int32_t kCommNotifyBasicSize = offsetof(CommNotify, subKind);
constexpr int32_t kCommNotifyClosedSize = offsetof(CommNotify, marker);
constexpr int32_t kCommNotifyTextSize = sizeof(CommNotify);
constexpr int32_t kCommNotifyDataSize = sizeof(CommNotify);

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
