// A window that takes the data jobs' notices as the page frame would: it answers a start
// notice with the address of its go-on flag, records every notice and the final report, and
// can clear the flag when a chosen notice arrives.
#pragma once
#include <windows.h>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "datastore/DataProgress.h"
#include "datastore/InstallRequest.h"
#include "platform/classlib/InProcessMessage.h"

struct RecordedProgress {
    int32_t code;
    int32_t value;
    int32_t done;
    std::string text;
};

class DataJobWindow {
public:
    DataJobWindow()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "DatastoreTestDataJob";
        RegisterClassA(&wc);
        hwnd_ = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetDataJobWindow(hwnd_);
    }
    ~DataJobWindow()
    {
        SetDataJobWindow(nullptr);
        DestroyWindow(hwnd_);
    }
    HWND Handle() const { return hwnd_; }
    std::vector<RecordedProgress>& Notices() { return notices_; }
    std::vector<std::string>& Reports() { return reports_; }
    int32_t& Flag() { return flag_; }
    // Asked after each recorded notice; true clears the go-on flag.
    std::function<bool(const RecordedProgress&)> stopWhen;
    int Count(int32_t code) const
    {
        int n = 0;
        for (const auto& notice : notices_)
            n += notice.code == code;
        return n;
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        auto* self = reinterpret_cast<DataJobWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (self != nullptr && msg == GetDownloadDataMessage() && AfxCameFromThisProcess(hwnd, msg, wp, lp)) {
            if (wp == kDataReportNotice) {
                self->reports_.push_back(static_cast<const char*>(reinterpret_cast<const PromptMessage*>(lp)->text));
                return 1;
            }
            const auto* progress = reinterpret_cast<const DataProgress*>(lp);
            self->notices_.push_back({progress->code, progress->value, progress->done, progress->text});
            if (self->stopWhen && self->stopWhen(self->notices_.back()))
                self->flag_ = 0;
            if (progress->code == kProgressStart) {
                self->flag_ = 1;
                return reinterpret_cast<LRESULT>(&self->flag_);
            }
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
    HWND hwnd_ = nullptr;
    int32_t flag_ = 1;
    std::vector<RecordedProgress> notices_;
    std::vector<std::string> reports_;
};
