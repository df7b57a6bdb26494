/*
 * Runs one blocking HTTP request from address to finished file or text. The address is split
 * first, then session, connection and request are opened in turn, and status and announced length
 * are checked before the body is read. Each block goes to the file, the kept text and the progress
 * window in that order. Handles and the unfinished file are released by destructors, so an early
 * return needs no cleanup of its own.
 */
#include "tickdesk/infoservice/InfoHttpTransfer.h"
#include <wininet.h>
#include <algorithm>
#include <memory>
#include "platform/classlib/InProcessMessage.h"
#include "tickdesk/globals/RegisteredMessages.h"

namespace {

// Owns one WinINet handle, null allowed. Copying is barred because two owners would close it
// twice. Locals are destroyed in reverse order, so the request closes before its connection and
// the connection before the session.
struct InternetHandle {
    HINTERNET handle;
    explicit InternetHandle(HINTERNET h) : handle(h) {}
    ~InternetHandle()
    {
        if (handle != nullptr)
            ::InternetCloseHandle(handle);
    }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
};

struct Target {
    std::string host;
    std::string path;
    INTERNET_PORT port = 80;
    bool secure = false;
};

// Gives false for an address WinINet can't split, one with a part too long for its buffer, another
// scheme or an empty host. The target is written only on success.
bool CrackHttpUrl(const std::string& url, Target& target)
{
    char host[256] = "";
    char path[2048] = "";
    char extra[2048] = "";
    URL_COMPONENTSA parts = {};
    parts.dwStructSize = sizeof(parts);
    parts.lpszHostName = host;
    parts.dwHostNameLength = sizeof(host);
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = sizeof(path);
    parts.lpszExtraInfo = extra;
    parts.dwExtraInfoLength = sizeof(extra);
    if (!::InternetCrackUrlA(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts) ||
        (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) || host[0] == '\0')
        return false;
    target.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    target.host = host;
    // The query comes apart from the path and is joined on again; an address with no path but
    // "?a=1" asks for "/?a=1".
    target.path = std::string(path[0] != '\0' ? path : "/") + extra;
    target.port = parts.nPort != 0 ? parts.nPort
                                   : target.secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
    return true;
}

// The window gets the address of the transfer's own local record, which changes with each block
// and ends with the transfer: a receiver must copy what it wants to keep.
void TellProgress(HWND window, HttpProgressRecord& record)
{
    if (window != NULL && ::IsWindow(window))
        AfxSendInProcess(window, GetRegisteredMessageId(kMsgCommData), kHttpProgressCode,
                         reinterpret_cast<LPARAM>(&record));
}

// A missing header and a header of 0 both give the value 0; only present tells them apart.
DWORD QueryNumber(HINTERNET request, DWORD info, bool& present)
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    DWORD index = 0;
    present = ::HttpQueryInfoA(request, info | HTTP_QUERY_FLAG_NUMBER, &value, &size, &index) != FALSE;
    return value;
}

// Writes to the path with ".part" added, so the file under the real name stays as it was until
// Commit. Unless Commit succeeded, the destructor deletes the ".part" file.
class AsideFile {
public:
    explicit AsideFile(const std::string& path) : m_path(path), m_aside(path + ".part")
    {
        m_file = ::CreateFileA(m_aside.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    ~AsideFile()
    {
        Close();
        if (!m_kept)
            ::DeleteFileA(m_aside.c_str());
    }
    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    bool Write(const char* bytes, DWORD size)
    {
        // A short write counts as a failure too, since the lost bytes would leave a gap.
        DWORD written = 0;
        return ::WriteFile(m_file, bytes, size, &written, nullptr) && written == size;
    }
    bool Commit()
    {
        // The handle must be closed before the move: it was opened without delete sharing, so
        // Windows would refuse to rename the file. If the move fails, m_kept stays false and the
        // destructor removes the ".part" file.
        Close();
        m_kept = ::MoveFileExA(m_aside.c_str(), m_path.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
        return m_kept;
    }

private:
    void Close()
    {
        if (m_file != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }
    std::string m_path;
    std::string m_aside;
    HANDLE m_file = INVALID_HANDLE_VALUE;
    bool m_kept = false;
};

}  // namespace

// Expects a fresh result: text and received are added to and never reset here. On failure the
// result keeps what was gathered so far, so a Truncated transfer may still hold part of the text.
InfoHttpOutcome RunInfoHttpTransfer(const InfoHttpRequest& request, InfoHttpResult& result)
{
    Target target;
    if (!CrackHttpUrl(request.url, target))
        return InfoHttpOutcome::NotHttp;
    InternetHandle session(::InternetOpenA("HttpClient", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (session.handle == nullptr)
        return InfoHttpOutcome::Failed;
    // A dead peer ends the transfer instead of holding the program.
    DWORD timeout = kHttpTimeoutMs;
    // Set on the session before connecting, because the connection and request handles take these
    // options over from it.
    for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
        ::InternetSetOptionA(session.handle, option, &timeout, sizeof(timeout));
    InternetHandle connection(::InternetConnectA(session.handle, target.host.c_str(), target.port, nullptr, nullptr,
                                                 INTERNET_SERVICE_HTTP, 0, 0));
    if (connection.handle == nullptr)
        return InfoHttpOutcome::Failed;
    // With automatic redirects off, a 301, 302 or 303 reaches the status test below instead of
    // being followed. The reload and no-cache flags make the bytes come from the server and leave
    // no copy in the cache.
    InternetHandle http(::HttpOpenRequestA(connection.handle, request.verb.c_str(), target.path.c_str(), nullptr,
                                           nullptr, nullptr,
                                           INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_RELOAD |
                                               INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_COOKIES |
                                               (target.secure ? INTERNET_FLAG_SECURE : 0),
                                           1));
    if (http.handle == nullptr)
        return InfoHttpOutcome::Failed;
    if (!request.headers.empty())
        ::HttpAddRequestHeadersA(http.handle, request.headers.c_str(), static_cast<DWORD>(request.headers.size()),
                                 HTTP_ADDREQ_FLAG_ADD_IF_NEW);
    if (!::HttpSendRequestA(http.handle, nullptr, 0,
                            request.body.empty() ? nullptr : const_cast<char*>(request.body.data()),
                            static_cast<DWORD>(request.body.size())))
        return InfoHttpOutcome::Failed;
    bool present = false;
    result.status = QueryNumber(http.handle, HTTP_QUERY_STATUS_CODE, present);
    // Other statuses, 404 among them, go on to the body, so Done says only that the body came
    // whole; the caller must look at result.status.
    if (result.status == 301 || result.status == 302 || result.status == 303 || result.status == 401)
        return InfoHttpOutcome::Refused;
    result.contentLength = QueryNumber(http.handle, HTTP_QUERY_CONTENT_LENGTH, present);
    // Without an announced length an early end could not be told from a whole body. An announced 0
    // is present and goes on.
    if (!present)
        return InfoHttpOutcome::NoLength;
    HttpProgressRecord progress = {result.contentLength, 0};
    TellProgress(request.progress, progress);
    std::unique_ptr<AsideFile> file;
    if (!request.file.empty()) {
        file = std::make_unique<AsideFile>(request.file);
        if (!file->IsOpen())
            return InfoHttpOutcome::FileError;
    }
    // The text grows with what came, never to the header's word alone.
    const size_t keep = std::min<size_t>(result.contentLength, kHttpMaxKeptText);
    char block[kHttpBlockBytes];
    for (;;) {
        // The stop is noticed only between reads; one already under way runs until it returns or
        // times out.
        if (request.stop != NULL && ::WaitForSingleObject(request.stop, 5) == WAIT_OBJECT_0)
            return InfoHttpOutcome::Stopped;
        DWORD got = 0;
        if (!::InternetReadFile(http.handle, block, kHttpBlockBytes, &got))
            return InfoHttpOutcome::Truncated;
        // A successful read of no bytes is how WinINet reports the end of the body.
        if (got == 0)
            break;
        if (file != nullptr && !file->Write(block, got))
            return InfoHttpOutcome::FileError;
        // The last piece is cut to fit: with keep at 1500 and two blocks of 1023, the second adds
        // 477 bytes. Bytes past the limit still go to the file and into received.
        if (request.keepText && result.text.size() < keep)
            result.text.append(block, std::min<size_t>(got, keep - result.text.size()));
        result.received += got;
        progress.received = static_cast<uint32_t>(std::min<uint64_t>(result.received, UINT32_MAX));
        TellProgress(request.progress, progress);
    }
    // A dropped connection ends the body early: what came is no whole file.
    if (result.received < result.contentLength)
        return InfoHttpOutcome::Truncated;
    // Reached only with the announced length complete, so a broken transfer never replaces an
    // existing file.
    if (file != nullptr && !file->Commit())
        return InfoHttpOutcome::FileError;
    return InfoHttpOutcome::Done;
}
