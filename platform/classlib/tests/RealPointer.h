// The display's real pointer for tests: xdotool moves it and presses its buttons under the
// virtual display, so that drags run the loops a user's do; a text drop target records what
// a drag delivered. Tests that move the pointer run alone (RUN_SERIAL).
#pragma once
#include <ole2.h>
#include <windows.h>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace realpointer {

inline constexpr char kXdotool[] = "Z:\\usr\\bin\\xdotool";
inline constexpr DWORD kStepWaitMs = 30000;  // a bound for a dead drag, not a timing check

// Starts xdotool with the arguments; Wine runs the Unix program itself and hands back no
// process, so every step is confirmed by what the windows see, never by its end.
inline std::atomic<int> g_steps{0};  // the driver's steps begun, for the failure message

inline bool RunXdotool(const std::string& arguments)
{
    ++g_steps;
    std::string line = std::string("xdotool ") + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessA(kXdotool, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "xdotool did not start (%lu)\n", ::GetLastError());
        return false;
    }
    if (process.hThread != NULL)
        ::CloseHandle(process.hThread);
    if (process.hProcess != NULL)
        ::CloseHandle(process.hProcess);
    return true;
}

struct Event {
    Event() : handle(::CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
    ~Event() { ::CloseHandle(handle); }
    void Set() { ::SetEvent(handle); }
    void Reset() { ::ResetEvent(handle); }
    bool Wait() const { return ::WaitForSingleObject(handle, kStepWaitMs) == WAIT_OBJECT_0; }
    HANDLE handle;
};

// Runs the steps on a thread of their own while this thread serves its windows (and, inside a
// drag, the OLE loop); true when every step was seen.
inline bool Drive(const std::function<bool()>& steps)
{
    struct Context {
        const std::function<bool()>* steps;
        std::atomic<bool> ok{false};
    } context{&steps};
    g_steps = 0;
    HANDLE thread = ::CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            auto* c = static_cast<Context*>(p);
            c->ok = (*c->steps)();
            return 0;
        },
        &context, 0, nullptr);
    if (thread == NULL)
        return false;
    for (;;) {
        const DWORD woke = ::MsgWaitForMultipleObjects(1, &thread, FALSE, 4 * kStepWaitMs, QS_ALLINPUT);
        if (woke != WAIT_OBJECT_0 + 1)
            break;
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    ::WaitForSingleObject(thread, INFINITE);
    ::CloseHandle(thread);
    return context.ok;
}

inline bool HasXdotool() { return ::GetFileAttributesA(kXdotool) != INVALID_FILE_ATTRIBUTES; }

inline std::string At(LONG x, LONG y) { return std::to_string(x) + " " + std::to_string(y); }

// A window of another program would do the same: takes text, keeps what was dropped.
class TextDropTarget : public IDropTarget {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget)) {
            *object = static_cast<IDropTarget*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override
    {
        FORMATETC format = {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        hasText = data != nullptr && data->QueryGetData(&format) == S_OK;
        *effect &= DROPEFFECT_COPY;
        ++enters;
        entered.Set();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override
    {
        *effect &= DROPEFFECT_COPY;
        entered.Set();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override
    {
        ++leaves;
        left.Set();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override
    {
        FORMATETC format = {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium = {};
        if (data != nullptr && data->GetData(&format, &medium) == S_OK) {
            const size_t size = ::GlobalSize(medium.hGlobal);
            if (const auto* bytes = static_cast<const uint8_t*>(::GlobalLock(medium.hGlobal))) {
                dropped.assign(bytes, bytes + size);
                ::GlobalUnlock(medium.hGlobal);
            }
            ::ReleaseStgMedium(&medium);
        }
        ++drops;
        *effect = DROPEFFECT_COPY;
        droppedEvent.Set();
        return S_OK;
    }
    bool hasText = false;  // the data offered text when the drag came in
    int enters = 0;
    int leaves = 0;
    int drops = 0;
    std::vector<uint8_t> dropped;
    Event entered;
    Event left;
    Event droppedEvent;
};

}  // namespace realpointer
