// The records of "VEL_DOWNLOADDATA_MSG" that the page frame reads, and the one progress
// window of the running data job.
#pragma once
#include <windows.h>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include "datastore/DataJobEngine.h"
#include "datastore/DataProgress.h"
#include "platform/classlib/String.h"

class CDlgWaitProgress;
class CWnd;

// wParams of "VEL_DOWNLOADDATA_MSG".
constexpr WPARAM kDownloadProgressNotice = 2;
constexpr WPARAM kDownloadRunJob = 4;
constexpr WPARAM kDownloadRunJobRequest = 5;
constexpr WPARAM kDownloadClientVersionArrived = 9;
constexpr WPARAM kDownloadRunJobList = 10;

// Progress notice kinds.
constexpr uint32_t kNoticeJobStarts = 0;
constexpr uint32_t kNoticeJobRuns = 1;
constexpr uint32_t kNoticeJobEnds = 2;
constexpr uint32_t kNoticeProgress = 4;
constexpr uint32_t kNoticeProgressToo = 5;
constexpr uint32_t kNoticeStartSetup = 9;

// lParam of wParam 2, filled by the job that reports (the store's notices start with it).
struct ProgressNotice {
    uint32_t kind;
    uint32_t total;  // kinds 4 and 5
    uint32_t done;
};
static_assert(sizeof(ProgressNotice) == 12 && offsetof(ProgressNotice, total) == 4 &&
              offsetof(ProgressNotice, done) == 8);
// The store's notices carry their file's name after the same three words.
static_assert(offsetof(DataProgress, value) == offsetof(ProgressNotice, total) &&
              offsetof(DataProgress, done) == offsetof(ProgressNotice, done));

// The hand-over bit: set while the worker has not yet taken its copy of the request.
constexpr uint16_t kDataJobHandOver = 0x0010;

// lParam of wParams 4, 5 and 10: built and owned by the sender, which may free it once the
// runner returns. In-process only (it holds strings and an address).
struct DataJobRequest {
    std::atomic<uint16_t> flags{0};  // the form bits and the hand-over bit
    uint32_t window = 0;             // receives the job's notices; the frame's when none
    // Named form (0x0008).
    CString text;
    uint8_t options[4] = {};
    uint32_t value14 = 0;
    uint32_t value18 = 0;
    // List form (0x2000).
    const char* const* names = nullptr;
    uint32_t count = 0;
    // Second form (0x0800; value18 is shared).
    uint32_t first = 0;
    uint32_t second = 0;
    CString jobText;
    uint32_t value22 = 0;
};

// The longest list a request may hand over; further names are not run.
constexpr uint32_t kMaxDataJobNames = 4096;

// What a sender needs to run a data job on a thread of its own: the frame's job worker and
// the request it is started with.
struct DataJobThreadStart {
    LPTHREAD_START_ROUTINE worker;
    DataJobRequest* request;
};
// The program-wide history-finance job (Setting\hisfinance.dat, option byte 3) for the
// window, built on the first call and kept until exit, with the worker to run it.
const DataJobThreadStart* GetHistoryFinanceJob(HWND window);

// The progress window of the running job, or null.
CDlgWaitProgress* GetActiveProgressWindow();

// The progress window of data jobs, made when missing (owned by pOwner); null when it cannot be.
CDlgWaitProgress* EnsureActiveProgressWindow(CWnd* pOwner);
