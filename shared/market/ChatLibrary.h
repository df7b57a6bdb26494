// The binder of the chat library ruvar.dll, loaded from the program's own folder. Start logs
// the user in with the saved login and proxy of Communication.ini; every failure leaves a
// message text for the caller to show.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"
#include "shared/market/ProgramLibrary.h"

class CommSiteSettings;
struct ProxySettings;
struct SavedUser;

class ChatLibrary
{
public:
    // settings: the settings object whose file is Communication.ini; null reads the file of
    // the Setting folder.
    explicit ChatLibrary(CommSiteSettings* settings = nullptr);
    ~ChatLibrary() { Unload(); }
    ChatLibrary(const ChatLibrary&) = delete;
    ChatLibrary& operator=(const ChatLibrary&) = delete;

    // 1 when loaded with HwAutoLoggin and HwUnRegister; 0 with a message text otherwise
    // (the library then is released, and the next Load tries again).
    int Load();
    // Logs in through HwRegisterDialog or HwAutoLoggin, then enters the room; 0 when nothing
    // is loaded or the library failed (message text; released).
    int Start();
    // Unregisters and releases the library; empties the message text.
    void Unload();

    bool IsLoaded() const { return library_.IsLoaded(); }
    const CString& MessageText() const { return message_; }

    // The proxy mode handed to HwAutoLoggin for a saved proxy setting.
    static int ProxyMode(int useProxy, int proxyType);

private:
    void LogIn(SavedUser& user, ProxySettings& proxy);
    void Release();

    CommSiteSettings* settings_;
    ProgramLibrary library_;
    int(WINAPI* registerDialog_)() = nullptr;
    int(WINAPI* autoLoggin_)(const char* user, const char* password, int proxyMode, const char* proxyHost,
                             const char* proxyPort, const char* proxyUser, const char* proxyPassword) = nullptr;
    int(WINAPI* unRegister_)() = nullptr;
    int(WINAPI* channalRoom_)(int) = nullptr;
    CString message_;
};

extern const char kChatLibraryFileName[];  // "ruvar.dll"
