// A message-only window that records what arrives as the host's "VEL Comm Data".
#pragma once
#include <windows.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>
#include "shared/market/CommNotify.h"

struct ReceivedNotice
{
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    bool hasRecord = false;
    CommNotify record = {};  // the first `size` bytes of the record sent, the rest zero
    int32_t sentSize = 0;
    std::vector<uint8_t> bytes;  // text or data the record pointed at, copied
};

class NoticeWindow
{
public:
    NoticeWindow()
    {
        message_ = RegisterWindowMessageA("VEL Comm Data");
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "CommlibTestNotice";
        RegisterClassA(&wc);
        hwnd_ = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                wc.hInstance, nullptr);
        SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~NoticeWindow() { DestroyWindow(hwnd_); }

    HWND Handle() const { return hwnd_; }
    UINT Message() const { return message_; }
    std::vector<ReceivedNotice>& Notices() { return notices_; }
    // Runs inside the handler of every notice, after it is recorded; its result is returned.
    std::function<LRESULT(const ReceivedNotice&)> onNotice;

    int Count(int event, uint32_t session = 0) const
    {
        int n = 0;
        for (const ReceivedNotice& r : notices_)
            if (r.hasRecord && r.record.event == event && (!session || r.record.session == session))
                ++n;
        return n;
    }
    int ConnectedMessages() const
    {
        int n = 0;
        for (const ReceivedNotice& r : notices_)
            if (r.wParam == message_ && r.lParam == 0)
                ++n;
        return n;
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        auto* self = reinterpret_cast<NoticeWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (self && msg == self->message_)
            return self->Record(wp, lp);
        return DefWindowProcA(hwnd, msg, wp, lp);
    }

    LRESULT Record(WPARAM wp, LPARAM lp)
    {
        ReceivedNotice r;
        r.wParam = wp;
        r.lParam = lp;
        if (wp == 0 && lp) {
            r.hasRecord = true;
            // A receiver copies the `size` bytes the record declares, no more: what it then
            // reads must lie inside them.
            const auto* sent = reinterpret_cast<const CommNotify*>(lp);
            r.sentSize = sent->size;
            memcpy(&r.record, sent, static_cast<size_t>(std::clamp<int32_t>(sent->size, 0, sizeof r.record)));
            const uint8_t* data = static_cast<const uint8_t*>(r.record.data);
            bool transfer = r.record.event == kCommReceived || r.record.event == kCommSent;
            if (data && r.record.event == kCommFailed)
                r.bytes.assign(data, data + strlen(reinterpret_cast<const char*>(data)));
            else if (data && transfer && r.record.subKind == kCommComplete)
                r.bytes.assign(data, data + r.record.total);
            if (IsPostedCommNotify(wp, &r.record))
                ReleasePostedCommNotify(lp);
        }
        notices_.push_back(r);
        return onNotice ? onNotice(notices_.back()) : 0;
    }

    HWND hwnd_ = nullptr;
    UINT message_ = 0;
    std::vector<ReceivedNotice> notices_;
};

// Dispatches the thread's messages until `done` holds or the time runs out.
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (done())
            return true;
        if (GetTickCount() - start >= timeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

// Dispatches messages for a fixed time (to see that nothing more arrives).
inline void PumpFor(DWORD ms)
{
    PumpUntil([] { return false; }, ms);
}
