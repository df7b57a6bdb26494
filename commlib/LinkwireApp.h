// The library's application object: prepares sockets, paths and the communication settings
// record when the library loads, and deletes what is left when it unloads. It is also the
// library's site-settings object, working on the application's profile (Communication.ini).
#pragma once
#include <winsock2.h>
#include <windows.h>
#include "platform/classlib/WinApp.h"
#include "shared/market/CommSiteSettings.h"

class CLinkwireApp : public CWinApp, public CommSiteSettings
{
public:
    CLinkwireApp();
    ~CLinkwireApp() override;

    // TRUE when the library may be used; FALSE fails the load.
    BOOL InitInstance() override;
    int ExitInstance() override;
    // The application's profile file.
    CString GetFileName() override;

private:
    void SetProfileFile(const char* path);

    bool socketsStarted_ = false;
    bool comStarted_ = false;
};

// The one application object of the library (defined beside the library's entry); null in
// a program that links the library's code without it.
CLinkwireApp* GetLinkwireApp();
