/*
 * Fetches one page on a worker thread and hands it back through a block that the loader and the
 * worker own jointly. Start fills the block and launches Run; Run does the network work in Fetch
 * without holding the lock, then stores the page and posts the window message, after which Take
 * moves the page out. Cancel closes the session under the same lock, which ends a blocking call in
 * Fetch. Finish cancels, waits and drops the block, and it runs before each new fetch and on
 * destruction, so m_thread is free when Start sets it.
 */
#include "platform/html/HttpPageLoader.h"

#include <wininet.h>

#include <mutex>

// Held by shared_ptr on both sides, so a worker that outlasts the bounded wait in Finish still has
// a valid block. Whoever finds session set, Cancel or Run, closes it and nulls it under lock, so
// the handle is closed once.
struct HttpPageLoader::Shared {
    std::mutex lock;
    HINTERNET session = NULL;  // closed by Cancel to end a blocking call
    bool cancelled = false;
    int request = 0;
    std::wstring url;
    HWND window = NULL;
    UINT message = 0;
    bool done = false;
    HttpPage page;
};

namespace {

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix)
{
    const size_t n = wcslen(prefix);
    return text.size() >= n && _wcsnicmp(text.c_str(), prefix, n) == 0;
}

std::wstring WithoutFragment(const std::wstring& url)
{
    const size_t hash = url.find(L'#');
    return hash == std::wstring::npos ? url : url.substr(0, hash);
}

std::wstring Combined(const std::wstring& base, const std::wstring& relative)
{
    // The first call has no buffer and fails, but leaves the needed size in length; zero means the
    // address could not be combined, and relative is returned as it came.
    DWORD length = 0;
    ::InternetCombineUrlW(base.c_str(), relative.c_str(), nullptr, &length, ICU_NO_ENCODE);
    if (length == 0)
        return relative;
    std::wstring out(length + 1, L'\0');
    if (!::InternetCombineUrlW(base.c_str(), relative.c_str(), out.data(), &length, ICU_NO_ENCODE))
        return relative;
    // After success length counts the characters without the terminator, so this cuts off the
    // spare ones.
    out.resize(length);
    return out;
}

void Fetch(HINTERNET session, const std::wstring& url, HttpPage& page)
{
    const DWORD flags = INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_NO_UI | INTERNET_FLAG_RELOAD |
                        INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE;
    HINTERNET request = ::InternetOpenUrlW(session, WithoutFragment(url).c_str(), nullptr, 0, flags, 0);
    if (!request) {
        page.error = L"无法打开该页";
        return;
    }
    DWORD status = 0, size = sizeof status;
    if (::HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
        page.status = static_cast<int>(status);
    else
        page.status = 200;  // not http: the body is the page
    if (page.status >= 300 && page.status < 400) {
        wchar_t location[2048] = {};
        DWORD bytes = sizeof location - sizeof(wchar_t);
        if (::HttpQueryInfoW(request, HTTP_QUERY_LOCATION, location, &bytes, nullptr))
            page.location = Combined(url, location);
    }
    char buffer[16384];
    DWORD got = 0;
    // The std::min trims the last piece, so the body stops at exactly kMaxBytes, which is 256 full
    // buffers.
    while (page.bytes.size() < HttpPageLoader::kMaxBytes && ::InternetReadFile(request, buffer, sizeof buffer, &got) &&
           got > 0)
        page.bytes.append(buffer, std::min<size_t>(got, HttpPageLoader::kMaxBytes - page.bytes.size()));
    ::InternetCloseHandle(request);
}

}  // namespace

HttpPageLoader::HttpPageLoader() = default;

HttpPageLoader::~HttpPageLoader() { Finish(); }

bool HttpPageLoader::IsHttpAddress(const std::wstring& url)
{
    return StartsWithNoCase(url, L"http://") || StartsWithNoCase(url, L"https://");
}

DWORD WINAPI HttpPageLoader::Run(void* param)
{
    // Takes over the heap copy made by Start; deleting it here leaves the worker with its own
    // reference.
    std::shared_ptr<Shared> shared(*static_cast<std::shared_ptr<Shared>*>(param));
    delete static_cast<std::shared_ptr<Shared>*>(param);
    HINTERNET session = NULL;
    std::wstring url;
    {
        // Copied out so that Fetch runs unlocked; holding the lock through it would make Cancel
        // wait for the network.
        std::lock_guard<std::mutex> hold(shared->lock);
        session = shared->session;
        url = shared->url;
    }
    HttpPage page;
    if (session)
        Fetch(session, url, page);
    std::lock_guard<std::mutex> hold(shared->lock);
    if (shared->session) {
        ::InternetCloseHandle(shared->session);
        shared->session = NULL;
    }
    // A cancelled fetch posts nothing and its page is dropped.
    if (shared->cancelled)
        return 0;
    if (page.status == 0 && page.error.empty())
        page.error = L"无法打开该页";
    // Stored before the message is posted, so Take finds the page when the window handles it.
    shared->page = std::move(page);
    shared->done = true;
    ::PostMessageW(shared->window, shared->message, static_cast<WPARAM>(shared->request), 0);
    return 0;
}

int HttpPageLoader::Start(const std::wstring& url, HWND window, UINT message)
{
    Finish();
    if (!IsHttpAddress(url))
        return 0;
    HINTERNET session = ::InternetOpenW(L"Mozilla/4.0 (compatible)", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!session)
        return 0;
    DWORD timeout = kTimeoutMs;
    ::InternetSetOptionW(session, INTERNET_OPTION_CONNECT_TIMEOUT, &timeout, sizeof timeout);
    ::InternetSetOptionW(session, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout);
    ::InternetSetOptionW(session, INTERNET_OPTION_SEND_TIMEOUT, &timeout, sizeof timeout);
    m_shared = std::make_shared<Shared>();
    m_shared->session = session;
    // Counting starts at 1, which leaves 0 free to mean that nothing started.
    m_shared->request = ++m_next;
    m_shared->url = url;
    m_shared->window = window;
    m_shared->message = message;
    auto* param = new std::shared_ptr<Shared>(m_shared);
    m_thread = ::CreateThread(nullptr, 0, Run, param, 0, nullptr);
    // With no thread to take param over, its ownership stays here.
    if (!m_thread) {
        delete param;
        ::InternetCloseHandle(session);
        m_shared.reset();
        return 0;
    }
    return m_shared->request;
}

bool HttpPageLoader::Take(int request, HttpPage* page)
{
    if (!m_shared)
        return false;
    std::lock_guard<std::mutex> hold(m_shared->lock);
    // A message left over from an earlier fetch carries an old number and is turned away here.
    if (!m_shared->done || m_shared->request != request)
        return false;
    *page = std::move(m_shared->page);
    // A second Take for the same number returns false, since the page has been moved out.
    m_shared->done = false;
    return true;
}

void HttpPageLoader::Cancel()
{
    if (!m_shared)
        return;
    std::lock_guard<std::mutex> hold(m_shared->lock);
    m_shared->cancelled = true;
    if (m_shared->session) {
        ::InternetCloseHandle(m_shared->session);
        m_shared->session = NULL;
    }
}

void HttpPageLoader::Finish()
{
    Cancel();
    if (m_thread) {
        // Closing the session ends a blocking call at once; the bound is for a stuck one.
        ::WaitForSingleObject(m_thread, kTimeoutMs);
        ::CloseHandle(m_thread);
        m_thread = NULL;
    }
    m_shared.reset();
}
