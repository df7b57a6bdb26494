// Progress notices of the long data jobs (install, indexing, export): lParam of
// "VEL_DOWNLOADDATA_MSG" with wParam 2, sent to the window recorded for data jobs.
#pragma once
#include <windows.h>
#include <cstdint>

struct DataProgress {
    int32_t code;   // kProgress... below
    int32_t value;  // start -1; progress: the total; finished: 1 or -1
    int32_t done;
    char text[MAX_PATH];  // the current file or code
};

constexpr int32_t kProgressStart = 0;
constexpr int32_t kProgressFinished = 2;
constexpr int32_t kProgressStep = 5;
constexpr int32_t kProgressStopped = 7;
constexpr int32_t kProgressFileFailed = 8;
constexpr WPARAM kDataProgressNotice = 2;
constexpr WPARAM kDataReportNotice = 8;

// The registered "VEL_DOWNLOADDATA_MSG".
UINT GetDownloadDataMessage();

// The window the data jobs report to; null when none is remembered.
HWND GetDataJobWindow();
void SetDataJobWindow(HWND window);

// Sends one notice through the register of messages in flight (the record travels by
// address); 0 without a window.
LRESULT SendDataProgress(HWND window, UINT message, int32_t code, int32_t value, int32_t done, const char* text);
// The go-on flag that a window answers to a start notice: taken only from a window of this
// process, since the answer is an address; null otherwise.
int32_t* GoOnFlagOfAnswer(HWND window, LRESULT answer);
// False only when a flag is given and holds 0.
inline bool GoOn(const int32_t* flag)
{
    return flag == nullptr || *static_cast<const volatile int32_t*>(flag) != 0;
}
