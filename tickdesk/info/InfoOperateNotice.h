// InfoOperateNotice: the seven words of "Info Module Operate Message" (lParam). It never
// leaves the process, so the sender's window and the data address are whole; the other
// five words keep their 32 bits.
#pragma once
#include <windows.h>
#include <cstdint>

class CWnd;

// The three receivers every favourite or removal notice is addressed to, in this order.
constexpr int32_t kInfoOperateReceivers[3] = {30966, 30967, 30968};
constexpr int32_t kInfoOperateDeliver = 1;   // operation: a delivery
constexpr int32_t kInfoOperateClear = 6;     // wParam of a "clear the list" notice
constexpr int32_t kInfoDataFavorite = 1;     // data: a FavoriteRecord
constexpr int32_t kInfoDataRemoved = 2;      // data: an InfoRemovedEntry

struct InfoOperateNotice {
    HWND sender = NULL;
    int32_t operation = 0;
    int32_t receiver = 0;
    int32_t argument = 0;
    int32_t message = 0;  // the registered message's own number
    int32_t dataKind = 0;
    const void* data = nullptr;
};

// Data kind 2: the group and the name of an entry taken out of the information tree.
struct InfoRemovedEntry {
    char group[64] = "";
    char name[64] = "";
};

// Sends one notice {sender, operation, receiver, argument, message, kind, data} to the
// target for each of the three receivers, in-process; the number sent (0 without a target
// or without the registered message).
int SendInfoOperateNotices(CWnd* pTarget, HWND sender, int32_t operation, int32_t argument, int32_t dataKind,
                           const void* data);
