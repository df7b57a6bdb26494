// What the communication manager tests share: a program folder of their own with a chosen
// Linkwire.dll in it, the settings files, a window for the channels and a recording sink.
#pragma once
#include <windows.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "MarketTempFolder.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/CommLibrary.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/ProgramFolders.h"
#include "stublib/StubLinkwireState.h"

inline std::string ProgramFolderOfTest()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s = path;
    return s.substr(0, s.find_last_of('\\') + 1);
}

// A site record of Communication.ini.
inline ConnectInfo MakeSite(const char* name, const char* host, uint16_t port, const char* user = "")
{
    ConnectInfo site = {};
    lstrcpynA(site.siteName, name, sizeof site.siteName);
    lstrcpynA(site.host, host, sizeof site.host);
    lstrcpynA(site.userId, user, sizeof site.userId);
    site.port = port;
    return site;
}

// A recording data sink.
struct RecordingSink : CommDataSink
{
    struct Seen
    {
        char handler;  // 'q' quote, 'i' information
        WPARAM wParam;
        CommNotify record;
        std::vector<uint8_t> data;
    };
    std::vector<Seen> seen;
    std::function<void(const CommNotify&)> onQuote;

    int OnQuoteNotify(WPARAM wParam, CommNotify* n) override
    {
        Record('q', wParam, n);
        if (onQuote)
            onQuote(*n);
        return 7;
    }
    int OnInfoNotify(WPARAM wParam, CommNotify* n) override
    {
        Record('i', wParam, n);
        return 9;
    }
    void Record(char handler, WPARAM wParam, const CommNotify* n)
    {
        Seen s{handler, wParam, *n, {}};
        if (n->event == kCommReceived && n->subKind == kCommComplete && n->data && n->total > 0) {
            const uint8_t* d = static_cast<const uint8_t*>(n->data);
            s.data.assign(d, d + n->total);
        }
        seen.push_back(s);
    }
    int Count(int event) const
    {
        int k = 0;
        for (const Seen& s : seen)
            k += s.record.event == event;
        return k;
    }
};

// A message-only window whose "VEL Comm Data" goes to a manager and sink.
class ChannelWindow
{
public:
    ChannelWindow()
    {
        message_ = RegisterWindowMessageA("VEL Comm Data");
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "CommManagerTestWindow";
        RegisterClassA(&wc);
        hwnd_ = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~ChannelWindow() { DestroyWindow(hwnd_); }
    HWND Handle() const { return hwnd_; }
    UINT Message() const { return message_; }
    CommDataManager* manager = nullptr;
    CommDataSink* sink = nullptr;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        auto* self = reinterpret_cast<ChannelWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (self && msg == self->message_ && self->manager)
            return self->manager->OnCommNotify(self->sink, wp, lp);
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
    HWND hwnd_ = nullptr;
    UINT message_ = 0;
};

inline bool PumpWhile(const std::function<bool()>& done, DWORD timeoutMs)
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

// A program folder for one test: the settings files point into it and, when a library file
// is named, that file of the test's own folder is there as Linkwire.dll.
class CommTestFolder
{
public:
    explicit CommTestFolder(const char* library)
    {
        if (library) {
            std::string from = ProgramFolderOfTest() + library;
            CopyFileA(from.c_str(), temp_.File("Linkwire.dll").c_str(), FALSE);
            CommLibrary::SetLibraryFolder(temp_.Path().c_str());
        } else {
            CommLibrary::SetLibraryFolder(nullptr);
        }
        CommDataManager::SetSettingsPaths(CommIni().c_str(), ProgramIni().c_str());
        std::memset(&GetCommSettingsRecord(), 0, sizeof(SiteCommonInfo));
        CommLibraryFaultHooks hooks;
        hooks.showMessage = &CommTestFolder::ShowMessage;
        hooks.endProcess = &CommTestFolder::EndProcess;
        previousHooks_ = CommLibrary::SetFaultHooks(hooks);
        Messages().clear();
        Ends() = 0;
    }
    ~CommTestFolder()
    {
        CommLibrary::SetFaultHooks(previousHooks_);
        CommLibrary::SetLibraryFolder(nullptr);
        CommDataManager::SetSettingsPaths(nullptr, nullptr);
        std::memset(&GetCommSettingsRecord(), 0, sizeof(SiteCommonInfo));
    }

    std::string CommIni() const { return temp_.File("Communication.ini"); }
    std::string ProgramIni() const { return temp_.File("Peltomark.ini"); }
    const MarketTempFolder& Temp() const { return temp_; }

    // The settings record (also made the in-memory one) with the current site of each kind.
    void WriteCommon(const SiteCommonInfo& info)
    {
        CommSiteSettings settings;
        settings.WriteSiteCommonInfo(&info, CommIni().c_str());
        GetCommSettingsRecord() = info;
    }
    void WriteSite(const ConnectInfo& site)
    {
        CommSiteSettings settings;
        settings.WriteSiteRecord(site.siteName, &site, CommIni().c_str());
    }
    SiteCommonInfo ReadCommon()
    {
        SiteCommonInfo info = {};
        CommSiteSettings settings;
        settings.ReadSiteCommonInfo(&info, CommIni().c_str());
        return info;
    }

    // The state of the stub the binder loaded.
    static StubState* Stub()
    {
        HMODULE m = CommLibrary::Module();
        auto f = m ? reinterpret_cast<StubStateFn>(reinterpret_cast<void*>(GetProcAddress(m, "StubStateOf"))) : nullptr;
        return f ? f() : nullptr;
    }

    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> m;
        return m;
    }
    static int& Ends()
    {
        static int n = 0;
        return n;
    }

private:
    static void ShowMessage(CommLibraryFault, const char* text) { Messages().push_back(text); }
    static void EndProcess(UINT code) { Ends() = static_cast<int>(code); }

    MarketTempFolder temp_;
    CommLibraryFaultHooks previousHooks_;
};
