// The notice that a stored list (a favourites or search-result file) was added under
// 我的资讯: "Info Module Operate Message" with wParam 0 and an InfoOperateNotice, sent to the
// page frame once for each of the three information targets.
#pragma once
#include <windows.h>
#include <cstdint>
#include "platform/classlib/String.h"

class CWnd;

constexpr int32_t kInfoTargetTree = 30966;
constexpr int32_t kInfoTargetViews = 30967;
constexpr int32_t kInfoTargetPages = 30968;

// The stored list a notice names.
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

// lParam of the message: an address, so it travels only inside the process.
struct InfoOperateNotice {
    HWND sender;
    int32_t one;      // 1
    int32_t target;   // 30966, 30967 or 30968
    int32_t count;    // 1
    UINT message;     // the message's own id
    int32_t kind;     // 2
    MyInfoEntry* entry;
};

// Sends the three notices (targets 30966, 30967, 30968 in order) to the window with the
// in-process send; nothing without a window.
void SendInfoOperateNotices(CWnd* pTarget, HWND sender, MyInfoEntry& entry);
