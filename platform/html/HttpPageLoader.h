// HttpPageLoader: fetches one http or https page at a time through WinINet on a worker thread,
// for a browser window made on CHtmlCtrl. The window is told by a posted message that carries
// only the request's number; it takes the result from its own loader, so a message from
// anywhere else carries nothing. Redirects are not followed: the answer names the next address,
// which the window announces and navigates to like any other.
#pragma once
#include <windows.h>
#include <memory>
#include <string>

struct HttpPage {
    int status = 0;          // HTTP status; 0 when the page could not be fetched
    std::wstring location;   // the redirect's address (3xx), resolved against the request
    std::string bytes;       // the body, at most kMaxBytes
    std::wstring error;      // why nothing was fetched
};

class HttpPageLoader {
public:
    static constexpr size_t kMaxBytes = 4u << 20;
    static constexpr DWORD kTimeoutMs = 15000;

    HttpPageLoader();
    ~HttpPageLoader();  // cancels the fetch and waits for the worker (bounded)
    HttpPageLoader(const HttpPageLoader&) = delete;
    HttpPageLoader& operator=(const HttpPageLoader&) = delete;

    static bool IsHttpAddress(const std::wstring& url);

    // Starts fetching the address (its fragment is not sent); a fetch still running is
    // cancelled. When it ends, message is posted to window with wParam = the request number.
    // Returns the number, 0 when no fetch could start.
    int Start(const std::wstring& url, HWND window, UINT message);
    // The result of the request, once its message came; false for any other number.
    bool Take(int request, HttpPage* page);
    void Cancel();

private:
    struct Shared;
    static DWORD WINAPI Run(void* param);
    void Finish();

    std::shared_ptr<Shared> m_shared;
    HANDLE m_thread = NULL;
    int m_next = 0;
};
