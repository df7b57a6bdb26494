// One queued initialisation answer, built by the page frame and owned by the
// initialisation worker's queue once handed over.
#pragma once
#include <windows.h>
#include <atomic>
#include <cstdint>

enum InitPacketState : int32_t {
    kInitPacketDone = 0,
    kInitPacketQueued = 1,
    kInitPacketApplying = -2,
};

struct InitPacketItem {
    int32_t reserved0 = 0;
    uint32_t session = 0;         // the session that delivered the answer
    int32_t reserved1 = 0;
    int32_t serverKind = 0;
    std::atomic<int32_t> state{kInitPacketQueued};
    int32_t reserved2 = 0;
    int32_t length = 0;           // bytes of the copy
    HWND owner = nullptr;         // the page frame window that received it; the apply runs on its thread
    uint8_t* answer = nullptr;    // the item's own copy (new[])
    uint32_t tag = 0;             // the owner's mark of its job, handed back when the item is done
};

// An item holding its own copy of length bytes of answer (none for a null answer or a
// length below 1).
InitPacketItem* NewInitPacketItem(uint32_t session, int serverKind, HWND owner, const void* answer, int length,
                                  uint32_t tag = 0);
// Releases the copy and the item; nothing for null.
void FreeInitPacketItem(InitPacketItem* item);
