// What the settings building blocks' tests share: a program folder with its profile, a
// window that records messages, and the closing of message boxes the code under test shows.
#pragma once
#include <windows.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"

struct SeenMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A plain window that records the messages it is asked to.
class RecordingWnd : public CWnd {
public:
    std::vector<UINT> watched;
    std::vector<SeenMessage> seen;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        for (UINT w : watched)
            if (w == message)
                seen.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int Count(UINT message) const
    {
        int n = 0;
        for (const SeenMessage& s : seen)
            n += s.message == message;
        return n;
    }
};

// A temporary program folder (Setting and Keyboard inside) with an application whose profile
// is Setting\Peltomark.ini.
class ProgramFolderFixture {
public:
    ProgramFolderFixture()
    {
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(Setting("").c_str(), nullptr);
        ::CreateDirectoryA(std::string(GetFolderPath(kFolderKeyboard)).c_str(), nullptr);
        GetPublicData()->LoadDefaults();
        app = new CWinApp("SettingsBlocks");
        profile = Setting("Peltomark.ini");
        app->SetProfileNameOnce(profile.c_str());
    }
    ~ProgramFolderFixture()
    {
        delete app;
        SetModuleFolder("");
    }
    std::string Setting(const char* name) const { return std::string(GetFolderPath(kFolderSetting)) + name; }
    std::string Keyboard(const char* name) const { return std::string(GetFolderPath(kFolderKeyboard)) + name; }
    std::string Profile(const char* section, const char* key) const
    {
        char text[256];
        ::GetPrivateProfileStringA(section, key, "(none)", text, sizeof text, profile.c_str());
        return text;
    }

    MarketTempFolder folder;
    CWinApp* app = nullptr;
    std::string profile;
};

// Closes every message box of this thread as soon as it shows, keeping its text.
class MessageBoxCloser {
public:
    MessageBoxCloser()
    {
        Current() = this;
        m_timer = ::SetTimer(NULL, 0, 30, &MessageBoxCloser::Tick);
    }
    ~MessageBoxCloser()
    {
        ::KillTimer(NULL, m_timer);
        Current() = nullptr;
    }
    std::vector<std::string> texts;

private:
    static MessageBoxCloser*& Current()
    {
        static MessageBoxCloser* current = nullptr;
        return current;
    }
    static BOOL CALLBACK Close(HWND hWnd, LPARAM)
    {
        char name[32] = {};
        ::GetClassNameA(hWnd, name, sizeof name);
        HWND text = ::GetDlgItem(hWnd, 0xFFFF);
        if (std::string(name) != "#32770" || text == NULL || !::IsWindowVisible(hWnd))
            return TRUE;
        char buffer[512] = {};
        ::GetWindowTextA(text, buffer, sizeof buffer);
        if (Current() != nullptr)
            Current()->texts.push_back(buffer);
        ::PostMessageA(hWnd, WM_COMMAND, IDOK, 0);
        return TRUE;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) { ::EnumThreadWindows(::GetCurrentThreadId(), &Close, 0); }
    UINT_PTR m_timer = 0;
};
