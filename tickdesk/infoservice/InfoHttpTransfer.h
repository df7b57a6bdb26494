// The one HTTP transfer of the information side, over WinINet: a request with the verb the
// caller names (GET for downloads, POST for the graded service), no redirect followed, the
// body streamed in blocks into a file written aside and moved in place, and the text kept up
// to the announced length, growing only with the bytes that came.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>

// The progress record of "VEL Comm Data" 144 (lParam): total announced and bytes received.
struct HttpProgressRecord {
    uint32_t total;
    uint32_t received;
};
static_assert(sizeof(HttpProgressRecord) == 8, "two u32");

constexpr WPARAM kHttpProgressCode = 144;
// What the text keeps at most, whatever the header announces.
constexpr size_t kHttpMaxKeptText = 16u << 20;
constexpr DWORD kHttpBlockBytes = 1023;
constexpr DWORD kHttpTimeoutMs = 15000;

struct InfoHttpRequest {
    std::string verb = "GET";
    std::string url;
    std::string headers;      // added as they stand (HTTP_ADDREQ_FLAG_ADD_IF_NEW)
    std::string body;         // sent with the request (POST)
    std::string file;         // empty: no file
    HWND progress = NULL;     // told of the progress with "VEL Comm Data" 144
    bool keepText = true;
    HANDLE stop = NULL;       // when set, tested for 5 ms before each read
};

enum class InfoHttpOutcome {
    Done,
    NotHttp,       // the address is no http address
    Failed,        // no connection or no answer
    Refused,       // 301, 302, 303 or 401
    NoLength,      // no Content-Length
    FileError,     // the file could not be made or written
    Stopped,       // the stop event came; no file is left
    Truncated,     // a failed read or fewer bytes than announced; no file is left
};

struct InfoHttpResult {
    DWORD status = 0;
    DWORD contentLength = 0;
    uint64_t received = 0;
    std::string text;
};

InfoHttpOutcome RunInfoHttpTransfer(const InfoHttpRequest& request, InfoHttpResult& result);
