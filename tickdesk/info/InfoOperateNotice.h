// InfoOperateNotice: the seven words of "Info Module Operate Message" (lParam), sent with
// wParam 0. It never leaves the process, so the sender's window and the data address are
// whole; the other five words keep their 32 bits.
#pragma once
#include <windows.h>
#include <cstdint>
#include "platform/classlib/String.h"

class CWnd;

// The three receivers every notice is addressed to, in this order.
constexpr int32_t kInfoTargetTree = 30966;
constexpr int32_t kInfoTargetViews = 30967;
constexpr int32_t kInfoTargetPages = 30968;
constexpr int32_t kInfoOperateReceivers[3] = {kInfoTargetTree, kInfoTargetViews, kInfoTargetPages};
constexpr int32_t kInfoOperateDeliver = 1;   // operation: a delivery
constexpr int32_t kInfoOperateClear = 6;     // wParam of a "clear the list" notice a view receives
constexpr int32_t kInfoDataFavorite = 1;     // data: a FavoriteInfoRecord
constexpr int32_t kInfoDataEntry = 2;        // data: a MyInfoEntry

// Data kind 2: an entry of 我的资讯 added (a stored favourites or search-result list) or
// taken out (its node and name only).
struct MyInfoEntry {
    MyInfoEntry(const char* node, const char* item, int32_t kind, const char* path, int32_t flag = 0)
        : node(node), item(item), kind(kind), path(path), flag(flag)
    {
    }
    CString node;
    CString item;
    int32_t kind = -1;
    CString path;
    int32_t flag = 0;
    int32_t word = 0;
};

struct InfoOperateNotice {
    HWND sender = NULL;
    int32_t operation = 0;
    int32_t receiver = 0;
    int32_t argument = 0;
    int32_t message = 0;  // the registered message's own number
    int32_t dataKind = 0;
    const void* data = nullptr;
};

// Sends one notice {sender, operation, receiver, argument, message, kind, data} to the
// target for each of the three receivers, in-process; the number sent (0 without a target
// or without the registered message).
int SendInfoOperateNotices(CWnd* pTarget, HWND sender, int32_t operation, int32_t argument, int32_t dataKind,
                           const void* data);
// The same for an entry of 我的资讯: operation 1, argument 1, data kind 2.
int SendInfoOperateNotices(CWnd* pTarget, HWND sender, const MyInfoEntry& entry);
