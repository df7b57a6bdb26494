// What the checks of the running program share to find its windows and wait for them.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

// Polls until done answers true or ms have passed; the last answer.
inline bool WaitUntil(const std::function<bool()>& done, ULONGLONG ms)
{
    for (const ULONGLONG from = GetTickCount64(); GetTickCount64() - from < ms; Sleep(100))
        if (done())
            return true;
    return done();
}

// Sends to another process's window and waits for its answer as long as a loaded machine
// may keep its thread busy (a busy thread is not a hung one); false when no answer came.
constexpr UINT kAnswerBound = 30000;
inline bool SendToProgram(HWND window, UINT message, WPARAM wp, LPARAM lp, DWORD_PTR* answer = nullptr)
{
    DWORD_PTR got = 0;
    const bool answered = SendMessageTimeoutA(window, message, wp, lp, SMTO_NORMAL, kAnswerBound, &got) != 0;
    if (answer != nullptr)
        *answer = got;
    return answered;
}

// True when no other program's window lies over the window's middle and corners: a capture of
// the screen shows then what the window draws, not another window on a shared display.
inline bool Uncovered(HWND window)
{
    RECT r = {};
    DWORD process = 0;
    if (!GetWindowRect(window, &r) || GetWindowThreadProcessId(window, &process) == 0)
        return false;
    const LONG right = std::min<LONG>(r.right, GetSystemMetrics(SM_CXSCREEN)) - 3;
    const LONG bottom = std::min<LONG>(r.bottom, GetSystemMetrics(SM_CYSCREEN)) - 3;
    const LONG left = std::max<LONG>(r.left, 0) + 2, top = std::max<LONG>(r.top, 0) + 2;
    if (right <= left || bottom <= top)
        return false;
    for (const POINT at : {POINT{(left + right) / 2, (top + bottom) / 2}, POINT{left, top}, POINT{right, top},
                           POINT{left, bottom}, POINT{right, bottom}}) {
        DWORD shown = 0;
        HWND there = WindowFromPoint(at);
        if (there == nullptr || GetWindowThreadProcessId(there, &shown) == 0 || shown != process)
            return false;
    }
    return true;
}

// The largest visible window inside the page frame: the page's content, the chart page's
// view with its side panels.
inline HWND LargestChild(HWND frame)
{
    struct Search {
        HWND best = nullptr;
        LONG area = 0;
    } search;
    EnumChildWindows(
        frame,
        [](HWND child, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            RECT r = {};
            GetWindowRect(child, &r);
            const LONG area = (r.right - r.left) * (r.bottom - r.top);
            if (IsWindowVisible(child) && area > s->area) {
                s->best = child;
                s->area = area;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.best;
}

// The main window's MDI client, which holds the page frames: the first ancestor of that class.
inline HWND MdiClientOf(HWND window)
{
    for (HWND w = window; w != nullptr; w = GetParent(w)) {
        char name[32] = {};
        GetClassNameA(w, name, sizeof name);
        if (lstrcmpiA(name, "MDIClient") == 0)
            return w;
    }
    return nullptr;
}

// The active page frame of the MDI client; null when the program does not answer.
inline HWND ActivePage(HWND client)
{
    DWORD_PTR active = 0;
    if (!SendMessageTimeoutA(client, WM_MDIGETACTIVE, 0, 0, SMTO_ABORTIFHUNG, 5000, &active))
        return nullptr;
    return reinterpret_cast<HWND>(active);
}

// The visible top-level window of the process with the caption, or null.
struct CaptionSearch {
    DWORD process;
    const char* caption;
    HWND window = nullptr;
};

inline BOOL CALLBACK FindCaption(HWND window, LPARAM data)
{
    CaptionSearch& found = *reinterpret_cast<CaptionSearch*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char text[64] = {};
    GetWindowTextA(window, text, sizeof text);
    if (process == found.process && IsWindowVisible(window) && std::string(text) == found.caption) {
        found.window = window;
        return FALSE;
    }
    return TRUE;
}

inline HWND VisibleWindowOf(DWORD process, const char* caption)
{
    CaptionSearch found{process, caption};
    EnumWindows(FindCaption, reinterpret_cast<LPARAM>(&found));
    return found.window;
}

// A list view's cell of another process: the item record and its text live in memory of that
// process.
inline std::string RemoteCell(HWND list, DWORD process, int row, int column)
{
    HANDLE target = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (target == nullptr)
        return "(no access)";
    constexpr size_t kText = 256;
    auto* remote = static_cast<uint8_t*>(VirtualAllocEx(target, nullptr, sizeof(LVITEMA) + kText, MEM_COMMIT, PAGE_READWRITE));
    std::string text = "(no memory)";
    if (remote != nullptr) {
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = reinterpret_cast<LPSTR>(remote + sizeof(LVITEMA));
        item.cchTextMax = static_cast<int>(kText);
        char buffer[kText] = {};
        DWORD_PTR result = 0;
        if (WriteProcessMemory(target, remote, &item, sizeof item, nullptr) &&
            SendMessageTimeoutA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote),
                                SMTO_ABORTIFHUNG, 10000, &result) &&
            ReadProcessMemory(target, remote + sizeof(LVITEMA), buffer, kText - 1, nullptr))
            text = buffer;
        VirtualFreeEx(target, remote, 0, MEM_RELEASE);
    }
    CloseHandle(target);
    return text;
}

inline int RowCount(HWND list)
{
    DWORD_PTR count = 0;
    return SendMessageTimeoutA(list, LVM_GETITEMCOUNT, 0, 0, SMTO_ABORTIFHUNG, 10000, &count) ? static_cast<int>(count) : -1;
}
